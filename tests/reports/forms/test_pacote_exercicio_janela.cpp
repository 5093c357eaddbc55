// The desktop windows of the year's package and of the follow-up of the 15% minimum, on a demo
// installation: the package written from the window, stopped from it, and the chart shown.
#include "DemoDaSuite.h"
#include "RecordingUi.h"

#include "data/BaseDados.h"
#include "data/demo/DemoInstalacao.h"
#include "reports/PacoteExercicio.h"
#include "reports/forms/UAcompanhamento.h"
#include "reports/forms/UPacoteExercicio.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qarn;

namespace {

// Builds the application on the first call only; later calls return the same object.
QApplication& aplicacao()
{
    static int argc = 1;
    static char nome[] = "qarn_ui_tests";
    static char* argv[] = {nome, nullptr};
    // Never destroyed: at process exit Qt's own statics are already gone.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class JanelaPacoteTest : public test::DemoDaSuite {
protected:
    // The application exists before the shared demo installation is set up and before any window
    // is built.
    static void SetUpTestSuite()
    {
        aplicacao();
        DemoDaSuite::SetUpTestSuite();
    }

    // Each test gets its own `RecordingUi`, so messages from one test do not carry into the next.
    test::RecordingUi ui;
};

}  // namespace

TEST_F(JanelaPacoteTest, GerarWritesThePackageWithItsProgressAndSaysHowTheChecksWent)
{
    QTemporaryDir saida;
    reports::TFPacoteExercicio janela(*modulo_);
    janela.show();
    janela.EdPasta->setText(saida.path());
    janela.BtGerar->click();
    // Exactly one message, the summary of the checks, is shown when the package finishes.
    ASSERT_EQ(ui.mensagens.size(), 1) << qPrintable(ui.mensagens.join(u'\n'));
    EXPECT_TRUE(ui.mensagens.front().contains(QStringLiteral("todas OK."))) << qPrintable(ui.mensagens.front());
    // The bar ends full, and a maximum above 1 shows the work was split into several steps.
    EXPECT_EQ(janela.Progresso->value(), janela.Progresso->maximum());
    EXPECT_GT(janela.Progresso->maximum(), 1);
    EXPECT_EQ(janela.LbEtapa->text(), QStringLiteral("Pacote concluído."));
    EXPECT_TRUE(janela.BtGerar->isEnabled());
    // Some outputs are written into subfolders of the chosen folder.
    for (const char* arquivo : {"conferencia.csv", "conferencia.pdf", "acompanhamento.pdf", "acompanhamento.png",
                                "T1/quadro5.pdf", "Q3/quadro3.xlsx"})
        EXPECT_TRUE(QFile::exists(QDir(saida.path()).filePath(QString::fromLatin1(arquivo)))) << arquivo;
}

TEST_F(JanelaPacoteTest, CancelarWhileItRunsStopsBeforeTheNextFileAndKeepsTheWindow)
{
    QTemporaryDir saida;
    reports::TFPacoteExercicio janela(*modulo_);
    janela.show();
    janela.EdPasta->setText(saida.path());
    // The click arrives while the package runs: the window takes it between two steps.
    QTimer::singleShot(0, janela.BtCancelar, &QPushButton::click);
    // This click blocks while the package runs; the zero-delay cancel click fires inside it.
    janela.BtGerar->click();
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(janela.LbEtapa->text(), QStringLiteral("Pacote interrompido."));
    ASSERT_EQ(ui.mensagens.size(), 1);
    EXPECT_TRUE(ui.mensagens.front().startsWith(QStringLiteral("Pacote interrompido")))
        << qPrintable(ui.mensagens.front());
    // Cancelling before the first file is written leaves none of the package's files.
    EXPECT_FALSE(QFile::exists(QDir(saida.path()).filePath(QStringLiteral("conferencia.csv"))));
    EXPECT_FALSE(QFile::exists(QDir(saida.path()).filePath(QStringLiteral("acompanhamento.pdf"))));
    // Once stopped, "Cancelar" closes the window.
    janela.BtCancelar->click();
    EXPECT_FALSE(janela.isVisible());
}

TEST_F(JanelaPacoteTest, FollowUpWindowShowsTheYearsChart)
{
    // `acompanhamentoDoAno` with argument 0 yields seven figures for this demo installation.
    const auto figuras = reports::acompanhamentoDoAno(*modulo_, 0);
    EXPECT_EQ(figuras.size(), 7u);
    // The window is never shown; its chart is already drawn when it is constructed.
    reports::TFAcompanhamento janela(*modulo_, figuras);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Acompanhamento da aplicação mínima"));
    ASSERT_FALSE(janela.Grafico->pixmap().isNull());
    // The chart image is wider than it is tall.
    EXPECT_GT(janela.Grafico->pixmap().width(), janela.Grafico->pixmap().height());
}
