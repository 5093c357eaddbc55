#pragma once

#include "platform/report/EdicaoModelo.h"
#include "platform/report/GeometriaDesenho.h"

#include <QGraphicsView>
#include <map>

class QGraphicsItem;

namespace qarn::report {

class GraficoBanda;
class GraficoItem;

// The designer's drawing surface, one scene unit a millimetre: the bands of the report, then those
// of each sub-report, one under the other at the width of their paper's printing area, each under a
// strip with its kind and name; items as boxes with what they print. A click selects, a drag moves,
// the handles of the selected item resize, snapping to the grid; the arrow keys move the selection
// one grid step (with Shift they resize it). Every change goes through the edit as one undo step.
class SuperficieDesenho : public QGraphicsView {
    Q_OBJECT

public:
    explicit SuperficieDesenho(EdicaoModelo& edicao, QWidget* pai = nullptr);
    ~SuperficieDesenho() override;

    QObject* selecionado() const;
    // A band or item; null clears the selection. Only a selection made on the surface is signalled.
    void seleciona(QObject* componente);

    double grade() const { return grade_; }
    void defineGrade(double mm) { grade_ = mm; }  // 0: no snapping

    double zoom() const { return zoom_; }
    void defineZoom(double zoom);
    void aproxima();
    void afasta();

    // The drawing of a band or item, for the tests to aim the mouse at.
    QGraphicsItem* grafico(QObject* componente) const;

    // Called by the drawings of the items.
    void moveuOuRedimensionou(ItemRelatorio& item, const QRectF& area, bool redimensionou);
    void arrastando(const ItemRelatorio& item, const QRectF& area);

Q_SIGNALS:
    void selecionou(QObject* componente);
    // An item's area while a drag is under way (not yet in the template).
    void areaProvisoria(const ItemRelatorio& item, const QRectF& area);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    void monta();
    void montaRelatorio(const Relatorio& relatorio, const QString& secao);
    void montaItens(const std::vector<ItemRelatorio*>& itens, QGraphicsItem* pai);
    void posicionaBandas();
    void atualiza(QObject* componente);
    void mostra(const QGraphicsItem* grafico);
    void aplicaZoom();

    EdicaoModelo& edicao_;
    QGraphicsScene cena_;
    std::vector<GraficoBanda*> bandas_;  // in the order they are drawn
    std::map<QObject*, QGraphicsItem*> graficos_;
    double grade_ = kGradePadrao;
    double zoom_ = 1.0;
};

}  // namespace qarn::report
