#pragma once

#include "platform/report/Modelo.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace qarn::report {

// Text measures in millimetres, taken from the font files at a fixed high resolution, so that the
// layout is the same whatever the screen or printer.
QFont fonteQt(const Fonte& fonte);
double larguraTexto(const QString& texto, const Fonte& fonte);
double alturaLinha(const Fonte& fonte);
double ascendente(const Fonte& fonte);  // from the top of a line to its baseline
// The text cut with an ellipsis to fit the width.
QString cortaTexto(const QString& texto, const Fonte& fonte, double largura);
// The text broken into lines at blanks to fit the width; a word longer than the width is cut.
QStringList quebraLinhas(const QString& texto, const Fonte& fonte, double largura);

}  // namespace qarn::report
