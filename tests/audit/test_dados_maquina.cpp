/*
 * Checks the helpers that fit machine data into log fields: nomeComputadorDe keeps the first 15
 * characters, usuarioDe passes up to 19 and gives "Unknown" for longer or empty names, and
 * ultimoIPv4 returns the last IPv4 address of a list, or an empty string.
 */
#include "audit/DadosMaquina.h"

#include <gtest/gtest.h>

using namespace qarn::audit;

TEST(DadosMaquina, NamesAreKeptWithinTheLengthsOfTheLogFields)
{
    EXPECT_EQ(nomeComputadorDe(QStringLiteral("estacao-contabil-07")), QStringLiteral("estacao-contabi"));
    EXPECT_EQ(nomeComputadorDe(QString()), QString());
    EXPECT_EQ(usuarioDe(QStringLiteral("maria")), QStringLiteral("maria"));
    EXPECT_EQ(usuarioDe(QString(19, u'u')), QString(19, u'u'));
    EXPECT_EQ(usuarioDe(QString(20, u'u')), QStringLiteral("Unknown")) << "a longer name cannot be read";
    EXPECT_EQ(usuarioDe(QString()), QStringLiteral("Unknown"));
}

TEST(DadosMaquina, TheLastIPv4AddressOfTheHostNameIsKept)
{
    // IPv6 entries are skipped even when one, here ::1, comes last.
    EXPECT_EQ(ultimoIPv4({QHostAddress(QStringLiteral("10.0.0.5")), QHostAddress(QStringLiteral("fe80::1")),
                          QHostAddress(QStringLiteral("192.168.1.20")), QHostAddress(QStringLiteral("::1"))}),
              QStringLiteral("192.168.1.20"));
    EXPECT_EQ(ultimoIPv4({QHostAddress(QStringLiteral("::1"))}), QString());
    EXPECT_EQ(ultimoIPv4({}), QString());
}
