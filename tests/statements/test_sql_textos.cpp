/*
 * Checks the SQL text built by the q1 and q3 statement helpers against hand-written WHERE clauses,
 * and the prefix lists q1 keeps for each group with and without its last flag. Texts are compared
 * after semEspacosRepetidos, so only the layout of blanks may differ; every word, operator and
 * letter case must still match.
 */
#include "statements/SqlComum.h"
#include "statements/SqlQuadro1.h"
#include "statements/SqlQuadro3.h"

#include <QDate>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace qarn::statements;

namespace {

// Collapses runs of blanks, so that texts that differ only in spacing compare equal.
QString semEspacosRepetidos(const QString& sql)
{
    // Static, so each pattern is compiled once for all calls. The order matters: blanks are first
    // collapsed to one space, which the next two patterns then drop beside parentheses, e.g. "( a
    // )\n" becomes "( a ) ", then "( a) ", then "(a) ", and "(a)" after trimming.
    static const QRegularExpression brancos(QStringLiteral("\\s+"));
    static const QRegularExpression antesDeFecha(QStringLiteral("\\s+\\)"));
    static const QRegularExpression depoisDeAbre(QStringLiteral("\\(\\s+"));
    QString t = sql;
    t.replace(brancos, QStringLiteral(" "));
    t.replace(antesDeFecha, QStringLiteral(")"));
    t.replace(depoisDeAbre, QStringLiteral("("));
    return t.trimmed();
}

}  // namespace

TEST(SqlTextos, TaxGroupInitialForecastClause)
{
    const QString esperado = QStringLiteral(
        "WHERE ((P.BALCO like '5211%') AND (P.BALCO not like '521120101%')) AND (P.CODRE like '11130311%' OR "
        "P.CODRE like '11130341%' OR P.CODRE like '11125001%' OR P.CODRE like '11125301%' OR P.CODRE like "
        "'11145111%') AND (P.DATAE <= '31.03.2023') AND (P.IE <= 32)");
    // With the flag false, Impostos keeps its five prefixes without 11120111 (see the next test),
    // and the expected text gives the date as '31.03.2023'.
    const QString clausula =
        q1::clausula(q1::Grupo::Impostos, q1::Coluna::PrevisaoInicial, dataSql(QDate(2023, 3, 31)), false);
    EXPECT_EQ(semEspacosRepetidos(clausula), semEspacosRepetidos(esperado));
}

TEST(SqlTextos, NewLayoutAddsItsPrefixesToTheirGroupsOnly)
{
    EXPECT_TRUE(q1::prefixos(q1::Grupo::Impostos, true).contains(QStringLiteral("11120111")));
    EXPECT_FALSE(q1::prefixos(q1::Grupo::Impostos, false).contains(QStringLiteral("11120111")));
    // The flag adds twelve prefixes to JurosMultas (30 to 42) and none to Federais.
    EXPECT_EQ(q1::prefixos(q1::Grupo::JurosMultas, false).size(), 30);
    EXPECT_EQ(q1::prefixos(q1::Grupo::JurosMultas, true).size(), 42);
    EXPECT_EQ(q1::prefixos(q1::Grupo::Federais, true), q1::prefixos(q1::Grupo::Federais, false));
}

TEST(SqlTextos, TypicalSubfunctionsPaidClause)
{
    const QString esperado = QStringLiteral(
        "WHERE ((P.BALCO LIKE '622130400') OR (P.BALCO LIKE '85324%')) AND (P.DATAE <= '30.04.2023') AND "
        "(COALESCE(P.CDFUNCAO, D.FUNCAO, SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) = 10) AND (((COALESCE(P.CDSUBFUNCAO, "
        "D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) >= 301) AND (COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, "
        "SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) <= 306)) or (COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT "
        "FROM 4 FOR 3)) = 122)) AND ((coalesce(SUBSTRING(P.CDCATEC FROM 5 FOR 2), E.MODALIDADE, D.MODALIDADE) <> 71) "
        "AND (coalesce(SUBSTRING(P.CDCATEC FROM 5 FOR 2), E.MODALIDADE, D.MODALIDADE) <> 73) AND "
        "(coalesce(SUBSTRING(P.CDCATEC FROM 5 FOR 2), E.MODALIDADE, D.MODALIDADE) <> 74)) AND (COALESCE(P.CDCATEC, "
        "E.CATEC, D.CATEC, E.CATEC_ANT) NOT LIKE '3.3.90.47.12%') AND (P.IE <> 34)");
    const QString clausula = q3::clausula(q3::Secao::Tipicas, q3::Coluna::Pago, dataSql(QDate(2023, 4, 30)));
    EXPECT_EQ(semEspacosRepetidos(clausula), semEspacosRepetidos(esperado));
}
