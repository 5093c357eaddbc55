/*
 * Measures text in millimetres against a 1×1 reference image whose resolution is set to 720 dpi,
 * so QFontMetricsF takes its sizes from the font and not from a screen. emMm converts the pixel
 * results back. Eliding and wrapping are built on larguraTexto and the cached metrics.
 */
#include "platform/report/Medidas.h"

#include <QFontMetricsF>
#include <QImage>
#include <memory>
#include <vector>

namespace qarn::report {

namespace {

constexpr double kDpi = 720;
constexpr double kMmPorPolegada = 25.4;

const QImage& referencia()
{
    static const QImage imagem = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // Example: 720 / 25.4 × 1000 = 28346.46…, which rounds to 28346 dots per metre.
        const int pontosPorMetro = qRound(kDpi / kMmPorPolegada * 1000);
        i.setDotsPerMeterX(pontosPorMetro);
        i.setDotsPerMeterY(pontosPorMetro);
        return i;
    }();
    return imagem;
}

// A report uses a handful of fonts: a short list searched in order is the fastest cache.
const QFontMetricsF& metricas(const Fonte& fonte)
{
    // Entries are never removed. Holding each metrics object through a unique_ptr keeps its
    // address fixed while the vector grows, so the references handed out stay valid.
    static std::vector<std::pair<Fonte, std::unique_ptr<QFontMetricsF>>> cache;
    for (const auto& [f, m] : cache)
        if (f == fonte)
            return *m;
    cache.emplace_back(fonte, std::make_unique<QFontMetricsF>(fonteQt(fonte), &referencia()));
    return *cache.back().second;
}

double emMm(double pixels)
{
    return pixels / kDpi * kMmPorPolegada;
}

}  // namespace

QFont fonteQt(const Fonte& fonte)
{
    QFont f(fonte.familia);
    f.setPointSizeF(fonte.tamanho);
    f.setBold(fonte.negrito);
    f.setItalic(fonte.italico);
    f.setKerning(false);
    return f;
}

double larguraTexto(const QString& texto, const Fonte& fonte)
{
    return emMm(metricas(fonte).horizontalAdvance(texto));
}

double alturaLinha(const Fonte& fonte)
{
    return emMm(metricas(fonte).height());
}

double ascendente(const Fonte& fonte)
{
    return emMm(metricas(fonte).ascent());
}

QString cortaTexto(const QString& texto, const Fonte& fonte, double largura)
{
    if (larguraTexto(texto, fonte) <= largura)
        return texto;
    // elidedText works in pixels, so the width is converted back. Example: 50 mm becomes 50 / 25.4
    // × 720 ≈ 1417.3 px.
    return metricas(fonte).elidedText(texto, Qt::ElideRight, largura / kMmPorPolegada * kDpi);
}

QStringList quebraLinhas(const QString& texto, const Fonte& fonte, double largura)
{
    // Leading blanks indent the label (statement lines use them for their level): every line keeps them.
    qsizetype brancos = 0;
    while (brancos < texto.size() && texto[brancos] == QLatin1Char(' '))
        ++brancos;
    const QString recuo = texto.left(brancos);
    QStringList linhas;
    QString atual;
    // SkipEmptyParts collapses runs of blanks between words, so the words are rejoined with single
    // spaces.
    for (const QString& palavra : texto.mid(brancos).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString tentativa = atual.isEmpty() ? recuo + palavra : atual + QLatin1Char(' ') + palavra;
        // The first word of a line is always taken, even when it is too wide; cortaTexto then cuts
        // it when the line is flushed.
        if (larguraTexto(tentativa, fonte) <= largura || atual.isEmpty()) {
            atual = tentativa;
            continue;
        }
        linhas << cortaTexto(atual, fonte, largura);
        atual = recuo + palavra;
    }
    // Empty or all-blank text still yields one empty line, so callers always receive at least one
    // line.
    if (!atual.isEmpty() || linhas.isEmpty())
        linhas << cortaTexto(atual, fonte, largura);
    return linhas;
}

}  // namespace qarn::report
