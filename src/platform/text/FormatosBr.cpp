/*
 * Writes numbers and dates in Brazilian form without consulting the locale. Fixed-point text from
 * QString::number is split at its '.', the integer digits are grouped in threes, and a minus is
 * kept only when a nonzero digit survives rounding. formataComPadrao reads a picture into literal
 * prefix, suffix and digit counts, then applies them to a value already rounded by Arredonda.
 * Spreadsheet fields are quoted only when they hold a separator, quote or line break, and dates
 * are matched by a regular expression before a QDate is built.
 */
#include "platform/text/FormatosBr.h"

#include "platform/text/Arredonda.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace qarn::text {

namespace {

// A separator goes before each digit whose distance from the end is a multiple of three: "1234567"
// gives "1.234.567".
QString agrupaMilhares(const QString& inteiro, QChar milhar)
{
    QString agrupado;
    for (qsizetype i = 0; i < inteiro.size(); ++i) {
        if (i > 0 && (inteiro.size() - i) % 3 == 0)
            agrupado += milhar;
        agrupado += inteiro[i];
    }
    return agrupado;
}

// Tells a text rounded to zero, such as "0.00", from a real amount, so that -0.001 at two decimals
// loses its minus.
bool temAlgarismoSignificativo(const QString& fixo)
{
    static const QRegularExpression algarismo(QStringLiteral("[1-9]"));
    return fixo.contains(algarismo);
}

bool ehMarcaDePadrao(QChar c)
{
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

// A picture read apart: the literal text around it and what its placeholders ask for.
struct Figura {
    QString prefixo;
    QString sufixo;
    int minimoInteiros = 0;
    int minimoDecimais = 0;
    int maximoDecimais = 0;
    bool agrupa = false;
};

// The picture runs from the first to the last placeholder character, and everything outside it is
// literal; a pattern with no placeholder gives nullopt. For "R$ #,0.00" the prefix is "R$ ", one
// integer digit is required, decimals are two to two, and grouping is on.
std::optional<Figura> leFigura(const QString& padrao)
{
    qsizetype inicio = 0;
    while (inicio < padrao.size() && !ehMarcaDePadrao(padrao[inicio]))
        ++inicio;
    if (inicio == padrao.size())
        return std::nullopt;
    qsizetype fim = padrao.size();
    // This cannot run past the start: a placeholder was already found at inicio.
    while (!ehMarcaDePadrao(padrao[fim - 1]))
        --fim;
    const QStringView figura = QStringView(padrao).mid(inicio, fim - inicio);
    const qsizetype ponto = figura.indexOf(u'.');
    const QStringView inteira = ponto < 0 ? figura : figura.left(ponto);
    const QStringView decimal = ponto < 0 ? QStringView() : figura.mid(ponto + 1);
    Figura f;
    f.prefixo = padrao.left(inicio);
    f.sufixo = padrao.mid(fim);
    f.minimoInteiros = int(inteira.count(u'0'));
    f.minimoDecimais = int(decimal.count(u'0'));
    // Each '#' after the point adds one optional decimal on top of the required '0' ones.
    f.maximoDecimais = f.minimoDecimais + int(decimal.count(u'#'));
    f.agrupa = inteira.contains(u',');
    return f;
}

}  // namespace

// -1234.5 gives fixo "1234.50" and inteiro "1234", so the result is "-1.234,50".
QString formataValor(double valor, int decimais)
{
    const QString fixo = QString::number(std::fabs(valor), 'f', decimais);
    const qsizetype ponto = fixo.indexOf(QLatin1Char('.'));
    const QString inteiro = ponto < 0 ? fixo : fixo.left(ponto);
    QString r = (valor < 0 && temAlgarismoSignificativo(fixo) ? QStringLiteral("-") : QString()) +
                agrupaMilhares(inteiro, u'.');
    if (ponto >= 0)
        r += QLatin1Char(',') + fixo.mid(ponto + 1);
    return r;
}

QString valorParaPlanilha(double valor, int decimais)
{
    QString t = QString::number(valor, 'f', decimais);
    // -0.001 at two decimals prints "-0.00"; the lone minus is removed here.
    if (t.startsWith(QLatin1Char('-')) && !temAlgarismoSignificativo(t))
        t.remove(0, 1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString formataComPadrao(double valor, const QString& padrao, QChar decimal, QChar milhar)
{
    const std::optional<Figura> f = leFigura(padrao);
    if (!f)
        return padrao;
    // Halves go away from zero on the value's decimal text, as everywhere amounts are rounded.
    const QString fixo = QString::number(std::fabs(Arredonda(f->maximoDecimais, valor)), 'f', f->maximoDecimais);
    const qsizetype separador = fixo.indexOf(u'.');
    QString inteiro = separador < 0 ? fixo : fixo.left(separador);
    QString decimais = separador < 0 ? QString() : fixo.mid(separador + 1);
    // Optional decimals that are zero are dropped: "0.00###" with 1234.5 turns "1234.50000" into
    // "1234.50".
    while (decimais.size() > f->minimoDecimais && decimais.endsWith(u'0'))
        decimais.chop(1);
    // A lone zero is cleared so "#.00" writes 0.5 as ",50"; a '0' placeholder puts the zero back
    // through minimoInteiros.
    if (inteiro == u"0")
        inteiro.clear();
    if (inteiro.size() < f->minimoInteiros)
        inteiro.prepend(QString(f->minimoInteiros - inteiro.size(), u'0'));
    if (f->agrupa)
        inteiro = agrupaMilhares(inteiro, milhar);
    // The sign goes before the prefix, so "R$ " pictures give "-R$ ...".
    const QString sinal = valor < 0 && temAlgarismoSignificativo(fixo) ? QStringLiteral("-") : QString();
    return sinal + f->prefixo + inteiro + (decimais.isEmpty() ? QString() : decimal + decimais) + f->sufixo;
}

QString campoPlanilha(const QString& texto)
{
    static const QRegularExpression especiais(QStringLiteral("[;\"\r\n]"));
    if (!texto.contains(especiais))
        return texto;
    QString t = texto;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // "a;b" becomes "\"a;b\"" and a quote inside becomes two.
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString formataData(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

QDate leData(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})\\s*$"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return QDate();
    // Out-of-range parts, such as 31/02/2024, give an invalid QDate; mixed separators like
    // "1/2-2024" are accepted.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

}  // namespace qarn::text
