/*
 * Checks how Tdm, the main data module, starts up from a test installation. It reads the settings
 * file to find the year's database, opens it embedded, sets data::dm to itself, and reads the
 * client record filtered by the entity in QARN_ENTIDADE. Failures before the connection raise
 * ui::Fatal with a fixed text and leave data::dm null, while a client record that cannot be read
 * is only reported. The client library check, TestaBase with the previous year's connection, the
 * password source and server-path detection are covered too.
 */
#include "InstalacaoTeste.h"
#include "RecordingUi.h"

#include "data/BaseDados.h"
#include "data/Caminhos.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qarn;
using data::Tdm;

using test::EnvVar;
using test::InstalacaoTeste;
using test::kIniLocal;

namespace {

// The fixed text shown for every failure to reach the database; the cause travels separately in
// causa().
const QString kNaoEncontrada = QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");

}  // namespace

// Blanks around the entity number are ignored, so ' 2 ' selects entity 2. The user comes from
// QARN_USUARIO, company and login stay empty, and the previous-year connection is not opened at
// start.
TEST(BaseDados, OpensTheYearsDatabaseFromTheSettingsFile)
{
    InstalacaoTeste inst(kIniLocal);
    EnvVar entidade("QARN_ENTIDADE", QStringLiteral(" 2 "));
    EnvVar usuario("QARN_USUARIO", QStringLiteral("Maria José"));
    Tdm modulo;
    EXPECT_EQ(data::dm, &modulo);
    EXPECT_EQ(QDir::cleanPath(modulo.Conexao.params().database), QDir::cleanPath(inst.caminhoBanco()));
    EXPECT_TRUE(modulo.Conexao.params().embeddedOnly);
    EXPECT_EQ(modulo.CADCLI->CLNT1(), QStringLiteral("FUNDO DOIS"));
    // FiltraDB builds the entity condition with the connector it is given.
    EXPECT_EQ(modulo.CADCLI->FiltraDB(QString(), QStringLiteral("AND")), QStringLiteral("  AND DB = 2 "));
    EXPECT_EQ(modulo.getQARN_Usuario(), QStringLiteral("Maria José"));
    EXPECT_EQ(modulo.getQARN_Empresa(), QString());
    EXPECT_EQ(modulo.getQARN_Login(), QString());
    EXPECT_FALSE(modulo.ConexaoAnt.isOpen());
}

// A non-numeric entity raises one error naming the value, and startup goes on.
TEST(BaseDados, EntityThatIsNotANumberIsReportedAndTheRecordStaysWithoutEntity)
{
    InstalacaoTeste inst(kIniLocal);
    EnvVar entidade("QARN_ENTIDADE", QStringLiteral("dois"));
    test::RecordingUi ui;
    Tdm modulo;
    ASSERT_EQ(ui.erros.size(), 1);
    EXPECT_TRUE(ui.erros.first().contains(QStringLiteral("dois")));
    // DB stays -1, and with it FiltraDB adds no condition at all.
    EXPECT_EQ(modulo.CADCLI->DB(), -1);
    EXPECT_EQ(modulo.CADCLI->FiltraDB(QString(), QStringLiteral("WHERE")), QString());
    EXPECT_EQ(modulo.CADCLI->CLNT1(), QStringLiteral("MUNICÍPIO UM"));
}

// The cases are: no database file; no settings file; and settings without Ano, with no
// QARN2005.FDB in the ARQ folder. In each, construction must throw before data::dm is set.
TEST(BaseDados, MissingDatabaseOrSettingsEndTheProgramWithTheStartUpMessage)
{
    struct Case {
        const char* what;
        QString ini;
        bool database;
    };
    for (const Case& c :
         {Case{"no database file", kIniLocal, false}, Case{"no settings file", QString(), true},
          Case{"no Ano: QARN2005.FDB in ARQ", QStringLiteral("[QARN]\r\nCaminho_Base_Dados=%1\r\n"), true}}) {
        InstalacaoTeste inst(c.ini, c.database);
        // A null ini still leaves a settings file in QARN_HOME, so it is removed here for the
        // module to find none.
        if (c.ini.isNull())
            QFile::remove(QDir(qEnvironmentVariable("QARN_HOME")).filePath(QStringLiteral("QARN.INI")));
        try {
            Tdm modulo;
            ADD_FAILURE() << c.what << ": opened";
        } catch (const ui::Fatal& e) {
            EXPECT_EQ(e.texto(), kNaoEncontrada) << c.what;
            EXPECT_EQ(e.titulo(), QStringLiteral("Erro na Base de Dados"));
        }
        EXPECT_EQ(data::dm, nullptr);
    }
}

// With Ano empty or absent, the module opens QARN2005.FDB in the plain ARQ folder, with no year
// appended to the folder name.
TEST(BaseDados, AnEmptyYearCountsAsMissing)
{
    for (const char* ano : {"Ano=\r\n", ""}) {
        SCOPED_TRACE(ano);
        InstalacaoTeste inst(QStringLiteral("[QARN]\r\n") + QLatin1String(ano) +
                             QStringLiteral("Caminho_Base_Dados=%1\r\n"));
        // A copy of the test database is placed where the year-less lookup points, so opening
        // succeeds only if that path is used.
        const QString semAno = inst.dados() + QStringLiteral("ARQ/QARN2005.FDB");
        ASSERT_TRUE(QDir().mkpath(inst.dados() + QStringLiteral("ARQ")));
        ASSERT_TRUE(QFile::copy(inst.caminhoBanco(), semAno));
        Tdm modulo;
        EXPECT_EQ(QDir::cleanPath(modulo.Conexao.params().database), QDir::cleanPath(semAno));
    }
}

// Past the connection, an error is shown and the program goes on without the client record.
TEST(BaseDados, AClientRecordThatCannotBeReadIsShownAndStartUpGoesOn)
{
    // Dropping CADCLI and closing the setup connection makes the client record unreadable while
    // the database itself still opens.
    InstalacaoTeste inst(kIniLocal);
    inst.conexao().execute(QStringLiteral("DROP TABLE CADCLI"));
    inst.conexao().close();
    test::RecordingUi ui;
    Tdm modulo;
    EXPECT_EQ(data::dm, &modulo);
    EXPECT_TRUE(modulo.Conexao.isOpen());
    ASSERT_EQ(ui.erros.size(), 1);
    EXPECT_TRUE(ui.erros.first().startsWith(QStringLiteral("O banco de dados recusou a operação.")))
        << ui.erros.first().toStdString();
    ASSERT_NE(modulo.CADCLI, nullptr);
    EXPECT_EQ(modulo.CADCLI->CLNT1(), QString());
    EXPECT_EQ(modulo.CADCLI->Exercicio(), QString());
}

// The box keeps its fixed text; the cause underneath travels beside it, engine text included.
TEST(BaseDados, AFailedOpenSaysWhyBesideTheFixedText)
{
    struct Case {
        const char* what;
        QByteArray conteudo;  // of the database file; null: no file
        const char* causa;
    };
    for (const Case& c : {Case{"no file", QByteArray(), "não existe"},
                          Case{"not a database", QByteArray(8192, 'x'), "não é uma base de dados válida"}}) {
        InstalacaoTeste inst(kIniLocal, false);
        // A null conteudo leaves no file; otherwise 8192 bytes of 'x' give a file that is not a
        // database.
        if (!c.conteudo.isNull()) {
            QDir().mkpath(QFileInfo(inst.caminhoBanco()).path());
            QFile f(inst.caminhoBanco());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.conteudo);
        }
        try {
            Tdm modulo;
            ADD_FAILURE() << c.what << ": opened";
        } catch (const ui::Fatal& e) {
            EXPECT_EQ(e.texto(), kNaoEncontrada) << c.what;
            EXPECT_TRUE(e.causa().contains(QString::fromUtf8(c.causa))) << c.what << ": " << e.causa().toStdString();
            EXPECT_TRUE(e.causa().contains(QStringLiteral("(Firebird: "))) << c.what;
        }
    }
}

// The extra DLL line names a client library that cannot be loaded. The check raises Fatal with a
// message naming that library.
TEST(BaseDados, ClientLibraryThatCannotLoadEndsTheProgramNamingIt)
{
    InstalacaoTeste inst(kIniLocal + QStringLiteral("DLL=libfbclient3.so\r\n"));
    try {
        data::verificarBibliotecaCliente();
        FAIL() << "loaded";
    } catch (const ui::Fatal& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi "
                                            "encontrado (libfbclient3.so) !!! \r\rSOLUÇÃO:\rFaça atualização do "
                                            "sistema utilizando o atualizador automático e marque a opção "
                                            "\"Biblioteca para Conexão Nova\" .\r\rO Sistema será finalizado."));
    }
    // Building the module with the same settings must fail as well.
    EXPECT_THROW(Tdm(), ui::Fatal) << "the same library fails the database test";
}

// TestaBase accepts the current year's file with folder code D. The previous-year parameters point
// at ARQ2022/QARN2022.FDB with gds32.DLL as the client library.
TEST(BaseDados, TestOfTheDatabaseUsesTheServerSideFolderCode)
{
    InstalacaoTeste inst(kIniLocal);
    Tdm modulo;
    EXPECT_TRUE(modulo.TestaBase(QStringLiteral("QARN2023.FDB"), QStringLiteral("D")));
    EXPECT_FALSE(modulo.TestaBase(QStringLiteral("QARN2022.FDB"), QStringLiteral("D")));
    EXPECT_FALSE(modulo.TestaBase(QStringLiteral("QARN2023.FDB"), QStringLiteral("DA")))
        << "DA becomes BA: the year before";
    const db::ConnectionParams anterior = modulo.parametrosConexaoAnt();
    EXPECT_TRUE(anterior.database.endsWith(QStringLiteral("/ARQ2022/QARN2022.FDB"))) << anterior.database.toStdString();
    EXPECT_EQ(anterior.clientLibrary, QStringLiteral("gds32.DLL"));

    // A year that is not a number is named once in the message, not wrapped in a second sentence.
    ini::IniFile(inst.arquivoIni()).writeString(QStringLiteral("QARN"), QStringLiteral("Ano"), QStringLiteral("20x3"));
    // The year is read again when the parameters are built, so the value written just above is the
    // one refused.
    try {
        modulo.parametrosConexaoAnt();
        ADD_FAILURE() << "accepted";
    } catch (const data::ErroConversao& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("'20x3' não é um valor inteiro válido"));
    }
}

// QARN_DB_PASSWORD wins while it holds a value. Once it is given a null value, Senha_Banco from
// the settings file is used.
TEST(BaseDados, PasswordComesFromTheEnvironmentThenTheSettingsFile)
{
    InstalacaoTeste inst(kIniLocal + QStringLiteral("Senha_Banco=daInstalacao\r\n"), false);
    {
        EnvVar senha("QARN_DB_PASSWORD", QStringLiteral("doAmbiente"));
        EXPECT_EQ(data::senhaBanco(), QStringLiteral("doAmbiente"));
    }
    EnvVar semSenha("QARN_DB_PASSWORD", QString());
    EXPECT_EQ(data::senhaBanco(), QStringLiteral("daInstalacao"));
}

// Only a colon can mark a server prefix. A single letter before it is a drive, so the path is
// local. A host, optionally followed by one /port or /service segment, makes it a server path. A
// prefix starting with a dot, or holding two or more slashes, stays local.
TEST(BaseDados, ServerPathsAreToldFromLocalOnes)
{
    struct Case {
        QString path;
        bool server;
    };
    for (const Case& c :
         {Case{QStringLiteral("srv:/dados/ARQ2023/QARN2023.FDB"), true},
          Case{QStringLiteral("localhost:C:\\QARN_8\\ARQ2023\\QARN2023.FDB"), true},
          Case{QStringLiteral("C:\\QARN_8\\ARQ2023\\QARN2023.FDB"), false},
          Case{QStringLiteral("/srv/dados/ARQ2023/QARN2023.FDB"), false}, Case{QStringLiteral("./a:b/QARN.FDB"), false},
          Case{QStringLiteral("localhost/3051:/dados/QARN2023.FDB"), true},
          Case{QStringLiteral("10.0.0.5/gds_db:/dados/QARN2023.FDB"), true},
          Case{QStringLiteral("dados/sub:QARN.FDB"), true}, Case{QStringLiteral("../sub:QARN.FDB"), false},
          Case{QStringLiteral("a/b/c:QARN.FDB"), false}})
        EXPECT_EQ(db::isServerPath(c.path), c.server) << c.path.toStdString();
}
