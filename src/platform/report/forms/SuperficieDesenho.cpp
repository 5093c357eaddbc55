/*
 * Draws a report template as an editable scene measured in millimetres. Each band of the main
 * report and of every sub-report gets a GraficoBanda, stacked top to bottom, and each item gets a
 * GraficoItem parented to its band or containing item. The view's transform turns millimetres into
 * screen pixels at the current zoom. Drags and arrow keys compute a new area and hand it to
 * EdicaoModelo::altera; the edit's alterou signal comes back through atualiza, which
 * resynchronises the graphic from the template, so the template rather than the scene holds the
 * real geometry. Scene selection is mapped back to template objects through graficos_ and
 * announced with selecionou.
 */
#include "platform/report/forms/SuperficieDesenho.h"

#include "platform/report/Medidas.h"
#include "platform/report/NavegacaoPaginas.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace qarn::report {

namespace {

constexpr double kMmPorPolegada = 25.4;
constexpr double kAlturaTitulo = 4.5;  // mm, the strip above each band
constexpr double kEspacoBandas = 1.5;  // mm between a band and the next strip
constexpr double kEspacoSecoes = 8;    // mm before the bands of a sub-report
constexpr double kPixelsAlca = 7;      // handle size on screen, whatever the zoom
constexpr double kPassoZoom = 1.25;
// Without this tolerance a line with zero height or width would have no area to click on.
constexpr double kToleranciaLinha = 0.8;  // mm either side of a rule that still hits it

// alcaEm tests the handles in this order. On a box small enough for handles to overlap, the first
// match here wins.
const std::array<Alca, 8> kAlcas{Alca::SuperiorEsquerda, Alca::Superior, Alca::SuperiorDireita,  Alca::Direita,
                                 Alca::InferiorDireita,  Alca::Inferior, Alca::InferiorEsquerda, Alca::Esquerda};

const QColor kCorSelecao(0, 120, 215);

// Texts are set in points: the painter is scaled back to device pixels, so a 10 pt font is
// 3.5 mm tall at any zoom, as on paper.
void escreve(QPainter& p, const QRectF& area, const QString& texto, const Fonte& fonte, int alinhamento,
             const QColor& cor)
{
    // k is device pixels per millimetre, with 96 dpi assumed when the painter has no device. At 96
    // dpi k ≈ 3.78, so a 10 mm wide area becomes 37.8 units once the painter is scaled by 1/k.
    const double k = (p.device() ? p.device()->logicalDpiY() : 96) / kMmPorPolegada;
    p.save();
    p.scale(1 / k, 1 / k);
    p.setFont(fonteQt(fonte));
    p.setPen(cor);
    p.drawText(QRectF(area.topLeft() * k, area.size() * k), alinhamento, texto);
    p.restore();
}

int alinhamentoQt(Alinhamento a, bool quebra)
{
    const int h = a == Alinhamento::Centro    ? Qt::AlignHCenter
                  : a == Alinhamento::Direita ? Qt::AlignRight
                                              : Qt::AlignLeft;
    // Text is always top-aligned. Wrapping replaces single-line layout only when the item asks for
    // it.
    return h | Qt::AlignTop | (quebra ? Qt::TextWordWrap : Qt::TextSingleLine);
}

double pixelsPorUnidade(const QPainter& p)
{
    // m11 is the horizontal scale, that is pixels per millimetre. It is floored at 1e-6 so callers
    // that divide by it never divide by zero.
    return std::max(1e-6, std::abs(p.worldTransform().m11()));
}

// A frame of the drawing, not of the report: one pixel at any zoom.
QPen caneta(const QColor& cor, Qt::PenStyle estilo = Qt::SolidLine)
{
    return QPen(cor, 0, estilo);
}

}  // namespace

// ----- drawings -------------------------------------------------------------------------------------

class GraficoBanda : public QGraphicsItem {
public:
    // Keeps a reference to the band, so the band must outlive this graphic.
    GraficoBanda(Banda& banda, QString titulo, double largura)
        : banda_(banda), titulo_(std::move(titulo)), largura_(largura)
    {
        setFlag(ItemIsSelectable);
        setToolTip(QStringLiteral("%1: %2").arg(nomeDoTipo(banda.tipo()), banda.objectName()));
    }

    Banda& banda() const { return banda_; }
    // atualiza calls this when the band changed; boundingRect reads banda_.altura each time it is
    // asked.
    void altera() { prepareGeometryChange(); }
    double alturaTotal() const { return kAlturaTitulo + banda_.altura; }

    // The rectangle starts at -kAlturaTitulo so that it includes the title strip above the local
    // origin. posicionaBandas offsets the position by the same amount, which puts the strip above
    // the band body.
    QRectF boundingRect() const override { return {0, -kAlturaTitulo, largura_, alturaTotal()}; }

    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const QRectF faixa(0, -kAlturaTitulo, largura_, kAlturaTitulo);
        p->fillRect(faixa, isSelected() ? kCorSelecao.lighter(170) : QColor(225, 228, 235));
        Fonte f;
        f.tamanho = 7;
        f.negrito = isSelected();
        const QString oculta = banda_.visivel() ? QString() : QStringLiteral(" (oculta)");
        // The title is inset 1 mm from each side and 0.6 mm from the top of the strip.
        escreve(*p, faixa.adjusted(1, 0.6, -1, 0), titulo_ + oculta, f, Qt::AlignLeft | Qt::TextSingleLine, Qt::black);
        const QRectF corpo(0, 0, largura_, banda_.altura);
        // A hidden band keeps its size but its body is painted grey instead of white.
        p->fillRect(corpo, banda_.visivel() ? Qt::white : QColor(240, 240, 240));
        p->setPen(caneta(isSelected() ? kCorSelecao : QColor(160, 160, 160)));
        p->drawRect(corpo);
    }

private:
    Banda& banda_;
    QString titulo_;
    double largura_;
};

class GraficoItem : public QGraphicsItem {
public:
    GraficoItem(ItemRelatorio& item, SuperficieDesenho& superficie) : item_(item), superficie_(superficie)
    {
        setFlag(ItemIsSelectable);
        setAcceptHoverEvents(true);
        setZValue(1);
        // Takes the initial position and size from the template item.
        sincroniza();
    }

    ItemRelatorio& item() const { return item_; }

    // Back to what the template says (after an edit, an undo, a cancelled drag).
    void sincroniza()
    {
        poeArea(item_.area);
        setToolTip(QStringLiteral("%1\n%2").arg(item_.objectName(), resumoDoItem(item_)));
    }

    QRectF boundingRect() const override
    {
        // Grows by the larger of the line tolerance and half a handle, so handles drawn outside
        // the box are repainted and still receive hover.
        const double m = std::max(kToleranciaLinha, margemAlca());
        return QRectF(QPointF(0, 0), tamanho_).adjusted(-m, -m, m, m);
    }

    QPainterPath shape() const override
    {
        QPainterPath caminho;
        const double t = kToleranciaLinha;
        // For hit testing the box is widened by the tolerance on every side. A 50 × 0 mm line
        // becomes a 51.6 × 1.6 mm target.
        caminho.addRect(QRectF(QPointF(0, 0), tamanho_).adjusted(-t, -t, t, t));
        return caminho;
    }

    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        // Hidden items stay editable but are drawn at 35% opacity; opacity is reset before the
        // selection frame is drawn.
        if (!item_.visivel())
            p->setOpacity(0.35);
        desenhaConteudo(*p);
        p->setOpacity(1);
        if (isSelected())
            desenhaSelecao(*p);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override
    {
        alca_.reset();
        // A handle is grabbed only on an item that was already selected and only with the left
        // button. The first click therefore just selects, and a later drag of a handle resizes.
        if (isSelected() && e->button() == Qt::LeftButton)
            alca_ = alcaEm(e->pos());
        QGraphicsItem::mousePressEvent(e);
        // inicio_ is the template's area at the moment of the press. Every move is computed from
        // it, so grid rounding does not build up across moves.
        inicio_ = item_.area;
        arrastou_ = false;
    }

    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override
    {
        if (!(e->buttons() & Qt::LeftButton))
            return;
        const QPointF naTela = e->screenPos() - e->buttonDownScreenPos(Qt::LeftButton);
        // The threshold is in screen pixels, so a small tremor of the mouse does not move the item
        // at any zoom.
        if (!arrastou_ && naTela.manhattanLength() < QApplication::startDragDistance())
            return;
        arrastou_ = true;
        // The displacement is in scene millimetres, measured from the press point to the current
        // point.
        const QPointF d = e->scenePos() - e->buttonDownScenePos(Qt::LeftButton);
        const double grade = superficie_.grade();
        poeArea(alca_ ? areaRedimensionada(inicio_, *alca_, d, grade) : areaMovida(inicio_, d, grade));
        // Reports the provisional area while dragging; the template is not touched until the
        // button is released.
        superficie_.arrastando(item_, area());
    }

    void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override
    {
        QGraphicsItem::mouseReleaseEvent(e);
        // A click without a real drag, or a drag that ended where it began, commits nothing.
        if (arrastou_ && area() != inicio_)
            superficie_.moveuOuRedimensionou(item_, area(), alca_.has_value());
        arrastou_ = false;
        alca_.reset();
        // Puts the graphic back on item_.area, which drops the provisional drag area whenever
        // nothing was committed.
        sincroniza();
    }

    void hoverMoveEvent(QGraphicsSceneHoverEvent* e) override
    {
        // Resize cursors appear only over handles of a selected item. Elsewhere a selected item
        // shows a move cursor and an unselected one shows the arrow.
        const auto a = isSelected() ? alcaEm(e->pos()) : std::nullopt;
        if (!a)
            setCursor(isSelected() ? Qt::SizeAllCursor : Qt::ArrowCursor);
        else if (*a == Alca::Esquerda || *a == Alca::Direita)
            setCursor(Qt::SizeHorCursor);
        else if (*a == Alca::Superior || *a == Alca::Inferior)
            setCursor(Qt::SizeVerCursor);
        else if (*a == Alca::SuperiorEsquerda || *a == Alca::InferiorDireita)
            setCursor(Qt::SizeFDiagCursor);
        else
            setCursor(Qt::SizeBDiagCursor);
    }

private:
    // The position is relative to the parent graphic, so this area is in the parent's coordinates,
    // the same ones as item_.area.
    QRectF area() const { return {pos(), tamanho_}; }

    void poeArea(const QRectF& area)
    {
        // Must run before the size changes so the scene's index and bounding rect follow the new
        // geometry.
        prepareGeometryChange();
        setPos(area.topLeft());
        tamanho_ = area.size();
        update();
    }

    // Half a handle, in millimetres at the surface's zoom.
    double margemAlca() const
    {
        const QList<QGraphicsView*> vistas = scene() ? scene()->views() : QList<QGraphicsView*>();
        // Uses the first view's horizontal scale, or 1 with no scene or view. At 96 dpi and zoom 1
        // the scale is about 3.78, so half a handle is 3.5 / 3.78 ≈ 0.93 mm.
        const double escala = vistas.isEmpty() ? 1 : std::max(1e-6, vistas.front()->transform().m11());
        return kPixelsAlca / 2 / escala;
    }

    std::optional<Alca> alcaEm(QPointF ponto) const
    {
        // The grab zone is 1.5 times the drawn handle, which makes handles easier to hit than they
        // look.
        const double m = margemAlca() * 1.5;
        const QRectF r(QPointF(0, 0), tamanho_);
        for (Alca a : kAlcas)
            if (QRectF(pontoDaAlca(r, a) - QPointF(m, m), QSizeF(2 * m, 2 * m)).contains(ponto))
                return a;
        return std::nullopt;
    }

    void desenhaConteudo(QPainter& p) const
    {
        const QRectF r(QPointF(0, 0), tamanho_);
        // The pen is never thinner than one screen pixel: 1 / pixelsPorUnidade is one pixel
        // expressed in millimetres.
        const QPen traco(item_.cor, std::max(item_.espessura, 1 / pixelsPorUnidade(p)));
        switch (item_.tipo()) {
        case TipoItem::Linha:
            p.setPen(traco);
            // A line with width runs along the top edge; a line with zero width is drawn
            // vertically down the left edge.
            p.drawLine(r.topLeft(), r.width() > 0 ? r.topRight() : r.bottomLeft());
            return;
        case TipoItem::Retangulo:
            // A rectangle without a border is still outlined with a dotted guide so it can be seen
            // and picked.
            p.setPen(item_.espessura > 0 ? traco : caneta(QColor(160, 160, 160), Qt::DotLine));
            p.setBrush(item_.preenchimento.isValid() ? QBrush(item_.preenchimento) : QBrush());
            p.drawRect(r);
            return;
        case TipoItem::Imagem: {
            // The image data is decoded on every paint.
            QImage imagem = QImage::fromData(item_.imagem);
            if (!imagem.isNull())
                p.drawImage(r, imagem);
            p.setPen(caneta(QColor(160, 160, 160), Qt::DotLine));
            p.drawRect(r);
            // When the data does not decode, the frame is drawn with the item's summary inside
            // instead of a picture.
            if (imagem.isNull())
                escreve(p, r, resumoDoItem(item_), Fonte{}, Qt::AlignCenter, Qt::gray);
            return;
        }
        case TipoItem::Regiao:
            p.setPen(caneta(QColor(120, 120, 120), Qt::DashLine));
            p.drawRect(r);
            return;
        case TipoItem::SubRelatorio:
            p.fillRect(r, QColor(235, 242, 250));
            p.setPen(caneta(QColor(120, 140, 170)));
            p.drawRect(r);
            escreve(p, r.adjusted(0.5, 0.5, -0.5, -0.5), item_.objectName() + QLatin1Char('\n') + resumoDoItem(item_),
                    Fonte{}, Qt::AlignLeft | Qt::AlignTop, QColor(60, 80, 120));
            return;
        case TipoItem::Rotulo:
        case TipoItem::Campo:
        case TipoItem::Soma:
        case TipoItem::ContadorPaginas:
            p.setPen(caneta(QColor(200, 200, 200), Qt::DotLine));
            p.drawRect(r);
            // Labels use the item's colour; fields, sums and page counters are drawn in a fixed
            // blue so they stand out as placeholders.
            escreve(p, r, textoNaCaixa(), item_.fonte, alinhamentoQt(item_.alinhamento, item_.quebraTexto),
                    item_.tipo() == TipoItem::Rotulo ? item_.cor : QColor(20, 60, 150));
            return;
        }
    }

    QString textoNaCaixa() const
    {
        // A field shows as [name] and a sum as Σ[name]; other types fall back to the item summary.
        if (item_.tipo() == TipoItem::Campo)
            return QStringLiteral("[%1]").arg(item_.campo);
        if (item_.tipo() == TipoItem::Soma)
            return QStringLiteral("Σ[%1]").arg(item_.campo);
        return resumoDoItem(item_);
    }

    void desenhaSelecao(QPainter& p) const
    {
        const QRectF r(QPointF(0, 0), tamanho_);
        p.setPen(caneta(kCorSelecao));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        // The handle size comes from the painter's current scale, so handles stay 7 pixels wide
        // whatever the zoom.
        const double m = kPixelsAlca / 2 / pixelsPorUnidade(p);
        p.setBrush(Qt::white);
        for (Alca a : kAlcas)
            p.drawRect(QRectF(pontoDaAlca(r, a) - QPointF(m, m), QSizeF(2 * m, 2 * m)));
    }

    ItemRelatorio& item_;
    SuperficieDesenho& superficie_;
    QSizeF tamanho_;
    QRectF inicio_;
    std::optional<Alca> alca_;
    bool arrastou_ = false;
};

// ----- the surface ----------------------------------------------------------------------------------

SuperficieDesenho::SuperficieDesenho(EdicaoModelo& edicao, QWidget* pai) : QGraphicsView(pai), edicao_(edicao)
{
    setObjectName(QStringLiteral("superficie"));
    setScene(&cena_);
    setBackgroundBrush(QColor(200, 203, 210));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(QStringLiteral("Clique para selecionar, arraste para mover, arraste as alças para redimensionar.\n"
                              "Setas movem a seleção; Shift+setas redimensionam; Ctrl+roda do mouse altera o zoom."));
    monta();
    aplicaZoom();
    // Scene selection changes are turned into the selected template object, or null when nothing
    // is selected.
    connect(&cena_, &QGraphicsScene::selectionChanged, this, [this] { Q_EMIT selecionou(selecionado()); });
    // Every edit in the template, including undo and redo, returns here so the graphic follows the
    // template.
    connect(&edicao_, &EdicaoModelo::alterou, this, &SuperficieDesenho::atualiza);
}

SuperficieDesenho::~SuperficieDesenho()
{
    // The scene empties itself after this view's members are gone: nothing may reach them then.
    disconnect(&cena_, nullptr, this, nullptr);
}

void SuperficieDesenho::monta()
{
    // The main report's bands get no section prefix; each sub-report is labelled with the
    // objectName of the item that holds it.
    montaRelatorio(edicao_.relatorio(), QString());
    // findChildren searches recursively by default, so sub-reports nested at any depth are drawn
    // after the main report's bands.
    for (ItemRelatorio* i : edicao_.relatorio().findChildren<ItemRelatorio*>())
        if (const Relatorio* sub = i->subRelatorio())
            montaRelatorio(*sub, i->objectName());
    posicionaBandas();
}

void SuperficieDesenho::montaRelatorio(const Relatorio& relatorio, const QString& secao)
{
    const Papel& p = relatorio.papel;
    // Bands are as wide as the printable width: paper width minus the left and right margins.
    const double largura = p.tamanho.width() - p.margemEsquerda - p.margemDireita;
    for (Banda* b : bandasNaOrdem(relatorio)) {
        QString titulo = QStringLiteral("%1: %2").arg(nomeDoTipo(b->tipo()), b->objectName());
        if (!secao.isEmpty())
            titulo = secao + QStringLiteral(" › ") + titulo;
        auto* g = new GraficoBanda(*b, titulo, largura);
        cena_.addItem(g);
        bandas_.push_back(g);
        // graficos_ maps each band and item to its graphic; selection, lookup and updates all go
        // through it.
        graficos_[b] = g;
        montaItens(b->itens(), g);
    }
}

void SuperficieDesenho::montaItens(const std::vector<ItemRelatorio*>& itens, QGraphicsItem* pai)
{
    for (ItemRelatorio* i : itens) {
        auto* g = new GraficoItem(*i, *this);
        // Children are placed relative to their parent graphic, so item areas are relative to
        // their band or containing item.
        g->setParentItem(pai);
        graficos_[i] = g;
        montaItens(i->itens(), g);
    }
}

void SuperficieDesenho::posicionaBandas()
{
    // Stacks the bands from the top. With bands of 20 mm and 10 mm, the first body starts at 4.5
    // and y becomes 26. The second body starts at 30.5 and y becomes 42.
    double y = 0;
    const Relatorio* secao = nullptr;
    for (GraficoBanda* g : bandas_) {
        const Relatorio* dono = qobject_cast<const Relatorio*>(g->banda().parent());
        // A band whose parent is not a report belongs to a group, and the group's parent is the
        // report.
        if (!dono)  // a group's band
            dono = qobject_cast<const Relatorio*>(g->banda().parent()->parent());
        // The extra gap is added only where the owning report changes, which separates one
        // sub-report from the next.
        if (secao && dono != secao)
            y += kEspacoSecoes;
        secao = dono;
        g->setPos(0, y + kAlturaTitulo);
        y += g->alturaTotal() + kEspacoBandas;
    }
    // The scene rectangle is recomputed with a 5 mm margin so scrolling covers the new layout.
    cena_.setSceneRect(cena_.itemsBoundingRect().adjusted(-5, -5, 5, 5));
}

void SuperficieDesenho::atualiza(QObject* componente)
{
    if (auto* b = qobject_cast<Banda*>(componente)) {
        // graficos_.at throws std::out_of_range for a band or item that has no graphic.
        static_cast<GraficoBanda*>(graficos_.at(b))->altera();
        // A change in band height moves every band below it, so the whole stack is placed again.
        posicionaBandas();
    } else if (auto* i = qobject_cast<ItemRelatorio*>(componente)) {
        static_cast<GraficoItem*>(graficos_.at(i))->sincroniza();
    }
}

QObject* SuperficieDesenho::selecionado() const
{
    const QList<QGraphicsItem*> selecao = cena_.selectedItems();
    if (selecao.isEmpty())
        return nullptr;
    // Only the first selected graphic counts. It is found by a linear search of the map values.
    for (const auto& [componente, grafico] : graficos_)
        if (grafico == selecao.front())
            return componente;
    return nullptr;
}

void SuperficieDesenho::seleciona(QObject* componente)
{
    QGraphicsItem* g = grafico(componente);
    // When the graphic is already the only selection, the call returns early with no scroll and no
    // signal.
    if (g && g->isSelected() && cena_.selectedItems().size() == 1)
        return;
    // Signals are blocked so that selecting from outside does not echo back through selecionou.
    const QSignalBlocker bloqueio(cena_);
    cena_.clearSelection();
    if (g) {
        g->setSelected(true);
        mostra(g);
    }
}

void SuperficieDesenho::mostra(const QGraphicsItem* grafico)
{
    // The top left corner: scrolling to show the whole of a box as wide as the page would hide its
    // beginning.
    const QRectF area = grafico->sceneBoundingRect();
    // The visible target is capped at 60 × 20 mm, measured from the top-left corner.
    ensureVisible(QRectF(area.topLeft(), area.size().boundedTo(QSizeF(60, 20))));
}

QGraphicsItem* SuperficieDesenho::grafico(QObject* componente) const
{
    const auto i = graficos_.find(componente);
    // Returns null for objects that have no graphic, such as an unknown or null pointer.
    return i == graficos_.end() ? nullptr : i->second;
}

void SuperficieDesenho::moveuOuRedimensionou(ItemRelatorio& item, const QRectF& area, bool redimensionou)
{
    // Copies every current property of the item and changes only the area, so the move or resize
    // becomes one edit named after the action.
    PropriedadesItem p = propriedadesDe(item);
    p.area = area;
    edicao_.altera(item, p, redimensionou ? QStringLiteral("Redimensionar") : QStringLiteral("Mover"));
}

void SuperficieDesenho::arrastando(const ItemRelatorio& item, const QRectF& area)
{
    Q_EMIT areaProvisoria(item, area);
}

void SuperficieDesenho::defineZoom(double zoom)
{
    // Uses the same zoom limits as the page preview. For example, repeated Ctrl+wheel steps of
    // 1.25 stop at the maximum.
    zoom_ = std::clamp(zoom, NavegacaoPaginas::kZoomMinimo, NavegacaoPaginas::kZoomMaximo);
    aplicaZoom();
}

void SuperficieDesenho::aproxima()
{
    defineZoom(zoom_ * kPassoZoom);
}

void SuperficieDesenho::afasta()
{
    defineZoom(zoom_ / kPassoZoom);
}

void SuperficieDesenho::aplicaZoom()
{
    // A zoom of 1 at 96 dpi gives about 3.78 pixels per millimetre, so the drawing is shown at
    // paper size.
    const double escala = zoom_ * logicalDpiX() / kMmPorPolegada;
    setTransform(QTransform::fromScale(escala, escala));
}

void SuperficieDesenho::keyPressEvent(QKeyEvent* evento)
{
    QPointF direcao;
    switch (evento->key()) {
    case Qt::Key_Left:
        direcao = {-1, 0};
        break;
    case Qt::Key_Right:
        direcao = {1, 0};
        break;
    case Qt::Key_Up:
        direcao = {0, -1};
        break;
    case Qt::Key_Down:
        direcao = {0, 1};
        break;
    default:
        QGraphicsView::keyPressEvent(evento);
        return;
    }
    // Without a selected item, or with a band selected, the arrow keys go to the base view, which
    // scrolls.
    auto* item = qobject_cast<ItemRelatorio*>(selecionado());
    if (!item) {
        QGraphicsView::keyPressEvent(evento);
        return;
    }
    const bool redimensiona = evento->modifiers() & Qt::ShiftModifier;
    // Shift resizes instead of moving; areaPorTecla receives the current grid along with the
    // direction.
    moveuOuRedimensionou(*item, areaPorTecla(item->area, direcao, redimensiona, grade_), redimensiona);
    // Scrolls so the moved item stays in view.
    mostra(grafico(item));
}

void SuperficieDesenho::wheelEvent(QWheelEvent* evento)
{
    if (!(evento->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(evento);
        return;
    }
    // Each wheel event changes the zoom by one step, whatever the size of its delta; a purely
    // horizontal delta leaves the zoom unchanged.
    if (evento->angleDelta().y() > 0)
        aproxima();
    else if (evento->angleDelta().y() < 0)
        afasta();
    // Accepting the event stops Ctrl+wheel from also scrolling the view.
    evento->accept();
}

}  // namespace qarn::report
