/*
 * Checks the pure helpers behind the main window's captions, status bar and attachments list.
 * These are the version read from the embedded resource and its packing into two 32-bit words, the
 * caption built from the program file's date, the user and version texts, and the tags that map
 * rows to statements.
 */
#include "app/Navegacao.h"
#include "data/BaseDados.h"
#include "data/Versao.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qarn::app;
using qarn::data::leVersaoFixa;
using qarn::data::textoVersao;
using qarn::data::VersaoArquivo;

TEST(VersaoArquivo, TheEmbeddedResourceGivesTheBuildsVersion)
{
    EXPECT_EQ(VersaoArquivo(), QStringLiteral(QARN_VERSION));
    EXPECT_EQ(VersaoArquivo(), QStringLiteral("8.25.25.22"));
}

TEST(VersaoArquivo, TheTextComesFromTheTwoWords)
{
    quint32 ms = 0;
    quint32 ls = 0;
    ASSERT_TRUE(leVersaoFixa("FILEVERSION 8,25,25,22\n", ms, ls));
    // Each word holds two parts, the first in the high 16 bits: 8 and 25 give 0x00080019, and 25
    // and 22 give 0x00190016.
    EXPECT_EQ(ms, 0x00080019u);
    EXPECT_EQ(ls, 0x00190016u);
    // Going the other way, 0xFFFF0001 splits into 65535 and 1, and 0x00020003 into 2 and 3.
    EXPECT_EQ(textoVersao(0xFFFF0001u, 0x00020003u), QStringLiteral("65535.1.2.3"));
    // 70000 does not fit in 16 bits, so the line is refused; text without FILEVERSION is refused
    // too.
    EXPECT_FALSE(leVersaoFixa("FILEVERSION 8,25,70000,1", ms, ls));
    EXPECT_FALSE(leVersaoFixa("8.25.25.22", ms, ls));
}

TEST(LegendaPrincipal, TheProgramFilesDateOrTheDesignText)
{
    QTemporaryDir pasta;
    const QString programa = pasta.filePath(nomeDoPrograma());
    // While the file does not exist, the designed caption is returned.
    EXPECT_EQ(legendaPrincipal(programa, QStringLiteral("1.2.3.4")), QStringLiteral("Módulo de Saúde - {PCASP}"));
    QFile arquivo(programa);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    const QDateTime quando(QDate(2024, 3, 5), QTime(8, 7, 6));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
    ASSERT_TRUE(arquivo.setFileTime(quando, QFileDevice::FileModificationTime));
    arquivo.close();
    // Once the file exists, its modification time is written as dd/MM/yyyy hh:mm:ss, here
    // 05/03/2024 08:07:06, followed by the version.
    EXPECT_EQ(legendaPrincipal(programa, QStringLiteral("1.2.3.4")),
              QStringLiteral("Módulo Saúde - {PCASP} - Atualizado dia 05/03/2024 08:07:06 - Versão : 1.2.3.4"));
}

TEST(StatusPrincipal, UserVersionAndSuffix)
{
    // The name comes from the fourth entry, so a list with a single entry gives an empty name.
    EXPECT_EQ(textoUsuario({QStringLiteral("prog")}), QStringLiteral("Usuário: "));
    EXPECT_EQ(textoUsuario({QStringLiteral("p"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Ana Lima")}),
              QStringLiteral("Usuário: Ana Lima"));
    EXPECT_EQ(textoVersaoStatus(QStringLiteral("8.25.25.22")), QStringLiteral("Versão: 8.25.25.22"));
    EXPECT_EQ(qarn::data::sufixoVersao(QStringLiteral("2023")), QStringLiteral(" - Planilha Saúde Versão 2023"));
}

TEST(MenuAnexos, RowsGiveTheirStatementAndNoRowKeepsTheDesign)
{
    ASSERT_EQ(linhasAnexos().size(), 4);
    const int esperado[] = {1, 2, 3, 5};
    for (int linha = 0; linha < 4; ++linha)
        EXPECT_EQ(tagDaLinha(linha, 0), esperado[linha]);
    EXPECT_EQ(tagDaLinha(-1, 0), 0);
    EXPECT_EQ(linhasAnexos().at(3).numero, QStringLiteral("05"));
}
