/*
 * Implements the preview's page and zoom steps: page moves are clamped to 1..total, and zoom is
 * clamped to kZoomMinimo..kZoomMaximo.
 */
#include "platform/report/NavegacaoPaginas.h"

#include <algorithm>

namespace qarn::report {

namespace {
// Each zoom step multiplies or divides by this factor, so 1.0 becomes 1.25 and then 1.5625.
constexpr double kPasso = 1.25;
}

void NavegacaoPaginas::vaiPara(int pagina)
{
    atual_ = std::clamp(pagina, 1, total_);
}

void NavegacaoPaginas::aproxima()
{
    defineZoom(zoom_ * kPasso);
}

void NavegacaoPaginas::afasta()
{
    defineZoom(zoom_ / kPasso);
}

void NavegacaoPaginas::defineZoom(double zoom)
{
    zoom_ = std::clamp(zoom, kZoomMinimo, kZoomMaximo);
}

QString NavegacaoPaginas::rotulo() const
{
    return QStringLiteral("Página %1 de %2").arg(atual_).arg(total_);
}

}  // namespace qarn::report
