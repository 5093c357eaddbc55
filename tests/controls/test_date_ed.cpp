/*
 * Tests the date editor's text and calendar helpers without any widget. aoSair turns typed text
 * into the field's final text and reports whether it was accepted, corrected or refused. leTexto
 * accepts only a complete, valid date. With Century off, the helpers use two-digit years. The
 * calendario functions lay a month on a seven-column grid starting on Sunday, step through months,
 * years and decades, and place the popup on screen. The fixed date kHoje makes every case that
 * fills in missing parts predictable.
 */
#include "controls/EDateEd.h"

#include <gtest/gtest.h>

using namespace qarn::controls;

namespace {

// A fixed "today": the typed text "5" becomes day 5 of July 2024.
const QDate kHoje(2024, 7, 15);

}  // namespace

TEST(DateEdTexto, LeavingTheFieldGivesTheFieldsText)
{
    struct Caso {
        const char* digitado;
        bool assumeDefault;
        int overCentury;
        Saida saida;
        const char* resultado;
    };
    // An impossible day or month is clamped only when assumeDefault is true: day 31 becomes 28 in
    // February 2023, and month 13 becomes 12. Otherwise the text is refused as typed. 1900 is not
    // a leap year; 2000 is. Empty or all-zero text is accepted and gives an empty field. With
    // OverCentury 50, year 75 gives 1975 and year 23 gives 2023. With OverCentury 0, even year 7
    // gives 2027, and a three-digit year 123 gives 2123.
    const Caso casos[] = {
        {"1/2/23", true, 0, Saida::Aceita, "01/02/2023"},
        {"31/02/2023", true, 0, Saida::Corrigida, "28/02/2023"},
        {"31/02/2023", false, 0, Saida::Recusada, "31/02/2023"},
        {"29/02/2024", true, 0, Saida::Aceita, "29/02/2024"},
        {"29/02/1900", true, 0, Saida::Corrigida, "28/02/1900"},
        {"29/02/2000", true, 0, Saida::Aceita, "29/02/2000"},
        {"5", true, 0, Saida::Corrigida, "05/07/2024"},
        {"", true, 0, Saida::Aceita, ""},
        {"00/00/0000", false, 0, Saida::Aceita, ""},
        {"1/13/2023", true, 0, Saida::Corrigida, "01/12/2023"},
        {"1/1/75", true, 50, Saida::Aceita, "01/01/1975"},
        {"1/1/23", true, 50, Saida::Aceita, "01/01/2023"},
        {"1/1/7", true, 0, Saida::Aceita, "01/01/2027"},
        {"1/1/123", true, 50, Saida::Aceita, "01/01/2123"},
    };
    for (const Caso& c : casos) {
        // Fresh rules for each case, so one row's OverCentury never carries into the next.
        RegrasData regras;
        regras.OverCentury = c.overCentury;
        const ResultadoSaida r = aoSair(QString::fromUtf8(c.digitado), kHoje, regras, c.assumeDefault);
        EXPECT_EQ(r.texto, QString::fromUtf8(c.resultado)) << c.digitado;
        EXPECT_EQ(r.saida, c.saida) << c.digitado;
    }
}

TEST(DateEdTexto, OnlyAValidTextIsADate)
{
    const RegrasData regras;
    EXPECT_EQ(leTexto(QStringLiteral("1/2/23"), kHoje, regras), QDate(2023, 2, 1));
    EXPECT_EQ(leTexto(QStringLiteral("29/02/2024"), kHoje, regras), QDate(2024, 2, 29));
    // Unlike aoSair, leTexto never corrects anything. Impossible dates, partial input, the empty
    // mask and all-zero text all give an invalid QDate.
    for (const char* texto : {"31/02/2023", "5", "", "__/__/____", "00/00/0000", "1/13/2023"})
        EXPECT_FALSE(leTexto(QString::fromUtf8(texto), kHoje, regras).isValid()) << texto;
}

TEST(DateEdTexto, WithoutCenturyTheYearHasTwoDigits)
{
    RegrasData regras;
    // With Century off, the formatted text, the mask and the empty text all use two-digit years.
    regras.Century = false;
    EXPECT_EQ(aoSair(QStringLiteral("3/4/2023"), kHoje, regras, true).texto, QStringLiteral("03/04/23"));
    EXPECT_EQ(formataDataEd(QDate(1999, 12, 31), false), QStringLiteral("31/12/99"));
    // Given no rules, separaTexto puts a two-digit year 99 in the 2000s.
    EXPECT_EQ(separaTexto(QStringLiteral("31/12/99"), kHoje).ano, 2099);
    EXPECT_EQ(mascaraEdicao(false, QLatin1Char('_')), QStringLiteral("99/99/99;_"));
    EXPECT_EQ(textoVazio(false), QStringLiteral("00/00/00"));
}

TEST(DateEdCalendario, TheGridStartsOnTheSundayBeforeTheFirstOfTheMonth)
{
    struct Caso {
        QDate ativa;
        QDate primeiraCelula;
        QPoint celulaDaAtiva;  // column, row
    };
    // Date rows count from 1. For 14 Feb 2024: 1 Feb is a Thursday, so the grid starts on Sunday
    // 28 Jan. 14 Feb is cell index 17, which gives column 17 mod 7 = 3 and row 17 / 7 + 1 = 3.
    const Caso casos[] = {
        {QDate(2024, 2, 14), QDate(2024, 1, 28), QPoint(3, 3)},  // 1 Feb 2024 is a Thursday
        {QDate(2023, 10, 1), QDate(2023, 10, 1), QPoint(0, 1)},  // the month starts on a Sunday
        {QDate(2000, 1, 31), QDate(1999, 12, 26), QPoint(1, 6)},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(calendario::primeiroDiaDaGrade(c.ativa), c.primeiraCelula) << c.ativa.toString().toStdString();
        EXPECT_EQ(calendario::celulaDaData(c.ativa, c.ativa), c.celulaDaAtiva);
        EXPECT_EQ(calendario::dataDaCelula(c.celulaDaAtiva.y(), c.celulaDaAtiva.x(), c.ativa), c.ativa);
    }
    // The last cell of the six date rows is index 5*7+6 = 41 days after 28 Jan, which is 9 Mar. 10
    // Mar falls outside the grid, and celulaDaData gives (0,0).
    EXPECT_EQ(calendario::dataDaCelula(6, 6, QDate(2024, 2, 14)), QDate(2024, 3, 9));
    EXPECT_EQ(calendario::celulaDaData(QDate(2024, 3, 10), QDate(2024, 2, 14)), QPoint(0, 0));
    EXPECT_EQ(calendario::tituloDoMes(QDate(2000, 1, 5)), QStringLiteral("Janeiro/2000"));
    // Month names are Portuguese and keep their accents.
    EXPECT_EQ(calendario::tituloDoMes(QDate(2023, 3, 5)), QStringLiteral("Março/2023"));
}

TEST(DateEdCalendario, TheStepperMovesMonthsYearsAndDecadesCuttingTheDay)
{
    struct Caso {
        QDate de;
        int sentido;
        Qt::KeyboardModifiers mod;
        QDate para;
    };
    // No modifier steps a month, Shift steps a year and Control steps ten years. A day missing
    // from the target month is cut to that month's last day: 31 Mar 2024 goes back to 29 Feb, and
    // 29 Feb 2024 goes forward a year to 28 Feb 2025.
    const Caso casos[] = {
        {QDate(2024, 1, 10), -1, Qt::NoModifier, QDate(2023, 12, 10)},
        {QDate(2023, 12, 10), 1, Qt::NoModifier, QDate(2024, 1, 10)},
        {QDate(2024, 3, 31), -1, Qt::NoModifier, QDate(2024, 2, 29)},
        {QDate(2023, 3, 31), -1, Qt::NoModifier, QDate(2023, 2, 28)},
        {QDate(2024, 2, 29), 1, Qt::ShiftModifier, QDate(2025, 2, 28)},
        {QDate(2024, 5, 2), -1, Qt::ControlModifier, QDate(2014, 5, 2)},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(calendario::passo(c.de, c.sentido, c.mod), c.para) << c.de.toString().toStdString();
}

TEST(DateEdCalendario, OpensUnderTheFieldUnlessItWouldLeaveTheScreen)
{
    const QSize campo(100, 21);
    const QSize cal(179, 131);
    const QSize tela(1366, 768);
    // A field at (200,300) gives (198,318): 2 px to the left, 18 px below the field's top.
    EXPECT_EQ(calendario::posicao(QPoint(200, 300), campo, cal, tela), QPoint(198, 318));
    // At x 1250 the popup would end at 1248 + 179 = 1427, past the screen's 1366, so its right
    // edge lines up with the field: 1169.
    EXPECT_EQ(calendario::posicao(QPoint(1250, 300), campo, cal, tela), QPoint(1250 + 100 - 179 - 2, 318));
    // At y 700 the popup would end at 718 + 131 = 849, past the screen's 768, so it opens above
    // the field at 567.
    EXPECT_EQ(calendario::posicao(QPoint(200, 700), campo, cal, tela), QPoint(198, 700 - 131 - 2));
}
