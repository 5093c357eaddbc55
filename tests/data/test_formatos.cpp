/*
 * Checks the Brazilian formatting helpers. Amounts are shown on screen with '.' thousand groups
 * and ',' decimals, and for spreadsheets with no groups. Dates are written and read as
 * day/month/year, and invalid or other-ordered dates give an invalid QDate.
 */
#include "data/FormatosBr.h"

#include <gtest/gtest.h>

using namespace qarn::data;

TEST(FormatosBr, AmountsUseBrazilianSeparators)
{
    struct Case {
        double valor;
        const char* tela;
        const char* planilha;
    };
    // Rounding to two places comes before grouping, so 999.995 becomes 1.000,00 and -0.001 rounds
    // to zero without a minus sign.
    for (const Case& c : {Case{0, "0,00", "0,00"}, Case{1234.5, "1.234,50", "1234,50"},
                          Case{-1234.5, "-1.234,50", "-1234,50"}, Case{999.995, "1.000,00", "1000,00"},
                          Case{123456789.12, "123.456.789,12", "123456789,12"}, Case{-0.001, "0,00", "0,00"},
                          Case{100, "100,00", "100,00"}, Case{1000, "1.000,00", "1000,00"}}) {
        EXPECT_EQ(formataValor(c.valor), QString::fromUtf8(c.tela)) << c.valor;
        EXPECT_EQ(valorParaPlanilha(c.valor), QString::fromUtf8(c.planilha)) << c.valor;
    }
}

TEST(FormatosBr, DatesAreDayMonthYear)
{
    EXPECT_EQ(formataData(QDate(2023, 3, 1)), QStringLiteral("01/03/2023"));
    EXPECT_EQ(leData(QStringLiteral("31/03/2023")), QDate(2023, 3, 31));
    // Dots work as separators too, and day and month may have one digit.
    EXPECT_EQ(leData(QStringLiteral("1.4.2023")), QDate(2023, 4, 1));
    EXPECT_FALSE(leData(QStringLiteral("31/02/2023")).isValid());
    EXPECT_FALSE(leData(QStringLiteral("2023-03-31")).isValid());
    EXPECT_FALSE(leData(QStringLiteral("")).isValid());
}
