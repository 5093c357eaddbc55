#pragma once

#include "platform/Erro.h"

#include <QByteArray>
#include <QString>

namespace qarn::files {

// A file that could not be written; the text names the file and the cause in Portuguese.
class ErroGravacao : public Erro {
public:
    ErroGravacao(const QString& caminho, const QString& causa);
    const QString& causa() const { return causa_; }

private:
    QString causa_;
};

// Writes `conteudo` to `caminho` without ever destroying what was there: a regular file (or a name
// not yet taken) is written to a temporary file beside it, flushed to disk and renamed over it only
// when complete, keeping the old file's permissions; a device, a FIFO or "-" (standard output) is
// written to directly and never replaced. On any failure the previous file is left as it was.
void gravaArquivo(const QString& caminho, const QByteArray& conteudo);

// The cause of a failed system call, as a person reads it ("sem espaço em disco", …).
QString causaDoErro(int numeroDoErro);

}  // namespace qarn::files
