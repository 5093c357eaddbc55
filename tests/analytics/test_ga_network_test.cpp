/*
 * Checks the pure helpers of the analytics layer: which hosts count as this machine or its local
 * network, that a collector on loopback counts as reachable, and which page name a window class
 * gives.
 */
#include "analytics/GA_NetworkTest.h"
#include "analytics/PaginaJanela.h"

#include <gtest/gtest.h>

using namespace qarn::analytics;

TEST(TesteRedeAnalytics, HostsOfThisMachineAndItsLocalNetworkAlwaysCount)
{
    const std::vector<std::pair<QString, bool>> casos{
        {"127.0.0.1", true},
        {"localhost", true},
        {"LocalHost", true},
        {"::1", true},
        {"10.1.2.3", true},
        {"172.16.0.9", true},
        {"172.31.255.1", true},
        {"192.168.10.20", true},
        {"169.254.1.1", true},
        {"fd12:3456::1", true},
        {"fe80::1", true},
        {"172.32.0.1", false},
        {"8.8.8.8", false},
        {"192.169.0.1", false},
        {"2001:db8::1", false},
        {"www.google-analytics.com", false},
        {"localhost.example", false},
    };
    for (const auto& [host, local] : casos)
        EXPECT_EQ(HostLocal(host), local) << host.toStdString();
}

TEST(TesteRedeAnalytics, ALoopbackCollectorIsAlwaysReachable)
{
    EXPECT_TRUE(RedeDisponivel(QUrl(QStringLiteral("http://127.0.0.1:8080/g/collect"))));
    EXPECT_TRUE(RedeDisponivel(QUrl(QStringLiteral("http://[::1]:8080/g/collect"))));
}

TEST(PaginaJanelaAnalytics, TheClassNameWithoutNamespacesUnlessExcludedExactly)
{
    // Namespaces are stripped before the exclusion check, which is exact and case-sensitive.
    // TfrmAguardeVista and TFrmSenha give an empty page, while TFrmAguardeVista and TFrmSenhas
    // keep their names.
    const std::vector<std::pair<const char*, QString>> casos{
        {"TFrmPrincipalKorvane", "TFrmPrincipalKorvane"},
        {"qarn::app::TFrmQuadroGeral", "TFrmQuadroGeral"},
        {"TfrmAguardeVista", ""},
        {"qarn::windows::TfrmAguardeVista", ""},
        {"TFrmAguardeVista", "TFrmAguardeVista"},
        {"TFrmSenha", ""},
        {"TFrmSenhas", "TFrmSenhas"},
    };
    for (const auto& [classe, pagina] : casos)
        EXPECT_EQ(PaginaDaJanela(classe), pagina) << classe;
}
