/*
 * Tests TEvDateEdit in a dialog that is active on screen. The dialog holds that field, a second
 * date field and a default OK button. The tests cover completing a typed date when the field is
 * left, what happens to an invalid date, Enter and Esc going to the dialog, the C key opening the
 * button action, and choosing a date in the TFrmDateEdCal calendar. test::quandoModal prepares the
 * action for the next modal window before the call that opens it.
 */
#include "JanelasTeste.h"

#include "controls/forms/UEDateEd.h"

#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace qarn;
using controls::TEvDateEdit;
using controls::TFrmDateEdCal;

namespace {

// A dialog with two date fields, a default and a cancel button.
class DateEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&janela);
        layout->addWidget(campo);
        layout->addWidget(outro);
        layout->addWidget(ok);
        campo->setShowButton(true);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++oks; });
        janela.show();
        janela.activateWindow();
        // Typing and focus changes need the dialog to be the active window, so the test stops here
        // if it is not.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        campo->setFocus();
    }

    // Types the text into the field and leaves it with Tab.
    QString digitaESai(const QString& texto)
    {
        campo->setFocus();
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Tab);
        // Lets the focus-out handling run before the field's text is read.
        QCoreApplication::processEvents();
        return campo->text();
    }

    QDialog janela;
    TEvDateEdit* campo = new TEvDateEdit(&janela);
    TEvDateEdit* outro = new TEvDateEdit(&janela);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &janela);
    int oks = 0;
};

}  // namespace

TEST_F(DateEditTest, TypedDatesAreCompletedOnLeaving)
{
    const QDate hoje = QDate::currentDate();
    const struct {
        const char* digitado;
        QDate esperado;
    } casos[] = {
        {"1/2/23", QDate(2023, 2, 1)},
        {"1.2.2023", QDate(2023, 2, 1)},
        {"31/02/2023", QDate(2023, 2, 28)},
        {"5", QDate(hoje.year(), hoje.month(), 5)},
    };
    for (const auto& c : casos) {
        campo->setDateValue(QDate());
        EXPECT_EQ(digitaESai(QString::fromLatin1(c.digitado)), c.esperado.toString(QStringLiteral("dd/MM/yyyy")))
            << c.digitado;
        EXPECT_EQ(campo->DateValue(), c.esperado) << c.digitado;
        EXPECT_FALSE(campo->editando());
        EXPECT_EQ(QApplication::focusWidget(), outro);
    }
}

TEST_F(DateEditTest, AnUntouchedFieldLeavesEmptyAndShowsNothing)
{
    EXPECT_EQ(digitaESai(QString()), QString());
    EXPECT_TRUE(campo->DateEmpty());
    // An empty field shows nothing, yet DateText still gives the zero date "00/00/0000".
    EXPECT_EQ(campo->DateText(), QStringLiteral("00/00/0000"));
}

TEST_F(DateEditTest, WithoutAssumeDefaultAnInvalidDateKeepsTheFocus)
{
    int erros = 0;
    campo->setAssumeDefault(false);
    campo->OnDateError = [&erros] { ++erros; };
    // With assumeDefault off, 31/02 calls OnDateError once, and the focus stays in the field,
    // which is still being edited with no date.
    digitaESai(QStringLiteral("31/02/2023"));
    EXPECT_EQ(erros, 1);
    EXPECT_EQ(QApplication::focusWidget(), campo);
    EXPECT_TRUE(campo->editando());
    EXPECT_TRUE(campo->DateEmpty());
}

TEST_F(DateEditTest, EnterAndEscGoToTheWindow)
{
    QTest::keyClicks(campo, QStringLiteral("10/10/2023"));
    // Return in the field clicks the default OK button and keeps the typed date. Esc then closes
    // the dialog.
    QTest::keyClick(campo, Qt::Key_Return);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(campo->DateValue(), QDate(2023, 10, 10));
    QTest::keyClick(campo, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}

TEST_F(DateEditTest, TheLetterCClicksTheButtonInsteadOfTyping)
{
    int cliques = 0;
    campo->OnBtnClick = [&cliques] { ++cliques; };
    // "0c1C" calls OnBtnClick twice, once for each C in either case. Once the button is disabled,
    // C neither clicks it nor is typed into the field.
    QTest::keyClicks(campo, QStringLiteral("0c1C"));
    EXPECT_EQ(cliques, 2);
    campo->setEnabledBtn(false);
    QTest::keyClick(campo, Qt::Key_C);
    EXPECT_EQ(cliques, 2);
    EXPECT_FALSE(campo->text().contains(QLatin1Char('c'), Qt::CaseInsensitive));
}

TEST_F(DateEditTest, TheCalendarStepsAndPutsTheChosenDateInTheField)
{
    campo->setDateValue(QDate(2024, 3, 31));
    QDate ativa;
    test::quandoModal([&ativa](QWidget* janelaCal) {
        auto* cal = qobject_cast<TFrmDateEdCal*>(janelaCal);
        ASSERT_NE(cal, nullptr);
        // Stepping back a month from 31 March 2024 gives 29 February, the last day of that leap
        // month. Return accepts it, and the focus goes back to the field.
        QTest::mouseClick(cal->findChild<QWidget*>(QStringLiteral("UpDownMonthAnterior")), Qt::LeftButton);
        ativa = cal->dataAtiva();
        QTest::keyClick(cal, Qt::Key_Return);
    });
    QTest::keyClick(campo, Qt::Key_C);
    EXPECT_EQ(ativa, QDate(2024, 2, 29));
    EXPECT_EQ(campo->DateValue(), QDate(2024, 2, 29));
    EXPECT_EQ(janela.focusWidget(), campo);
}

TEST_F(DateEditTest, ACalendarDayIsChosenByDoubleClickAndEscChangesNothing)
{
    campo->setDateValue(QDate(2023, 10, 18));
    test::quandoModal([](QWidget* janelaCal) { QTest::keyClick(janelaCal, Qt::Key_Escape); });
    campo->ShowCalendar();
    EXPECT_EQ(campo->DateValue(), QDate(2023, 10, 18));

    test::quandoModal([](QWidget* janelaCal) {
        auto* grade = static_cast<TFrmDateEdCal*>(janelaCal)->grade();
        // October 2023 begins on a Sunday: row 1, column 0 is the 1st; row 5, column 2 the 31st.
        const QRect celula = grade->visualRect(grade->model()->index(5, 2));
        // The single click selects the cell, and the double click chooses the 31st.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    });
    campo->ShowCalendar();
    EXPECT_EQ(campo->DateValue(), QDate(2023, 10, 31));
}
