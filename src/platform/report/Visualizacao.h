#pragma once

#include "platform/report/Modelo.h"
#include "platform/report/Renderizador.h"

namespace qarn::report {

// Where a report goes when a module prints it for the user: the desktop program installs its
// preview window; the command line and the tests print to files and install none.
class Visualizacao {
public:
    virtual ~Visualizacao() = default;
    // Shows the report and returns when the user closes it.
    virtual void mostra(Relatorio& relatorio, const MetadadosPdf& metadados) = 0;
};

Visualizacao* visualizacao();
void instalaVisualizacao(Visualizacao* v);

} // namespace qarn::report
