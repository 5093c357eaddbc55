/*
 * Program entry: main installs an Encerramento with pedeFimDoPrograma, db::shutdownEngine and a
 * 1500 ms limit, prepares the run folder, then runs the Qt application until its event loop ends.
 * executaPrograma returns 1 when iniciaPrograma gives nothing; main returns 128 plus the signal
 * number when Encerramento reports one.
 */
#include "app/forms/Programa.h"
#include "platform/db/Connection.h"
#include "platform/process/Encerramento.h"
#include "platform/process/PastaDeExecucao.h"
#include "platform/ui/qt/Aplicacao.h"

#include <QMetaObject>

namespace {

// Leaves the event loops; what the windows hold is released as main unwinds.
void pedeFimDoPrograma()
{
    // Queued, so quit runs from the application's event loop rather than in the caller; before the
    // application object exists, nothing is done.
    if (QCoreApplication* aplicacao = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            aplicacao, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

int executaPrograma(int argc, char** argv)
{
    qarn::ui::Aplicacao aplicacao(argc, argv);
    qarn::ui::Aplicacao::setApplicationVersion(QStringLiteral(QARN_VERSION));
    // Declared here, so every start-up object outlives exec() and is destroyed on return.
    const auto programa = qarn::app::iniciaPrograma();
    if (!programa)
        return 1;
    programa->principal->showMaximized();
    return qarn::ui::Aplicacao::exec();
}

}  // namespace

int main(int argc, char** argv)
{
    const qarn::processo::Encerramento encerramento(pedeFimDoPrograma, qarn::db::shutdownEngine,
                                                    std::chrono::milliseconds(1500));
    qarn::processo::preparaPastaDeExecucao();
    const int codigo = executaPrograma(argc, argv);
    const int sinal = qarn::processo::Encerramento::sinal();
    // A reported signal 15 gives exit code 143.
    return sinal ? 128 + sinal : codigo;
}
