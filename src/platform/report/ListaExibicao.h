#pragma once

#include "platform/report/Modelo.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace qarn::report {

// What a run of the engine yields: pages of positioned texts, rules, boxes and pictures, in
// millimetres from the top left of the paper. Renderers only draw it; tests read it.

enum class TipoElemento { Texto, Linha, Retangulo, Imagem };

struct Elemento {
    TipoElemento tipo = TipoElemento::Texto;
    QString item;             // objectName of the item that produced it
    QString banda;            // objectName of its band
    QRectF area;              // a Linha runs from the top left to the top right (or bottom left) corner
    QString texto;            // one line, already formatted, wrapped and cut to fit
    double larguraTexto = 0;  // mm, as measured by the layout
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    QColor cor = Qt::black;
    QColor preenchimento;
    double espessura = 0;  // mm
    QImage imagem;
};

struct Pagina {
    int numero = 0;  // from 1
    QSizeF tamanho;  // mm
    std::vector<Elemento> elementos;
};

}  // namespace qarn::report
