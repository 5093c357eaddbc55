/*
 * Application object that routes every exception leaving event delivery to the installed
 * interface's error display.
 */
#include "platform/ui/qt/Aplicacao.h"

#include "platform/ui/Interface.h"

namespace qarn::ui {

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool Aplicacao::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (...) {
        mostraErro(std::current_exception());
    }
    // Reached only after an exception: the event counts as not handled and the event loop
    // continues.
    return false;
}

}  // namespace qarn::ui
