#pragma once

#include <QPointF>
#include <QRectF>

namespace qarn::report {

// The geometry of the layout designer in millimetres, apart from the window so that the snapping
// a drag or a key press ends in is tested without one.

constexpr double kGradePadrao = 1.0;    // mm
constexpr double kPassoSemGrade = 0.1;  // mm, what an arrow key moves when the grid is off

// The nearest multiple of `grade`; the value itself when the grid is off (grade <= 0).
double naGrade(double mm, double grade);

// The area moved by a drag of `deslocamento`, its top left corner snapped to the grid and its size
// kept.
QRectF areaMovida(const QRectF& area, QPointF deslocamento, double grade);

// Which edges a resize handle drags.
enum class Alca {
    SuperiorEsquerda,
    Superior,
    SuperiorDireita,
    Direita,
    InferiorDireita,
    Inferior,
    InferiorEsquerda,
    Esquerda,
};

// The area with the handle's edges moved by `deslocamento` and snapped to the grid; an edge never
// crosses the opposite one (the extent stops at zero).
QRectF areaRedimensionada(const QRectF& area, Alca alca, QPointF deslocamento, double grade);

// Where each handle sits on the area.
QPointF pontoDaAlca(const QRectF& area, Alca alca);

// What one press of an arrow key does: one grid step (or kPassoSemGrade) in `direcao` (each
// coordinate -1, 0 or 1); with `redimensiona` the width and height grow or shrink instead.
QRectF areaPorTecla(const QRectF& area, QPointF direcao, bool redimensiona, double grade);

}  // namespace qarn::report
