#include "JanelasTeste.h"
#include "RecordingUi.h"

#include "reports/forms/uRelatorioImp.h"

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
    test::quandoModal([&](QWidget* janela) {
        auto* lista = janela->findChild<QTreeWidget*>(QStringLiteral("lvRelatorios"));
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            vistos << lista->topLevelItem(i)->text(0) + u'|' + lista->topLevelItem(i)->text(1);
        janela->close();
        QTest::keyClick(janela, Qt::Key_Escape);
        EXPECT_TRUE(janela->isVisible()) << "no line chosen";
        const QRect linha = lista->visualItemRect(lista->topLevelItem(1));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, linha.center());
    });
    EXPECT_EQ(picker.escolhe(padroes), 1u);
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Assinado|17/05/2023 14:05"),
                                   QStringLiteral("Sem assinatura|18/05/2023 14:05")}));
    EXPECT_EQ(ui.mensagens, QStringList(2, QStringLiteral("Selecione um layout deseja usar para imprimir!")));
    EXPECT_FALSE(picker.isVisible());
}

