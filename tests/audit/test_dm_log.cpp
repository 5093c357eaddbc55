/*
 * Drives TdmNewLog against a temporary database and reads back what it wrote to LOG_DB. The
 * fixture gives each test the ITEM and SEM_CHAVE tables and two SENHA users. Each test calls entry
 * points in a known order and compares linhasDoLog's rows, in key order, with the expected action,
 * table, text, CPF and user. Other tests cover how a CPF is resolved and remembered per user,
 * ignoring the log, a closed connection, a caller's transaction, the program identity columns and
 * several entities chosen by QARN_ENTIDADE.
 */
#include "AplicacaoQt.h"
#include "InstalacaoTeste.h"
#include "TempDatabase.h"

#include "audit/DadosMaquina.h"
#include "audit/uDm_Log.h"
#include "data/BaseDados.h"
#include "platform/db/DbError.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace qarn;
using namespace qarn::audit;
using dataset::FieldType;

namespace {

// DB, CPF, TABELA and SQL stay QVariant so the tests can tell a NULL column through isValid().
struct LinhaLog {
    QVariant pk;
    QVariant db;
    QString usuario;
    QVariant cpf;
    QString acao;
    QVariant tabela;
    QString log;
    QVariant sql;
    QString caminho;
    QString nome;
    QString versao;
};

// Rows come back ordered by PK_LOG_DB, which the tests rely on to match index i with the i-th
// entry they wrote. LOG is decoded from its raw bytes as UTF-8, so accented texts such as
// "Registro Incluído" compare equal to the expected strings.
QVector<LinhaLog> linhasDoLog(db::Connection& con)
{
    db::Query q(con);
    q.open(QStringLiteral("SELECT PK_LOG_DB, DB, USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, "
                          "VERSAOARQ FROM LOG_DB ORDER BY PK_LOG_DB"));
    QVector<LinhaLog> linhas;
    while (q.next()) {
        linhas.push_back({q.value(0), q.value(1), q.text(QStringLiteral("USUARIO")), q.value(3),
                          q.text(QStringLiteral("ACAO")), q.value(5), QString::fromUtf8(q.value(6).toByteArray()),
                          q.value(7), q.text(QStringLiteral("CAMINHOARQ")), q.text(QStringLiteral("NOMEARQ")),
                          q.text(QStringLiteral("VERSAOARQ"))});
    }
    return linhas;
}

// Builds one field of a Delta from its name, type, old value, new value and changed flag, passed
// on in that order.
CampoDelta campo(const char* nome, FieldType tipo, QVariant antigo, QVariant novo, bool alterado)
{
    return {QString::fromLatin1(nome), tipo, std::move(antigo), std::move(novo), alterado};
}

class DmLogTest : public ::testing::Test {
protected:
    // ITEM has a primary key on ID and two unique constraints, IXU_ITEM on (CODIGO, ANO) and
    // UQ_ITEM_NOME on NOME, while SEM_CHAVE has none. Only maria gets a CPF in SENHA, so a CPF
    // lookup can be seen both succeeding and coming back NULL.
    void SetUp() override
    {
        con.execute(
            QStringLiteral("CREATE TABLE ITEM (ID INTEGER NOT NULL, CODIGO VARCHAR(10), ANO INTEGER, NOME VARCHAR(40), "
                           "ATIVO BOOLEAN, VALOR DOUBLE PRECISION, CONSTRAINT PK_ITEM PRIMARY KEY (ID), "
                           "CONSTRAINT IXU_ITEM UNIQUE (CODIGO, ANO), CONSTRAINT UQ_ITEM_NOME UNIQUE (NOME))"));
        con.execute(QStringLiteral("CREATE TABLE SEM_CHAVE (NOME VARCHAR(10))"));
        con.execute(QStringLiteral("INSERT INTO SENHA (LOGIN, NOME, CPF) VALUES ('maria', 'Maria Souza', "
                                   "'123.456.789-00')"));
        con.execute(QStringLiteral("INSERT INTO SENHA (LOGIN, NOME, CPF) VALUES ('joao', 'João Lima', NULL)"));
        log.setConexaoProjeto(&con);
    }

    // Changes a login's CPF in SENHA between entries and returns it. A later row that still shows
    // the old value proves TdmNewLog did not read SENHA again.
    QString cpfDaSenha(const char* login, const char* cpf)
    {
        con.execute(QStringLiteral("UPDATE SENHA SET CPF = ? WHERE LOGIN = ?"),
                    {QString::fromLatin1(cpf), QString::fromLatin1(login)});
        return QString::fromLatin1(cpf);
    }

    // database is declared before con and log, so it is built first and con can bind to its
    // connection.
    test::TempDatabase database;
    db::Connection& con = database.connection();
    TdmNewLog log;
};

}  // namespace

// Logs an inclusion, a change and a deletion of the same ITEM record, then an inclusion into a
// keyless table, all under Maria Souza, whose CPF comes from SENHA by name.
TEST_F(DmLogTest, RecordChangesCarryTheirKeysFromTheSystemTablesAndTheChangedFields)
{
    struct Case {
        const char* tabela;
        TipoDelta tipo;
        Delta delta;
        const char* acao;
        const char* texto;
    };
    // NOME is an empty string here and is left out of the record listing. VALOR 1234.5 is written
    // with two decimals as 1234.50, and ATIVO is written as True.
    const Delta inclusao{campo("ID", FieldType::Integer, QVariant(), 7, true),
                         campo("CODIGO", FieldType::String, QVariant(), QStringLiteral("A1"), true),
                         campo("ANO", FieldType::Integer, QVariant(), 2023, true),
                         campo("NOME", FieldType::String, QVariant(), QStringLiteral(""), true),
                         campo("ATIVO", FieldType::Boolean, QVariant(), true, true),
                         campo("VALOR", FieldType::Float, QVariant(), 1234.5, true)};
    // CODIGO and ANO are not flagged as changed, so they appear only as the old IXU key. NOME set
    // to an empty string reads "Apagou", and VALOR's null old value reads "Em branco".
    const Delta alteracaoDaChave{campo("ID", FieldType::Integer, 7, 8, true),
                                 campo("CODIGO", FieldType::String, QStringLiteral("A1"), QVariant(), false),
                                 campo("ANO", FieldType::Integer, 2023, QVariant(), false),
                                 campo("NOME", FieldType::String, QStringLiteral("Caneta"), QStringLiteral(""), true),
                                 campo("ATIVO", FieldType::Boolean, true, false, true),
                                 campo("VALOR", FieldType::Float, QVariant(), 2.1, true)};
    // Nothing is flagged: a deletion lists the old values and skips NOME, whose old value is null.
    const Delta exclusao{campo("ID", FieldType::Integer, 8, QVariant(), false),
                         campo("CODIGO", FieldType::String, QStringLiteral("A1"), QVariant(), false),
                         campo("ANO", FieldType::Integer, 2023, QVariant(), false),
                         campo("NOME", FieldType::String, QVariant(), QVariant(), false),
                         campo("ATIVO", FieldType::Boolean, false, QVariant(), false),
                         campo("VALOR", FieldType::Float, 2.1, QVariant(), false)};
    const Delta semChave{campo("NOME", FieldType::String, QVariant(), QStringLiteral("x"), true)};
    // Only PK_ITEM and IXU_ITEM are listed, as PK and UNQ_IXU lines, never UQ_ITEM_NOME. An
    // inclusion has no old key, so its line starts at " -> New PK". The keyless SEM_CHAVE gives
    // the "Tabela não existe" line before the usual record section.
    const Case casos[] = {
        {"item", TipoDelta::Inclusao, inclusao, "INCLUIU",
         " -> New PK: ID=7\r\n -> New UNQ_IXU: CODIGO=A1 ANO=2023\r\n\r\n---[ Registro Incluído ]---\r\n\r\n"
         "ID=7\r\nCODIGO=A1\r\nANO=2023\r\nATIVO=True\r\nVALOR=1234.50\r\n"},
        {"Item", TipoDelta::Alteracao, alteracaoDaChave, "ALTEROU",
         "Old PK: ID=7 -> New PK: ID=8\r\nOld UNQ_IXU: CODIGO=A1 ANO=2023\r\n\r\n---[ Campo(s) Alterado(s) ]---\r\n\r\n"
         "ID -> Old=7 -> New=8\r\nNOME -> Old=Caneta -> New=Apagou\r\nATIVO -> Old=True -> New=False\r\n"
         "VALOR -> Old=Em branco -> New=2.10\r\n"},
        {"ITEM", TipoDelta::Exclusao, exclusao, "EXCLUIU",
         "Old PK: ID=8\r\nOld UNQ_IXU: CODIGO=A1 ANO=2023\r\n\r\n---[ Registro Excluído ]---\r\n\r\n"
         "ID=8\r\nCODIGO=A1\r\nANO=2023\r\nATIVO=False\r\nVALOR=2.10\r\n"},
        {"sem_chave", TipoDelta::Inclusao, semChave, "INCLUIU",
         "Tabela não existe... Erro no processo de LOG\r\n\r\n---[ Registro Incluído ]---\r\n\r\nNOME=x\r\n"},
    };
    for (const Case& c : casos)
        log.Log(QStringLiteral("Maria Souza"), QString::fromUtf8(c.tabela), c.delta, c.tipo);

    const QVector<LinhaLog> linhas = linhasDoLog(con);
    ASSERT_EQ(linhas.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(linhas[i].acao, QString::fromUtf8(casos[i].acao)) << i;
        // The table name is stored upper-cased, whatever case it was given in.
        EXPECT_EQ(linhas[i].tabela.toString(), QString::fromUtf8(casos[i].tabela).toUpper()) << i;
        EXPECT_EQ(linhas[i].log, QString::fromUtf8(casos[i].texto)) << i;
        EXPECT_EQ(linhas[i].cpf.toString(), QStringLiteral("123.456.789-00")) << i;
        EXPECT_FALSE(linhas[i].db.isValid()) << "one entity: DB is not written";
        EXPECT_FALSE(linhas[i].sql.isValid());
    }
}

// Runs each non-delta entry point once and checks the action and text each one writes. None of
// them fills TABELA.
TEST_F(DmLogTest, EveryEntryWritesItsActionAndText)
{
    // VALOR is expected as 1234,5, with a comma and no fixed decimals, unlike a delta's 1234.50.
    // The null NOME shows as nothing after the equals sign.
    const QVector<ParametroSql> parametros{
        {QStringLiteral("ID"), 7}, {QStringLiteral("VALOR"), 1234.5}, {QStringLiteral("NOME"), QVariant()}};
    log.Log_SQL(QStringLiteral("Maria Souza"), QStringLiteral("backup feito"), TAcao::acBackup);
    log.Log_ExecSQL(QStringLiteral("Maria Souza"), QStringLiteral("UPDATE ITEM SET VALOR = :VALOR"), parametros);
    log.Log_ExecSQL(QStringLiteral("Maria Souza"), QStringLiteral("DELETE FROM ITEM"), {});
    log.Log_Msg(QStringLiteral("Maria Souza"), QStringLiteral("mensagem"));
    log.Log_Implanta(QStringLiteral("Maria Souza"), QStringLiteral("implantação"));
    log.Log_Login_Completo(QStringLiteral("Maria Souza"), QStringLiteral("ESTACAO1"), QStringLiteral("msouza"),
                           QStringLiteral("10.0.0.5"));
    log.Log_Logout(QStringLiteral("Maria Souza"));
    // The failed login names a user absent from SENHA, so its row carries this machine's facts and
    // no CPF.
    log.Log_Login_Erro(QStringLiteral("zé"));

    const QVector<LinhaLog> linhas = linhasDoLog(con);
    ASSERT_EQ(linhas.size(), 8);
    const QStringList acoes{QStringLiteral("BACKUP"), QStringLiteral("EXECUTOU"), QStringLiteral("EXECUTOU"),
                            QStringLiteral("MSG"),    QStringLiteral("IMPLANTA"), QStringLiteral("ENTROU"),
                            QStringLiteral("SAIU"),   QStringLiteral("ACESSO")};
    // Log_Login_Completo writes the given computer, IP and Windows user verbatim, and Log_Logout
    // writes an empty text.
    const QStringList textos{
        QStringLiteral("backup feito"),
        QStringLiteral(
            "UPDATE ITEM SET VALOR = :VALOR\r\n\r\n---[ Parâmetros ]---\r\n\r\nID=7\r\nVALOR=1234,5\r\nNOME="),
        QStringLiteral("DELETE FROM ITEM"),
        QStringLiteral("mensagem"),
        QStringLiteral("implantação"),
        QStringLiteral("Computador utilizado: ESTACAO1 (10.0.0.5)\r\nUsuário do Windows: msouza\r\n\r\n"),
        QString()};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(linhas[i].acao, acoes[i]) << i;
        EXPECT_EQ(linhas[i].log, textos[i]) << i;
        EXPECT_FALSE(linhas[i].tabela.isValid()) << i;
        EXPECT_EQ(linhas[i].usuario, QStringLiteral("Maria Souza")) << i;
    }
    EXPECT_EQ(linhas[7].acao, QStringLiteral("ACESSO"));
    const QString esperado = QStringLiteral("Computador utilizado: ") + NomeComputador() + QStringLiteral(" (") +
                             IPComputador() + QStringLiteral(")\r\nUsuário do Windows: ") + UsuarioWindows() +
                             QStringLiteral("\r\nTentativa de acesso com usuário 'zé' não cadastrado ou senha "
                                            "inválida.\r\n\r\n");
    EXPECT_EQ(linhas[7].log, esperado);
    EXPECT_FALSE(linhas[7].cpf.isValid()) << "an unknown user has no CPF";
}

TEST_F(DmLogTest, LoginWritesThisMachinesFacts)
{
    log.Log_Login(QStringLiteral("Maria Souza"));
    const QVector<LinhaLog> linhas = linhasDoLog(con);
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].acao, QStringLiteral("ENTROU"));
    // The computer name is at most 15 characters, the parentheses hold a dotted IPv4 address or
    // nothing, and the Windows user has 1 to 19 characters. These match the limits that
    // nomeComputadorDe, ultimoIPv4 and usuarioDe keep.
    const QRegularExpression forma(QStringLiteral(
        "^Computador utilizado: .{0,15} \\(((\\d+\\.){3}\\d+)?\\)\r\nUsuário do Windows: .{1,19}\r\n\r\n$"));
    EXPECT_TRUE(forma.match(linhas[0].log).hasMatch()) << linhas[0].log.toStdString();
}

TEST_F(DmLogTest, UserNameIsCutTo255CharactersAndTrimmed)
{
    // 2 spaces, 253 A's, 2 spaces and 45 B's make 302 characters. Cutting to 255 keeps the leading
    // spaces and the A's, and trimming then leaves the 253 A's.
    const QString nome = QStringLiteral("  ") + QString(253, u'A') + QStringLiteral("  ") + QString(45, u'B');
    log.Log_Msg(nome, QStringLiteral("x"));
    const QVector<LinhaLog> linhas = linhasDoLog(con);
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_EQ(linhas[0].usuario, QString(253, u'A'));
}

// Walks one TdmNewLog through a sequence of users to show when a CPF is taken from the argument,
// reused for the remembered user, or read from SENHA.
TEST_F(DmLogTest, TheCpfIsTakenAsGivenOrLookedUpOncePerUser)
{
    // A CPF given as an argument is trimmed and remembered for this user.
    log.Log_Msg(QStringLiteral("Maria Souza"), QStringLiteral(" 999.888.777-66 "), QStringLiteral("dado"));
    // The same user is recognized regardless of case and trailing spaces, and the remembered name
    // keeps its first spelling.
    log.Log_Msg(QStringLiteral("maria souza "), QStringLiteral("mesmo usuário"));
    EXPECT_EQ(log.usuarioAtivo(), QStringLiteral("Maria Souza"));
    log.Log_Msg(QStringLiteral("Maria Souza"), QStringLiteral(".-.- "), QStringLiteral("só pontuação"));

    const QVector<LinhaLog> linhas = linhasDoLog(con);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[0].cpf.toString(), QStringLiteral("999.888.777-66"));
    EXPECT_EQ(linhas[1].cpf.toString(), QStringLiteral("999.888.777-66")) << "the remembered CPF, not SENHA's";
    EXPECT_EQ(linhas[2].cpf.toString(), QStringLiteral("999.888.777-66"))
        << "punctuation only is no CPF: the remembered one of the same user";

    log.Log_Msg(QStringLiteral("João Lima"), QStringLiteral("sem CPF na senha"));
    const QString cpfDoJoao = cpfDaSenha("joao", "111.222.333-44");
    log.Log_Msg(QStringLiteral("joão lima"), QStringLiteral("o mesmo usuário: sem consulta"));
    // A punctuation-only CPF under a user other than the remembered João falls back to SENHA,
    // which gives Maria's 123.456.789-00.
    log.Log_Msg(QStringLiteral("Maria Souza"), QStringLiteral("..--"), QStringLiteral("outro usuário: consulta"));
    // Maria's CPF changes in SENHA, yet her next row keeps 123.456.789-00 because she is still the
    // remembered user.
    cpfDaSenha("maria", "000.000.000-01");
    log.Log_Msg(QStringLiteral("Maria Souza"), QStringLiteral("o mesmo usuário: sem consulta"));
    // This name differs from Maria, so SENHA is read, and the upper-case accented name still finds
    // João's row with the CPF set above.
    log.Log_Msg(QStringLiteral("JOÃO LIMA"), QStringLiteral("outro usuário: consulta, com acento"));
    // The trimmed CPF "123.456.789-00 123456789" has 24 characters and is cut to its first 18,
    // "123.456.789-00 123".
    log.Log_Msg(QStringLiteral("Outro"), QStringLiteral("  123.456.789-00 123456789 "), QStringLiteral("longo"));
    log.Log_Msg(QString(300, u'X'), QStringLiteral("nome maior que a coluna"));

    const QVector<LinhaLog> depois = linhasDoLog(con);
    ASSERT_EQ(depois.size(), 10);
    EXPECT_FALSE(depois[3].cpf.isValid());
    EXPECT_FALSE(depois[4].cpf.isValid()) << "the same user: SENHA is not queried again";
    EXPECT_EQ(depois[5].cpf.toString(), QStringLiteral("123.456.789-00")) << "another user: looked up by name";
    EXPECT_EQ(depois[6].cpf.toString(), QStringLiteral("123.456.789-00"));
    EXPECT_EQ(depois[7].cpf.toString(), cpfDoJoao);
    EXPECT_EQ(depois[8].cpf.toString(), QStringLiteral("123.456.789-00 123")) << "the first 18 characters";
    EXPECT_FALSE(depois[9].cpf.isValid());
}

// Runs every entry point with the log ignored, first on the fixture's connection and then on a
// closed one.
TEST_F(DmLogTest, IgnoringTheLogWritesNothingAndQueriesNothing)
{
    log.setIgnoraLog(true);
    const Delta delta{campo("ID", FieldType::Integer, QVariant(), 1, true)};
    const auto todasAsEntradas = [&] {
        log.Log(QStringLiteral("Maria Souza"), QStringLiteral("ITEM"), delta, TipoDelta::Inclusao);
        log.Log_SQL(QStringLiteral("Maria Souza"), QStringLiteral("x"), TAcao::acSQL);
        log.Log_ExecSQL(QStringLiteral("Maria Souza"), QStringLiteral("x"), {{QStringLiteral("A"), 1}});
        log.Log_Msg(QStringLiteral("Maria Souza"), QStringLiteral("x"));
        log.Log_Implanta(QStringLiteral("Maria Souza"), QStringLiteral("x"));
        log.Log_Login(QStringLiteral("Maria Souza"));
        log.Log_Login_Completo(QStringLiteral("Maria Souza"), QStringLiteral("a"), QStringLiteral("b"),
                               QStringLiteral("c"));
        log.Log_Login_Erro(QStringLiteral("Maria Souza"));
        log.Log_Logout(QStringLiteral("Maria Souza"));
    };
    todasAsEntradas();
    EXPECT_TRUE(linhasDoLog(con).isEmpty());
    EXPECT_TRUE(log.usuarioAtivo().isEmpty()) << "no CPF was resolved";

    db::Connection fechada;
    log.setConexaoProjeto(&fechada);
    EXPECT_NO_THROW(todasAsEntradas()) << "any query would fail on a closed connection";
}

// On a closed connection the CPF lookup gives an invalid QVariant instead of throwing, while
// Log_Msg lets the insert's DbError through.
TEST_F(DmLogTest, ClosedConnectionGivesNoCpfAndTheInsertFails)
{
    db::Connection fechada;
    log.setConexaoProjeto(&fechada);
    EXPECT_FALSE(log.getUsuarioCPF(QStringLiteral("Maria Souza"), QString()).isValid());
    EXPECT_TRUE(log.usuarioAtivo().isEmpty()) << "the remembered user stays";
    EXPECT_THROW(log.Log_Msg(QStringLiteral("Maria Souza"), QStringLiteral("x")), db::DbError);
    EXPECT_NO_THROW(log.Log_Logout(QStringLiteral("Maria Souza"))) << "leaving never fails";
}

// While a transaction is set, the row is inserted inside it, so the rollback removes it. Once
// nullptr is set again, the next row is kept on its own.
TEST_F(DmLogTest, RowsGoIntoTheGivenTransaction)
{
    {
        db::Transaction transacao = con.begin();
        log.setTransacao(&transacao);
        log.Log_Msg(QStringLiteral("Maria Souza"), QStringLiteral("desfeita"));
        transacao.rollback();
    }
    log.setTransacao(nullptr);
    EXPECT_TRUE(linhasDoLog(con).isEmpty());
    log.Log_Msg(QStringLiteral("Maria Souza"), QStringLiteral("confirmada por si"));
    EXPECT_EQ(linhasDoLog(con).size(), 1);
}

// Each case primes a fresh TdmNewLog with the user "antes" and CPF "0", then calls
// setUsuarioCPF(login, name, CPF) and checks the pair it remembers.
TEST_F(DmLogTest, SignedInUserIsResolvedFromLoginNameAndCpf)
{
    con.execute(QStringLiteral("INSERT INTO SENHA (LOGIN, NOME, CPF) VALUES ('ana', 'Ana Dias', '555.555.555-55')"));
    struct Case {
        const char* oQue;
        const char* login;
        const char* usuario;
        const char* cpf;
        const char* lembrado;
        const char* cpfLembrado;
    };
    for (const Case& c : {
             // Login, name and CPF are trimmed. An empty name is read from SENHA by login. An
             // empty or punctuation-only CPF is read by login and then by name. When neither login
             // nor name gives anything, the primed pair stays.
             Case{"name and CPF given", "", " Fulano ", " 1.2-3 ", "Fulano", "1.2-3"},
             Case{"login and CPF: the name from SENHA", " maria ", "", "9", "Maria Souza", "9"},
             Case{"login and name: the CPF from SENHA", "ana", "ana dias", "", "ana dias", "555.555.555-55"},
             Case{"login alone: name and CPF from SENHA", "maria", "", ".-", "Maria Souza", "123.456.789-00"},
             Case{"name alone: the CPF from SENHA", "", "Ana Dias", "", "Ana Dias", "555.555.555-55"},
             Case{"login whose row has no CPF, then the name", "joao", "Maria Souza", "", "Maria Souza",
                  "123.456.789-00"},
             Case{"a login written with a quote is only a value", "x' OR '1'='1", "", "", "antes", "0"},
         }) {
        TdmNewLog outro;
        outro.setConexaoProjeto(&con);
        outro.getUsuarioCPF(QStringLiteral("antes"), QStringLiteral("0"));
        outro.setUsuarioCPF(QString::fromUtf8(c.login), QString::fromUtf8(c.usuario), QString::fromUtf8(c.cpf));
        EXPECT_EQ(outro.usuarioAtivo(), QString::fromUtf8(c.lembrado)) << c.oQue;
        EXPECT_EQ(outro.usuarioCPF(), QString::fromUtf8(c.cpfLembrado)) << c.oQue;
    }
}

// identidadeDoPrograma trims the path and takes its last component, after a slash or a backslash,
// as the name. An empty version becomes 0.0.0.0.
TEST(DmLogIdentidade, ProgramIdentityIsWrittenAsQuotedLiterals)
{
    const IdentidadePrograma programa = identidadeDoPrograma(QStringLiteral(" /opt/d'avila/Korvane2022 "), QString());
    EXPECT_EQ(programa.caminho, QStringLiteral("/opt/d'avila/Korvane2022"));
    EXPECT_EQ(programa.nome, QStringLiteral("Korvane2022"));
    EXPECT_EQ(programa.versao, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(identidadeDoPrograma(QStringLiteral("C:\\Qarn\\Korvane2022.exe"), QStringLiteral("8.25.25.22")).nome,
              QStringLiteral("Korvane2022.exe"));

    test::TempDatabase database;
    db::Connection& con = database.connection();
    // sqlInsercaoLog puts the identity into the statement as literals and binds six other values.
    // The apostrophe in d'avila reading back unchanged shows the quote is escaped inside the
    // literal.
    con.execute(sqlInsercaoLog(false, programa),
                {QStringLiteral("u"), QVariant(), QStringLiteral("MSG"), QVariant(), QStringLiteral("l"), QVariant()});
    db::Query q(con);
    q.open(QStringLiteral("SELECT CAMINHOARQ, NOMEARQ, VERSAOARQ FROM LOG_DB"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("CAMINHOARQ")), programa.caminho);
    EXPECT_EQ(q.text(QStringLiteral("NOMEARQ")), programa.nome);
    EXPECT_EQ(q.text(QStringLiteral("VERSAOARQ")), programa.versao);
}

// The program is started under a bare name here ("qarn_tests", as a launcher or PATH may start it):
// the row still names the executable by its absolute path.
TEST(DmLogIdentidade, TheRowNamesTheExecutableByItsAbsolutePath)
{
    test::garantirAplicacaoQt();
    test::TempDatabase database;
    TdmNewLog log;
    log.setConexaoProjeto(&database.connection());
    log.Log_Msg(QStringLiteral("Maria"), QStringLiteral("mensagem"));
    db::Query q(database.connection());
    q.open(QStringLiteral("SELECT CAMINHOARQ, NOMEARQ FROM LOG_DB"));
    ASSERT_TRUE(q.next());
    // The row must name an existing executable file by an absolute path, with NOMEARQ as its file
    // name. On Linux, /proc/self/exe resolves to the running binary, so both canonical paths must
    // be equal.
    const QFileInfo programa(q.text(QStringLiteral("CAMINHOARQ")));
    EXPECT_TRUE(programa.isAbsolute()) << programa.filePath().toStdString();
    EXPECT_TRUE(programa.isFile() && programa.isExecutable()) << programa.filePath().toStdString();
    EXPECT_EQ(q.text(QStringLiteral("NOMEARQ")), programa.fileName());
#ifdef Q_OS_LINUX
    EXPECT_EQ(programa.canonicalFilePath(), QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
#endif
}

// With QARN_ENTIDADE set to 2, two SENHA rows share the name Maria under DB 1 and DB 2. The
// entries must write DB 2 and the CPF of entity 2's Maria.
TEST(DmLogEntidades, SeveralEntitiesWriteTheEntityAndLookUpItsUsers)
{
    test::InstalacaoTeste inst(test::kIniLocal);
    test::EnvVar entidade("QARN_ENTIDADE", QStringLiteral("2"));
    data::Tdm modulo;
    modulo.Conexao.execute(
        QStringLiteral("INSERT INTO SENHA (LOGIN, NOME, CPF, DB) VALUES ('m1', 'Maria', '111.111.111-11', 1)"));
    modulo.Conexao.execute(
        QStringLiteral("INSERT INTO SENHA (LOGIN, NOME, CPF, DB) VALUES ('m2', 'Maria', '000.000.000-02', 2)"));
    // Constructed with &dmNewLog, the instance registers itself as the global log, which the next
    // line checks.
    TdmNewLog global(&dmNewLog);
    EXPECT_EQ(dmNewLog, &global);
    global.setConexaoProjeto(&modulo.Conexao);
    global.Log_Msg(QStringLiteral("maria"), QStringLiteral("x"));
    global.Log_Msg(QStringLiteral("maria"), QStringLiteral("y"));

    const QVector<LinhaLog> linhas = linhasDoLog(modulo.Conexao);
    ASSERT_EQ(linhas.size(), 2);
    for (const LinhaLog& l : linhas) {
        EXPECT_EQ(l.db.toInt(), 2);
        EXPECT_GT(l.pk.toLongLong(), 0) << "the provisional -1 is replaced by the generator";
        EXPECT_EQ(l.cpf.toString(), QStringLiteral("000.000.000-02")) << "the entity's own user";
    }
    EXPECT_NE(linhas[0].pk, linhas[1].pk);
}
