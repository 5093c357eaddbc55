#include "JanelasTeste.h"
#include "RecordingUi.h"

#include "platform/ui/qt/Aplicacao.h"
#include "platform/ui/qt/MessageBoxes.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace qarn;

TEST(Aplicacao, AnErrorLeavingAnEventHandlerIsShownAndTheProgramGoesOn)
{
    test::RecordingUi ui;
    QPushButton botao;
    int cliques = 0;
    QObject::connect(&botao, &QPushButton::clicked, [&cliques] {
        if (++cliques == 1)
            throw std::runtime_error("Falhou: não há base");
    });
    botao.show();
    QTest::mouseClick(&botao, Qt::LeftButton);
    QTest::mouseClick(&botao, Qt::LeftButton);
    EXPECT_EQ(ui.erros, QStringList{QStringLiteral("Falhou: não há base")});
    EXPECT_EQ(cliques, 2);
}

TEST(MessageBoxes, CarriageReturnsBecomeLineBreaksOnTheScreen)
{
    QString mostrado;
    QString titulo;
    test::quandoModal([&](QWidget* janela) {
        auto* caixa = qobject_cast<QMessageBox*>(janela);
        ASSERT_NE(caixa, nullptr);
        mostrado = caixa->text();
        titulo = caixa->windowTitle();
    });
    ui::MessageBoxes().mensagem(QStringLiteral("Linha 1\r\rSOLUÇÃO:\r\nLinha 3"), QStringLiteral("Atenção"),
                                ui::Icone::Aviso);
    EXPECT_EQ(mostrado, QStringLiteral("Linha 1\n\nSOLUÇÃO:\nLinha 3"));
    EXPECT_EQ(titulo, QStringLiteral("Atenção"));
}
