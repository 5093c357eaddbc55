/*
 * While no help file exists in the `QARN_HOME` folder, `VerificaAjuda` returns an empty string and
 * warns on every call. Once the file exists, it returns the file's absolute path without warning.
 */
#include "EnvVar.h"
#include "RecordingUi.h"

#include "platform/ui/UFuncoes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qarn;

TEST(VerificaAjuda, WarnsAtEveryCallWhileTheHelpFileIsMissing)
{
    QTemporaryDir pasta;
    const test::EnvVar home("QARN_HOME", pasta.path());
    test::RecordingUi ui;
    EXPECT_EQ(ui::VerificaAjuda(), QString());
    EXPECT_EQ(ui::VerificaAjuda(), QString());
    ASSERT_EQ(ui.mensagens.size(), 2);
    EXPECT_EQ(ui.titulos.first(), QStringLiteral("Arquivo de Ajuda"));
    EXPECT_TRUE(ui.mensagens.first().startsWith(QStringLiteral("O Arquivo de Ajuda do Módulo Ensino")));

    QFile ajuda(pasta.filePath(QStringLiteral("qarn_help_ensino.CHM")));  // any case will do
    ASSERT_TRUE(ajuda.open(QIODevice::WriteOnly));
    ajuda.close();
    EXPECT_EQ(ui::VerificaAjuda(), QFileInfo(ajuda).absoluteFilePath());
    // The call that finds the file adds no message, so the count stays at the two earlier
    // warnings.
    EXPECT_EQ(ui.mensagens.size(), 2);
}
