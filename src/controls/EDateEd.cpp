/*
 * Turns typed date text into dates and lays out the month calendar. normalizaTexto puts any text
 * into a fixed "dd/MM/yyyy" form; separaTexto splits it into numbers; dataValida and textoZero
 * judge the numbers; leTexto, completaTexto and aoSair combine these steps. The calendar functions
 * all place dates against the Sunday that starts the grid, so cells and dates map both ways.
 */
#include "controls/EDateEd.h"

#include <QCalendar>
#include <QStringList>

namespace qarn::controls {

namespace {

// Pads on the left and keeps the last two characters: "5" gives "05", "" gives "00", "123" gives
// "23".
QString doisDigitos(const QString& campo)
{
    return (QStringLiteral("00") + campo).right(2);
}

int numero(const QString& texto)
{
    // Blanks are dropped first, as a masked field may still hold them.
    return QString(texto).remove(QLatin1Char(' ')).toInt();
}

}  // namespace

QString normalizaTexto(const QString& texto, const QDate& hoje, int overCentury)
{
    QString limpo;
    for (const QChar c : texto)
        if (c.isDigit() || c == kSeparador)
            limpo += c;
    // The two extra separators make sure there are at least three fields, so "5" still has a month
    // and a year.
    const QStringList campos = (limpo + kSeparador + kSeparador).split(kSeparador);
    const QString dia = doisDigitos(campos.at(0));
    const QString mes = doisDigitos(campos.at(1));
    QString ano = campos.at(2);
    // With no year, "0000" gives year 0, which later means "no year".
    if (ano.isEmpty())
        ano = QStringLiteral("0000");
    int anoBase = hoje.year();
    // Example: today in 2024, OverCentury 50, typed "5/3/98": 98 is above 50, so the base is 1924
    // and its first two digits make "1998", giving "05/03/1998".
    if (overCentury > 0 && ano.toInt() > overCentury && ano.size() < 3)
        anoBase -= 100;
    if (ano.size() < 4)
        ano = QString::number(anoBase).left(4 - ano.size()) + ano;
    return dia + kSeparador + mes + kSeparador + ano;
}

PartesData separaTexto(const QString& normalizado, const QDate& hoje)
{
    PartesData p{numero(normalizado.mid(0, 2)), numero(normalizado.mid(3, 2)), numero(normalizado.mid(6, 4))};
    // An eight-character "dd/MM/yy" text takes today's century: "01/02/24" in 2024 gives 2024.
    if (normalizado.size() == 8)
        p.ano += hoje.year() / 100 * 100;
    return p;
}

int diasDoMes(int mes, int ano)
{
    return QCalendar().daysInMonth(mes, ano);
}

bool dataValida(const PartesData& p)
{
    return p.dia != 0 && p.mes != 0 && p.mes <= 12 && p.ano != 0 && p.dia <= diasDoMes(p.mes, p.ano);
}

bool textoZero(const QString& normalizado)
{
    for (const QChar c : normalizado)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            return false;
    return true;
}

QDate leTexto(const QString& texto, const QDate& hoje, const RegrasData& regras)
{
    const QString n = normalizaTexto(texto, hoje, regras.OverCentury);
    // An all-zero text is the empty date, not an invalid one.
    if (textoZero(n))
        return QDate();
    const PartesData p = separaTexto(n, hoje);
    return dataValida(p) ? QDate(p.ano, p.mes, p.dia) : QDate();
}

QString formataDataEd(const QDate& data, bool century)
{
    if (!data.isValid())
        return QString();
    return data.toString(century ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy"));
}

QString textoVazio(bool century)
{
    return century ? QStringLiteral("00/00/0000") : QStringLiteral("00/00/00");
}

QString mascaraEdicao(bool century, QChar baseChar)
{
    return (century ? QStringLiteral("99/99/9999;") : QStringLiteral("99/99/99;")) + baseChar;
}

QString completaTexto(const QString& texto, const QDate& hoje, const RegrasData& regras)
{
    PartesData p = separaTexto(normalizaTexto(texto, hoje, regras.OverCentury), hoje);
    // Example: "31/02" in May 2024 gives year 2024 from today, and day 31 is cut to 29, as 2024 is
    // a leap year: "29/02/2024".
    if (p.ano == 0)
        p.ano = hoje.year();
    if (p.mes == 0)
        p.mes = hoje.month();
    else if (p.mes > 12)
        p.mes = 12;
    if (p.dia == 0)
        p.dia = hoje.day();
    p.dia = qMin(p.dia, diasDoMes(p.mes, p.ano));
    return formataDataEd(QDate(p.ano, p.mes, p.dia), regras.Century);
}

ResultadoSaida aoSair(const QString& texto, const QDate& hoje, const RegrasData& regras, bool assumeDefault)
{
    const QString n = normalizaTexto(texto, hoje, regras.OverCentury);
    // Order matters: empty first, then a valid date is reformatted, and only then is the text
    // completed or refused.
    if (textoZero(n))
        return {Saida::Aceita, QString()};
    const PartesData p = separaTexto(n, hoje);
    if (dataValida(p))
        return {Saida::Aceita, formataDataEd(QDate(p.ano, p.mes, p.dia), regras.Century)};
    if (assumeDefault)
        return {Saida::Corrigida, completaTexto(texto, hoje, regras)};
    return {Saida::Recusada, texto};
}

namespace calendario {

QString nomeCurtoDoDia(int coluna)
{
    // The column must be 0 to 6.
    static const char* const nomes[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
    return QString::fromUtf8(nomes[coluna]);
}

QString nomeDoMes(int mes)
{
    static const char* const nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    return QString::fromUtf8(nomes[mes - 1]);
}

QString tituloDoMes(const QDate& ativa)
{
    return nomeDoMes(ativa.month()) + kSeparador + QString::number(ativa.year()).rightJustified(4, QLatin1Char('0'));
}

QDate primeiroDiaDaGrade(const QDate& ativa)
{
    const QDate primeiro(ativa.year(), ativa.month(), 1);
    // Taking dayOfWeek modulo 7 makes Sunday 0: a month starting on a Wednesday (3) goes back
    // three days.
    return primeiro.addDays(-(primeiro.dayOfWeek() % 7));  // dayOfWeek: Monday 1 … Sunday 7
}

QPoint celulaDaData(const QDate& data, const QDate& ativa)
{
    const qint64 n = primeiroDiaDaGrade(ativa).daysTo(data);
    if (n < 0 || n >= kDias)
        return QPoint(0, 0);
    // Row 0 holds the day names, hence the +1: day 10 of the grid is column 3, row 2.
    return QPoint(int(n % kColunas), int(n / kColunas) + 1);
}

QDate dataDaCelula(int linha, int coluna, const QDate& ativa)
{
    return primeiroDiaDaGrade(ativa).addDays((linha - 1) * kColunas + coluna);
}

QDate passo(const QDate& ativa, int sentido, Qt::KeyboardModifiers modificadores)
{
    int meses = 1;
    if (modificadores & Qt::ControlModifier)
        meses = 120;
    else if (modificadores & Qt::ShiftModifier)
        meses = 12;
    // Months are counted from year 0, so a step can cross years: January 2024 back one month is
    // 24287, that is December 2023.
    const int total = ativa.year() * 12 + ativa.month() - 1 + sentido * meses;
    const int ano = total / 12;
    const int mes = total % 12 + 1;
    return QDate(ano, mes, qMin(ativa.day(), diasDoMes(mes, ano)));
}

QPoint posicao(const QPoint& campoNaTela, const QSize& campo, const QSize& calendario, const QSize& desktop)
{
    const int x = campoNaTela.x();
    const int y = campoNaTela.y();
    // A calendar that would pass the right edge is aligned to the field's right side; one that
    // would pass the bottom goes above the field.
    const int esquerda = x + calendario.width() > desktop.width() ? x + campo.width() - calendario.width() - 2 : x - 2;
    const int topo = y + calendario.height() > desktop.height() ? y - calendario.height() - 2 : y + campo.height() - 3;
    return QPoint(esquerda, topo);
}

}  // namespace calendario

}  // namespace qarn::controls
