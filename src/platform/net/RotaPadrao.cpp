/*
 * Decides whether the machine has a usable default route. On Linux it reads the kernel's IPv4 and
 * IPv6 routing tables from /proc and looks for a zero destination (with a zero prefix length for
 * IPv6) on an interface other than lo whose flags show the route up and not a reject route.
 * Elsewhere it accepts any interface that is up, running and not loopback and that holds an
 * address neither loopback nor link-local.
 */
#include "platform/net/RotaPadrao.h"

#include <QFile>
#include <QList>
#include <QNetworkInterface>

namespace qarn::net {
namespace {

constexpr unsigned kRotaAtiva = 0x0001;   // RTF_UP
constexpr unsigned kRotaRecusa = 0x0200;  // RTF_REJECT: the kernel's "unreachable" placeholders

bool rotaUtil(const QByteArray& interfaceRede, const QByteArray& flagsHex)
{
    bool ok = false;
    const unsigned flags = flagsHex.toUInt(&ok, 16);
    // Flags are hexadecimal text; text that does not parse counts as no route.
    return ok && interfaceRede != "lo" && (flags & kRotaAtiva) && !(flags & kRotaRecusa);
}

QList<QByteArray> campos(const QByteArray& linha)
{
    // simplified turns runs of spaces and tabs into single spaces, so the columns split cleanly.
    return linha.simplified().split(' ');
}

#ifdef Q_OS_LINUX
QByteArray leTabela(const char* caminho)
{
    QFile arquivo(QString::fromLatin1(caminho));
    // An unreadable table reads as empty, which yields no route.
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}
#else
bool interfaceComEnderecoGlobal()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& rede : interfaces) {
        const auto flags = rede.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entrada : rede.addressEntries()) {
            const QHostAddress ip = entrada.ip();
            if (!ip.isLoopback() && !ip.isLinkLocal())
                return true;
        }
    }
    return false;
}
#endif

}  // namespace

// Columns: Iface Destination Gateway Flags ...; the first line is a header.
bool rotaPadraoIpv4(const QByteArray& tabela)
{
    const QList<QByteArray> linhas = tabela.split('\n');
    // Starts at 1 to skip the header; the empty piece after the last newline has one field and is
    // passed over.
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QList<QByteArray> c = campos(linhas[i]);
        if (c.size() >= 4 && c[1] == "00000000" && rotaUtil(c[0], c[3]))
            return true;
    }
    return false;
}

// Columns: destination, prefix length, source, source prefix, next hop, metric, refcount, use,
// flags, interface; no header.
bool rotaPadraoIpv6(const QByteArray& tabela)
{
    const QList<QByteArray> linhas = tabela.split('\n');
    for (const QByteArray& linha : linhas) {
        const QList<QByteArray> c = campos(linha);
        // The destination :: appears as 32 zero hex digits with prefix length 00; flags are field
        // 8 and the interface is field 9.
        if (c.size() >= 10 && c[0] == QByteArray(32, '0') && c[1] == "00" && rotaUtil(c[9], c[8]))
            return true;
    }
    return false;
}

bool temRotaPadrao()
{
#ifdef Q_OS_LINUX
    // The IPv6 table is read only when IPv4 has no default route.
    return rotaPadraoIpv4(leTabela("/proc/net/route")) || rotaPadraoIpv6(leTabela("/proc/net/ipv6_route"));
#else
    return interfaceComEnderecoGlobal();
#endif
}

}  // namespace qarn::net
