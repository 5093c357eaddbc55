/*
 * Checks that the Ascii functions change only A–Z and a–z, while maiusculasComoNoBanco also
 * upper-cases accented letters, one letter for one, so ß stays ß.
 */
#include "platform/text/CaixaDeLetras.h"

#include <gtest/gtest.h>

using namespace qarn::text;

TEST(CaixaDeLetras, AsciiChangesLeaveAccentedLettersAsTheyAre)
{
    EXPECT_EQ(maiusculasAscii(QStringLiteral("Operação não, FK_a")), QStringLiteral("OPERAçãO NãO, FK_A"));
    EXPECT_EQ(minusculasAscii(QStringLiteral("ÇÃO Cannot LOAD")), QStringLiteral("ÇÃo cannot load"));
}

TEST(CaixaDeLetras, DatabaseUpperCaseChangesEveryLetterOneForOne)
{
    EXPECT_EQ(maiusculasComoNoBanco(QStringLiteral("joão çé straße")), QStringLiteral("JOÃO ÇÉ STRAßE"));
}
