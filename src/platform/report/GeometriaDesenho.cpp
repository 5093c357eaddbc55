/*
 * Snaps designer geometry in millimetres. naGrade rounds to the grid and then to hundredths, and
 * the move, resize and arrow-key helpers apply it to a rectangle. The four private predicates map
 * each of the eight handles to the edges it drags, and pontoDaAlca uses the centre on any axis a
 * handle does not drag.
 */
#include "platform/report/GeometriaDesenho.h"

#include <algorithm>
#include <cmath>

namespace qarn::report {

namespace {

// Snapped values are rounded to a hundredth of a millimetre so that 0.1 steps do not pile up
// binary fractions in the template.
double centesimos(double mm)
{
    // Example: 0.1 + 0.2 yields 0.30000000000000004, which rounds back to 0.3.
    return std::round(mm * 100) / 100;
}

bool moveEsquerda(Alca a)
{
    return a == Alca::SuperiorEsquerda || a == Alca::Esquerda || a == Alca::InferiorEsquerda;
}
bool moveDireita(Alca a)
{
    return a == Alca::SuperiorDireita || a == Alca::Direita || a == Alca::InferiorDireita;
}
bool moveTopo(Alca a)
{
    return a == Alca::SuperiorEsquerda || a == Alca::Superior || a == Alca::SuperiorDireita;
}
bool moveBase(Alca a)
{
    return a == Alca::InferiorEsquerda || a == Alca::Inferior || a == Alca::InferiorDireita;
}

}  // namespace

double naGrade(double mm, double grade)
{
    // Example: 7.4 mm on a 2 mm grid gives round(3.7) = 4, which is 8 mm.
    return centesimos(grade > 0 ? std::round(mm / grade) * grade : mm);
}

QRectF areaMovida(const QRectF& area, QPointF deslocamento, double grade)
{
    // Only the corner snaps. A width that is off the grid therefore leaves the right edge off the
    // grid.
    return {naGrade(area.x() + deslocamento.x(), grade), naGrade(area.y() + deslocamento.y(), grade), area.width(),
            area.height()};
}

QRectF areaRedimensionada(const QRectF& area, Alca alca, QPointF deslocamento, double grade)
{
    double esquerda = area.left(), direita = area.right(), topo = area.top(), base = area.bottom();
    if (moveEsquerda(alca))
        esquerda = std::min(naGrade(esquerda + deslocamento.x(), grade), direita);
    if (moveDireita(alca))
        direita = std::max(naGrade(direita + deslocamento.x(), grade), esquerda);
    if (moveTopo(alca))
        topo = std::min(naGrade(topo + deslocamento.y(), grade), base);
    if (moveBase(alca))
        base = std::max(naGrade(base + deslocamento.y(), grade), topo);
    return {centesimos(esquerda), centesimos(topo), centesimos(direita - esquerda), centesimos(base - topo)};
}

QPointF pontoDaAlca(const QRectF& area, Alca alca)
{
    const double x = moveEsquerda(alca) ? area.left() : moveDireita(alca) ? area.right() : area.center().x();
    const double y = moveTopo(alca) ? area.top() : moveBase(alca) ? area.bottom() : area.center().y();
    return {x, y};
}

QRectF areaPorTecla(const QRectF& area, QPointF direcao, bool redimensiona, double grade)
{
    const double passo = grade > 0 ? grade : kPassoSemGrade;
    const QPointF d = direcao * passo;
    if (!redimensiona)
        return areaMovida(area, d, grade);
    // A resize by key keeps the top left corner, snaps the width and height themselves, and stops
    // them at zero.
    return {area.x(), area.y(), std::max(0.0, naGrade(area.width() + d.x(), grade)),
            std::max(0.0, naGrade(area.height() + d.y(), grade))};
}

}  // namespace qarn::report
