#pragma once

#include <QByteArray>

namespace qarn::data::demo {

// Encodes an 8-bit RGB image as PNG without the GUI library: rgb holds altura rows of
// largura pixels, three bytes each, top row first.
QByteArray codificarPngRgb(int largura, int altura, const QByteArray& rgb);

}  // namespace qarn::data::demo
