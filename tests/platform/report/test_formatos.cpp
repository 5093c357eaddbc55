/*
 * Checks formataExibicao with dot thousands separators and comma decimals. Values round to the
 * pattern's places, so 999.995 gives 1.000,00, and a second section formats negatives, as with
 * parentheses.
 */
#include "platform/report/Formatos.h"

#include <gtest/gtest.h>

using qarn::report::formataExibicao;

TEST(FormatosExibicao, AmountsAndPercentagesUseBrazilianSeparators)
{
    struct Caso {
        QVariant valor;
        const char* formato;
        const char* esperado;
    };
    // The percent pattern does not scale, so 15.237 gives 15,24 % and has no grouping. A null
    // value prints empty, text passes through unchanged, and an empty pattern prints 12.5 with a
    // dot.
    const Caso casos[] = {
        {1234567.891, "#,0.00;-#,0.00", "1.234.567,89"},
        {-1234.5, "#,0.00;-#,0.00", "-1.234,50"},
        {0.0, "#,0.00;-#,0.00", "0,00"},
        {0.004, "#,0.00;-#,0.00", "0,00"},
        {999.995, "#,0.00;-#,0.00", "1.000,00"},
        {15.237, "0.00 %", "15,24 %"},
        {1234.5, "0.00 %", "1234,50 %"},
        {-3.1, "0.00 %", "-3,10 %"},
        {-7.0, "#,0.00;(#,0.00)", "(7,00)"},
        {42, "#,0", "42"},
        {QVariant(), "#,0.00;-#,0.00", ""},
        {QStringLiteral("3.3.90.39"), "#,0.00;-#,0.00", "3.3.90.39"},
        {12.5, "", "12.5"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(formataExibicao(c.valor, QString::fromLatin1(c.formato)), QString::fromUtf8(c.esperado))
            << c.valor.toString().toStdString() << " " << c.formato;
}
