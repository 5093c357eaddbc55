#include "windows/PesquisaEmSegundoPlano.h"

#include <QEventLoop>
#include <QThread>

namespace qarn::windows {

PesquisaEmSegundoPlano::PesquisaEmSegundoPlano(db::Connection& conexao, const consulta::FiltrosConsulta& filtros,
                                               Receptor receptor)
    : receptor_(std::move(receptor))
{
    // A filter the search cannot use is refused here, before any thread starts.
    executor_.reset(QThread::create([this, &conexao, filtro = consulta::montaFiltro(filtros)] {
        std::exception_ptr erro;
        try {
            consulta::pesquisaPorConta(
                conexao, filtro,
                [this](std::vector<consulta::LinhaConsulta>&& lote) {
                    auto linhas = std::make_shared<std::vector<consulta::LinhaConsulta>>(std::move(lote));
                    entrega([this, linhas] { receptor_.lote(std::move(*linhas)); });
                    return true;
                },
                &abandonada_);
        } catch (...) {
            erro = std::current_exception();
        }
        entrega([this, erro] {
            terminada_ = true;
            receptor_.fim(erro);
        });
    }));
    executor_->start();
}

PesquisaEmSegundoPlano::~PesquisaEmSegundoPlano()
{
    abandonada_ = true;
    executor_->wait();
}

// Runs on this object's thread, in order; nothing more once the search is abandoned, and nothing
// at all after this object is gone, since Qt drops the events posted to it.
void PesquisaEmSegundoPlano::entrega(std::function<void()> entrega)
{
    QMetaObject::invokeMethod(
        this,
        [this, entrega = std::move(entrega)] {
            if (abandonada_)
                return;
            entrega();
            Q_EMIT entregou();
        },
        Qt::QueuedConnection);
}

void PesquisaEmSegundoPlano::aguarda(const std::function<bool()>& pronto)
{
    if (terminada_ || pronto())
        return;
    QEventLoop espera;
    connect(this, &PesquisaEmSegundoPlano::entregou, &espera, [&] {
        if (terminada_ || pronto())
            espera.quit();
    });
    // The program quitting ends this loop early too; the caller then finds the search unfinished.
    espera.exec(QEventLoop::ExcludeUserInputEvents);
}

void PesquisaEmSegundoPlano::aguardaFim()
{
    aguarda([] { return false; });
}

}  // namespace qarn::windows
