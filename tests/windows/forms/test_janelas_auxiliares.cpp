/*
 * Qt Test drives the account consultation window, the parameters dialog and the wait window with
 * real clicks and keys. ConsultaJanelaTest fills a 2023 installation with 450 ledger rows that all
 * point to one budget record. It then shows TFrmConsultaContas and waits until it is active, so
 * the focus and key checks run on a live window. RecordingUi keeps every error text in erros and
 * can call aoErro when one arrives. A search keeps going after the click returns, so tests call
 * aguardaPesquisa before checking counts and labels. The wait window and the override cursor are
 * global, and each test checks that they are gone afterwards.
 */
#include "InstalacaoTeste.h"
#include "JanelasTeste.h"
#include "RecordingUi.h"

#include "controls/forms/UEDateEd.h"
#include "data/BaseDados.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Aguarde.h"
#include "windows/ModeloConsulta.h"
#include "windows/forms/UAguardeVista.h"
#include "windows/forms/UConsultaContas.h"
#include "windows/forms/UParametros.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace qarn;
using windows::TFrmConsultaContas;

namespace {

class ConsultaJanelaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::Connection& con = instalacao.conexao();
        con.execute(QStringLiteral("INSERT INTO TABCATEC VALUES ('3.3.90.30', 'Material de Consumo')"));
        con.execute(QStringLiteral("INSERT INTO DESDIS (FICHA, FUNCAO, SUBFUNCAO, CATEC, MODALIDADE) VALUES "
                                   "(1, '10', '301', '3.3.90.30', '90')"));
        // One group per day and account: more rows than a page of the grid.
        db::Transaction tx = con.begin();
        // For i from 0 to 359, the row is dated 1 January plus i on 622130100. For i from 360 to
        // 449, the days start again at 1 January on 522110100. Each row credits 10, which gives
        // 450 day-and-account groups summing to 4 500.00.
        for (int i = 0; i < kLinhas; ++i)
            con.execute(tx,
                        QStringLiteral("INSERT INTO CONDIA_TCE (DATAE, IE, BALCO, DEBIT, CREDI, FONGRUPO, VINGRUPO, "
                                       "VINCODIGO, FICHA_DES) VALUES (?, 1, ?, 0, 10, '01', '310', '001', 1)"),
                        {QDate(2023, 1, 1).addDays(i % 360),
                         i < 360 ? QStringLiteral("622130100") : QStringLiteral("522110100")});
        // All rows are committed in one go before the window is shown, so the first search can see
        // them.
        tx.commit();
        janela.show();
        janela.activateWindow();
        // If the window never becomes active, the ASSERT ends the test here, because the focus and
        // key checks depend on an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    }
    template <class T>
    T* filho(const char* nome)
    {
        return janela.findChild<T*>(QString::fromLatin1(nome));
    }

    static constexpr int kLinhas = 450;
    // Members are constructed in declaration order and destroyed in reverse. The installation,
    // data module, recorder and wait window are therefore built before janela and destroyed after
    // it.
    test::InstalacaoTeste instalacao{2023};
    data::Tdm dm;
    test::RecordingUi ui;
    windows::InstalaJanelaAguarde janelaAguarde;
    TFrmConsultaContas janela;
};

}  // namespace

TEST_F(ConsultaJanelaTest, TheGridFetchesRowsAsItScrolls)
{
    QTest::mouseClick(filho<QPushButton>("BitBtn1"), Qt::LeftButton);
    windows::ModeloConsulta* modelo = janela.modelo();
    // The first account shows at once; the status line says the search goes on.
    EXPECT_GT(modelo->rowCount(), 0);
    // The status label is checked only while the count is still short of 450, because a fast
    // search may already have finished.
    if (modelo->quantidade() < kLinhas) {
        EXPECT_TRUE(filho<QLabel>("lblRegistros")->text().endsWith(QStringLiteral("pesquisando...")));
    }
    janela.aguardaPesquisa();
    EXPECT_EQ(modelo->quantidade(), kLinhas);
    // 450 groups of 10.00 give a total shown with a dot for thousands and a comma for decimals.
    EXPECT_EQ(filho<QLabel>("lblRegistros")->text(), QStringLiteral("  450  Registros Encontrados..."));
    EXPECT_EQ(filho<QLabel>("lblTotal")->text(), QStringLiteral("4.500,00"));
    // Once the search ends, quantidade counts all 450 rows, but the model holds only the first
    // page.
    EXPECT_EQ(modelo->rowCount(), windows::ModeloConsulta::kPagina);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    EXPECT_EQ(QApplication::focusWidget(), filho<QTableView>("DBGrid1"));
    EXPECT_EQ(windows::frmAguardeVista, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    auto* grade = filho<QTableView>("DBGrid1");
    // Each scroll to the bottom must load more rows. The ASSERT ends the loop if a scroll adds
    // none.
    while (modelo->rowCount() < kLinhas) {
        const int antes = modelo->rowCount();
        grade->scrollToBottom();
        QCoreApplication::processEvents();
        ASSERT_GT(modelo->rowCount(), antes);
    }
    // Rows are ordered by account and then date, so the 90 rows of 522110100 come first and row
    // 449 is the last day of 622130100.
    EXPECT_EQ(modelo->data(modelo->index(kLinhas - 1, windows::ModeloConsulta::BALCO)).toString(),
              QStringLiteral("622130100"));
}

TEST_F(ConsultaJanelaTest, FiltersNavigateWithTheKeysAndNarrowTheSearch)
{
    auto* conta = filho<QLineEdit>("edConta");
    conta->setFocus();
    // Return keeps the typed "5" and moves focus to edCatec. Down and Up then step between the
    // filter boxes.
    QTest::keyClicks(conta, QStringLiteral("5"));
    QTest::keyClick(conta, Qt::Key_Return);
    EXPECT_EQ(conta->text(), QStringLiteral("5"));
    EXPECT_EQ(QApplication::focusWidget(), filho<QLineEdit>("edCatec"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), filho<controls::TEvDateEdit>("evDtINI"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), filho<QLineEdit>("edCatec"));

    auto* sub1 = filho<QLineEdit>("edSub1");
    sub1->setFocus();
    QTest::keyClicks(sub1, QStringLiteral("301"));
    // Leaving edSub1 with Tab copies 301 into the empty edSub2.
    QTest::keyClick(sub1, Qt::Key_Tab);
    EXPECT_EQ(filho<QLineEdit>("edSub2")->text(), QStringLiteral("301"));
    QTest::mouseClick(filho<QPushButton>("BitBtn1"), Qt::LeftButton);
    janela.aguardaPesquisa();
    // The prefix 5 keeps only the 90 rows on 522110100. The 301 range matches the budget record
    // that every row points to.
    EXPECT_EQ(janela.modelo()->quantidade(), kLinhas - 360);
}

TEST_F(ConsultaJanelaTest, AFilterErrorIsShownAndTheGridStaysClosed)
{
    QTest::mouseClick(filho<QPushButton>("BitBtn1"), Qt::LeftButton);  // replaced below, maybe unfinished
    // "dez" is not a number, so the search is refused with exactly one error that quotes it. No
    // model is open, the wait window is gone and no busy pointer is left.
    QTest::keyClicks(filho<QLineEdit>("edFuncao"), QStringLiteral("dez"));
    QTest::mouseClick(filho<QPushButton>("BitBtn1"), Qt::LeftButton);
    ASSERT_EQ(ui.erros.size(), 1);
    EXPECT_TRUE(ui.erros.first().contains(QStringLiteral("dez")));
    EXPECT_FALSE(janela.modelo()->aberta());
    EXPECT_EQ(windows::frmAguardeVista, nullptr);
    EXPECT_NE(janela.cursor().shape(), Qt::BusyCursor);
}

TEST_F(ConsultaJanelaTest, AnErrorWhileReadingIsShownAndANewSearchReplacesOneUnderWay)
{
    // A function code the engine cannot compare with a number fails the search as it reads.
    instalacao.conexao().execute(
        QStringLiteral("INSERT INTO CONDIA_TCE (DATAE, IE, BALCO, DEBIT, CREDI, CDFUNCAO) VALUES "
                       "('2023-12-31', 1, '999', 0, 1, 'XX')"));
    // With function 10 as the filter, the engine has to compare the 'XX' row, so the search fails
    // while rows are being read.
    QTest::keyClicks(filho<QLineEdit>("edFuncao"), QStringLiteral("10"));
    // The box comes once the wait window is gone and the pointer is the normal one again.
    QStringList telaAoErro;
    // aoErro records the wait window, the busy pointer and the override cursor at the moment the
    // error arrives. All three must be 0.
    ui.aoErro = [&] {
        telaAoErro << QStringLiteral("aguarde=%1 ponteiro=%2 sobreposto=%3")
                          .arg(windows::frmAguardeVista != nullptr)
                          .arg(janela.cursor().shape() == Qt::BusyCursor)
                          .arg(QApplication::overrideCursor() != nullptr);
    };
    QTest::mouseClick(filho<QPushButton>("BitBtn1"), Qt::LeftButton);
    janela.aguardaPesquisa();
    ASSERT_EQ(ui.erros.size(), 1);
    EXPECT_EQ(telaAoErro, QStringList{QStringLiteral("aguarde=0 ponteiro=0 sobreposto=0")});
    EXPECT_FALSE(janela.modelo()->aberta());
    // After the failure, the label shows no count.
    EXPECT_EQ(filho<QLabel>("lblRegistros")->text(), QStringLiteral(" Registros Encontrados"));
    EXPECT_EQ(windows::frmAguardeVista, nullptr);

    filho<QLineEdit>("edFuncao")->clear();
    // The second click starts a search that replaces the first. The finished result has 451 rows,
    // because the 999 row now counts, and no new error appears.
    QTest::mouseClick(filho<QPushButton>("BitBtn1"), Qt::LeftButton);
    QTest::mouseClick(filho<QPushButton>("BitBtn1"), Qt::LeftButton);
    janela.aguardaPesquisa();
    EXPECT_EQ(janela.modelo()->quantidade(), kLinhas + 1);
    EXPECT_EQ(filho<QLabel>("lblRegistros")->text(), QStringLiteral("  451  Registros Encontrados..."));
    EXPECT_EQ(ui.erros.size(), 1);
}

TEST_F(ConsultaJanelaTest, ExportWritesEveryRowAndTheTotal)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("consulta.csv"));
    janela.exportaCsv(arquivo);
    QFile csv(arquivo);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = csv.readAll().split('\n');
    // The total line sits at index 451, right after the 450 data rows, and shows 4500,00 with no
    // thousands separator.
    EXPECT_EQ(linhas.size(), 1 + kLinhas + 1 + 1);  // header, rows, total, the empty tail
    EXPECT_TRUE(linhas.at(kLinhas + 1).startsWith("TOTAL;"));
    EXPECT_TRUE(linhas.at(kLinhas + 1).contains("4500,00"));
}

TEST(ParametrosJanela, OpensOnTheStoredChoiceAndStoresItOnLeaving)
{
    test::InstalacaoTeste instalacao;
    ini::IniFile ini(instalacao.arquivoIni());
    // Because the stored "X" is not "O", the dialog opens on item 1. Picking item 0 and leaving
    // with Button1 stores "O".
    ini.writeString(QStringLiteral("LUMARIS"), QStringLiteral("QUADRO2"), QStringLiteral("X"));
    windows::TfrmParamentros janela;
    int escolhido = -1;
    // The callback receives the open dialog while exec() is still running, so every check in it
    // happens inside the modal loop.
    test::quandoModal([&escolhido](QWidget* aberta) {
        auto* parametros = static_cast<windows::TfrmParamentros*>(aberta);
        escolhido = parametros->RadioGroup1->checkedId();
        QTest::keyClick(aberta, Qt::Key_Escape);  // no way out but "Sair"
        EXPECT_TRUE(aberta->isVisible());
        parametros->RadioGroup1->button(0)->click();
        aberta->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    janela.exec();
    EXPECT_EQ(escolhido, 1);
    EXPECT_EQ(ini.readString(QStringLiteral("LUMARIS"), QStringLiteral("QUADRO2")), QStringLiteral("O"));
}

TEST(AguardeVista, ShownForAScopeWithTheWaitPointerAndDeafToKeys)
{
    const windows::InstalaJanelaAguarde janelaAguarde;
    {
        // While aguarde lives, frmAguardeVista is visible with a wait override cursor, and Escape
        // leaves it open.
        const ui::Aguarde aguarde;
        ASSERT_NE(windows::frmAguardeVista, nullptr);
        EXPECT_TRUE(windows::frmAguardeVista->isVisible());
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QTest::keyClick(windows::frmAguardeVista, Qt::Key_Escape);
        EXPECT_TRUE(windows::frmAguardeVista->isVisible());
        EXPECT_EQ(windows::frmAguardeVista->findChild<QLabel*>(QStringLiteral("lblCaption"))->text(),
                  QStringLiteral("Aguarde..."));
    }
    // Once the scope ends, the global window pointer is cleared and the override cursor is
    // removed.
    EXPECT_EQ(windows::frmAguardeVista, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
