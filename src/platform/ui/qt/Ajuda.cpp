/*
 * Opens the help file found by VerificaAjuda with the system's default viewer.
 */
#include "platform/ui/qt/Ajuda.h"

#include "platform/ui/UFuncoes.h"

#include <QDesktopServices>
#include <QUrl>

namespace qarn::ui {

void abreAjuda()
{
    const QString ajuda = VerificaAjuda();
    // The missing-file warning is already shown by VerificaAjuda.
    if (!ajuda.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(ajuda));
}

}  // namespace qarn::ui
