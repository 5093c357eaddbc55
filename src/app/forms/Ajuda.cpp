/*
 * Opens the help file with the desktop's handler.
 */
#include "app/forms/Ajuda.h"

#include "app/UFuncoes.h"

#include <QDesktopServices>
#include <QUrl>

namespace qarn::app {

void abreAjuda()
{
    const QString ajuda = VerificaAjuda();
    // An empty path means there is no help file, so nothing is opened.
    if (!ajuda.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(ajuda));
}

}  // namespace qarn::app
