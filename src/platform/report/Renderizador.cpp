/*
 * Turns display-list pages into pictures or PDF. desenhaPagina walks a page's elements once and
 * draws each with millimetre positions scaled to the device's dots per inch. imagemDaPagina paints
 * a page onto a white image for the preview. The two gravaPdf overloads feed pages, either
 * straight from the engine or from a prepared list, into DocumentoPdf. DocumentoPdf builds a
 * PDF/A-1b in memory, adds the author and writes the file in one call, and each page sets its own
 * layout before it is drawn, so pages may differ in size.
 */
#include "platform/report/Renderizador.h"

#include "platform/Erro.h"
#include "platform/files/Gravacao.h"
#include "platform/report/Medidas.h"
#include "platform/report/Motor.h"
#include "platform/report/PdfA.h"

#include <QBuffer>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

namespace qarn::report {

namespace {

constexpr double kMmPorPolegada = 25.4;
// Dots per inch of the PDF device; desenhaPagina receives the same value, so positions and
// point-sized fonts agree.
constexpr int kResolucaoPdf = 600;

// Where a line of text starts: the layout measured it, so no text layout runs while drawing.
double inicioDoTexto(const Elemento& e)
{
    switch (e.alinhamento) {
    case Alinhamento::Centro:
        // Centred text starts half of the leftover width in: a 50 mm box holding 30 mm of text
        // starts 10 mm in.
        return e.area.left() + (e.area.width() - e.larguraTexto) / 2;
    case Alinhamento::Direita:
        // Text wider than the box starts before the box's left edge.
        return e.area.right() - e.larguraTexto;
    case Alinhamento::Esquerda:
        break;
    }
    return e.area.left();
}

class Escala {
public:
    // Converts millimetres to device dots: at 600 dpi the factor is 600/25.4 ≈ 23.62, so 10 mm is
    // about 236 dots.
    explicit Escala(double dpi) : f_(dpi / kMmPorPolegada) {}
    double operator()(double mm) const { return mm * f_; }
    QRectF operator()(const QRectF& r) const { return QRectF(r.x() * f_, r.y() * f_, r.width() * f_, r.height() * f_); }

private:
    double f_;
};

// Font and pen change only when the text before had others.
class Tinta {
public:
    void texto(QPainter& p, const Elemento& e, const Escala& em)
    {
        // Only the font is cached, compared by value with the last one set. The pen is checked on
        // the painter each time, because lines and rectangles set their own pens.
        if (!fonteAtual_ || !(*fonteAtual_ == e.fonte)) {
            p.setFont(fonteQt(e.fonte));
            fonteAtual_ = &e.fonte;
        }
        // Resets the pen only when its colour or style differs from a solid pen of the text
        // colour.
        if (p.pen().color() != e.cor || p.pen().style() != Qt::SolidLine)
            p.setPen(e.cor);
        const double linha = alturaLinha(e.fonte);
        // The line height is centred in the box and the ascent is added to reach the baseline. For
        // example, with a box top of 10, a height of 6 and a line height of 4, the line starts at
        // 11 and the baseline is 11 plus the ascent.
        const double base = e.area.top() + (e.area.height() - linha) / 2 + ascendente(e.fonte);
        p.drawText(QPointF(em(inicioDoTexto(e)), em(base)), e.texto);
    }
    void esquece() { fonteAtual_ = nullptr; }

private:
    const Fonte* fonteAtual_ = nullptr;
};

void desenhaLinha(QPainter& p, const Elemento& e, const Escala& em)
{
    p.setPen(QPen(e.cor, em(e.espessura), Qt::SolidLine, Qt::FlatCap));
    const QPointF inicio(em(e.area.left()), em(e.area.top()));
    // A box with width gives a horizontal stroke along its top; otherwise the stroke runs down its
    // left edge, so only horizontal or vertical strokes are drawn.
    const QPointF fim =
        e.area.width() > 0 ? QPointF(em(e.area.right()), inicio.y()) : QPointF(inicio.x(), em(e.area.bottom()));
    p.drawLine(inicio, fim);
}

void desenhaRetangulo(QPainter& p, const Elemento& e, const Escala& em)
{
    // An invalid fill colour means no fill, and a thickness of 0 means no border.
    if (e.preenchimento.isValid())
        p.fillRect(em(e.area), e.preenchimento);
    if (e.espessura > 0) {
        p.setPen(QPen(e.cor, em(e.espessura)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(em(e.area));
    }
}

// The PDF being built in memory: one painter for all pages, a new page for each one after the
// first. It reaches the disk in one piece once complete, so a failure never leaves half a file.
class DocumentoPdf {
public:
    // escritor_ writes into bytes_; members are built in declaration order, so the buffer exists
    // before the writer.
    DocumentoPdf(const QString& arquivo, const MetadadosPdf& m) : arquivo_(arquivo), escritor_(&bytes_)
    {
        escritor_.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        escritor_.setTitle(m.titulo);
        escritor_.setCreator(m.criador);
        escritor_.setResolution(kResolucaoPdf);
        bytes_.open(QIODevice::WriteOnly);
    }

    void acrescenta(const Pagina& pagina)
    {
        if (!pintor_) {
            // The first page's layout must be set before QPainter::begin, which opens that page.
            // Later pages set their layout before newPage.
            escritor_.setPageLayout(layoutDaPagina(pagina.tamanho));
            pintor_ = std::make_unique<QPainter>();
            if (!pintor_->begin(&escritor_))
                throw Erro(mensagemDeErro());
        } else {
            escritor_.setPageLayout(layoutDaPagina(pagina.tamanho));
            escritor_.newPage();
        }
        // Passes kResolucaoPdf, the same value given to setResolution, so millimetre positions
        // land correctly.
        desenhaPagina(*pintor_, pagina, kResolucaoPdf);
    }

    void grava(const QString& autor)
    {
        // Having no page drawn and a failed end both count as failure; end completes the PDF
        // inside bytes_.
        if (!pintor_ || !pintor_->end())
            throw Erro(mensagemDeErro());
        // The author is added to a copy of the finished bytes, and the file is then written in a
        // single call.
        QByteArray pdf = bytes_.data();
        acrescentaAutorPdf(pdf, autor, arquivo_);
        files::gravaArquivo(arquivo_, pdf);
    }

private:
    QString mensagemDeErro() const
    {
        return QStringLiteral("Não foi possível gerar o PDF %1.").arg(QDir::toNativeSeparators(arquivo_));
    }

    QString arquivo_;
    QBuffer bytes_;
    QPdfWriter escritor_;
    std::unique_ptr<QPainter> pintor_;
};

}  // namespace

QPageLayout layoutDaPagina(const QSizeF& tamanho)
{
    // A size wider than tall becomes a portrait page size marked landscape, so 297×210 becomes
    // 210×297 landscape.
    const bool deitada = tamanho.width() > tamanho.height();
    const QSizeF retrato = deitada ? tamanho.transposed() : tamanho;
    return QPageLayout(QPageSize(retrato, QPageSize::Millimeter),
                       deitada ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void desenhaPagina(QPainter& pintor, const Pagina& pagina, double dpi)
{
    const Escala em(dpi);
    // save and restore give the caller back its pen, font and render hints unchanged.
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    Tinta tinta;
    for (const Elemento& e : pagina.elementos) {
        switch (e.tipo) {
        case TipoElemento::Texto:
            tinta.texto(pintor, e, em);
            break;
        case TipoElemento::Linha:
            desenhaLinha(pintor, e, em);
            // After a line or rectangle the font cache is dropped, so the next text sets its font
            // again.
            tinta.esquece();
            break;
        case TipoElemento::Retangulo:
            desenhaRetangulo(pintor, e, em);
            tinta.esquece();
            break;
        case TipoElemento::Imagem:
            pintor.drawImage(em(e.area), e.imagem);
            break;
        }
    }
    pintor.restore();
}

QImage imagemDaPagina(const Pagina& pagina, double dpi)
{
    const Escala em(dpi);
    // The image size is rounded from millimetres: a 210 mm width at 96 dpi gives 794 pixels.
    QImage imagem(qRound(em(pagina.tamanho.width())), qRound(em(pagina.tamanho.height())), QImage::Format_RGB32);
    // The resolution is stored in dots per metre: 96 dpi gives 3780.
    const int pontosPorMetro = qRound(dpi / kMmPorPolegada * 1000);
    imagem.setDotsPerMeterX(pontosPorMetro);
    imagem.setDotsPerMeterY(pontosPorMetro);
    imagem.fill(Qt::white);
    QPainter pintor(&imagem);
    desenhaPagina(pintor, pagina, dpi);
    return imagem;
}

int gravaPdf(Relatorio& relatorio, const QString& arquivo, const MetadadosPdf& metadados)
{
    DocumentoPdf pdf(arquivo, metadados);
    // Each page is drawn into the PDF as soon as the engine hands it over, and it is not kept.
    const int paginas = executa(relatorio, [&](Pagina&& p) { pdf.acrescenta(p); });
    // Runs only after every page has been drawn; an exception from executa leaves no file written.
    pdf.grava(metadados.autor);
    return paginas;
}

void gravaPdf(const std::vector<Pagina>& paginas, const QString& arquivo, const MetadadosPdf& metadados)
{
    DocumentoPdf pdf(arquivo, metadados);
    for (const Pagina& p : paginas)
        pdf.acrescenta(p);
    pdf.grava(metadados.autor);
}

}  // namespace qarn::report
