/*
 * Tests of the default-route checks on text laid out like the kernel's route tables.
 * rotaPadraoIpv4 receives the whole IPv4 table including its header line. rotaPadraoIpv6 receives
 * route lines with no header.
 */
#include "platform/net/RotaPadrao.h"

#include <gtest/gtest.h>

using namespace qarn::net;

namespace {

// The header line of the IPv4 table. It is prepended to every case, so the parser has to skip it.
const QByteArray kCabecalhoIpv4 =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

}  // namespace

TEST(RotaPadrao, Ipv4NeedsAnActiveDefaultRouteOutsideLoopback)
{
    // Only the first case has a default route. The second has only a non-default destination, the
    // third differs from the first only in its flags column, and the fourth is on the loopback
    // interface.
    const std::vector<std::pair<QByteArray, bool>> casos{
        {"eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
         "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         true},
        {"eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", false},
        {"eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"", false},
    };
    for (const auto& [linhas, rota] : casos)
        EXPECT_EQ(rotaPadraoIpv4(kCabecalhoIpv4 + linhas), rota) << linhas.toStdString();
    // The header alone never counts, whatever it says.
    EXPECT_FALSE(rotaPadraoIpv4("eth0 00000000 010200C0 0003\n"));
}

TEST(RotaPadrao, Ipv6IgnoresTheKernelsUnreachablePlaceholders)
{
    const QByteArray zeros(32, '0');
    // An entry on lo with all-zero destination and gateway. It must not count even though its
    // destination looks like a default.
    const QByteArray rejeitada = zeros + " 00 " + zeros + " 00 " + zeros + " ffffffff 00000001 00000000 00200200 lo\n";
    const QByteArray padrao = zeros + " 00 " + zeros +
                              " 00 fe800000000000000000000000000001 00000400 00000001 "
                              "00000000 00450003 eth0\n";
    const QByteArray local =
        "fe800000000000000000000000000000 40 " + zeros + " 00 " + zeros + " 00000100 00000001 00000000 00000001 eth0\n";
    // Neither the lo entry nor the link-local one gives a default route. Adding the eth0 entry
    // with an all-zero destination does.
    EXPECT_FALSE(rotaPadraoIpv6(rejeitada + local));
    EXPECT_TRUE(rotaPadraoIpv6(rejeitada + local + padrao));
}
