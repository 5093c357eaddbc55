/*
 * Finds the module's help file in the program folder, matching its name without regard to case,
 * and tells the user with a warning box when it is not a file; the caller gets the absolute path
 * to open, or an empty string.
 */
#include "platform/ui/UFuncoes.h"

#include "platform/files/FileLookup.h"
#include "platform/files/PastaDoPrograma.h"
#include "platform/ui/Interface.h"

#include <QFileInfo>

namespace qarn::ui {

QString VerificaAjuda()
{
    const QString caminho = files::findCaseInsensitive(files::programFolder(), QStringLiteral("QARN_HELP_ENSINO.chm"));
    if (!QFileInfo(caminho).isFile()) {
        ui::atual().mensagem(QStringLiteral("O Arquivo de Ajuda do Módulo Ensino (QARN_HELP_ENSINO.chm), \r\n"
                                            "Não foi Encontrado, uma Atualização do Item \"Arquivo de Ajuda do Módulo "
                                            "Ensino\"."),
                             QStringLiteral("Arquivo de Ajuda"), ui::Icone::Aviso);
        // The empty string is the "nothing to open" signal that abreAjuda tests.
        return QString();
    }
    return QFileInfo(caminho).absoluteFilePath();
}

}  // namespace qarn::ui
