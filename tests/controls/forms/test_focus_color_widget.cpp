#include "controls/forms/EFocCol.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace qarn;
using controls::TEvFocusColor;

namespace {

const QColor kVerde(192, 220, 192);

class FocusColorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&janela);
        for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(botao), static_cast<QWidget*>(arvore)})
            layout->addWidget(w);
        cor->setColor(kVerde);
        cor->setChangeFont(false);
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        botao->setFocus();
    }
    static QColor fundo(const QWidget* w) { return w->palette().color(QPalette::Base); }

    QWidget janela;
    QLineEdit* edit = new QLineEdit(&janela);
    QPushButton* botao = new QPushButton(QStringLiteral("OK"), &janela);
    QTreeView* arvore = new QTreeView(&janela);
    TEvFocusColor* cor = new TEvFocusColor(&janela);
};

}  // namespace

TEST_F(FocusColorTest, TheHighlightFollowsTheFocusAndIsGivenBack)
{
    const QColor proprio = fundo(edit);
    const QFont fonte = edit->font();
    edit->setFocus();
    EXPECT_EQ(fundo(edit), kVerde);
    EXPECT_EQ(edit->font(), fonte);
    botao->setFocus();
    EXPECT_EQ(fundo(edit), proprio);
    EXPECT_EQ(TEvFocusColor::destacado(), nullptr);
    arvore->setFocus();
    EXPECT_NE(fundo(arvore), kVerde);
}

TEST_F(FocusColorTest, SkipTagAndTheEventCanRefuse)
{
    cor->setSkipTag(5);
    edit->setProperty("Tag", 5);
    edit->setFocus();
    EXPECT_NE(fundo(edit), kVerde);
    botao->setFocus();
    edit->setProperty("Tag", 0);
    cor->OnChangeControl = [](TEvFocusColor*, QWidget*, bool& muda) { muda = false; };
    edit->setFocus();
    EXPECT_NE(fundo(edit), kVerde);
}

TEST_F(FocusColorTest, AClosedWindowLeavesNoStaleReference)
{
    auto* outra = new QWidget;
    auto* campo = new QLineEdit(outra);
    outra->show();
    outra->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(outra));
    campo->setFocus();
    ASSERT_EQ(TEvFocusColor::destacado(), campo);
    delete outra;
    EXPECT_EQ(TEvFocusColor::destacado(), nullptr);
}

TEST_F(FocusColorTest, ChangingAPropertyAppliesItAtOnce)
{
    edit->setFocus();
    cor->setColor(Qt::yellow);
    EXPECT_EQ(fundo(edit), QColor(Qt::yellow));
}
