#pragma once

#include "platform/Costura.h"

#include <functional>
#include <memory>

namespace qarn::ui {

// A wait window on the screen; hiding it is destroying it.
class JanelaEspera {
public:
    virtual ~JanelaEspera() = default;
};

// How the desktop program shows its wait window; without one, a wait shows the wait cursor only.
using FabricaEspera = std::function<std::unique_ptr<JanelaEspera>()>;

// Makes `fabrica` show the wait windows while it lives.
class InstalaEspera : public Instalacao<FabricaEspera> {
public:
    explicit InstalaEspera(FabricaEspera fabrica);
};

// Shows the wait window for a scope (a generation, a search) and takes it away at the end, also
// when the work fails.
class Aguarde {
public:
    Aguarde();
    ~Aguarde();
    Aguarde(const Aguarde&) = delete;
    Aguarde& operator=(const Aguarde&) = delete;

private:
    std::unique_ptr<JanelaEspera> janela_;
};

// Does the work on a worker thread and returns when it ends, rethrowing what it threw. Meanwhile
// the program's windows (the wait window among them) keep painting, and keys and clicks wait until
// the work is done, so nothing else can start. Without an application event loop it just runs.
void executaForaDaInterface(const std::function<void()>& trabalho);

}  // namespace qarn::ui
