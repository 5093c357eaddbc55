/*
 * Builds the SQL text of the statement 3 column queries. cabecalho gives the SELECT list and joins
 * for one column, clausula gives the WHERE filter for a section and column, and cauda gives the
 * grouping and order; SQL needs them in that order. Each query selects one value field, named by
 * aliasValor, after the eleven descriptive columns it is grouped by. The section picks the
 * subfunctions and, for Liquidado and Pago, whole accounts or prefixes. The column picks the
 * accounts and whether the expense exclusions apply.
 */
#include "statements/SqlQuadro3.h"

#include "statements/SqlComum.h"

namespace qarn::statements::q3 {

namespace {

// The function code is the first non-null of the entry, the expense allocation (D) and the first
// two characters of E.CFPRO_ANT. The aliases P, D and E come from the joins in cabecalho.
const QString kFuncao = QStringLiteral("COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2))");
const QString kSubfuncao = QStringLiteral("COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3))");
// Takes characters 5 and 6 of the category, so '3.3.90.47.12' gives '90'.
const QString kModalidade = QStringLiteral("coalesce(SUBSTRING(P.CDCATEC FROM 5 FOR 2), E.MODALIDADE, D.MODALIDADE)");
const QString kCategoria = QStringLiteral("COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT)");

QString contas(Secao secao, Coluna coluna)
{
    // Each column filters the entry accounts P.BALCO. Patterns without % must match the whole
    // account.
    switch (coluna) {
    case Coluna::Inicial:
        return QStringLiteral("WHERE (P.BALCO LIKE '522110100')");
    case Coluna::Atualizado:
        return QStringLiteral("WHERE ((P.BALCO LIKE '5221%') AND (P.BALCO NOT LIKE '52213%'))");
    case Coluna::Empenhado:
        return QStringLiteral("WHERE ((P.BALCO LIKE '62213%') OR (P.BALCO LIKE '85321%') OR (P.BALCO LIKE '85322%') "
                              "OR (P.BALCO LIKE '85323%') OR (P.BALCO LIKE '85324%'))");
    case Coluna::Liquidado:
        // Typical subfunctions match two whole accounts; the others match any account with those
        // seven-character prefixes.
        return secao == Secao::Tipicas
                   ? QStringLiteral("WHERE ((P.BALCO LIKE '622130300') OR (P.BALCO LIKE '622130400') OR (P.BALCO "
                                    "LIKE '85323%') OR (P.BALCO LIKE '85324%'))")
                   : QStringLiteral("WHERE ((P.BALCO LIKE '6221303%') OR (P.BALCO LIKE '6221304%') OR (P.BALCO LIKE "
                                    "'85323%') OR (P.BALCO LIKE '85324%'))");
    // Pago, and any value outside the enumeration, falls through to the return below.
    case Coluna::Pago:
        break;
    }
    return secao == Secao::Tipicas ? QStringLiteral("WHERE ((P.BALCO LIKE '622130400') OR (P.BALCO LIKE '85324%'))")
                                   : QStringLiteral("WHERE ((P.BALCO LIKE '6221304%') OR (P.BALCO LIKE '85324%'))");
}

// The typical section keeps function 10 with subfunction 301 to 306 or 122. The other section
// keeps function 10 but leaves out 122, 301 to 306 and 361 to 368. The COALESCE expressions are
// texts compared with numbers.
QString subfuncoes(Secao secao)
{
    if (secao == Secao::Tipicas)
        return QStringLiteral("  AND  (") + kFuncao + QStringLiteral(" = 10) ") + QStringLiteral("  AND (((") +
               kSubfuncao + QStringLiteral(" >= 301) ") + QStringLiteral("  AND  (") + kSubfuncao +
               QStringLiteral(" <= 306)) ") + QStringLiteral("  or  (") + kSubfuncao + QStringLiteral(" = 122) ") +
               QStringLiteral(") ");
    return QStringLiteral("  AND (") + kFuncao + QStringLiteral(" = 10) ") + QStringLiteral("  AND (") + kSubfuncao +
           QStringLiteral(" <> 122) ") + QStringLiteral("  AND ((") + kSubfuncao + QStringLiteral(" < 301) OR (") +
           kSubfuncao + QStringLiteral(" > 306)) ") + QStringLiteral("  AND ((") + kSubfuncao +
           QStringLiteral(" < 361) OR (") + kSubfuncao + QStringLiteral(" > 368)) ");
}

// Leaves out modalidades 71, 73 and 74 and the categories under 3.3.90.47.12. clausula adds this
// only for the executed columns.
QString exclusoesDaDespesa()
{
    return QStringLiteral("  AND ((") + kModalidade + QStringLiteral(" <> 71)  ") + QStringLiteral("  AND (") +
           kModalidade + QStringLiteral(" <> 73) ") + QStringLiteral("AND (") + kModalidade +
           QStringLiteral(" <> 74))") + QStringLiteral("  AND (") + kCategoria +
           QStringLiteral(" NOT LIKE '3.3.90.47.12%')");
}

}  // namespace

// Gives the name of the value column in the query; statement 3 also uses it as its dataset field
// name.
QString aliasValor(Coluna coluna)
{
    switch (coluna) {
    case Coluna::Inicial:
        return QStringLiteral("INICIAL");
    case Coluna::Atualizado:
        return QStringLiteral("ATUALIZADO");
    case Coluna::Empenhado:
        return QStringLiteral("EMPENHADO");
    case Coluna::Liquidado:
        return QStringLiteral("LIQUIDADO");
    case Coluna::Pago:
        break;
    }
    return QStringLiteral("PAGO");
}

QString cabecalho(Coluna coluna)
{
    // Passes true to saldo only for Inicial and Atualizado. The value is cast to NUMERIC(14,2),
    // with NULL read as 0.
    return QStringLiteral("SELECT ") + kFuncao + QStringLiteral(" AS \"FUNCAO\", ") + kSubfuncao +
           QStringLiteral(" AS \"SUBFUNCAO\", S.NOME AS \"FUNCAONOME\", P.FONGRUPO, F.FONGRUPODESC, "
                          "COALESCE(P.VINGRUPO,'000') AS \"VINGRUPO\", COALESCE(P.VINCODIGO,'000') AS \"VINCODIGO\", "
                          "V.VINCODIGONOME, ") +
           kCategoria + QStringLiteral(" AS \"CATEC\", T.NOME, D.MODALIDADE AS \"MODALIDADE\", CAST(COALESCE(") +
           saldo(coluna == Coluna::Inicial || coluna == Coluna::Atualizado) +
           QStringLiteral(",0) AS NUMERIC(14,2)) AS \"") + aliasValor(coluna) +
           QStringLiteral("\" FROM CONDIA_TCE P LEFT JOIN FONGRUPO F     ON F.FONGRUPO  = P.FONGRUPO LEFT JOIN "
                          "VINCODIGO V    ON V.VINGRUPO  = P.VINGRUPO AND V.VINCODIGO = P.VINCODIGO LEFT JOIN DESDIS "
                          "D       ON D.FICHA     = P.FICHA_DES LEFT JOIN DESPES E       ON E.PKEMP     = P.PKEMP "
                          "LEFT JOIN TABCATEC T     ON T.CATEC     = ") +
           kCategoria + QStringLiteral(" LEFT JOIN TABSUBFUNCAO S ON S.SUBFUNCAO = ") + kSubfuncao +
           QStringLiteral(" ");
}

QString clausula(Secao secao, Coluna coluna, const QString& dataFimSql)
{
    // dataFimSql is pasted in as it stands, so it must already be a valid SQL expression. For
    // Tipicas and Inicial the text is WHERE (P.BALCO LIKE '522110100') AND (P.DATAE <= date), then
    // the subfunction test, then AND (P.IE <> 34).
    QString c = contas(secao, coluna) + QStringLiteral(" AND (P.DATAE <= ") + dataFimSql + QStringLiteral(") ") +
                subfuncoes(secao);
    if (coluna != Coluna::Inicial && coluna != Coluna::Atualizado)
        c += exclusoesDaDespesa();
    return c + QStringLiteral("  AND (P.IE <> 34) ");
}

QString cauda()
{
    // Groups by the eleven columns before the value, matching the eleven places of ChaveGrupo.
    // Orders by FUNCAO, SUBFUNCAO, FUNCAONOME, FONGRUPODESC, VINGRUPO and VINCODIGONOME.
    return QStringLiteral("GROUP BY 1,2,3,4,5,6,7,8,9,10,11 ORDER BY 1,2,3,5,6,8");
}

}  // namespace qarn::statements::q3
