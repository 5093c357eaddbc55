/*
 * Drives the signature window through its real widgets. The test inserts entity 1 and checks the
 * window title and the entity list. It then selects that entity, types a lowercase name, unticks
 * the right block and confirms. Finally it reads the stored signature file back and checks that
 * the row holds what was typed.
 */
#include "InstalacaoTeste.h"
#include "RecordingUi.h"

#include "data/BaseDados.h"
#include "data/TabelaAssinatura.h"
#include "reports/forms/UDefineAssina.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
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

// Sends one key press per character with a zero key code, so the widget receives only the event's
// text.
void digita(QWidget* w, const QString& texto)
{
    for (const QChar c : texto) {
        QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &tecla);
    }
}

}  // namespace

TEST(JanelaDefineAssina, ShowsTheLogicsStateAndConfirmsWhatWasTyped)
{
    // The application must exist before any widget is built.
    aplicacao();
    test::InstalacaoTeste inst(test::kIniLocal);
    test::RecordingUi ui;
    data::Tdm dm;
    dm.Conexao.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA')"));

    reports::TFDefineAssina janela(dm);
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("8.25.25.22")) << "the caption is the program's version";
    // While the window lives, it is reachable through `reports::FDefineAssina`.
    EXPECT_EQ(reports::FDefineAssina, &janela);
    auto* cboEmp = janela.findChild<QComboBox*>(QStringLiteral("cboEmp"));
    ASSERT_NE(cboEmp, nullptr);
    // The consolidated entry at index 0 plus the one inserted entity give two items.
    EXPECT_EQ(cboEmp->count(), 2);
    EXPECT_EQ(cboEmp->itemText(0), QStringLiteral("0 - CONSOLIDADO"));
    EXPECT_TRUE(janela.findChild<QCheckBox*>(QStringLiteral("CheckDIR"))->isChecked());

    cboEmp->setCurrentIndex(1);
    // Choosing the second item sets the logic's entity code to "1".
    EXPECT_EQ(janela.logica().VarCodEMP, QStringLiteral("1"));
    auto* nome = janela.findChild<QLineEdit*>(QStringLiteral("EdtNomeESQ"));
    digita(nome, QString::fromUtf8("joão"));
    // Typed lowercase text is stored in upper case, including the accented letter.
    EXPECT_EQ(nome->text(), QString::fromUtf8("JOÃO"));
    janela.findChild<QCheckBox*>(QStringLiteral("CheckDIR"))->setChecked(false);
    auto* confirmar = janela.findChild<QPushButton*>(QStringLiteral("btnconfirma"));
    EXPECT_EQ(confirmar->text(), QStringLiteral("&Confirmar"));
    EXPECT_EQ(janela.findChild<QPushButton*>(QStringLiteral("rzbitbtn3"))->text(), QStringLiteral("Fecha&r"));
    confirmar->click();
    EXPECT_EQ(ui.mensagens, QStringList{QStringLiteral("Salvo com Sucesso!")});
    // The success box has no caption of its own, so its title falls back to the application name.
    EXPECT_EQ(ui.titulos, QStringList{QCoreApplication::applicationName()}) << "boxes without a caption of their own";

    dataset::ClientDataSet guardada;
    data::defineCamposAssinatura(guardada);
    dm.LOAD_XML_DB(guardada, data::kArquivoAssinatura);
    // The confirmed row is stored under entity code "1".
    ASSERT_TRUE(guardada.locate(QStringLiteral("COD_EMPRESA"), {QStringLiteral("1")}));
    EXPECT_EQ(guardada.asString(QStringLiteral("NOME_ESQUERDA")), QString::fromUtf8("JOÃO"));
    EXPECT_FALSE(guardada.value(QStringLiteral("FAZ_DIREITA")).toBool());
}
