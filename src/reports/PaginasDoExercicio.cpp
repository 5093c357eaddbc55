/*
 * Lays out two reports as display lists on a landscape page of 297 by 210. The first is the
 * one-page follow-up of the 15% minimum: a legend, a bar chart with three stages per period and a
 * table of the same figures. The second is the cross-check listing, paged with a fixed number of
 * rows per page. Small helpers build the text, box and line elements. Each text is cut to its
 * area's width and its width measured before it is stored, so nothing spills out of its cell.
 */
#include "reports/PaginasDoExercicio.h"

#include "platform/report/Medidas.h"
#include "platform/text/FormatosBr.h"

#include <QColor>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace qarn::reports {

using report::Alinhamento;
using report::Elemento;
using report::Fonte;
using report::Pagina;
using report::TipoElemento;

namespace {

constexpr double kLargura = 297;
constexpr double kAltura = 210;
constexpr double kMargem = 12;
const QColor kCinza(0x80, 0x80, 0x80);
const QColor kGrade(0xD8, 0xD8, 0xD8);
// The same red marks the 15% line and the divergent rows of the cross-check.
const QColor kLinhaMinimo(0xC0, 0x1F, 0x1F);
// Committed, liquidated and paid, from dark to light as the stages follow each other.
const QColor kCores[] = {QColor(0x1F, 0x3A, 0x5F), QColor(0x3E, 0x6E, 0xA8), QColor(0x8F, 0xB4, 0xDC)};
// Parallel to kCores: index 0, 1, 2 is committed, liquidated, paid in both, and in the percentage
// order the chart reads.
const char* const kEstagios[] = {"Empenhada", "Liquidada", "Paga"};

Fonte fonte(double tamanho, bool negrito = false)
{
    Fonte f;
    f.tamanho = tamanho;
    f.negrito = negrito;
    return f;
}

Elemento texto(const QRectF& area, const QString& t, const Fonte& f, Alinhamento a = Alinhamento::Esquerda,
               const QColor& cor = Qt::black)
{
    Elemento e;
    e.tipo = TipoElemento::Texto;
    e.area = area;
    // The cut text, not the full one, is what gets stored and measured.
    e.texto = report::cortaTexto(t, f, area.width());
    e.fonte = f;
    e.larguraTexto = report::larguraTexto(e.texto, f);
    e.alinhamento = a;
    e.cor = cor;
    return e;
}

Elemento caixa(const QRectF& area, const QColor& preenchimento)
{
    Elemento e;
    e.tipo = TipoElemento::Retangulo;
    e.area = area;
    e.preenchimento = preenchimento;
    return e;
}

Elemento linha(const QPointF& de, const QPointF& ate, double espessura, const QColor& cor = Qt::black)
{
    Elemento e;
    e.tipo = TipoElemento::Linha;
    // A line keeps its two end points as the rectangle's corners.
    e.area = QRectF(de, ate);
    e.espessura = espessura;
    e.cor = cor;
    return e;
}

Pagina paginaA4(int numero)
{
    Pagina p;
    p.numero = numero;
    p.tamanho = QSizeF(kLargura, kAltura);
    return p;
}

void cabecalho(Pagina& p, const QString& entidade, const QString& titulo, const QString& subtitulo)
{
    // Width between margins is 297 − 24 = 273. Three centred lines sit at 8, 14 and 19.5, with a
    // rule at 25.
    const double largura = kLargura - 2 * kMargem;
    p.elementos.push_back(texto(QRectF(kMargem, 8, largura, 6), entidade, fonte(11, true), Alinhamento::Centro));
    p.elementos.push_back(texto(QRectF(kMargem, 14, largura, 5), titulo, fonte(10, true), Alinhamento::Centro));
    p.elementos.push_back(texto(QRectF(kMargem, 19.5, largura, 4), subtitulo, fonte(8), Alinhamento::Centro));
    p.elementos.push_back(linha(QPointF(kMargem, 25), QPointF(kMargem + largura, 25), 0.3));
}

QString percentualEmTexto(const QVariant& v)
{
    // Invalid or null figures print as "-", others as the formatted value followed by "%".
    return v.isValid() && !v.isNull() ? text::formataValor(v.toDouble()) + QLatin1Char('%') : QStringLiteral("-");
}

QString rotuloDoPeriodo(const statements::FigurasAcompanhamento& f)
{
    return f.periodo + QStringLiteral(" (até ") + f.fim.toString(QStringLiteral("dd/MM")) + u')';
}

// The upper end of the share axis: the 15% line and the highest bar, to the next 5%.
double topoDoEixo(const std::vector<statements::FigurasAcompanhamento>& figuras)
{
    // Starting at 20 keeps the 15% line well inside the axis. Adding 2 leaves room for a bar's
    // label. E.g. a highest share of 27.4 gives 29.4, rounded up to 30. A null share reads as 0
    // and changes nothing.
    double maior = 20;
    for (const auto& f : figuras)
        for (const QVariant& v : {f.empenhadoPer, f.liquidadoPer, f.pagoPer})
            maior = std::max(maior, v.toDouble() + 2);
    return std::ceil(maior / 5) * 5;
}

void grafico(Pagina& p, const std::vector<statements::FigurasAcompanhamento>& figuras, const QRectF& area)
{
    const double topo = topoDoEixo(figuras);
    // Linear scale: 0% at the area's bottom, topo at its top.
    const auto yDe = [&](double percentual) { return area.bottom() - percentual / topo * area.height(); };
    // A grid line and label every 5% from 0 to topo, e.g. 7 marks for topo 30. The 0.001 keeps the
    // top mark despite rounding in the sum.
    for (double marca = 0; marca <= topo + 0.001; marca += 5) {
        p.elementos.push_back(linha(QPointF(area.left(), yDe(marca)), QPointF(area.right(), yDe(marca)), 0.1, kGrade));
        p.elementos.push_back(texto(QRectF(area.left() - 14, yDe(marca) - 2, 12, 4),
                                    text::formataValor(marca, 0) + QLatin1Char('%'), fonte(7), Alinhamento::Direita,
                                    kCinza));
    }
    // With no figures the divisor is 1, so the chart still draws its axis, grid and 15% line.
    const double grupo = area.width() / double(std::max<size_t>(figuras.size(), 1));
    // Three bars take 66% of a group and are centred in it. E.g. a width of 253 over 4 periods
    // gives groups of 63.25, bars of about 13.9 and a left offset of about 10.75.
    const double barra = grupo * 0.22;
    for (size_t i = 0; i < figuras.size(); ++i) {
        const auto& f = figuras[i];
        const double inicio = area.left() + grupo * double(i) + (grupo - 3 * barra) / 2;
        const QVariant percentuais[] = {f.empenhadoPer, f.liquidadoPer, f.pagoPer};
        for (int e = 0; e < 3; ++e) {
            // A missing stage leaves its slot empty, with no bar and no label.
            if (!percentuais[e].isValid() || percentuais[e].isNull())
                continue;
            // Negative shares are drawn as zero height, though the label above still shows the
            // real value.
            const double v = std::max(0.0, percentuais[e].toDouble());
            const QRectF r(inicio + barra * e, yDe(v), barra * 0.92, area.bottom() - yDe(v));
            p.elementos.push_back(caixa(r, kCores[e]));
            p.elementos.push_back(texto(QRectF(r.left() - 3, r.top() - 4, r.width() + 6, 3.5),
                                        percentualEmTexto(percentuais[e]), fonte(6), Alinhamento::Centro));
        }
        p.elementos.push_back(texto(QRectF(area.left() + grupo * double(i), area.bottom() + 1.5, grupo, 4),
                                    rotuloDoPeriodo(f), fonte(7.5, true), Alinhamento::Centro));
    }
    // Axis and 15% line are added after the bars, so they are drawn over them.
    p.elementos.push_back(linha(area.bottomLeft(), area.bottomRight(), 0.3));
    p.elementos.push_back(linha(QPointF(area.left(), yDe(15)), QPointF(area.right(), yDe(15)), 0.5, kLinhaMinimo));
}

void legenda(Pagina& p, double y)
{
    // Legend entries start 30 in and are 40 apart, so the minimum line begins at 12 + 30 + 120 =
    // 162.
    double x = kMargem + 30;
    for (int e = 0; e < 3; ++e) {
        p.elementos.push_back(caixa(QRectF(x, y + 0.5, 4, 3), kCores[e]));
        p.elementos.push_back(texto(QRectF(x + 5, y, 30, 4),
                                    QStringLiteral("Despesa %1").arg(QString::fromUtf8(kEstagios[e])), fonte(7.5)));
        x += 40;
    }
    p.elementos.push_back(linha(QPointF(x, y + 2), QPointF(x + 8, y + 2), 0.5, kLinhaMinimo));
    p.elementos.push_back(
        texto(QRectF(x + 10, y, 70, 4), QStringLiteral("Aplicação mínima (15% da receita)"), fonte(7.5)));
}

struct Coluna {
    const char* titulo;
    double largura;
    Alinhamento alinhamento;
};

void tabela(Pagina& p, const std::vector<statements::FigurasAcompanhamento>& figuras, double y)
{
    // The widths add up to 238, so x0 = (297 − 238) / 2 = 29.5 centres the table.
    static const Coluna colunas[] = {{"Período", 24, Alinhamento::Esquerda},
                                     {"Receita base", 34, Alinhamento::Direita},
                                     {"Mínimo (15%)", 30, Alinhamento::Direita},
                                     {"Despesa empenhada", 34, Alinhamento::Direita},
                                     {"%", 16, Alinhamento::Direita},
                                     {"Despesa liquidada", 34, Alinhamento::Direita},
                                     {"%", 16, Alinhamento::Direita},
                                     {"Despesa paga", 34, Alinhamento::Direita},
                                     {"%", 16, Alinhamento::Direita}};
    double largura = 0;
    for (const Coluna& c : colunas)
        largura += c.largura;
    const double x0 = (kLargura - largura) / 2;
    // Each cell is inset 1 on both sides. valores must hold one entry per column, nine here.
    const auto linhaDaTabela = [&](const QStringList& valores, double topo, const Fonte& f) {
        double x = x0;
        for (int i = 0; i < int(std::size(colunas)); ++i) {
            p.elementos.push_back(
                texto(QRectF(x + 1, topo, colunas[i].largura - 2, 5), valores[i], f, colunas[i].alinhamento));
            x += colunas[i].largura;
        }
    };
    QStringList titulos;
    for (const Coluna& c : colunas)
        titulos << QString::fromUtf8(c.titulo);
    p.elementos.push_back(caixa(QRectF(x0, y, largura, 5), QColor(0xE8, 0xE8, 0xE8)));
    linhaDaTabela(titulos, y, fonte(7.5, true));
    y += 5;
    for (const auto& f : figuras) {
        linhaDaTabela({rotuloDoPeriodo(f), text::formataValor(f.receita), text::formataValor(f.minimo),
                       text::formataValor(f.empenhado), percentualEmTexto(f.empenhadoPer),
                       text::formataValor(f.liquidado), percentualEmTexto(f.liquidadoPer), text::formataValor(f.pago),
                       percentualEmTexto(f.pagoPer)},
                      y, fonte(7.5));
        y += 5;
        p.elementos.push_back(linha(QPointF(x0, y), QPointF(x0 + largura, y), 0.1, kGrade));
    }
}

}  // namespace

Pagina paginaDoAcompanhamento(const std::vector<statements::FigurasAcompanhamento>& figuras, const QString& entidade,
                              int ano, int unidade)
{
    Pagina p = paginaA4(1);
    cabecalho(p, entidade,
              QStringLiteral("Acompanhamento da aplicação mínima em ações e serviços de saúde - %1").arg(ano),
              QStringLiteral("Despesa líquida com recursos próprios sobre a receita de impostos e transferências, "
                             "acumuladas até o fim de cada período (Anexo V)"));
    // Vertical layout: legend at 28, chart from 38 to 130, period labels below it, table from 144.
    legenda(p, 28);
    grafico(p, figuras, QRectF(kMargem + 16, 38, kLargura - 2 * kMargem - 20, 92));
    tabela(p, figuras, 144);
    // Any non-zero unit is labelled as thousands.
    p.elementos.push_back(texto(QRectF(kMargem, kAltura - 12, 100, 4),
                                unidade ? QStringLiteral("Valores em R$ 1000") : QStringLiteral("Valores em R$ 1"),
                                fonte(7), Alinhamento::Esquerda, kCinza));
    return p;
}

std::vector<Pagina> paginasDaConferencia(const std::vector<statements::LinhaConferencia>& linhas,
                                         const QString& entidade, int ano)
{
    // The widths add up to 273, exactly the width between the margins.
    static const Coluna colunas[] = {{"Verificação", 172, Alinhamento::Esquerda},
                                     {"Período", 16, Alinhamento::Esquerda},
                                     {"Esperado", 29, Alinhamento::Direita},
                                     {"Obtido", 29, Alinhamento::Direita},
                                     {"Situação", 27, Alinhamento::Esquerda}};
    constexpr double kTopo = 30, kAlturaLinha = 4.2, kFim = kAltura - 14;
    // Rows below the heading fit from 30 to 196: (196 − 30 − 4.2) / 4.2 = 38.5, so 38 per page.
    const int porPagina = int((kFim - kTopo - kAlturaLinha) / kAlturaLinha);
    // Rounded-up division, at least 1, so an empty list still gives one page with its heading;
    // e.g. 80 lines make 3 pages.
    const int total = std::max(1, int((linhas.size() + size_t(porPagina) - 1) / size_t(porPagina)));
    const int divergentes =
        int(std::count_if(linhas.begin(), linhas.end(), [](const auto& l) { return !l.confere(); }));
    // Counted once, so every page carries the same subtitle.
    const QString subtitulo =
        divergentes == 0 ? QStringLiteral("%1 verificações, todas OK").arg(linhas.size())
                         : QStringLiteral("%1 verificações, %2 DIVERGENTE(S)").arg(linhas.size()).arg(divergentes);
    std::vector<Pagina> paginas;
    for (int n = 0; n < total; ++n) {
        Pagina p = paginaA4(n + 1);
        cabecalho(p, entidade, QStringLiteral("Conferência dos demonstrativos da saúde - %1").arg(ano), subtitulo);
        const auto escreve = [&](const QStringList& valores, double y, const Fonte& f, const QColor& cor) {
            double x = kMargem;
            for (int i = 0; i < int(std::size(colunas)); ++i) {
                p.elementos.push_back(texto(QRectF(x, y, colunas[i].largura - 2, kAlturaLinha), valores[i], f,
                                            colunas[i].alinhamento, cor));
                x += colunas[i].largura;
            }
        };
        QStringList titulos;
        for (const Coluna& c : colunas)
            titulos << QString::fromUtf8(c.titulo);
        escreve(titulos, kTopo, fonte(7.5, true), Qt::black);
        double y = kTopo + kAlturaLinha;
        // Page n shows lines n × 38 up to (n + 1) × 38, cut at the list's end.
        const size_t fim = std::min(linhas.size(), size_t(n + 1) * size_t(porPagina));
        for (size_t i = size_t(n) * size_t(porPagina); i < fim; ++i, y += kAlturaLinha) {
            const statements::LinhaConferencia& l = linhas[i];
            const bool ok = l.confere();
            // An empty expected or obtained value prints as "-". A divergent row is bold and red.
            escreve({l.verificacao, l.periodo, l.esperado ? text::formataValor(*l.esperado) : QStringLiteral("-"),
                     l.obtido ? text::formataValor(*l.obtido) : QStringLiteral("-"), l.situacao()},
                    y, fonte(7, !ok), ok ? Qt::black : kLinhaMinimo);
        }
        // Page number, right-aligned against the right margin near the bottom.
        p.elementos.push_back(texto(QRectF(kLargura - kMargem - 40, kAltura - 10, 40, 4),
                                    QStringLiteral("Página %1 de %2").arg(n + 1).arg(total), fonte(7),
                                    Alinhamento::Direita, kCinza));
        paginas.push_back(std::move(p));
    }
    return paginas;
}

}  // namespace qarn::reports
