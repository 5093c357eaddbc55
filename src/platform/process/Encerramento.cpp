/*
 * Blocks the end signals in the constructing thread and receives them synchronously on a watcher
 * thread. The watcher polls sigtimedwait in 50 ms steps so that the destructor's parar_ flag is
 * seen quickly. The first signal is recorded for sinal() and starts the orderly end; a second
 * signal or the deadline forces the immediate end.
 */
#include "platform/process/Encerramento.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace qarn::processo {
namespace {

std::atomic<int> sinalRecebido{0};

sigset_t sinaisDeFim()
{
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGINT);
    sigaddset(&sinais, SIGHUP);
    return sinais;
}

}  // namespace

Encerramento::Encerramento(std::function<void()> pedeFim, std::function<void()> fimImediato,
                           std::chrono::milliseconds prazo)
    : pedeFim_(std::move(pedeFim)), fimImediato_(std::move(fimImediato)), prazo_(prazo)
{
    const sigset_t sinais = sinaisDeFim();
    // The mask belongs to the calling thread; threads created afterwards, the watcher included,
    // inherit it, so the signals stay pending until sigtimedwait takes them.
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    vigia_ = std::thread([this] { vigia(); });
}

Encerramento::~Encerramento()
{
    // Set before join, so the watcher leaves within one step; once past pedeFim_, the check after
    // the second wait returns without the forced end.
    parar_ = true;
    vigia_.join();
}

int Encerramento::sinal()
{
    return sinalRecebido;
}

int Encerramento::esperaSinal(std::chrono::steady_clock::time_point limite)
{
    const sigset_t sinais = sinaisDeFim();
    // Short waits, so that the end of the program is noticed promptly.
    constexpr auto kPasso = std::chrono::milliseconds(50);
    while (!parar_) {
        const auto agora = std::chrono::steady_clock::now();
        if (agora >= limite)
            return 0;
        const auto espera = std::min<std::chrono::nanoseconds>(limite - agora, kPasso);
        // The step is below one second, so the whole wait fits in the nanoseconds field.
        const timespec ts{0, long(espera.count())};
        const int s = sigtimedwait(&sinais, nullptr, &ts);
        if (s > 0)
            return s;
    }
    return 0;
}

void Encerramento::vigia()
{
    const int primeiro = esperaSinal(std::chrono::steady_clock::time_point::max());
    if (primeiro == 0)
        return;
    sinalRecebido = primeiro;
    pedeFim_();
    const int segundo = esperaSinal(std::chrono::steady_clock::now() + prazo_);
    if (parar_)
        return;
    fimImediato_();
    ::_exit(128 + (segundo ? segundo : primeiro));
}

}  // namespace qarn::processo
