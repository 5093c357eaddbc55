/*
 * When XDG_RUNTIME_DIR is unset, creates <temp>/runtime-<uid> with mode 0700 and sets the variable
 * to it, but only if lstat shows a real directory owned by this user with permissions of exactly
 * 0700.
 */
#include "platform/process/PastaDeExecucao.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace qarn::processo {

void preparaPastaDeExecucao()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray pasta = QFile::encodeName(QDir::tempPath()) + "/runtime-" + QByteArray::number(::getuid());
    ::mkdir(pasta.constData(), 0700);
    struct stat s {};
    if (::lstat(pasta.constData(), &s) != 0 || !S_ISDIR(s.st_mode) || s.st_uid != ::getuid() ||
        (s.st_mode & 0777) != 0700)
        return;
    qputenv("XDG_RUNTIME_DIR", pasta);
}

}  // namespace qarn::processo
