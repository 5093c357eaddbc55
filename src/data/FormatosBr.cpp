/*
 * Formats numbers and dates in the Brazilian style and parses dd/mm/yyyy text, whatever the system
 * locale.
 */
#include "data/FormatosBr.h"

#include <QRegularExpression>
#include <cmath>

namespace qarn::data {

QString formataValor(double valor, int decimais)
{
    const QString fixo = QString::number(std::fabs(valor), 'f', decimais);
    const qsizetype ponto = fixo.indexOf(QLatin1Char('.'));
    const QString inteiro = ponto < 0 ? fixo : fixo.left(ponto);
    QString agrupado;
    for (qsizetype i = 0; i < inteiro.size(); ++i) {
        // A dot goes before each digit whose count of remaining digits is a multiple of three, so
        // "1234567" becomes "1.234.567".
        if (i > 0 && (inteiro.size() - i) % 3 == 0)
            agrupado += QLatin1Char('.');
        agrupado += inteiro[i];
    }
    // The minus is kept only when a nonzero digit remains, so -0.004 with two decimals prints
    // "0,00".
    const bool negativo = valor < 0 && fixo.contains(QRegularExpression(QStringLiteral("[1-9]")));
    QString r = (negativo ? QStringLiteral("-") : QString()) + agrupado;
    if (ponto >= 0)
        r += QLatin1Char(',') + fixo.mid(ponto + 1);
    return r;
}

QString valorParaPlanilha(double valor, int decimais)
{
    QString t = QString::number(valor, 'f', decimais);
    // The same rule applies for spreadsheets: a rounded "-0,00" loses its sign.
    if (t.startsWith(QLatin1Char('-')) && !t.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        t.remove(0, 1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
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
    // Day and month are not range-checked here; for text such as 31/02 QDate itself yields an
    // invalid date.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

}  // namespace qarn::data
