#pragma once

#include <QString>
#include <QUrl>

namespace qarn::analytics {

// Whether a hit to this URL can go out: a host on this machine or its local network always counts;
// any other host needs a way out of the local networks (a default route). Reads local tables only.
bool RedeDisponivel(const QUrl& url);

// "localhost", or an address of loopback, link-local or private use (IPv4 10/8, 172.16/12,
// 192.168/16; IPv6 fc00::/7).
bool HostLocal(const QString& host);

}  // namespace qarn::analytics
