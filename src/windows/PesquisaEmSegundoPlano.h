#pragma once

#include "consulta/ConsultaContas.h"

#include <QObject>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

class QThread;

namespace qarn::windows {

// A search read on a worker thread, so the window stays usable while a large journal is read:
// each account's rows reach the thread that started it as they are ready, then the end. A filter
// the search cannot use is refused at once, before any thread starts. Destroying it abandons
// the search and waits for the worker, which leaves the connection free again.
class PesquisaEmSegundoPlano final : public QObject {
    Q_OBJECT
public:
    struct Receptor {
        std::function<void(std::vector<consulta::LinhaConsulta>&&)> lote;
        std::function<void(const std::exception_ptr& erro)> fim;  // no error: the search is complete
    };

    PesquisaEmSegundoPlano(db::Connection& conexao, const consulta::FiltrosConsulta& filtros, Receptor receptor);
    ~PesquisaEmSegundoPlano() override;

    bool terminada() const { return terminada_; }
    // Handles this thread's events, but not the user's, until `pronto` holds or the end has been
    // delivered (or the program quits).
    void aguarda(const std::function<bool()>& pronto);
    void aguardaFim();

Q_SIGNALS:
    void entregou();

private:
    void entrega(std::function<void()> entrega);

    Receptor receptor_;
    std::atomic_bool abandonada_{false};
    bool terminada_ = false;
    std::unique_ptr<QThread> executor_;
};

}  // namespace qarn::windows
