/*
 * Exercises the main window and the attachments list it opens, over a test installation for 2023
 * with its data module. Each fixture test shows the window, waits until it is active and then
 * clicks its tool buttons, menus and list rows. Modal windows opened along the way are captured
 * through test::quandoModal callbacks registered before the click. The global app::FrmMenuAnexos
 * points at the open list and returns to null when it closes. Separate tests check that an
 * installed signatures handler enables its menu item, and that starting with no database shows the
 * message and leaves no visible window.
 */
#include "InstalacaoTeste.h"
#include "JanelasTeste.h"
#include "RecordingUi.h"

#include "app/forms/PrincipalKorvane.h"
#include "app/forms/Programa.h"
#include "app/forms/UMenuAnexos.h"
#include "data/BaseDados.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

using namespace qarn;
using app::TFrmPrincipalKorvane;

namespace {

// Stands in for the system's web browser: receives the addresses the program asks it to open.
class Navegador : public QObject {
    Q_OBJECT
public:
    // Registering for both schemes makes QDesktopServices::openUrl call abre by name, so abre must
    // be a slot. The destructor unregisters both so that later tests never reach a destroyed
    // handler.
    Navegador()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "abre");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "abre");
    }
    ~Navegador() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    QList<QUrl> abertos;

public Q_SLOTS:
    void abre(const QUrl& url) { abertos << url; }
};

class PrincipalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        principal.show();
        principal.activateWindow();
        // Waiting for activation keeps the clicks that follow from arriving before the window is
        // up.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    }

    QToolButton* botao(const char* nome) { return principal.findChild<QToolButton*>(QString::fromLatin1(nome)); }
    int listasAbertas()
    {
        // Pending deletions are processed first, so a list that was just closed no longer counts.
        test::processaExclusoes();
        return int(principal.areaMdi()->subWindowList().size());
    }
    void abreLista() { QTest::mouseClick(botao("SpeedButton9"), Qt::LeftButton); }
    // Clicks the list at `ponto` and gives the caption of the statement window it opens.
    QString legendaAoClicar(const QPoint& ponto)
    {
        QString legenda;
        // Registered before the click, since the statement window opens modally during the click
        // and the callback reads its caption there.
        test::quandoModal([&legenda](QWidget* janela) { legenda = janela->windowTitle(); });
        QTest::mouseClick(app::FrmMenuAnexos->lista()->viewport(), Qt::LeftButton, {}, ponto);
        return legenda;
    }

    // Members are built in declaration order, so the installation, data module and recording UI
    // exist before the main window is made and outlive it.
    test::InstalacaoTeste instalacao{2023, QStringLiteral("PREFEITURA DE SANTA IRENE")};
    data::Tdm dm;
    test::RecordingUi ui;
    TFrmPrincipalKorvane principal;
};

}  // namespace

TEST_F(PrincipalTest, TheFirstShowingFillsTheStatusBarAndTheVersionSuffix)
{
    // Panel 0 stays empty, panel 2 has no name after "Usuário: ", and panel 3 carries the build's
    // version.
    EXPECT_EQ(principal.painelStatus(0)->text(), QString());
    EXPECT_EQ(principal.painelStatus(1)->text(), QStringLiteral("PREFEITURA DE SANTA IRENE"));
    EXPECT_EQ(principal.painelStatus(2)->text(), QStringLiteral("Usuário: "));
    EXPECT_EQ(principal.painelStatus(3)->text(), QStringLiteral("Versão: 8.25.25.22"));
    EXPECT_EQ(data::sessao().SufixoVersao, QStringLiteral(" - Planilha Saúde Versão 2023"));
    QStringList menus;
    for (QAction* a : principal.menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("     Configurações e Parâmetros    "),
                                  QStringLiteral("  Exercício  "), QStringLiteral("  Consulta   ")}));
    QStringList exercicio;
    for (QAction* a : principal.findChild<QMenu*>(QStringLiteral("Exercicio1"))->actions())
        exercicio << a->text();
    EXPECT_EQ(exercicio, (QStringList{QStringLiteral("Gerar pacote do exercício…"),
                                      QStringLiteral("Acompanhamento da aplicação mínima")}));
}

TEST_F(PrincipalTest, OpeningTheListTwiceLeavesOne)
{
    abreLista();
    // A second open reuses the existing list instead of adding another MDI window; its four rows
    // match linhasAnexos.
    abreLista();
    EXPECT_EQ(listasAbertas(), 1);
    ASSERT_NE(app::FrmMenuAnexos, nullptr);
    EXPECT_EQ(app::FrmMenuAnexos->lista()->topLevelItemCount(), 4);
}

TEST_F(PrincipalTest, TheExitButtonClosesTheListFirstThenTheProgram)
{
    abreLista();
    // The first click only closes the open list and clears the global pointer; the main window
    // stays up until the second click.
    QTest::mouseClick(botao("SpeedButton1"), Qt::LeftButton);
    EXPECT_EQ(listasAbertas(), 0);
    EXPECT_EQ(app::FrmMenuAnexos, nullptr);
    EXPECT_TRUE(principal.isVisible());
    QTest::mouseClick(botao("SpeedButton1"), Qt::LeftButton);
    EXPECT_FALSE(principal.isVisible());
}

TEST_F(PrincipalTest, AClickOnARowTicksItAndOpensItsStatement)
{
    abreLista();
    QTreeWidget* lista = app::FrmMenuAnexos->lista();
    QTreeWidgetItem* linha = lista->topLevelItem(2);
    // Row index 2 carries statement 3 (the tags are 1, 2, 3, 5), so its window opens as QUADRO 3.
    // Only the clicked row is ticked.
    EXPECT_EQ(legendaAoClicar(lista->visualItemRect(linha).center()), QStringLiteral("QUADRO 3"));
    EXPECT_EQ(linha->checkState(0), Qt::Checked);
    EXPECT_EQ(lista->topLevelItem(0)->checkState(0), Qt::Unchecked);
}

TEST_F(PrincipalTest, AClickBesideTheRowsOpensTheWindowAsDesigned)
{
    abreLista();
    QTreeWidget* lista = app::FrmMenuAnexos->lista();
    const QRect ultima = lista->visualItemRect(lista->topLevelItem(3));
    ASSERT_EQ(legendaAoClicar(lista->visualItemRect(lista->topLevelItem(0)).center()), QStringLiteral("QUADRO 1"));
    // A point 40 pixels under the last row hits no row, whose tag is 0, so the window keeps its
    // designed caption. The earlier click on row 0 shows that a previous caption does not stick.
    EXPECT_EQ(legendaAoClicar(QPoint(ultima.center().x(), ultima.bottom() + 40)),
              QStringLiteral("Demonstrativos da Saúde"));
}

TEST_F(PrincipalTest, TheHelpButtonAndTheLinkOpenTheSpreadsheetInTheBrowser)
{
    Navegador navegador;
    abreLista();
    QTest::mouseClick(app::FrmMenuAnexos->findChild<QToolButton*>(QStringLiteral("spHelp")), Qt::LeftButton);
    auto* link = app::FrmMenuAnexos->findChild<QLabel*>(QStringLiteral("RzURLLabel1"));
    // The label's signal is emitted directly with the same address, so the help button and then
    // the link must each reach the handler once.
    Q_EMIT link->linkActivated(app::kEnderecoPlanilha);
    EXPECT_EQ(navegador.abertos, (QList<QUrl>{QUrl(app::kEnderecoPlanilha), QUrl(app::kEnderecoPlanilha)}));
    EXPECT_TRUE(ui.mensagens.isEmpty()) << "no help file is involved";
}

TEST_F(PrincipalTest, TheMenusOpenTheirWindowsModally)
{
    const struct {
        const char* acao;
        const char* janela;
    } casos[] = {{"ConsultaparaConferencia1", "FrmConsultaContas"}, {"ConfiguraoparaoQuadro21", "frmParamentros"}};
    for (const auto& c : casos) {
        QString aberta;
        // Clicking Button1 closes each modal window so that trigger returns and the loop moves on.
        test::quandoModal([&aberta](QWidget* janela) {
            aberta = janela->objectName();
            if (QPushButton* sair = janela->findChild<QPushButton*>(QStringLiteral("Button1")))
                sair->click();
        });
        principal.findChild<QAction*>(QString::fromLatin1(c.acao))->trigger();
        EXPECT_EQ(aberta, QString::fromLatin1(c.janela));
    }
    // With no signatures handler installed, its item stays disabled.
    EXPECT_FALSE(principal.findChild<QAction*>(QStringLiteral("AcDefineAssina"))->isEnabled());
}

TEST(PrincipalAssinaturas, TheItemOpensWhatTheProgramInstalledOverTheMainWindow)
{
    test::InstalacaoTeste instalacao{2023};
    data::Tdm dm;
    test::RecordingUi ui;
    std::vector<QWidget*> pais;
    // Installed before the main window is built, so the item is already enabled; the handler must
    // receive the main window as its parent.
    const app::InstalaDefinicaoAssinaturas abre([&pais](QWidget* pai) { pais.push_back(pai); });
    TFrmPrincipalKorvane principal;
    QAction* item = principal.findChild<QAction*>(QStringLiteral("AcDefineAssina"));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(pais, std::vector<QWidget*>{&principal});
}

TEST(InicioPrograma, AMissingDatabaseShowsTheMessageAndLeavesNoWindow)
{
    QTemporaryDir pasta;
    test::EnvVar home("QARN_HOME", pasta.path());
    QFile ini(pasta.filePath(QStringLiteral("QARN.INI")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Caminho_Base_Dados points at a dados folder that does not exist under the temporary home,
    // and Servidor is empty.
    ini.write(QStringLiteral("[QARN]\r\nAno=2023\r\nServidor=\r\nCaminho_Base_Dados=%1/dados/\r\n")
                  .arg(pasta.path())
                  .toUtf8());
    ini.close();
    QString mostrado;
    test::quandoModal([&mostrado](QWidget* janela) { mostrado = static_cast<QMessageBox*>(janela)->text(); });
    // A failed start gives no window.
    EXPECT_EQ(app::iniciaPrograma(), nullptr);
    EXPECT_TRUE(mostrado.startsWith(QStringLiteral("Base de Dados do sistema não encontrada !!!")));
    test::processaExclusoes();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
}

#include "test_principal.moc"
