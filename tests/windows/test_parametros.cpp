/*
 * These tests check the QUADRO2 key of section LUMARIS in the QARN.INI file under QARN_HOME.
 * leItemQuadro2 turns the stored text into an item, and gravaItemQuadro2 writes that item back as
 * normalised text.
 */
#include "EnvVar.h"

#include "windows/Parametros.h"

#include "platform/ini/IniFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qarn;

TEST(ParametrosQuadro2, StoredValueSelectsTheItemAndLeavingNormalisesIt)
{
    QTemporaryDir pasta;
    const test::EnvVar home("QARN_HOME", pasta.path());
    ini::IniFile arquivo(pasta.filePath(QStringLiteral("QARN.INI")));
    arquivo.writeString(QStringLiteral("QARN"), QStringLiteral("ano"), QStringLiteral("2023"));

    struct Caso {
        const char* gravado;  // nullptr: no key
        int item;
        const char* aoSair;
    };
    // The cases run in order on the same file. A missing key, an empty value or "O" gives item 0,
    // saved as "O". "C" or an unknown "X" gives item 1, saved as "C".
    const Caso casos[] = {{nullptr, 0, "O"}, {"", 0, "O"}, {"O", 0, "O"}, {"C", 1, "C"}, {"X", 1, "C"}};
    for (const Caso& c : casos) {
        if (c.gravado)
            arquivo.writeString(QStringLiteral("LUMARIS"), QStringLiteral("QUADRO2"), QString::fromUtf8(c.gravado));
        const int item = windows::leItemQuadro2();
        EXPECT_EQ(item, c.item) << (c.gravado ? c.gravado : "(none)");
        windows::gravaItemQuadro2(item);
        EXPECT_EQ(arquivo.readString(QStringLiteral("LUMARIS"), QStringLiteral("QUADRO2")),
                  QString::fromUtf8(c.aoSair));
    }
    // Writing QUADRO2 leaves the QARN section untouched.
    EXPECT_EQ(arquivo.readString(QStringLiteral("QARN"), QStringLiteral("ano")), QStringLiteral("2023"));
}
