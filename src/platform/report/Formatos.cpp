/*
 * Formats a value for display by splitting the format at ';' and using the second section for
 * negative numbers when there is one. The chosen section is parsed into a literal prefix, a
 * suffix, a grouping flag and a decimal count, and the number is written through the program's
 * text formatters. Non-numeric values and empty formats print as QVariant's own text.
 */
#include "platform/report/Formatos.h"

#include "platform/text/FormatosBr.h"

#include <QStringList>
#include <cmath>

namespace qarn::report {

namespace {

struct Secao {
    QString prefixo;
    QString sufixo;
    bool agrupa = false;
    int decimais = 0;
};

bool ehDoPadrao(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

Secao leSecao(const QString& texto)
{
    Secao s;
    qsizetype inicio = 0;
    while (inicio < texto.size() && !ehDoPadrao(texto[inicio]))
        ++inicio;
    qsizetype fim = inicio;
    while (fim < texto.size() && ehDoPadrao(texto[fim]))
        ++fim;
    const QString padrao = texto.mid(inicio, fim - inicio);
    s.prefixo = texto.left(inicio);
    s.sufixo = texto.mid(fim);
    s.agrupa = padrao.contains(QLatin1Char(','));
    const qsizetype ponto = padrao.indexOf(QLatin1Char('.'));
    // Only zeros after the point count, so "0.#0" gives 1 decimal.
    s.decimais = ponto < 0 ? 0 : int(padrao.mid(ponto + 1).count(QLatin1Char('0')));
    return s;
}

QString numero(double v, const Secao& s)
{
    return s.prefixo + (s.agrupa ? text::formataValor(v, s.decimais) : text::valorParaPlanilha(v, s.decimais)) +
           s.sufixo;
}

bool ehNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

}  // namespace

QString formataExibicao(const QVariant& valor, const QString& formato)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    if (formato.isEmpty() || !ehNumero(valor))
        return valor.toString();
    const QStringList secoes = formato.split(QLatin1Char(';'));
    const double v = valor.toDouble();
    // The negative section receives the absolute value, so its literal text must carry the sign,
    // as in "(#,0.00)". With a single section the sign stays in v for the formatter.
    if (v < 0 && secoes.size() > 1)
        return numero(std::fabs(v), leSecao(secoes[1]));
    return numero(v, leSecao(secoes[0]));
}

}  // namespace qarn::report
