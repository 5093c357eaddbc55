/*
 * Decides from local data alone whether a hit may go out: local hosts pass, and other hosts need a
 * default route.
 */
#include "analytics/GA_NetworkTest.h"

#include "platform/net/RotaPadrao.h"

#include <QHostAddress>
#include <array>
#include <utility>

namespace qarn::analytics {
namespace {

bool enderecoLocal(const QHostAddress& endereco)
{
    static const std::array<std::pair<QHostAddress, int>, 3> redesPrivadas{{
        {QHostAddress(QStringLiteral("10.0.0.0")), 8},
        {QHostAddress(QStringLiteral("172.16.0.0")), 12},
        {QHostAddress(QStringLiteral("192.168.0.0")), 16},
    }};
    // Link-local covers 169.254/16 and fe80::/10.
    if (endereco.isLoopback() || endereco.isLinkLocal() || endereco.isUniqueLocalUnicast())
        return true;
    for (const auto& rede : redesPrivadas)
        if (endereco.isInSubnet(rede))
            return true;
    return false;
}

}  // namespace

bool HostLocal(const QString& host)
{
    // No other name is resolved: a name that is not a literal address fails setAddress, so the
    // result is false.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress endereco;
    return endereco.setAddress(host) && enderecoLocal(endereco);
}

bool RedeDisponivel(const QUrl& url)
{
    return HostLocal(url.host()) || net::temRotaPadrao();
}

}  // namespace qarn::analytics
