/*
 * Sends hits synchronously on the calling worker thread and tracks those worker threads
 * process-wide. EnviaHit blocks in a local QEventLoop until the reply finishes or the transfer
 * timeout fires. It registers that loop with TEnviosEmCurso so that shutdown can quit it.
 * TEnviosEmCurso keeps its counts under one mutex; Encerra waits on the condition variable for the
 * count to reach zero, and once it has started cutting sends, Vincula refuses new waits until
 * Reabre.
 */
#include "analytics/GA_Envio.h"

#include "analytics/GA_NetworkTest.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>
#include <memory>
#include <thread>

namespace qarn::analytics {
namespace {

QNetworkRequest montaPedido(const TRequisicaoHit& requisicao)
{
    QNetworkRequest pedido(requisicao.url);
    for (const auto& [nome, valor] : requisicao.cabecalhos)
        pedido.setRawHeader(nome, valor);
    pedido.setTransferTimeout(int(kTempoLimiteEnvio.count()));
    return pedido;
}

}  // namespace

void EnviaHit(const TRequisicaoHit& requisicao)
{
    if (!RedeDisponivel(requisicao.url))
        return;
    QNetworkAccessManager rede;
    QEventLoop espera;
    // resposta is declared after rede and espera, so the reply is deleted before the loop and the
    // manager.
    std::unique_ptr<QNetworkReply> resposta(rede.get(montaPedido(requisicao)));
    QObject::connect(resposta.get(), &QNetworkReply::finished, &espera, &QEventLoop::quit);
    auto& envios = TEnviosEmCurso::instancia();
    // When sends are being cut, the loop never runs and the unfinished reply is aborted below.
    if (envios.Vincula(&espera)) {
        espera.exec();
        envios.Desvincula(&espera);
    }
    // An unfinished reply here means the wait was cut or refused; aborting stops the transfer
    // before these objects are destroyed.
    if (!resposta->isFinished())
        resposta->abort();
}

TEnviosEmCurso& TEnviosEmCurso::instancia()
{
    // Never destroyed: a hit thread may still be finishing while the process's statics go.
    static auto* envios = new TEnviosEmCurso;
    return *envios;
}

void TEnviosEmCurso::Dispara(std::function<void()> trabalho)
{
    {
        std::lock_guard trava(trava_);
        // Counted before the thread starts, so Encerra cannot see zero while a thread is still
        // being created.
        ++emCurso_;
        ++iniciados_;
    }
    try {
        std::thread([this, trabalho = std::move(trabalho)] {
            try {
                trabalho();
            } catch (...) {
                // A hit that fails is lost, never reported.
            }
            termina();
        }).detach();
    } catch (const std::system_error&) {
        // Thread creation failed, so the running count is undone; Iniciados still counts the
        // attempt.
        termina();
    }
}

void TEnviosEmCurso::termina()
{
    std::lock_guard trava(trava_);
    --emCurso_;
    mudou_.notify_all();
}

void TEnviosEmCurso::Encerra(std::chrono::milliseconds graca)
{
    std::unique_lock trava(trava_);
    if (mudou_.wait_for(trava, graca, [this] { return emCurso_ == 0; }))
        return;
    cortando_ = true;
    for (QEventLoop* espera : esperas_) {
        // Queued, so the quit runs on the loop's own thread inside its exec.
        QMetaObject::invokeMethod(espera, &QEventLoop::quit, Qt::QueuedConnection);
        ++cortados_;
    }
    // No timeout: this waits until every running thread, including those cut above, has called
    // termina.
    mudou_.wait(trava, [this] { return emCurso_ == 0; });
}

void TEnviosEmCurso::Reabre()
{
    std::lock_guard trava(trava_);
    cortando_ = false;
}

bool TEnviosEmCurso::Vincula(QEventLoop* espera)
{
    std::lock_guard trava(trava_);
    if (cortando_) {
        ++cortados_;
        return false;
    }
    esperas_.push_back(espera);
    return true;
}

void TEnviosEmCurso::Desvincula(QEventLoop* espera)
{
    std::lock_guard trava(trava_);
    esperas_.erase(std::remove(esperas_.begin(), esperas_.end(), espera), esperas_.end());
}

int TEnviosEmCurso::EmCurso() const
{
    std::lock_guard trava(trava_);
    return emCurso_;
}

quint64 TEnviosEmCurso::Iniciados() const
{
    std::lock_guard trava(trava_);
    return iniciados_;
}

quint64 TEnviosEmCurso::Cortados() const
{
    std::lock_guard trava(trava_);
    return cortados_;
}

}  // namespace qarn::analytics
