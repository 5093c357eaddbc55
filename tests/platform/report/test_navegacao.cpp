/*
 * Checks that NavegacaoPaginas keeps its page between 1 and the page count, treats a count of 0 as
 * one page, and holds zoom between kZoomMinimo and kZoomMaximo.
 */
#include "platform/report/NavegacaoPaginas.h"

#include <gtest/gtest.h>

using qarn::report::NavegacaoPaginas;

TEST(NavegacaoPaginas, StaysWithinTheDocument)
{
    NavegacaoPaginas n(3);
    EXPECT_FALSE(n.podeVoltar());
    n.anterior();
    EXPECT_EQ(n.atual(), 1);
    n.proxima();
    n.proxima();
    n.proxima();
    EXPECT_EQ(n.atual(), 3);
    EXPECT_FALSE(n.podeAvancar());
    // A negative target is clamped to page 1, which the label then shows.
    n.vaiPara(-4);
    EXPECT_EQ(n.rotulo(), QStringLiteral("Página 1 de 3"));
    n.ultima();
    EXPECT_EQ(n.rotulo(), QStringLiteral("Página 3 de 3"));
    EXPECT_EQ(NavegacaoPaginas(0).rotulo(), QStringLiteral("Página 1 de 1"));
}

TEST(NavegacaoPaginas, ZoomStopsAtItsLimits)
{
    NavegacaoPaginas n(1);
    // Twenty steps in and forty out are expected to reach each limit.
    for (int i = 0; i < 20; ++i)
        n.aproxima();
    EXPECT_DOUBLE_EQ(n.zoom(), NavegacaoPaginas::kZoomMaximo);
    for (int i = 0; i < 40; ++i)
        n.afasta();
    EXPECT_DOUBLE_EQ(n.zoom(), NavegacaoPaginas::kZoomMinimo);
}
