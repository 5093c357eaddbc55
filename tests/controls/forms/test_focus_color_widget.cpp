/*
 * Tests TEvFocusColor against real widgets. A window holds a line edit, a button and a tree view,
 * plus one TEvFocusColor child set to a green colour with font change off. Each test moves
 * keyboard focus between controls and reads the Base colour of their palettes. SetUp shows and
 * activates the window and leaves focus on the button, so every test starts with nothing
 * highlighted. The tests check that the highlight follows focus and is given back, that SkipTag
 * and OnChangeControl can refuse it, that destacado() forgets widgets deleted while highlighted,
 * and that a property change reaches the highlighted control at once.
 */
#include "controls/forms/UEFocCol.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace qarn;
using controls::TEvFocusColor;

namespace {

// The highlight colour for every test; a control counts as highlighted when its palette's Base
// role equals it.
const QColor kVerde(192, 220, 192);

class FocusColorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The layout and all four controls are children of janela, so the window frees them. The
        // members are already built by their initializers before SetUp runs.
        auto* layout = new QVBoxLayout(&janela);
        for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(botao), static_cast<QWidget*>(arvore)})
            layout->addWidget(w);
        cor->setColor(kVerde);
        // Font change is off so the first test can require the font to stay the same; the
        // destruction test turns it on for itself.
        cor->setChangeFont(false);
        janela.show();
        janela.activateWindow();
        // setFocus only produces focus changes in an active window, so without this wait every
        // highlight check below could fail.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        // Starting on the button makes each later setFocus on an editor a real focus change.
        botao->setFocus();
    }
    static QColor fundo(const QWidget* w) { return w->palette().color(QPalette::Base); }

    // Declared first so it is built before the initializers below take its address as parent.
    QWidget janela;
    QLineEdit* edit = new QLineEdit(&janela);
    QPushButton* botao = new QPushButton(QStringLiteral("OK"), &janela);
    QTreeView* arvore = new QTreeView(&janela);
    // The highlighter is also a child of janela, so it goes away with the window.
    TEvFocusColor* cor = new TEvFocusColor(&janela);
};

}  // namespace

TEST_F(FocusColorTest, TheHighlightFollowsTheFocusAndIsGivenBack)
{
    // Taken before focus arrives, so the restored colour can be compared with the control's own
    // colour.
    const QColor proprio = fundo(edit);
    const QFont fonte = edit->font();
    edit->setFocus();
    EXPECT_EQ(fundo(edit), kVerde);
    EXPECT_EQ(edit->font(), fonte);
    botao->setFocus();
    EXPECT_EQ(fundo(edit), proprio);
    // After focus moves to a button, destacado() reports no highlighted control.
    EXPECT_EQ(TEvFocusColor::destacado(), nullptr);
    arvore->setFocus();
    // Under default rules a tree view is not highlighted, even with focus.
    EXPECT_NE(fundo(arvore), kVerde);
}

TEST_F(FocusColorTest, SkipTagAndTheEventCanRefuse)
{
    // With the edit's Tag equal to SkipTag, the edit must stay unhighlighted even when it has
    // focus.
    cor->setSkipTag(5);
    edit->setProperty("Tag", 5);
    edit->setFocus();
    EXPECT_NE(fundo(edit), kVerde);
    botao->setFocus();
    // The tag is reset so that the second refusal comes only from the handler.
    edit->setProperty("Tag", 0);
    // Setting muda to false in OnChangeControl vetoes the highlight for this control.
    cor->OnChangeControl = [](TEvFocusColor*, QWidget*, bool& muda) { muda = false; };
    edit->setFocus();
    EXPECT_NE(fundo(edit), kVerde);
}

TEST_F(FocusColorTest, AClosedWindowLeavesNoStaleReference)
{
    // A separate window with no parent, so deleting it destroys a highlighted field together with
    // its window.
    auto* outra = new QWidget;
    auto* campo = new QLineEdit(outra);
    outra->show();
    outra->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(outra));
    campo->setFocus();
    ASSERT_EQ(TEvFocusColor::destacado(), campo);
    // campo dies while still highlighted; destacado() must not go on pointing at it.
    delete outra;
    EXPECT_EQ(TEvFocusColor::destacado(), nullptr);
}

TEST_F(FocusColorTest, ChangingAPropertyAppliesItAtOnce)
{
    edit->setFocus();
    // A new colour must show on the highlighted edit at once, without waiting for the next focus
    // change.
    cor->setColor(Qt::yellow);
    EXPECT_EQ(fundo(edit), QColor(Qt::yellow));
}

namespace {

// Notes what reaches a control after its own class's destructor has run: from then on it is a
// half-destroyed widget, and nothing may be written to it.
class Vigia final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Palette and font changes are the writes a highlight or its restore makes. They are
        // recorded only once the destructor flag is set.
        if (*destruindo && (e->type() == QEvent::PaletteChange || e->type() == QEvent::FontChange))
            eventosAposDestruir << e->type();
        // The filter only records; returning false lets every event reach the control.
        return false;
    }
    // The flag is shared with ControleVigiado, so it stays valid whichever of the two objects is
    // destroyed first.
    std::shared_ptr<bool> destruindo = std::make_shared<bool>(false);
    QList<QEvent::Type> eventosAposDestruir;
};

template <class Controle>
class ControleVigiado final : public Controle {
public:
    ControleVigiado(QWidget* pai, std::shared_ptr<bool> destruindo) : Controle(pai), destruindo_(std::move(destruindo))
    {
    }
    // This runs before the Controle base destructor. Any palette or font event after this point
    // reaches a half-destroyed widget.
    ~ControleVigiado() override { *destruindo_ = true; }

private:
    std::shared_ptr<bool> destruindo_;
};

}  // namespace

TEST_F(FocusColorTest, AControlDestroyedWhileHighlightedIsNotRestored)
{
    cor->setChangeFont(true);
    // A distinctive font, so that a restore on destruction would also send a FontChange.
    cor->setFont(QFont(QStringLiteral("DejaVu Sans"), 31));
    struct Caso {
        const char* oQue;
        std::function<QWidget*(QWidget*, std::shared_ptr<bool>)> cria;
    };
    // A single-line editor and a multi-line editor, each wrapped so its destruction can be
    // watched.
    const Caso casos[] = {
        {"edit", [](QWidget* pai, std::shared_ptr<bool> d) { return new ControleVigiado<QLineEdit>(pai, d); }},
        {"memo", [](QWidget* pai, std::shared_ptr<bool> d) { return new ControleVigiado<QPlainTextEdit>(pai, d); }},
    };
    for (const Caso& c : casos) {
        Vigia vigia;
        QWidget* controle = c.cria(&janela, vigia.destruindo);
        janela.layout()->addWidget(controle);
        controle->show();
        controle->installEventFilter(&vigia);
        controle->setFocus();
        ASSERT_EQ(TEvFocusColor::destacado(), controle) << c.oQue;
        ASSERT_EQ(fundo(controle), kVerde) << c.oQue;

        // The control is deleted while highlighted. Nothing may be written back to it, and
        // destacado() must be cleared.
        delete controle;
        EXPECT_TRUE(vigia.eventosAposDestruir.isEmpty())
            << c.oQue << ": " << vigia.eventosAposDestruir.size() << " change(s) written to a control being destroyed";
        EXPECT_EQ(TEvFocusColor::destacado(), nullptr) << c.oQue;

        // The highlighter must keep working after losing a control this way. Focus then returns to
        // the button so the next case starts clean.
        edit->setFocus();
        EXPECT_EQ(fundo(edit), kVerde) << c.oQue << ": the highlight goes on working";
        botao->setFocus();
    }
}
