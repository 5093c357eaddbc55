#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

// Facts about this computer that the audit log writes at a login.
namespace qarn::audit {

// The computer's network name, at most 15 characters; empty when it cannot be read.
QString NomeComputador();
// The signed-on user; "Unknown" when it cannot be read.
QString UsuarioWindows();
// The last IPv4 address the computer's own name resolves to, dotted; empty when it does not resolve.
QString IPComputador();

// The rules above over what the system reported, apart from the system calls.
QString nomeComputadorDe(const QString& nomeDaRede);
QString usuarioDe(const QString& lido);
QString ultimoIPv4(const QList<QHostAddress>& enderecos);

}  // namespace qarn::audit
