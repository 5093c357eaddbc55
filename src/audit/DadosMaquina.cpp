#include "audit/DadosMaquina.h"

#include <QHostInfo>
#include <QSysInfo>

namespace qarn::audit {

namespace {

// The name fields the suite's log rows were designed around: the network name of a computer and a
// user name read into room for 19 characters.
constexpr qsizetype kMaximoNomeComputador = 15;
constexpr qsizetype kMaximoNomeUsuario = 19;

}  // namespace

QString nomeComputadorDe(const QString& nomeDaRede)
{
    return nomeDaRede.left(kMaximoNomeComputador);
}

QString usuarioDe(const QString& lido)
{
    if (lido.isEmpty() || lido.size() > kMaximoNomeUsuario)
        return QStringLiteral("Unknown");
    return lido;
}

QString ultimoIPv4(const QList<QHostAddress>& enderecos)
{
    QString ultimo;
    for (const QHostAddress& endereco : enderecos)
        if (endereco.protocol() == QAbstractSocket::IPv4Protocol)
            ultimo = endereco.toString();
    return ultimo;
}

QString NomeComputador()
{
    return nomeComputadorDe(QSysInfo::machineHostName());
}

QString UsuarioWindows()
{
    for (const char* variavel : {"USERNAME", "USER", "LOGNAME"}) {
        const QString lido = qEnvironmentVariable(variavel);
        if (!lido.isEmpty())
            return usuarioDe(lido);
    }
    return usuarioDe(QString());
}

QString IPComputador()
{
    return ultimoIPv4(QHostInfo::fromName(QHostInfo::localHostName()).addresses());
}

}  // namespace qarn::audit
