/*
 * Picks the program folder from QARN_HOME, else the executable's folder, else the current folder,
 * and returns it with native separators and exactly one trailing separator.
 */
#include "platform/files/PastaDoPrograma.h"

#include <QCoreApplication>
#include <QDir>

namespace qarn::files {

QString programFolder()
{
    QString pasta = qEnvironmentVariable("QARN_HOME");
    if (pasta.isEmpty())
        pasta = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    pasta = QDir::toNativeSeparators(pasta);
    return pasta.endsWith(QDir::separator()) ? pasta : pasta + QDir::separator();
}

}  // namespace qarn::files
