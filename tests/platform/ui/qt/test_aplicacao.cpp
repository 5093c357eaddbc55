/*
 * Checks four application-level behaviours. An exception thrown from a click handler is shown and
 * the program keeps running. A database error gets a Portuguese introduction that keeps the
 * engine's text. Carriage returns in a message box become line breaks. Work handed to
 * `executaForaDaInterface` runs on another thread while the interface thread keeps serving events,
 * and an error from that work comes back to the caller.
 */
#include "JanelasTeste.h"
#include "RecordingUi.h"

#include "platform/db/DbError.h"
#include "platform/ui/Aguarde.h"
#include "platform/ui/qt/Aplicacao.h"
#include "platform/ui/qt/MessageBoxes.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace qarn;

TEST(Aplicacao, AnErrorLeavingAnEventHandlerIsShownAndTheProgramGoesOn)
{
    test::RecordingUi ui;
    QPushButton botao;
    int cliques = 0;
    // Only the first click throws; the second click shows that later events are still delivered
    // after the exception.
    QObject::connect(&botao, &QPushButton::clicked, [&cliques] {
        if (++cliques == 1)
            throw std::runtime_error("Falhou: não há base");
    });
    botao.show();
    QTest::mouseClick(&botao, Qt::LeftButton);
    QTest::mouseClick(&botao, Qt::LeftButton);
    // The `RecordingUi` installed at the start of the test records the shown error instead of
    // opening a box.
    EXPECT_EQ(ui.erros, QStringList{QStringLiteral("Falhou: não há base")});
    EXPECT_EQ(cliques, 2);
}

TEST(Aplicacao, ADatabaseErrorIsIntroducedInPortugueseAndKeepsTheEnginesText)
{
    const QString texto =
        ui::textoDoErro(db::DbError(QStringLiteral("lock time-out on wait transaction"), {335544510}));
    EXPECT_TRUE(texto.startsWith(QStringLiteral("O banco de dados recusou a operação."))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("(Firebird: lock time-out on wait transaction)"))) << texto.toStdString();
}

TEST(MessageBoxes, CarriageReturnsBecomeLineBreaksOnTheScreen)
{
    QString mostrado;
    QString titulo;
    // The callback inspects the modal box that `mensagem` opens and captures its text and title
    // while it is open.
    test::quandoModal([&](QWidget* janela) {
        auto* caixa = qobject_cast<QMessageBox*>(janela);
        ASSERT_NE(caixa, nullptr);
        mostrado = caixa->text();
        titulo = caixa->windowTitle();
    });
    ui::MessageBoxes().mensagem(QStringLiteral("Linha 1\r\rSOLUÇÃO:\r\nLinha 3"), QStringLiteral("Atenção"),
                                ui::Icone::Aviso);
    // A lone "\r" and a "\r\n" pair each become one "\n", so "\r\r" gives an empty line.
    EXPECT_EQ(mostrado, QStringLiteral("Linha 1\n\nSOLUÇÃO:\nLinha 3"));
    EXPECT_EQ(titulo, QStringLiteral("Atenção"));
}

TEST(ForaDaInterface, WorkRunsOnAnotherThreadWhileTheWindowsKeepPaintingAndItsErrorComesBack)
{
    QWidget janela;
    janela.show();
    int atendidos = 0;
    const QThread* threadDoTrabalho = nullptr;
    ui::executaForaDaInterface([&] {
        threadDoTrabalho = QThread::currentThread();
        // Something asked of the user-interface thread while the work runs is done before it ends.
        QMetaObject::invokeMethod(
            &janela, [&] { ++atendidos; }, Qt::QueuedConnection);
        // The pause keeps the work running long enough for the queued lambda to run on the
        // interface thread before the call returns.
        QThread::msleep(200);
    });
    EXPECT_NE(threadDoTrabalho, QThread::currentThread());
    EXPECT_EQ(atendidos, 1);
    // The exception thrown on the worker thread is raised again in the caller.
    EXPECT_THROW(ui::executaForaDaInterface([] { throw std::runtime_error("base fora do ar"); }), std::runtime_error);
}
