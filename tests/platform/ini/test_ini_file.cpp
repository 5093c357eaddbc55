/*
 * Tests of IniFile on a file in a fresh temporary folder per test. They cover lookups that ignore
 * case and use only the first matching section, and defaults for missing files and keys. They also
 * cover rereading the file on every call, single-key writes that keep every other byte, and the
 * choice between Windows-1252 and UTF-8 by a leading mark. Errors on failed writes are checked
 * too. The fixture's store and stored write and read raw bytes, so each case sets up and checks
 * the exact file content.
 */
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qarn::ini::IniError;
using qarn::ini::IniFile;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Declared after dir, and members initialise in declaration order, so the temporary folder
    // exists when its path is taken.
    QString path = dir.filePath(QStringLiteral("Qarn.ini"));

    void store(const QByteArray& bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray stored() const
    {
        QFile file(path);
        // A missing file reads as a marker rather than as empty bytes, so a test can tell the two
        // apart.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<ausente>");
    }
};

// One expected lookup. The value is ignored when present is false.
struct Lookup {
    const char* section;
    const char* key;
    bool present;
    const char* value;  // expected when present
};

TEST_F(IniFileTest, FindsKeysOfTheFirstMatchingSectionWithoutRegardToCase)
{
    // The content covers a key before any section, spaces around key and value, a commented key,
    // an empty value, and a line without an equals sign. It also has a value holding an equals
    // sign, a key repeated in one section, a section name padded with spaces, and a second section
    // with an already used name.
    store("Solto=fora\r\n"
          "[QARN]\r\n"
          "  ano = 2023 \r\n"
          "; Servidor=comentado\r\n"
          "Servidor=\r\n"
          "Caminho_Base_Dados=C:\\QARN_8\\CIDADE\\\r\n"
          "Linha sem igual\r\n"
          "Senha=a=b\r\n"
          "Ano=1999\r\n"
          "\r\n"
          "[ lumaris ]\r\n"
          "QUADRO2=\"C\"\r\n"
          "[Qarn]\r\n"
          "DLL=outra.dll\r\n");
    const IniFile ini(path);
    // Ano gives 2023, the first of its two lines. DLL is absent because only the first QARN
    // section is searched, and Solto lies before any section. The padded lumaris header still
    // matches, and the quotes stay part of the value.
    const Lookup cases[] = {
        {"qarn", "ANO", true, "2023"},
        {"QARN", "Servidor", true, ""},
        {"QARN", "caminho_base_dados", true, "C:\\QARN_8\\CIDADE\\"},
        {"QARN", "Senha", true, "a=b"},
        {"QARN", "Linha sem igual", false, ""},
        {"QARN", "DLL", false, ""},
        {"QARN", "Solto", false, ""},
        {"LUMARIS", "quadro2", true, "\"C\""},
        {"LUMARIS", "Ano", false, ""},
        {"analytics", "pais", false, ""},
    };
    for (const Lookup& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.hasKey(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), c.present);
        // An absent key must give back the default passed in. A distinctive default therefore
        // shows whether the key was found.
        const QString expected = c.present ? QString::fromUtf8(c.value) : QStringLiteral("padrão");
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("padrão")),
                  expected);
        // A whole section read at once answers the same.
        const auto secao = ini.readSection(QString::fromUtf8(c.section));
        EXPECT_EQ(secao.value(QString::fromUtf8(c.key), QStringLiteral("padrão")), expected);
    }
}

TEST_F(IniFileTest, MissingFileGivesEveryDefaultAndIsCreatedOnWrite)
{
    IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("QARN"), QStringLiteral("Ano"), QStringLiteral("2009")), u"2009");
    EXPECT_FALSE(ini.hasKey(QStringLiteral("QARN"), QStringLiteral("Ano")));

    ini.writeString(QStringLiteral("QARN"), QStringLiteral("Ano"), QStringLiteral("2023"));
    // A file created from nothing gets a section header and the key, each line ending in CR LF.
    EXPECT_EQ(stored(), QByteArray("[QARN]\r\nAno=2023\r\n"));
}

TEST_F(IniFileTest, EveryReadSeesTheFileAsItIsNow)
{
    store("[QARN]\nAno=2022\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("QARN"), QStringLiteral("Ano")), u"2022");
    // The same object sees the rewrite and then the removal, so nothing is cached between reads.
    store("[QARN]\nAno=2023\n");
    EXPECT_EQ(ini.readString(QStringLiteral("QARN"), QStringLiteral("Ano")), u"2023");
    QFile::remove(path);
    EXPECT_EQ(ini.readString(QStringLiteral("QARN"), QStringLiteral("Ano"), QStringLiteral("x")), u"x");
}

struct Edit {
    const char* name;
    QByteArray before;
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

TEST_F(IniFileTest, WritingOneKeyKeepsEveryOtherByte)
{
    // Each case gives the exact bytes before and after one write. An existing line keeps its key
    // spelling and leading spaces, but its old value and trailing spaces are replaced. Only the
    // first of two equal keys changes. A new key goes after the last line of its section, using
    // the file's line ending. A missing final line break is supplied before anything is appended.
    const Edit cases[] = {
        {"existing key, CR LF, spelling and comments kept",
         "; suite\r\n[QARN]\r\n  ano = 2022 \r\n\r\n[Outro]\r\nX=\x81\x90\r\n", "qarn", "ANO", "2023",
         "; suite\r\n[QARN]\r\n  ano =2023\r\n\r\n[Outro]\r\nX=\x81\x90\r\n"},
        {"only the first of two equal keys", "[QARN]\nAno=1\nAno=2\n", "QARN", "Ano", "3", "[QARN]\nAno=3\nAno=2\n"},
        {"new key after the last line of its section, LF kept", "[QARN]\nAno=2023\n; fim\n\n[LUMARIS]\nQUADRO2=O\n",
         "QARN", "Servidor", "srv", "[QARN]\nAno=2023\n; fim\nServidor=srv\n\n[LUMARIS]\nQUADRO2=O\n"},
        {"new key in a last section without final line break", "[QARN]\r\nAno=2023\r\n[LUMARIS]", "LUMARIS", "QUADRO2",
         "C", "[QARN]\r\nAno=2023\r\n[LUMARIS]\r\nQUADRO2=C\r\n"},
        {"new section at the end, after a line without line break", "[QARN]\r\nAno=2023", "analytics", "pais", "Brasil",
         "[QARN]\r\nAno=2023\r\n[analytics]\r\npais=Brasil\r\n"},
        {"empty value", "[QARN]\r\nServidor=srv\r\n", "QARN", "Servidor", "", "[QARN]\r\nServidor=\r\n"},
    };
    for (const Edit& c : cases) {
        SCOPED_TRACE(c.name);
        store(c.before);
        // A new IniFile per case, so every write starts from the bytes just stored.
        IniFile(path).writeString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value));
        EXPECT_EQ(stored(), c.after);
    }
}

TEST_F(IniFileTest, TextIsWindows1252UnlessTheFileStartsWithAUtf8Mark)
{
    // Without the UTF-8 mark, reads and writes both use Windows-1252, section and key names
    // included. The lookup after the write uses upper case to find names written in lower case.
    store("[analytics]\r\ncidade=S\xC3O JO\xC3O D'EL REI\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("analytics"), QStringLiteral("cidade")), u"SÃO JOÃO D'EL REI");
    ini.writeString(QStringLiteral("análise"), QStringLiteral("município"), QStringLiteral("Guaçuí – €"));
    EXPECT_EQ(stored(), QByteArray("[analytics]\r\ncidade=S\xC3O JO\xC3O D'EL REI\r\n"
                                   "[an\xE1lise]\r\nmunic\xEDpio=Gua\xE7u\xED \x96 \x80\r\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("ANÁLISE"), QStringLiteral("MUNICÍPIO")), u"Guaçuí – €");

    // With the mark the text is UTF-8. The mark is kept, and the new key follows the file's LF
    // endings.
    store("\xEF\xBB\xBF[analytics]\ncidade=S\xC3\xA3o Paulo\n");
    EXPECT_EQ(ini.readString(QStringLiteral("analytics"), QStringLiteral("cidade")), u"São Paulo");
    ini.writeString(QStringLiteral("analytics"), QStringLiteral("estado"), QStringLiteral("SÃO"));
    EXPECT_EQ(stored(), QByteArray("\xEF\xBB\xBF[analytics]\ncidade=S\xC3\xA3o Paulo\nestado=S\xC3\x83O\n"));
}

TEST_F(IniFileTest, AFailedWriteRaisesNamingTheFileAndChangesNothing)
{
    // The parent folder does not exist. The error text must name the full path and the reason, and
    // the folder must not be created as a side effect.
    const QString unreachable = dir.filePath(QStringLiteral("falta/QARN.INI"));
    try {
        IniFile(unreachable).writeString(QStringLiteral("QARN"), QStringLiteral("Ano"), QStringLiteral("2023"));
        FAIL() << "no error";
    } catch (const IniError& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Não é possível gravar o arquivo: ") + unreachable +
                                 QStringLiteral(" (a pasta não existe)"));
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("falta"))));

    store("[QARN]\r\nAno=2023\r\n");
    // A value holding a line break would add a line and a section to the file, so the write is
    // refused. The file stays byte for byte, with no temporary left in the folder.
    EXPECT_THROW(IniFile(path).writeString(QStringLiteral("QARN"), QStringLiteral("Ano"), QStringLiteral("1\r\n[X]")),
                 IniError);
    EXPECT_EQ(stored(), QByteArray("[QARN]\r\nAno=2023\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Qarn.ini")});
}

}  // namespace
