/*
 * Checks the page preview window against a two-page display list. It finds the page label, the
 * Anterior and Próxima toolbar actions and a label holding a rendered sheet through Qt's child
 * lookup, then walks forward one page.
 */
#include "platform/report/forms/JanelaVisualizacao.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace qarn::report;

namespace {

QApplication& aplicacao()
{
    // QApplication keeps references to argc and argv for its whole life, so both are static and
    // outlive every test that creates widgets.
    static int argc = 1;
    static char nome[] = "ui_tests";
    static char* argv[] = {nome, nullptr};
    // Never destroyed: at process exit Qt's own statics are already gone.
    static QApplication* app = new QApplication(argc, argv);
    // The first call creates the application and every later call returns the same one, so tests
    // can run in any order.
    return *app;
}

Pagina pagina(int numero, const QString& texto)
{
    Elemento e;
    e.texto = texto;
    e.area = QRectF(10, 10, 100, 5);
    // A 297 × 210 page with one element is enough for the window to draw a sheet and count it as a
    // page.
    return {numero, QSizeF(297, 210), {e}};
}

QAction* acao(QWidget& janela, const QString& texto)
{
    // Only the first QToolBar found is searched; if no action has that text the result is null.
    for (QAction* a : janela.findChild<QToolBar*>()->actions())
        if (a->text() == texto)
            return a;
    return nullptr;
}

}  // namespace

TEST(JanelaVisualizacao, WalksThePagesOfTheDisplayList)
{
    aplicacao();
    JanelaVisualizacao janela({pagina(1, QStringLiteral("um")), pagina(2, QStringLiteral("dois"))}, {});
    const auto rotulos = janela.findChildren<QLabel*>();
    // The label is read again at each call, so it shows the page after an action has fired.
    auto rotulo = [&] {
        for (QLabel* l : rotulos)
            if (l->text().contains(QStringLiteral("Página")))
                return l->text().trimmed();
        return QString();
    };
    EXPECT_EQ(rotulo(), QStringLiteral("Página 1 de 2"));
    EXPECT_FALSE(acao(janela, QStringLiteral("Anterior"))->isEnabled());
    acao(janela, QStringLiteral("Próxima"))->trigger();
    EXPECT_EQ(rotulo(), QStringLiteral("Página 2 de 2"));
    EXPECT_FALSE(acao(janela, QStringLiteral("Próxima"))->isEnabled());
    // At least one label must carry a non-null pixmap, which is the rendered sheet.
    bool temFolha = false;
    for (QLabel* l : rotulos)
        temFolha = temFolha || !l->pixmap().isNull();
    EXPECT_TRUE(temFolha);
}
