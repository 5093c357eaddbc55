/*
 * Writes statement 2's column queries. cabecalho selects FONGRUPO, VINGRUPO, VINCODIGO and CODRE
 * with their names, plus the COALESCEd balance. clausula picks the WHERE of the ReceitasVinculadas
 * section or of the other section by column. cauda groups and orders by the same seven text
 * columns.
 */
#include "statements/SqlQuadro2.h"

#include "statements/SqlComum.h"

#include <QStringList>

namespace qarn::statements::q2 {

std::span<const char* const> prefixosDeReceitas()
{
    // A static array of literals, so the returned span stays valid for the whole program.
    static const char* const prefixos[] = {"171350",   "171351",   "17175001", "17235001", "17245001",
                                           "17315001", "17320101", "17415001", "21125101", "21225101",
                                           "24115031", "241151",   "24145001", "24215001", "24225001",
                                           "24325001", "24415001", "24615001", "24915001"};
    return prefixos;
}

namespace {

QString listaDeReceitas()
{
    QStringList testes;
    for (const char* p : prefixosDeReceitas())
        testes << QStringLiteral("(P.CODRE LIKE '%1%')").arg(QLatin1String(p));
    // Codes beginning 163 pass besides the listed prefixes; only the forecast columns of
    // ReceitasVinculadas use this list.
    return QStringLiteral(" AND ((P.CODRE LIKE '163%') OR ") + testes.join(QStringLiteral(" OR ")) +
           QStringLiteral(")");
}

QString contaColeta(Coluna coluna)
{
    // Only Arrecadado and Deducoes reach here; Arrecadado takes one account prefix and Deducoes
    // the two deduction prefixes.
    return coluna == Coluna::Arrecadado ? QStringLiteral(" AND  (P.BALCO LIKE '6212%')")
                                        : QStringLiteral(" AND  ((P.BALCO LIKE '62132%') OR (P.BALCO LIKE '62139%')) ");
}

QString secaoReceitas(Coluna coluna, const QString& data)
{
    // Forecasts filter by the revenue list and FONGRUPO 02 or 05. Collection and deductions skip
    // the list and instead exclude four VINGRUPO prefixes, codes under 1321 and FONGRUPO 06 and
    // 07.
    if (coluna == Coluna::PrevisaoInicial || coluna == Coluna::PrevisaoAtual) {
        const QString conta = coluna == Coluna::PrevisaoInicial ? QStringLiteral(" AND (P.BALCO LIKE '5211%') ")
                                                                : QStringLiteral(" AND (P.BALCO LIKE '521%') ");
        return QStringLiteral("WHERE      (P.DATAE <= ") + data + QStringLiteral(") ") + conta + listaDeReceitas() +
               QStringLiteral(" AND (P.VINGRUPO LIKE '3%') ") +
               QStringLiteral(" AND (P.FONGRUPO IN ('02','05')) AND (P.IE <= 32) ");
    }
    return QStringLiteral("WHERE (P.DATAE <= ") + data + QStringLiteral(") ") + contaColeta(coluna) +
           QStringLiteral(" AND  ((P.VINGRUPO LIKE '3%') AND ((P.VINGRUPO NOT LIKE '310%') AND (P.VINGRUPO NOT LIKE "
                          "'311%') AND (P.VINGRUPO NOT LIKE '351%') AND (P.VINGRUPO NOT LIKE '361%'))) ") +
           QStringLiteral(" AND  (P.CODRE NOT LIKE '1321%') ") +
           QStringLiteral(" AND  (NOT P.FONGRUPO IN ('06','07')) AND (P.IE <= 32) ");
}

// This section takes exactly the codes under 1321 that the first section's collection and
// deduction columns exclude, with the same FONGRUPO rule for each kind of column.
QString secaoAplicacoes(Coluna coluna, const QString& data)
{
    const QString inicio = QStringLiteral("WHERE (P.DATAE <= ") + data + QStringLiteral(") AND ");
    switch (coluna) {
    case Coluna::PrevisaoInicial:
        return inicio + QStringLiteral("(P.BALCO LIKE '5211%') AND (P.FONGRUPO IN ('02','05')) AND (P.CODRE LIKE "
                                       "'1321%') AND (P.VINGRUPO LIKE '3%') AND (P.IE <= 32) ");
    case Coluna::PrevisaoAtual:
        return inicio + QStringLiteral("(P.BALCO LIKE '521%') AND (P.FONGRUPO IN ('02','05')) AND (P.CODRE LIKE "
                                       "'1321%') AND (P.VINGRUPO LIKE '3%') AND (P.IE <= 32) ");
    case Coluna::Arrecadado:
        return inicio + QStringLiteral("(NOT P.FONGRUPO IN ('06','07')) AND (P.BALCO LIKE '6212%') AND (P.VINGRUPO "
                                       "LIKE '3%') AND (P.CODRE LIKE '1321%') AND (P.IE <= 32) ");
    case Coluna::Deducoes:
        // Deducoes falls through to the return after the switch.
        break;
    }
    return inicio +
           QStringLiteral("(NOT P.FONGRUPO IN ('06','07')) AND ((P.BALCO LIKE '62132%') OR (P.BALCO LIKE "
                          "'62139%')) AND (P.VINGRUPO LIKE '3%') AND (P.CODRE LIKE '1321%') AND (P.IE <= 32) ");
}

}  // namespace

QString aliasValor(Coluna coluna)
{
    switch (coluna) {
    case Coluna::PrevisaoInicial:
        return QStringLiteral("PREVISAO");
    case Coluna::PrevisaoAtual:
        return QStringLiteral("ATUALIZADO");
    case Coluna::Arrecadado:
    case Coluna::Deducoes:
        break;
    }
    return QStringLiteral("ACUMULADO");
}

QString cabecalho(Coluna coluna)
{
    // COALESCE makes a group whose sums are NULL read 0 in the query itself, unlike statement 1's
    // header.
    return QStringLiteral("SELECT P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, V.VINCODIGONOME, P.CODRE, "
                          "R.NOMRE, CAST(COALESCE(") +
           saldo(coluna == Coluna::PrevisaoInicial || coluna == Coluna::PrevisaoAtual) +
           QStringLiteral(",0) AS NUMERIC(14,2)) AS \"") + aliasValor(coluna) +
           QStringLiteral("\" FROM CONDIA_TCE P LEFT JOIN FONGRUPO F ON F.FONGRUPO  = P.FONGRUPO LEFT JOIN VINCODIGO V "
                          "ON V.VINGRUPO = P.VINGRUPO AND V.VINCODIGO = P.VINCODIGO ") +
           juncaoReceita();
}

QString clausula(Secao secao, Coluna coluna, const QString& dataFimSql)
{
    // Any section other than ReceitasVinculadas gets the secaoAplicacoes clauses.
    return secao == Secao::ReceitasVinculadas ? secaoReceitas(coluna, dataFimSql) : secaoAplicacoes(coluna, dataFimSql);
}

QString cauda()
{
    // The ORDER BY repeats the GROUP BY columns, fixing the row order the merge receives, which
    // the one pass must reproduce for its columns.
    return QStringLiteral("GROUP BY P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, V.VINCODIGONOME, P.CODRE, "
                          "R.NOMRE ORDER BY P.FONGRUPO, F.FONGRUPODESC, P.VINGRUPO, P.VINCODIGO, V.VINCODIGONOME, "
                          "P.CODRE, R.NOMRE");
}

}  // namespace qarn::statements::q2
