/*
 * Builds the program's version text from an embedded FILEVERSION resource, packing its four parts
 * into two 32-bit words the way a fixed version information does, and unpacking them again.
 */
#include "data/Versao.h"

#include <QFile>
#include <QRegularExpression>

namespace qarn::data {

QString textoVersao(quint32 ms, quint32 ls)
{
    return QStringLiteral("%1.%2.%3.%4").arg(ms >> 16).arg(ms & 65535).arg(ls >> 16).arg(ls & 65535);
}

bool leVersaoFixa(const QByteArray& recurso, quint32& ms, quint32& ls)
{
    static const QRegularExpression re(QStringLiteral("^FILEVERSION\\s+(\\d+),(\\d+),(\\d+),(\\d+)\\s*$"));
    const auto m = re.match(QString::fromLatin1(recurso));
    if (!m.hasMatch())
        return false;
    quint32 partes[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        partes[i] = m.captured(i + 1).toUInt(&ok);
        // Each part must fit in 16 bits, since it is shifted into half of a word.
        if (!ok || partes[i] > 65535)
            return false;
    }
    // FILEVERSION 1,2,3,4 gives ms (1<<16)|2 = 65538 and ls (3<<16)|4 = 196612.
    ms = (partes[0] << 16) | partes[1];
    ls = (partes[2] << 16) | partes[3];
    return true;
}

QString VersaoArquivo()
{
    QFile recurso(QStringLiteral(":/versao/VERSIONINFO"));
    quint32 ms = 0;
    quint32 ls = 0;
    // A missing or malformed resource gives an empty text rather than an error.
    if (!recurso.open(QIODevice::ReadOnly) || !leVersaoFixa(recurso.readAll(), ms, ls))
        return QString();
    return textoVersao(ms, ls);
}

}  // namespace qarn::data
