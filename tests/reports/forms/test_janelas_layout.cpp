/*
 * Tests the two layout windows. The picker lists each layout's name and time and refuses to close
 * until a line is chosen. The full manager round creates a layout, changes its title in the
 * designer, saves it, makes it the default and confirms. Each nested modal window is handled by a
 * zero-interval timer registered by `quandoAberta` before the step that opens it, because opening
 * a modal window blocks that step until the window closes.
 */
#include "InstalacaoTeste.h"
#include "JanelasTeste.h"
#include "RecordingUi.h"

#include "data/BaseDados.h"
#include "platform/report/forms/DesenhistaRelatorio.h"
#include "reports/ModuloQuadroSaude.h"
#include "reports/UdmRelatorios.h"
#include "reports/forms/URelatorio.h"
#include "reports/forms/uRelatorioImp.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace qarn;
using reports::LayoutGuardado;

TEST(JanelaEscolhaLayout, ListsNameAndTimeAndClosesOnlyWithAChoice)
{
    test::RecordingUi ui;
    reports::TFRelatorioImp picker;
    const QDateTime momento(QDate(2023, 5, 17), QTime(14, 5, 31));
    const std::vector<LayoutGuardado> padroes{{11, QStringLiteral("Assinado"), momento, true, false},
                                              {12, QStringLiteral("Sem assinatura"), momento.addDays(1), true, false}};
    QStringList vistos;
    // Runs inside the picker's modal loop: it records the two columns of each row, tries to leave
    // with `close()` and Escape, then clicks the second row.
    test::quandoModal([&](QWidget* janela) {
        auto* lista = janela->findChild<QTreeWidget*>(QStringLiteral("lvRelatorios"));
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            vistos << lista->topLevelItem(i)->text(0) + u'|' + lista->topLevelItem(i)->text(1);
        janela->close();
        QTest::keyClick(janela, Qt::Key_Escape);
        // Both attempts to leave without a choice keep the picker open; each one shows a warning
        // instead.
        EXPECT_TRUE(janela->isVisible()) << "no line chosen";
        const QRect linha = lista->visualItemRect(lista->topLevelItem(1));
        // Clicking the centre of row 1 chooses it and closes the picker, so `escolhe` returns 1.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, linha.center());
    });
    EXPECT_EQ(picker.escolhe(padroes), 1u);
    // The time is shown as day/month/year hour:minute with no seconds, so 14:05:31 on 17 May
    // appears as "17/05/2023 14:05".
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Assinado|17/05/2023 14:05"),
                                   QStringLiteral("Sem assinatura|18/05/2023 14:05")}));
    // One warning for `close()` and one for Escape.
    EXPECT_EQ(ui.mensagens, QStringList(2, QStringLiteral("Selecione um layout deseja usar para imprimir!")));
    EXPECT_FALSE(picker.isVisible());
}

namespace {

// Runs `acao` on the first modal window that `procurada` recognises, once it is open; the windows
// of a flow open one inside another, so each step waits for its own.
void quandoAberta(std::function<bool(QWidget*)> procurada, std::function<void(QWidget*)> acao)
{
    // Parented to `qApp` so the timer outlives the calling scope. A zero interval fires on every
    // pass of whichever event loop is running, including the loop of a modal window.
    auto* relogio = new QTimer(qApp);
    QObject::connect(relogio, &QTimer::timeout, relogio, [relogio, procurada, acao] {
        QWidget* janela = QApplication::activeModalWidget();
        // Keeps polling until the active modal window is visible and is the one wanted.
        if (!janela || !janela->isVisible() || !procurada(janela))
            return;
        // Stops the timer before `acao` runs, because `acao` may open another modal window whose
        // loop would otherwise fire this timer again and repeat the action. Deletion is deferred
        // because this code is still running inside the timer's own slot.
        relogio->stop();
        relogio->deleteLater();
        acao(janela);
    });
    relogio->start(0);
}

template <class T>
std::function<bool(QWidget*)> daClasse()
{
    // Matches by `dynamic_cast`, so subclasses of `T` also match.
    return [](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; };
}

QStringList textosDaPrimeiraPagina(reports::ModuloQuadroSaude& modulo)
{
    // Takes the first page's element texts; the module must already have at least one page.
    const std::vector<report::Pagina> paginas = modulo.paginas();
    QStringList textos;
    for (const report::Elemento& e : paginas.front().elementos)
        textos << e.texto;
    return textos;
}

}  // namespace

// An accountant's round: a new layout from the built-in design, its title changed in the designer,
// kept, made the default, confirmed; the statement then prints with it.
TEST(JanelaGerenciadorLayout, ANewLayoutDesignedAndMadeDefaultIsTheOnePrinted)
{
    test::InstalacaoTeste inst{test::kIniLocal};
    test::EnvVar entidade{"QARN_ENTIDADE", QStringLiteral("1")};
    test::RecordingUi ui;
    data::Tdm dm;
    const std::unique_ptr<reports::ModuloQuadroSaude> modulo = reports::criaModuloQuadro(1, inst.caminhoBanco());
    // Prints once with the built-in design, before any layout exists.
    ASSERT_TRUE(modulo->Imprime(QStringLiteral("01/01/2023"), QStringLiteral("31/03/2023"), QDate(2023, 1, 1),
                                QDate(2023, 3, 31), false, false));
    reports::TdmRelatorios loja(dm);
    reports::TFRelatorio janela(loja);
    // While this object lives, opening the layout manager goes through `janela.abre`.
    const reports::InstalaJanelaGerenciador instalada(
        [&](const QString& f, const QString& a, reports::ModuloQuadroSaude& r) { return janela.abre(f, a, r); });
    const QString novoTitulo = QStringLiteral("Receitas dos Impostos do Município");
    QStringList passos;

    // Registered before the blocking call below; it fires inside the manager's modal loop.
    quandoAberta(daClasse<reports::TFRelatorio>(), [&](QWidget* gerenciador) {
        const auto botao = [&](const char* nome) {
            return gerenciador->findChild<QPushButton*>(QString::fromLatin1(nome));
        };
        // Registered before the click because clicking `BtnNovo` opens the name dialog modally and
        // blocks until the dialog closes.
        quandoAberta(daClasse<QInputDialog>(), [&](QWidget* caixa) {
            passos << QStringLiteral("nome");
            auto* dialogo = qobject_cast<QInputDialog*>(caixa);
            dialogo->setTextValue(QStringLiteral("Título do município"));
            dialogo->accept();
        });
        QTest::mouseClick(botao("BtnNovo"), Qt::LeftButton);
        auto* lista = gerenciador->findChild<QTreeWidget*>(QStringLiteral("lvRelatorios"));
        // The new layout is listed under the typed name and becomes the current line.
        EXPECT_EQ(lista->currentItem() ? lista->currentItem()->text(0) : QString(),
                  QStringLiteral("Título do município"));

        quandoAberta(daClasse<report::DesenhistaRelatorio>(), [&](QWidget* w) {
            passos << QStringLiteral("desenho");
            auto* desenhista = qobject_cast<report::DesenhistaRelatorio*>(w);
            EXPECT_TRUE(desenhista->selecionaItem(QStringLiteral("ppTitulo")));
            auto* texto = desenhista->findChild<QLineEdit*>(QStringLiteral("propTexto"));
            ASSERT_TRUE(texto);
            texto->setText(novoTitulo);
            // The save question appears when the designer is accepted, so the handler that answers
            // Yes must be registered before `accept()`.
            quandoAberta(daClasse<QMessageBox>(), [&](QWidget* caixa) {
                passos << qobject_cast<QMessageBox*>(caixa)->text();
                qobject_cast<QMessageBox*>(caixa)->button(QMessageBox::Yes)->click();
            });
            desenhista->accept();
        });
        QTest::mouseClick(botao("BtnAlterar"), Qt::LeftButton);
        QTest::mouseClick(botao("BtnPadrao"), Qt::LeftButton);
        // Column 2 of the current line reads "S" once the layout is the default.
        EXPECT_EQ(lista->currentItem() ? lista->currentItem()->text(2) : QString(), QStringLiteral("S"));
        QTest::mouseClick(botao("btnZM"), Qt::LeftButton);
        QTest::mouseClick(botao("btnZM"), Qt::LeftButton);
        QTest::mouseClick(botao("btnZM"), Qt::LeftButton);
        // Three zoom clicks leave the zoom at 115 percent.
        EXPECT_EQ(janela.zoomPercentual(), 115);
        QTest::mouseClick(botao("BtnOK"), Qt::LeftButton);
    });
    // Blocks until `BtnOK` closes the manager; every registered handler runs during this call.
    loja.AbrirGerenciadorLayout(modulo->chaveFormulario(), QString(), *modulo);

    // The recorded order shows each window opened inside the previous step.
    EXPECT_EQ(passos, (QStringList{QStringLiteral("nome"), QStringLiteral("desenho"),
                                   QStringLiteral("Deseja Salvar as Alterações feitas no Relatório Selecionado?")}));
    EXPECT_EQ(ui.mensagens, QStringList{QStringLiteral("Informações salvas com sucesso!")});
    EXPECT_TRUE(textosDaPrimeiraPagina(*modulo).contains(novoTitulo)) << "reloaded when confirmed";
    ASSERT_TRUE(modulo->Imprime(QStringLiteral("01/01/2023"), QStringLiteral("31/03/2023"), QDate(2023, 1, 1),
                                QDate(2023, 3, 31), false, false));
    const QStringList impressos = textosDaPrimeiraPagina(*modulo);
    EXPECT_TRUE(impressos.contains(novoTitulo));
    // The built-in title no longer appears once the new default is printed.
    EXPECT_FALSE(impressos.contains(QStringLiteral("Receitas de Impostos")));
}
