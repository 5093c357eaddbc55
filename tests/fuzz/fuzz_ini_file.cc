// Any bytes in an INI file read as sections and keys: every way of reading a key, of the first
// section, of a section named in the file and of one that is not there, ends without a crash.
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>

namespace {

using qarn::ini::IniFile;

// The reader works on files, as the programs of the suite share them: one file per fuzzing process.
const QString& iniPath()
{
    static const QString path = [] {
        const QString p =
            QDir::temp().filePath(QStringLiteral("qarn-fuzz-%1.ini").arg(QCoreApplication::applicationPid()));
        std::atexit([] { QFile::remove(iniPath()); });
        return p;
    }();
    return path;
}

// The name between the first '[' and the next ']' of the bytes, so that sections the fuzzer
// invents are found too.
QString firstSectionName(const QByteArray& bytes)
{
    const qsizetype open = bytes.indexOf('[');
    const qsizetype close = open < 0 ? -1 : bytes.indexOf(']', open);
    return close < 0 ? QString() : QString::fromLatin1(bytes.mid(open + 1, close - open - 1)).trimmed();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QFile file(iniPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    const IniFile ini(iniPath());
    for (const QString& section : {QStringLiteral("QARN"), firstSectionName(bytes), QStringLiteral("inexistente")}) {
        const qarn::ini::IniSection keys = ini.readSection(section);
        keys.value(QStringLiteral("Ano"));
        ini.readString(section, QStringLiteral("Caminho_Base_Dados"), QStringLiteral("padrão"));
        ini.hasKey(section, QString());
        ini.find(section, QStringLiteral("DLL"));
    }
    return 0;
}
