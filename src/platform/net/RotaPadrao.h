#pragma once

#include <QByteArray>

namespace qarn::net {

// Whether this machine has a way out of its local networks: a default route that is up (Linux
// routing tables), or elsewhere an interface that is up with a global address. Cheap: it reads
// local tables only, no name lookup and no packet.
bool temRotaPadrao();

// The same answer from the text of /proc/net/route and /proc/net/ipv6_route.
bool rotaPadraoIpv4(const QByteArray& tabela);
bool rotaPadraoIpv6(const QByteArray& tabela);

}  // namespace qarn::net
