/*
 * Builds a parameterised query that groups the accounting journal by account, date, function,
 * subfunction, resource group, link and economic category. It then reads it into memory and writes
 * the result as a spreadsheet file. montaConsulta turns the filter boxes into SQL conditions plus
 * a parallel parameter list. ConsultaContas runs that query with the ordering appended, in a
 * read-only snapshot, and keeps the rows and their rounded total. gravaCsv writes those rows by
 * position, then the total.
 */
#include "windows/ConsultaContas.h"

#include "data/FormatosBr.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace qarn::windows {

namespace {

// Function comes from the journal row, then from the budget allocation, then from characters 1–2
// of the commitment's old programme code. Subfunction falls back the same way, to characters 4–6.
const QString kFuncao = QStringLiteral("COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2))");
const QString kSubfuncao = QStringLiteral("COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3))");

// The WHERE clause is left open so every filter can append its own AND term. EMPENHADO is credits
// minus debits, and becomes 0 when the sums are null.
QString cabecalho()
{
    return QStringList{
        QStringLiteral("SELECT"),
        QStringLiteral("P.BALCO,"),
        QStringLiteral("P.DATAE,"),
        kFuncao + QStringLiteral(" AS \"FUNCAO\","),
        kSubfuncao + QStringLiteral(" AS \"SUBFUNCAO\","),
        QStringLiteral("P.FONGRUPO, COALESCE(P.VINGRUPO,'000') AS \"VINGRUPO\","),
        QStringLiteral("COALESCE(P.VINCODIGO,'000') AS \"VINCODIGO\","),
        QStringLiteral("COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT) AS \"CATEC\", T.NOME,"),
        QStringLiteral("CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS \"EMPENHADO\""),
        QStringLiteral("FROM CONDIA_TCE P"),
        QStringLiteral("LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = P.FONGRUPO"),
        QStringLiteral("LEFT JOIN VINCODIGO V    ON V.VINGRUPO  = P.VINGRUPO AND V.VINCODIGO = P.VINCODIGO"),
        QStringLiteral("LEFT JOIN DESDIS D       ON D.FICHA     = P.FICHA_DES"),
        QStringLiteral("LEFT JOIN DESPES E       ON E.PKEMP     = P.PKEMP"),
        QStringLiteral("LEFT JOIN TABCATEC T     ON T.CATEC     = COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT)"),
        QStringLiteral("LEFT JOIN TABSUBFUNCAO S ON S.SUBFUNCAO = ") + kSubfuncao,
        QStringLiteral("WHERE (NOT P.BALCO IS NULL) "),
    }
        .join(QLatin1Char(' '));
}

// Groups by all nine non-aggregate columns of the select list.
const QString kAgrupamento = QStringLiteral("        GROUP BY 1,2,3,4,5,6,7,8,9");
// Sorts by account, date, function, resource group, link group and category. The constructor
// appends this, since montaConsulta's text ends at GROUP BY.
const QString kOrdem = QStringLiteral("        ORDER BY 1,2,3,5,6,8");

// Example: " 12 " gives 12, while "1a" throws an ErroFiltro naming the field and the trimmed text.
int numero(const QString& texto, const QString& campo)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ErroFiltro(QStringLiteral("%1 deve ser um número: \"%2\".").arg(campo, texto.trimmed()));
    return n;
}

// A prefix match on a bound value: the engine serves it from an index, and no typed character
// (quote, '%', '_') is anything but itself.
void prefixo(QString& filtro, QVariantList& params, const QString& coluna, const QString& valor)
{
    if (valor.isEmpty())
        return;
    // The cast keeps a typed text longer than the column a plain non-match instead of an error.
    filtro += QStringLiteral(" AND (") + coluna + QStringLiteral(" STARTING WITH CAST(? AS VARCHAR(255))) ");
    params << valor;
}

} // namespace

ConsultaSql montaConsulta(const FiltrosConsulta& f)
{
    QString filtro;
    QVariantList p;
    prefixo(filtro, p, QStringLiteral("P.BALCO"), f.conta);
    // The date range applies only when both dates are valid, and includes both ends. One date
    // alone filters nothing.
    if (f.de.isValid() && f.ate.isValid()) {
        filtro += QStringLiteral(" AND (P.DATAE >= ? AND P.DATAE <= ?)");
        p << f.de << f.ate;
    }
    // The range applies only when both boxes are filled. Each term appends its placeholders and
    // their values in the same order, which keeps p aligned with the ? marks.
    if (!f.subfuncaoDe.isEmpty() && !f.subfuncaoAte.isEmpty()) {
        filtro += QStringLiteral(" AND (((") + kSubfuncao + QStringLiteral(" >= CAST(? AS INTEGER)) ") +
                  QStringLiteral("  AND  (") + kSubfuncao + QStringLiteral(" <= CAST(? AS INTEGER)))) ");
        // A non-numeric bound throws here, which discards the half-built filter as well.
        p << numero(f.subfuncaoDe, QStringLiteral("A subfunção"))
          << numero(f.subfuncaoAte, QStringLiteral("A subfunção"));
    }
    prefixo(filtro, p, QStringLiteral("E.CATEC"), f.catec);
    prefixo(filtro, p, QStringLiteral("P.FONGRUPO"), f.fongrupo);
    if (!f.funcao.isEmpty()) {
        filtro += QStringLiteral(" AND (") + kFuncao + QStringLiteral(" =  CAST(? AS INTEGER)) ");
        p << numero(f.funcao, QStringLiteral("A função"));
    }
    prefixo(filtro, p, QStringLiteral("P.VINGRUPO"), f.vingrupo);
    prefixo(filtro, p, QStringLiteral("P.VINCODIGO"), f.vincodigo);
    return {cabecalho() + filtro + kAgrupamento, p};
}

// Example: De "301" with Até "" gives "301", while Até "305" is kept as it is.
QString subfuncaoAteAoSair(const QString& subfuncaoDe, const QString& subfuncaoAte)
{
    return subfuncaoAte.isEmpty() ? subfuncaoDe : subfuncaoAte;
}

// Example: 42 gives "  42  Registros Encontrados...".
QString textoRegistros(qint64 quantidade)
{
    return QStringLiteral("  ") + QString::number(quantidade) + QStringLiteral("  Registros Encontrados...");
}

ConsultaContas::ConsultaContas(db::Connection& conexao, const FiltrosConsulta& filtros)
{
    const ConsultaSql consulta = montaConsulta(filtros);
    // A read-only snapshot means every row and the total come from one consistent state of the
    // journal.
    db::Transaction transacao = conexao.begin(db::Isolation::ReadOnlySnapshot);
    db::Query q(conexao, transacao);
    q.open(consulta.sql + kOrdem, consulta.parametros);
    // The same codes and names repeat on most rows: share one copy of each text.
    QSet<QString> textos;
    // insert returns the copy already in the set when an equal text is there, so equal texts share
    // that copy's data.
    auto texto = [&](const char* coluna) { return *textos.insert(q.text(QLatin1String(coluna))); };
    while (q.next()) {
        LinhaConsulta l{texto("BALCO"),     q.value(QStringLiteral("DATAE")).toDate(),
                        texto("FUNCAO"),    texto("SUBFUNCAO"),
                        texto("FONGRUPO"),  texto("VINGRUPO"),
                        texto("VINCODIGO"), texto("CATEC"),
                        texto("NOME"),      q.number(QStringLiteral("EMPENHADO"))};
        total_ += l.empenhado;
        linhas_.push_back(std::move(l));
    }
    // Amounts have two decimals; a long sum of doubles must not show a stray last digit.
    total_ = std::round(total_ * 100) / 100;
}

void gravaCsv(const ConsultaContas& consulta, QIODevice& destino)
{
    // The UTF-8 byte order mark lets spreadsheet programs read accented names correctly.
    destino.write("\xEF\xBB\xBF");
    destino.write("BALCO;DATAE;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC;NOME;EMPENHADO\r\n");
    QByteArray bloco;
    for (qint64 i = 0; i < consulta.quantidade(); ++i) {
        const LinhaConsulta& l = consulta.linha(i);
        bloco += QStringList{data::campoPlanilha(l.balco),     data::formataData(l.datae),
                             data::campoPlanilha(l.funcao),    data::campoPlanilha(l.subfuncao),
                             data::campoPlanilha(l.fongrupo),  data::campoPlanilha(l.vingrupo),
                             data::campoPlanilha(l.vincodigo), data::campoPlanilha(l.catec),
                             data::campoPlanilha(l.nome),      data::valorParaPlanilha(l.empenhado)}
                     .join(QLatin1Char(';'))
                     .toUtf8() +
                 "\r\n";
        // The buffer is flushed each time it passes 65536 bytes, which keeps memory bounded while
        // keeping writes few.
        if (bloco.size() > (1 << 16)) {
            destino.write(bloco);
            bloco.clear();
        }
    }
    destino.write(bloco);
    // Nine empty fields place the total under EMPENHADO, the tenth column.
    destino.write(QStringLiteral("TOTAL;;;;;;;;;%1\r\n").arg(data::valorParaPlanilha(consulta.total())).toUtf8());
}

} // namespace qarn::windows
