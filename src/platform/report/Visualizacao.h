#pragma once

#include "platform/Costura.h"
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

// The preview in use; none without one installed.
Visualizacao* visualizacao();

// Makes `v` the preview in use while it lives.
class InstalaVisualizacao : public Instalacao<Visualizacao*> {
public:
    explicit InstalaVisualizacao(Visualizacao& v);
};

}  // namespace qarn::report
