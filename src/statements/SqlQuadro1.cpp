/*
 * Writes statement 1's column queries in pieces the caller joins in order. cabecalho selects the
 * revenue code, its name and the balance under the column's alias. clausula filters by the
 * column's accounts, the group's revenue-code prefixes, the end date and P.IE. cauda groups by
 * code and name.
 */
#include "statements/SqlQuadro1.h"

#include "statements/SqlComum.h"

namespace qarn::statements::q1 {

QStringList prefixos(Grupo grupo, bool novoLayout)
{
    QStringList p;
    QStringList extra;
    switch (grupo) {
    case Grupo::Impostos:
        p = {"11130311", "11130341", "11125001", "11125301", "11145111"};
        extra = {"11120111"};
        break;
    case Grupo::DividaAtiva:
        p = {"11130313", "11130343", "11125003", "11125303", "11145113"};
        extra = {"11120113"};
        break;
    case Grupo::JurosMultas:
        p = {"11130312", "11130314", "11130315", "11130316", "11130317", "11130318", "11130342", "11130344",
             "11130345", "11130346", "11130347", "11130348", "11125002", "11125004", "11125005", "11125006",
             "11125007", "11125008", "11125302", "11125304", "11125305", "11125306", "11125307", "11125308",
             "11145112", "11145114", "11145115", "11145116", "11145117", "11145118"};
        extra = {"11120112", "11120114", "11120115", "11120116", "11120117", "11120118",
                 "11120122", "11120124", "11120125", "11120126", "11120127", "11120128"};
        break;
    case Grupo::Federais:
        p = {"17115111", "17115201", "171951"};
        break;
    case Grupo::Estaduais:
        p = {"17215001", "17215101", "17215201"};
        break;
    }
    // extra stays empty for Federais and Estaduais, so novoLayout only widens Impostos,
    // DividaAtiva and JurosMultas.
    if (novoLayout)
        p += extra;
    return p;
}

QString aliasValor(Coluna coluna)
{
    switch (coluna) {
    case Coluna::PrevisaoInicial:
        return QStringLiteral("PREVISAO");
    case Coluna::PrevisaoAtual:
        return QStringLiteral("ATUALIZAD0");  // ends in the digit zero, as the statement has always named it
    case Coluna::Arrecadado:
    case Coluna::Deducoes:
        break;
    }
    // Arrecadado and Deducoes both return their amount as ACUMULADO.
    return QStringLiteral("ACUMULADO");
}

QString cabecalho(Coluna coluna)
{
    // Forecast columns take debit minus credit and the others credit minus debit. The sum is cast
    // without COALESCE, so a NULL sum stays NULL in the query.
    return QStringLiteral("SELECT P.CODRE, R.NOMRE, CAST(") +
           saldo(coluna == Coluna::PrevisaoInicial || coluna == Coluna::PrevisaoAtual) +
           QStringLiteral(" AS NUMERIC(14,2)) AS \"") + aliasValor(coluna) + QStringLiteral("\" FROM CONDIA_TCE P ") +
           juncaoReceita();
}

QString clausula(Grupo grupo, Coluna coluna, const QString& dataFimSql, bool novoLayout)
{
    QString conta;
    switch (coluna) {
    case Coluna::PrevisaoInicial:
        conta = QStringLiteral("(P.BALCO like '5211%') AND (P.BALCO not like '521120101%')");
        break;
    case Coluna::PrevisaoAtual:
        conta = QStringLiteral("(P.BALCO like '521%') AND (P.BALCO not like '521120101%') AND "
                               "(P.BALCO not like '521210301%')");
        break;
    case Coluna::Arrecadado:
        conta = QStringLiteral("P.BALCO like '6212%'");
        break;
    case Coluna::Deducoes:
        conta = QStringLiteral("(P.BALCO like '62132%') OR (P.BALCO like '62139%')");
        break;
    }
    QStringList receita;
    // Each prefix becomes a LIKE test joined by OR; Federais gives P.CODRE like '17115111%' OR
    // P.CODRE like '17115201%' OR P.CODRE like '171951%'.
    for (const QString& p : prefixos(grupo, novoLayout))
        receita << QStringLiteral("P.CODRE like '") + p + QStringLiteral("%'");
    // The account test is parenthesised whole so that the OR of the deductions column cannot
    // escape the AND with the revenue test.
    return QStringLiteral(" WHERE (") + conta + QStringLiteral(")  AND (") + receita.join(QStringLiteral(" OR ")) +
           QStringLiteral(") ") + QStringLiteral(" AND (P.DATAE <= ") + dataFimSql +
           QStringLiteral(") AND (P.IE <= 32) ");
}

QString cauda()
{
    return QStringLiteral("GROUP BY P.CODRE, R.NOMRE ");
}

}  // namespace qarn::statements::q1
