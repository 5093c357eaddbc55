/*
 * Drives TFrmQuadroGeral windows with Qt test input against a fake report module, so each print is
 * recorded and never generated. The fixture members set up the test installation, a data module, a
 * recording UI, the wait window and a module factory. The factory hands each window a new
 * ModuloFalso and keeps a pointer to the latest one in `modulo`. `abre` shows a window for a
 * statement tag and keeps ownership in `janelas`. The tests then read the recorded calls, the UI's
 * messages and errors, and widgets found by object name.
 */
#include "InstalacaoTeste.h"
#include "JanelasTeste.h"
#include "RecordingUi.h"

#include "controls/forms/UEDateEd.h"
#include "data/BaseDados.h"
#include "platform/db/DbError.h"
#include "platform/ui/Aguarde.h"
#include "statements/forms/UQuadroGeral.h"
#include "windows/forms/UAguardeVista.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace qarn;
using statements::TFrmQuadroGeral;

namespace {

struct Chamada {
    QString iniTexto;
    QString fimTexto;
    QDate ini;
    QDate fim;
    // Copied from the base class's grUnidIndex when the call happens, not passed as an argument;
    // the test choosing "R$1000" expects 1 here.
    int unidade;
    bool novoLayout;
    bool imprimir;
};

// The report module of our interface as the window sees it: records the printings, may fail as a
// database error does, inside the wait window.
class ModuloFalso final : public statements::ModuloQuadro {
public:
    bool Imprime(const QString& a, const QString& b, const QDate& c, const QDate& d, bool imprimir, bool e) override
    {
        // Held for the whole body, so its destructor also runs while the DbError unwinds; the
        // failing-print test then checks that no wait window and no override cursor remain.
        const ui::Aguarde aguarde;
        // Recorded before the failure check, so a failing call still counts; after one failure and
        // one success the test expects two calls.
        chamadas.push_back({a, b, c, d, grUnidIndex, e, imprimir});
        if (falha)
            throw db::DbError(QStringLiteral("Erro de conexão com a base"), {335544721});
        return true;
    }
    QString motivoRecusa() const override { return {}; }
    // The module starts with the base label and gets the session suffix from SetUp once, giving
    // "Despesas com Saúde - Planilha Saúde Versão 2024".
    void completaRotuloVersao(const QString& sufixo) override { rotulo += sufixo; }

    std::vector<Chamada> chamadas;
    QString rotulo = QStringLiteral("Despesas com Saúde");
    // Copied from the fixture's `falhar` when the module is created, and can be cleared later on
    // the same module to let the next print succeed.
    bool falha = false;
};

class JanelaQuadroTest : public ::testing::Test {
protected:
    // This suffix is what the window passes to completaRotuloVersao, so it must be set before any
    // window is shown.
    void SetUp() override { data::sessao().SufixoVersao = QStringLiteral(" - Planilha Saúde Versão 2024"); }

    // Tags 4 and 0 get no module, which drives the "not instantiated" error path. For any other
    // tag the caller owns the returned module, while `modulo` keeps only a non-owning pointer to
    // the newest one.
    std::unique_ptr<statements::ModuloQuadro> criaModulo(int tag, const QString& strConn)
    {
        if (tag == 4 || tag == 0)
            return nullptr;
        baseRecebida = strConn;
        auto m = std::make_unique<ModuloFalso>();
        m->falha = falhar;
        modulo = m.get();
        return m;
    }

    // A statement window shown for statement `tag`, as the list opens it (here without blocking).
    TFrmQuadroGeral* abre(int tag)
    {
        auto* janela = new TFrmQuadroGeral;
        // Ownership stays with `janelas`, so closing must not also delete the window.
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        // Set before show because each showing creates the window's module from the tag.
        janela->Tag = tag;
        janela->show();
        janela->activateWindow();
        // Waits for activation so that focus and key clicks reach the window's editors.
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        janelas.emplace_back(janela);
        return janela;
    }
    template <class T>
    static T* filho(QWidget* janela, const char* nome)
    {
        // Searches children recursively by object name and gives nullptr when the name is missing;
        // the tests dereference the result unchecked.
        return janela->findChild<T*>(QString::fromLatin1(nome));
    }
    static controls::TEvDateEdit* data(QWidget* janela, const char* nome)
    {
        return filho<controls::TEvDateEdit>(janela, nome);
    }
    // Clicks each button under RadioPeriodo whose text equals `tipo`; an `item` of -1 leaves the
    // reference list untouched.
    static void escolhePeriodo(QWidget* janela, const QString& tipo, int item)
    {
        for (QAbstractButton* b : filho<QWidget>(janela, "RadioPeriodo")->findChildren<QAbstractButton*>())
            if (b->text() == tipo)
                b->click();
        if (item >= 0)
            filho<QComboBox>(janela, "cbMesRef")->setCurrentIndex(item);
    }

    // Members are built in declaration order and destroyed in reverse. `janelas` is destroyed
    // first, so windows are deleted while the factory, wait window, data module and installation
    // still exist.
    test::InstalacaoTeste instalacao{2024};
    data::Tdm dm;
    test::RecordingUi ui;
    ModuloFalso* modulo = nullptr;
    QString baseRecebida;
    bool falhar = false;
    windows::InstalaJanelaAguarde janelaAguarde;
    // The lambda captures `this`, and `criaModulo` reads `falhar` and writes `modulo` and
    // `baseRecebida`, all declared above.
    statements::InstalaFabricaModuloQuadro fabrica{
        [this](int tag, const QString& strConn) { return criaModulo(tag, strConn); }};
    std::vector<std::unique_ptr<TFrmQuadroGeral>> janelas;
};

}  // namespace

TEST_F(JanelaQuadroTest, EachStatementSetsItsCaptionTitleAndCheckBox)
{
    const struct {
        int tag;
        const char* legenda;
        bool caixa;
    } casos[] = {{1, "QUADRO 1", true}, {2, "QUADRO 2", false}, {3, "QUADRO 3", false}, {5, "QUADRO 5", true}};
    for (const auto& c : casos) {
        TFrmQuadroGeral* janela = abre(c.tag);
        EXPECT_EQ(janela->windowTitle(), QString::fromLatin1(c.legenda));
        EXPECT_EQ(filho<QCheckBox>(janela, "ckNovoLayout")->isVisible(), c.caixa) << c.tag;
        // `modulo` is the module made for the window just opened, so each iteration checks that
        // the window kept it.
        ASSERT_EQ(janela->DMQuadroReferencia(), modulo);
        EXPECT_EQ(modulo->rotulo, QStringLiteral("Despesas com Saúde - Planilha Saúde Versão 2024"));
        EXPECT_EQ(janela->ClienteExercicio(), 2024);
    }
    // Only the last module's connection string is kept, and it must be the installation's database
    // path.
    EXPECT_EQ(baseRecebida, instalacao.caminhoBanco());
    EXPECT_EQ(filho<QLabel>(janelas.front().get(), "PnTitulo")->text(),
              QStringLiteral("Receitas de Impostos \nBase de Cálculo para Aplicação em Saúde"));
}

TEST_F(JanelaQuadroTest, ReferencePeriodsFillTheDatesOfTheClientsYear)
{
    TFrmQuadroGeral* janela = abre(1);
    // Quarter item 0 covers months 1 to 3 of the client's year 2024.
    escolhePeriodo(janela, QStringLiteral("Trimestre"), 0);
    EXPECT_EQ(data(janela, "evDataIni")->DateValue(), QDate(2024, 1, 1));
    EXPECT_EQ(data(janela, "evDataFim")->DateValue(), QDate(2024, 3, 31));
    escolhePeriodo(janela, QStringLiteral("Quadrimestre"), -1);
    // The kind changes the list, not the dates.
    auto* lista = filho<QComboBox>(janela, "cbMesRef");
    EXPECT_EQ(lista->currentIndex(), -1);
    EXPECT_EQ(lista->count(), 3);
    EXPECT_EQ(filho<QLabel>(janela, "PanelPeriodo")->text(), QStringLiteral("Quadrimestre de Referência"));
    EXPECT_EQ(data(janela, "evDataFim")->DateValue(), QDate(2024, 3, 31));
    lista->setCurrentIndex(1);
    EXPECT_EQ(lista->currentText(), QStringLiteral("2 - Maio - Junho - Julho -  Agosto"));
    EXPECT_EQ(data(janela, "evDataIni")->DateText(), QStringLiteral("01/05/2024"));
    EXPECT_EQ(data(janela, "evDataFim")->DateText(), QStringLiteral("31/08/2024"));
    // Quarter item k covers months 3k+1 to 3k+3, so item 3 ends on 31/12; four-month item 1 covers
    // months 5 to 8, as checked above.
    escolhePeriodo(janela, QStringLiteral("Trimestre"), 3);
    EXPECT_EQ(filho<QLabel>(janela, "PanelPeriodo")->text(), QStringLiteral("Trimestre de Referência"));
    EXPECT_EQ(data(janela, "evDataFim")->DateValue(), QDate(2024, 12, 31));
}

TEST_F(JanelaQuadroTest, AMissingDateIsToldAndTheFocusGoesToTheStart)
{
    TFrmQuadroGeral* janela = abre(2);
    // Only the end date is set, leaving the start empty.
    data(janela, "evDataFim")->setDateValue(QDate(2024, 6, 30));
    QTest::mouseClick(filho<QPushButton>(janela, "BtnImprimir"), Qt::LeftButton);
    EXPECT_EQ(ui.mensagens, QStringList{QStringLiteral("É Necessário Informar um intervalo Válido!")});
    EXPECT_EQ(QApplication::focusWidget(), data(janela, "evDataIni"));
    EXPECT_TRUE(modulo->chamadas.empty());
}

TEST_F(JanelaQuadroTest, ATagWithoutAModuleStopsWithTheError)
{
    TFrmQuadroGeral* janela = abre(4);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Demonstrativos da Saúde"));
    EXPECT_EQ(janela->DMQuadroReferencia(), nullptr);
    // A valid period is chosen first, so the error comes from the missing module, not from the
    // date check.
    escolhePeriodo(janela, QStringLiteral("Trimestre"), 2);
    QTest::mouseClick(filho<QPushButton>(janela, "BtnImprimir"), Qt::LeftButton);
    EXPECT_EQ(ui.erros, QStringList{QStringLiteral("Data Module do quadro não instanciado!")});
    EXPECT_TRUE(janela->isVisible());
}

TEST_F(JanelaQuadroTest, EnterPrintsWhatTheWindowShows)
{
    TFrmQuadroGeral* janela = abre(1);
    auto* ini = data(janela, "evDataIni");
    ini->setFocus();
    // Typed as "1/2/24" and recorded as "01/02/2024", so the editor expands day, month and
    // two-digit year.
    QTest::keyClicks(ini, QStringLiteral("1/2/24"));
    auto* fim = data(janela, "evDataFim");
    fim->setFocus();
    QTest::keyClicks(fim, QStringLiteral("15/3/24"));
    for (QAbstractButton* b : filho<QWidget>(janela, "grUnid")->findChildren<QAbstractButton*>())
        if (b->text() == QStringLiteral("R$1000"))
            b->click();
    filho<QCheckBox>(janela, "ckNovoLayout")->setChecked(true);
    fim->setFocus();
    QTest::keyClick(fim, Qt::Key_Return);
    QTest::keyClick(fim, Qt::Key_Return);  // twice: each press prints anew
    ASSERT_EQ(modulo->chamadas.size(), 2u);
    const Chamada& c = modulo->chamadas.front();
    EXPECT_EQ(c.iniTexto, QStringLiteral("01/02/2024"));
    EXPECT_EQ(c.fimTexto, QStringLiteral("15/03/2024"));
    EXPECT_EQ(c.fim, QDate(2024, 3, 15));
    EXPECT_EQ(c.unidade, 1);
    EXPECT_TRUE(c.novoLayout);
}

TEST_F(JanelaQuadroTest, TheNewLayoutBoxStartsUntickedAtEveryShowingAndReachesStatement5)
{
    TFrmQuadroGeral* janela = abre(5);
    escolhePeriodo(janela, QStringLiteral("Trimestre"), 0);
    auto* caixa = filho<QCheckBox>(janela, "ckNovoLayout");
    caixa->setChecked(true);
    QTest::mouseClick(filho<QPushButton>(janela, "BtnImprimir"), Qt::LeftButton);
    ASSERT_EQ(modulo->chamadas.size(), 1u);
    EXPECT_TRUE(modulo->chamadas.back().novoLayout);

    // Hiding and showing again creates a new module, so `modulo` now points to a module with no
    // calls yet.
    janela->hide();
    janela->show();
    EXPECT_FALSE(caixa->isChecked());
    QTest::mouseClick(filho<QPushButton>(janela, "BtnImprimir"), Qt::LeftButton);
    ASSERT_EQ(modulo->chamadas.size(), 1u) << "each showing makes a module of its own";
    EXPECT_FALSE(modulo->chamadas.back().novoLayout);
    EXPECT_FALSE(filho<QCheckBox>(abre(5), "ckNovoLayout")->isChecked());
}

TEST_F(JanelaQuadroTest, AFailingPrintLeavesTheWindowUsableAndNoWaitWindow)
{
    // Set before the window opens because the flag is copied into the module when it is created.
    falhar = true;
    TFrmQuadroGeral* janela = abre(3);
    escolhePeriodo(janela, QStringLiteral("Trimestre"), 1);
    QTest::mouseClick(filho<QPushButton>(janela, "BtnImprimir"), Qt::LeftButton);
    ASSERT_EQ(ui.erros.size(), 1);
    EXPECT_TRUE(ui.erros.front().contains(QStringLiteral("Erro de conexão com a base")))
        << ui.erros.front().toStdString();
    EXPECT_EQ(windows::frmAguardeVista, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The same module stays in the window, so clearing its flag lets the retry succeed.
    modulo->falha = false;
    QTest::mouseClick(filho<QPushButton>(janela, "BtnImprimir"), Qt::LeftButton);
    EXPECT_EQ(modulo->chamadas.size(), 2u);
}

TEST_F(JanelaQuadroTest, LayoutsGeneratesTheStatementWithoutAPreviewAndOpensItsManager)
{
    // This window opens before any manager is installed, so its button stays hidden.
    EXPECT_TRUE(filho<QPushButton>(abre(3), "BtnLayouts")->isHidden()) << "no manager installed";

    std::vector<statements::ModuloQuadro*> abertos;
    // The manager is installed only for this scope and records every module it is asked to open.
    const statements::InstalaGerenciadorLayouts gerenciador(
        [&](statements::ModuloQuadro& m) { abertos.push_back(&m); });
    TFrmQuadroGeral* janela = abre(3);
    auto* botao = filho<QPushButton>(janela, "BtnLayouts");
    ASSERT_FALSE(botao->isHidden());
    QTest::mouseClick(botao, Qt::LeftButton);
    // Without a period, Layouts goes through the same date check as printing and does not reach
    // the manager.
    EXPECT_EQ(ui.mensagens, QStringList{QStringLiteral("É Necessário Informar um intervalo Válido!")});
    EXPECT_TRUE(abertos.empty());

    escolhePeriodo(janela, QStringLiteral("Quadrimestre"), 1);
    QTest::mouseClick(botao, Qt::LeftButton);
    ASSERT_EQ(modulo->chamadas.size(), 1u);
    EXPECT_FALSE(modulo->chamadas.front().imprimir) << "generated for the preview of the layouts, not shown";
    EXPECT_EQ(modulo->chamadas.front().fim, QDate(2024, 8, 31));
    EXPECT_EQ(abertos, std::vector<statements::ModuloQuadro*>{modulo});
}

TEST_F(JanelaQuadroTest, EscClosesTheWindow)
{
    // Not put in `janelas`, so the window's own delete-on-close behaviour frees it.
    auto* janela = new TFrmQuadroGeral;
    janela->Tag = 5;
    QPointer<TFrmQuadroGeral> guarda(janela);
    // Runs when the window turns modal inside exec and presses Escape on it.
    test::quandoModal([](QWidget* aberta) { QTest::keyClick(aberta, Qt::Key_Escape); });
    janela->exec();
    // Deletion on close is deferred, so pending deletions must run before the QPointer can be
    // null.
    test::processaExclusoes();
    EXPECT_TRUE(guarda.isNull());  // freed when closed
    EXPECT_EQ(statements::FrmQuadroGeral, nullptr);
}
