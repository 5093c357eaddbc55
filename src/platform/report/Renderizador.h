#pragma once

#include "platform/report/ListaExibicao.h"
#include "platform/report/Modelo.h"

#include <QImage>
#include <QPageLayout>
#include <QString>
#include <vector>

class QPainter;

namespace qarn::report {

// Draws one page of the display list on a painter whose device has `dpi` dots per inch both ways
// (fonts are given in points, so the device resolution must be the one used for the positions).
void desenhaPagina(QPainter& pintor, const Pagina& pagina, double dpi);
// A page of that size (millimetres) without margins, landscape when it is wider than tall.
QPageLayout layoutDaPagina(const QSizeF& tamanho);

// The page as a picture on white paper, for the preview.
QImage imagemDaPagina(const Pagina& pagina, double dpi);

struct MetadadosPdf {
    QString titulo;
    QString autor;    // the entity the statement belongs to
    QString criador;  // the program that wrote it
};

// Writes the report as PDF/A-1b, one page at a time as the engine finishes it; returns the page
// count. Raises std::runtime_error with a Portuguese message when the file cannot be written.
int gravaPdf(Relatorio& relatorio, const QString& arquivo, const MetadadosPdf& metadados);
// The same from pages already laid out (the preview's "save as PDF").
void gravaPdf(const std::vector<Pagina>& paginas, const QString& arquivo, const MetadadosPdf& metadados);

}  // namespace qarn::report
