/*
 * Keeps the installed wait-window factory in one function-local Costura, which is read each time
 * an Aguarde is built. With no factory, a window holding only the wait cursor is used.
 * executaForaDaInterface runs the work on a QThread while a local event loop, ignoring user input,
 * keeps repainting until the thread finishes.
 */
#include "platform/ui/Aguarde.h"

#include "platform/ui/Interface.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <exception>

namespace qarn::ui {

namespace {

Costura<FabricaEspera>& fabricaInstalada()
{
    static Costura<FabricaEspera> costura;
    return costura;
}

class SoCursor final : public JanelaEspera {
    CursorEspera cursor_;
};

}  // namespace

InstalaEspera::InstalaEspera(FabricaEspera fabrica) : Instalacao(fabricaInstalada(), std::move(fabrica))
{
}

Aguarde::Aguarde()
{
    const FabricaEspera& fabrica = fabricaInstalada().atual();
    janela_ = fabrica ? fabrica() : std::make_unique<SoCursor>();
}

Aguarde::~Aguarde() = default;

void executaForaDaInterface(const std::function<void()>& trabalho)
{
    const QCoreApplication* aplicacao = QCoreApplication::instance();
    // Off the GUI thread, or with no application, no loop is spun and the work runs in place.
    if (!aplicacao || QThread::currentThread() != aplicacao->thread()) {
        trabalho();
        return;
    }
    std::exception_ptr erro;
    const std::unique_ptr<QThread> executor(QThread::create([&] {
        try {
            trabalho();
        } catch (...) {
            // The exception is captured by reference and rethrown on the caller's thread after
            // wait.
            erro = std::current_exception();
        }
    }));
    QEventLoop espera;
    QObject::connect(executor.get(), &QThread::finished, &espera, &QEventLoop::quit);
    executor->start();
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    executor->wait();
    if (erro)
        std::rethrow_exception(erro);
}

}  // namespace qarn::ui
