#pragma once

#include <QByteArray>
#include <QUrl>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

class QEventLoop;

namespace qarn::analytics {

// How long a send may wait for the service before it gives up.
constexpr std::chrono::milliseconds kTempoLimiteEnvio{5000};
// How long the end of the client waits for sends still running before it cuts them short.
constexpr std::chrono::milliseconds kGracaEncerramento{500};

// One hit ready to go out: the whole URL and the request headers in their order.
struct TRequisicaoHit {
    QUrl url;
    std::vector<std::pair<QByteArray, QByteArray>> cabecalhos;
};

// Sends the hit from the calling thread when the network test lets it through and waits for the
// answer, at most kTempoLimiteEnvio; the answer and every failure are ignored.
void EnviaHit(const TRequisicaoHit& requisicao);

// The hits running on their background threads, process-wide. Each hit runs on a detached thread
// that nobody joins; the end of the program waits a short grace for them and then cuts the sends
// still waiting on the network, so no thread is left inside the network code when the process ends.
class TEnviosEmCurso {
public:
    static TEnviosEmCurso& instancia();

    // Runs the work on a new background thread and returns at once; errors of the work end it silently.
    void Dispara(std::function<void()> trabalho);

    // Waits up to `graca` for the running hits, then cuts the rest short and waits for their
    // threads to wind down. Sends started afterwards are dropped until Reabre.
    void Encerra(std::chrono::milliseconds graca);
    void Reabre();

    int EmCurso() const;
    // Threads started and sends cut short since the process started.
    quint64 Iniciados() const;
    quint64 Cortados() const;

    // A send's wait, so that Encerra can end it; false when sends are being cut (do not send).
    bool Vincula(QEventLoop* espera);
    void Desvincula(QEventLoop* espera);

private:
    TEnviosEmCurso() = default;
    void termina();

    mutable std::mutex trava_;
    std::condition_variable mudou_;
    int emCurso_ = 0;
    bool cortando_ = false;
    std::vector<QEventLoop*> esperas_;
    quint64 iniciados_ = 0;
    quint64 cortados_ = 0;
};

}  // namespace qarn::analytics
