#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace qarn::processo {

// Takes SIGTERM, SIGINT and SIGHUP away from every thread of the process, the embedded database
// engine's included (left to itself it shuts its own part down and lets the program run on), and
// turns them into an orderly end. Built first thing in main, before any other thread starts, so
// that every thread inherits the blocked signals.
class Encerramento {
public:
    // At the first signal `pedeFim` runs on a watcher thread and asks the program to end in order.
    // If the program is still running `prazo` later, or at a second signal, `fimImediato` runs there
    // and the process ends at once with 128 + the signal's number.
    Encerramento(std::function<void()> pedeFim, std::function<void()> fimImediato, std::chrono::milliseconds prazo);
    // The program reached its end in order: the watcher stops.
    ~Encerramento();
    Encerramento(const Encerramento&) = delete;
    Encerramento& operator=(const Encerramento&) = delete;

    // The signal that asked the program to end; 0 when none did.
    static int sinal();

private:
    void vigia();
    // Waits for one of the signals up to `limite`; 0 when none came or the watcher was stopped.
    int esperaSinal(std::chrono::steady_clock::time_point limite);

    std::function<void()> pedeFim_;
    std::function<void()> fimImediato_;
    std::chrono::milliseconds prazo_;
    std::atomic<bool> parar_{false};
    std::thread vigia_;
};

}  // namespace qarn::processo
