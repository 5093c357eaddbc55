#pragma once

#include <QDate>
#include <QPoint>
#include <QSize>
#include <QString>
#include <Qt>

// What the date edit and its calendar compute: how typed text becomes a date, how a partial date is
// completed, and the month grid. An invalid QDate is the empty date.
namespace qarn::controls {

// The date separator of the program's (Brazilian) format settings.
inline constexpr QChar kSeparador = QLatin1Char('/');

struct RegrasData {
    bool Century = true;  // four-digit years
    int OverCentury = 0;  // above 0: a short typed year greater than this is of the previous century
};

// Typed text in the form day S month S four-digit year, fields padded, the year completed from
// `hoje`'s year.
QString normalizaTexto(const QString& texto, const QDate& hoje, int overCentury);

struct PartesData {
    int dia = 0;
    int mes = 0;
    int ano = 0;
};
// The fields of a normalised text; a two-digit year gets `hoje`'s century.
PartesData separaTexto(const QString& normalizado, const QDate& hoje);

int diasDoMes(int mes, int ano);
bool dataValida(const PartesData& p);
// A text without any digit from 1 to 9 stands for the empty date.
bool textoZero(const QString& normalizado);

// The date the text stands for; the empty date for anything that is not a valid date.
QDate leTexto(const QString& texto, const QDate& hoje, const RegrasData& regras);

QString formataDataEd(const QDate& data, bool century);
// What an empty field shows once its mask is installed.
QString textoVazio(bool century);
// The mask of the field while it is edited, in QLineEdit's notation.
QString mascaraEdicao(bool century, QChar baseChar);

// A partial or invalid text made into a date: missing parts from `hoje`, parts too large cut to
// the largest valid value; in display format.
QString completaTexto(const QString& texto, const QDate& hoje, const RegrasData& regras);

enum class Saida { Aceita, Corrigida, Recusada };
struct ResultadoSaida {
    Saida saida = Saida::Aceita;
    QString texto;  // what the field shows afterwards (unchanged when refused)
};
// What leaving the field does with its text.
ResultadoSaida aoSair(const QString& texto, const QDate& hoje, const RegrasData& regras, bool assumeDefault);

// The month calendar.
namespace calendario {

inline constexpr int kLinhas = 7;   // the day names, then six weeks
inline constexpr int kColunas = 7;  // Sunday to Saturday
inline constexpr int kDias = 42;

QString nomeCurtoDoDia(int coluna);  // 0 = Sunday
QString nomeDoMes(int mes);          // 1 = "Janeiro"
// "Janeiro/2000"
QString tituloDoMes(const QDate& ativa);
// The Sunday on or before the first day of the active date's month: the first cell of the grid.
QDate primeiroDiaDaGrade(const QDate& ativa);
// Cell (row 1..6, column 0..6) of a date shown in the grid of `ativa`'s month; row 0 when outside it.
QPoint celulaDaData(const QDate& data, const QDate& ativa);
QDate dataDaCelula(int linha, int coluna, const QDate& ativa);
// One step of the month stepper: a month, a year with Shift, ten years with Ctrl; the day is cut to
// the length of the new month.
QDate passo(const QDate& ativa, int sentido, Qt::KeyboardModifiers modificadores);
// Top-left corner of the calendar under the field (or right-aligned / above it near the edges).
QPoint posicao(const QPoint& campoNaTela, const QSize& campo, const QSize& calendario, const QSize& desktop);

}  // namespace calendario

}  // namespace qarn::controls
