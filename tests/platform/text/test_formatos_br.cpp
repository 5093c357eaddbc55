/*
 * Checks the Brazilian formats. On screen, amounts use a comma for decimals and a dot for
 * thousands; for spreadsheets they have no thousands mark. Dates are dd/MM/yyyy. formataComPadrao
 * applies a picture pattern with chosen decimal and thousands characters.
 */
#include "platform/text/FormatosBr.h"

#include <gtest/gtest.h>

using namespace qarn::text;

TEST(FormatosBr, AmountsUseBrazilianSeparators)
{
    struct Case {
        double valor;
        const char* tela;
        const char* planilha;
    };
    // 999.995 carries to 1.000,00, and -0.001 rounds to 0,00 with no minus sign.
    for (const Case& c :
         {Case{0, "0,00", "0,00"}, Case{1234.5, "1.234,50", "1234,50"}, Case{-1234.5, "-1.234,50", "-1234,50"},
          Case{999.995, "1.000,00", "1000,00"}, Case{123456789.12, "123.456.789,12", "123456789,12"},
          Case{-0.001, "0,00", "0,00"}, Case{100, "100,00", "100,00"}, Case{1000, "1.000,00", "1000,00"}}) {
        EXPECT_EQ(formataValor(c.valor), QString::fromUtf8(c.tela)) << c.valor;
        EXPECT_EQ(valorParaPlanilha(c.valor), QString::fromUtf8(c.planilha)) << c.valor;
    }
}

TEST(FormatosBr, DatesAreDayMonthYear)
{
    EXPECT_EQ(formataData(QDate(2023, 3, 1)), QStringLiteral("01/03/2023"));
    EXPECT_EQ(leData(QStringLiteral("31/03/2023")), QDate(2023, 3, 31));
    // A dot-separated date with one-digit day and month is read too; an impossible day, year-first
    // order or empty text gives an invalid QDate.
    EXPECT_EQ(leData(QStringLiteral("1.4.2023")), QDate(2023, 4, 1));
    EXPECT_FALSE(leData(QStringLiteral("31/02/2023")).isValid());
    EXPECT_FALSE(leData(QStringLiteral("2023-03-31")).isValid());
    EXPECT_FALSE(leData(QStringLiteral("")).isValid());
}

TEST(FormatosBr, PicturesOfTheSuiteKind)
{
    struct Case {
        double valor;
        const char* padrao;
        char decimal;
        char milhar;
        const char* esperado;
    };
    // In a pattern ',' marks grouping and '.' the decimal point, and 0 forces a digit while #
    // drops an unneeded one. So 0.5 with "#.00" prints ",50", 0.5 with "#,0" rounds up to "1", and
    // 0.123456 with "0.00###" prints "0.12346". Surrounding text and a % sign are copied without
    // scaling the value, and a pattern with no digit marks comes back as is.
    for (const Case& c :
         {Case{-1234.5, "#,0.00", ',', '.', "-1.234,50"}, Case{1234567.891, "#,0.000", ',', '.', "1.234.567,891"},
          Case{0.5, "#,0", ',', '.', "1"}, Case{0.5, "#.00", ',', '.', ",50"}, Case{2.675, "#,0.00", ',', '.', "2,68"},
          Case{7, "000", ',', '.', "007"}, Case{-0.004, "#,0.00", ',', '.', "0,00"},
          Case{1234.5, "0.00###", '.', ',', "1234.50"}, Case{0.123456, "0.00###", '.', ',', "0.12346"},
          Case{2.1, "0.00###", '.', ',', "2.10"}, Case{-3, "0.00###", '.', ',', "-3.00"},
          Case{12.5, "0.0 %", ',', '.', "12,5 %"}, Case{12.5, "R$ #,0.00", ',', '.', "R$ 12,50"},
          Case{5, "sem figura", ',', '.', "sem figura"}}) {
        EXPECT_EQ(formataComPadrao(c.valor, QString::fromUtf8(c.padrao), QChar(c.decimal), QChar(c.milhar)),
                  QString::fromUtf8(c.esperado))
            << c.valor << " " << c.padrao;
    }
}
