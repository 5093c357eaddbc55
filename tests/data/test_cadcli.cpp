/*
 * Tests TCadCli, which loads the CADCLI row of the structure number given to its constructor,
 * reads the structure version from VERSAO and sets a session context variable on the connection.
 * Each test gets a fresh temporary database that the fixture seeds with one version row, entities
 * 1 and 3, and a company row for entity 3 only. The tests then check the getters, the DB filter
 * text and how refreshConnection rereads the version, the columns added to an older table,
 * single-column reads and writes, the cached lock dates and suite parameters, and a closed
 * connection.
 */
#include "TempDatabase.h"

#include "data/ClasseCadCli.h"

#include <gtest/gtest.h>

using namespace qarn;
using data::TCadCli;
using db::Query;

namespace {

class CadCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // VERSAO gets a single value, the number that NROSCRIPT() later reports as 15344.
        con.execute(QStringLiteral("INSERT INTO VERSAO VALUES (15344)"));
        insertEntity(1, QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOSÉ"), QStringLiteral("2023"));
        insertEntity(3, QStringLiteral("CÂMARA MUNICIPAL DE SÃO JOSÉ"), QStringLiteral("2023"));
        // Only entity 3 gets a company row, so only the entity-3 object can read Empresa() and
        // EmpresaTipo() from it.
        con.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (3, 'CÂMARA', 'L')"));
    }

    // Inserts a row whose DB and EMPRESA both equal db and whose CGC ends in db: db = 3 gives
    // "12.345.678/0001-93". SEMXML holds a lowercase 's', which the getter must read as false.
    // TRAVA is stored with dots and read back with slashes.
    void insertEntity(int db, const QString& name, const QString& year)
    {
        con.execute(
            QStringLiteral("INSERT INTO CADCLI (DB, CGC, CLNT1, MEXER, EST, CID, ENDERE, PCASP, SEMXML, "
                           "CICLO_PPA, EMPRESA, TRAVA) VALUES (?, ?, ?, ?, 'MG', 'São José', 'Rua Direita, 10', "
                           "'S', 's', 2022, ?, '31.01.2023')"),
            {db, QStringLiteral("12.345.678/0001-9%1").arg(db), name, year, db});
    }

    // Reads the session variable "_DB" through the fixture's own connection, so a value here shows
    // that TCadCli set it on that connection. The value comes back as text, so -1 compares as
    // "-1".
    QString contexto()
    {
        Query q(con);
        q.open(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE"));
        q.next();
        return q.text(q.columnName(0));
    }

    // Declared before con, because members are initialized in order and the reference needs the
    // database to exist.
    test::TempDatabase database;
    db::Connection& con = database.connection();
};

}  // namespace

TEST_F(CadCliTest, LoadsTheEntityRecordAndSetsTheContext)
{
    TCadCli cad(con, 3);
    EXPECT_EQ(cad.CLNT1(), QStringLiteral("CÂMARA MUNICIPAL DE SÃO JOSÉ"));
    EXPECT_EQ(cad.Exercicio(), QStringLiteral("2023"));
    EXPECT_EQ(cad.Estado(), QStringLiteral("MG"));
    EXPECT_EQ(cad.CIDADE(), QStringLiteral("São José"));
    EXPECT_TRUE(cad.PCASP());
    EXPECT_FALSE(cad.SEMXML()) << "only an exact \"S\" is true";
    EXPECT_EQ(cad.CICLO_PPA(), 2022);
    EXPECT_EQ(cad.DB(), 3);
    EXPECT_EQ(cad.NROSCRIPT(), 15344);
    // The context holds the structure number that was passed in, 3, as text.
    EXPECT_EQ(contexto(), QStringLiteral("3"));
    EXPECT_EQ(cad.Empresa(), QStringLiteral("3"));
    EXPECT_EQ(cad.EmpresaTipo(), QStringLiteral("L"));
}

TEST_F(CadCliTest, EntityFilterFollowsTheStructureNumber)
{
    struct Case {
        QString alias, connector, expected;
    };
    TCadCli cad(con, 3);
    // With a connector the filter starts with two spaces, and without one it starts with one. The
    // alias and the connector are trimmed but keep their case, as " a " with " where " shows.
    for (const Case& c : {Case{QString(), QStringLiteral("WHERE"), QStringLiteral("  WHERE DB = 3 ")},
                          Case{QStringLiteral("A"), QStringLiteral("WHERE"), QStringLiteral("  WHERE A.DB = 3 ")},
                          Case{QString(), QStringLiteral("AND"), QStringLiteral("  AND DB = 3 ")},
                          Case{QStringLiteral(" a "), QStringLiteral(" where "), QStringLiteral("  where a.DB = 3 ")},
                          Case{QStringLiteral("B"), QString(), QStringLiteral(" B.DB = 3 ")}})
        EXPECT_EQ(cad.FiltraDB(c.alias, c.connector), c.expected) << c.alias.toStdString();

    // The version changes behind cad's back, so only refreshConnection can see the new number.
    con.execute(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = 15343"));
    // With -1 the context becomes "-1" and the filter is empty, even before the version is read
    // again.
    cad.refreshConnection(-1);
    EXPECT_EQ(contexto(), QStringLiteral("-1"));
    EXPECT_EQ(cad.FiltraDB(QString(), QStringLiteral("WHERE")), QString());
    cad.refreshConnection(3);  // the structure number is read again: 15343 has no entity column
    // Even though 3 was asked for, DB() reports -1, and the filter stays empty for any alias or
    // connector.
    EXPECT_EQ(cad.DB(), -1);
    EXPECT_EQ(cad.NROSCRIPT(), 15343);
    EXPECT_EQ(cad.FiltraDB(QStringLiteral("A"), QStringLiteral("AND")), QString());
}

TEST_F(CadCliTest, EmptyVersionTableIsQueriedAgainAtTheNextNeed)
{
    // With VERSAO empty the constructor finds no structure. EstruturaDB() is false and NROSCRIPT()
    // is -1, but the next EstruturaDB() call queries again, so the inserted row makes it true and
    // sets DB() to 1.
    con.execute(QStringLiteral("DELETE FROM VERSAO"));
    TCadCli cad(con, 1);
    EXPECT_FALSE(cad.EstruturaDB());
    EXPECT_EQ(cad.NROSCRIPT(), -1);
    con.execute(QStringLiteral("INSERT INTO VERSAO VALUES (15500)"));
    EXPECT_TRUE(cad.EstruturaDB());
    EXPECT_EQ(cad.DB(), 1);
}

TEST_F(CadCliTest, OlderRecordGetsTheMissingColumnsAdded)
{
    // Dropping two columns gives an older layout. Constructing TCadCli adds them back, which is
    // why the later SELECT that names them succeeds.
    con.execute(QStringLiteral("ALTER TABLE CADCLI DROP SEMXML"));
    con.execute(QStringLiteral("ALTER TABLE CADCLI DROP CIDADE_IBGE"));
    TCadCli cad(con, 1);
    EXPECT_EQ(cad.CLNT1(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOSÉ"));
    Query q(con);
    q.open(QStringLiteral("SELECT SEMXML, CIDADE_IBGE, CICLO_PPA FROM CADCLI"));
    EXPECT_TRUE(q.next());
}

TEST_F(CadCliTest, MissingColumnThatNoUpgradeCoversReachesTheCaller)
{
    // CARREGA_XML is not one of the columns that the load restores, so the DbError escapes the
    // constructor.
    con.execute(QStringLiteral("ALTER TABLE CADCLI DROP CARREGA_XML"));
    EXPECT_THROW(TCadCli(con, 1), db::DbError);
}

TEST_F(CadCliTest, ReadsAndWritesSingleColumns)
{
    TCadCli cad(con, 1);
    EXPECT_EQ(cad.GetCampo(QStringLiteral("ENDERE")), QStringLiteral("Rua Direita, 10"));
    // An unknown column throws DbError, and its text names both the column and the table.
    try {
        cad.GetCampo(QStringLiteral("NAO_HA"));
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Campo: NAO_HA não encontrado na tabela cadcli.\r\n"
                                            "Por favor atualizar o sistema ou entra em contato com o nosso suporte"));
    }

    // A value with quotes and semicolons is stored and read back verbatim. A "field name" that
    // holds more than one column is refused with DbError, and CLNT1 keeps its value.
    cad.SetCampo(QStringLiteral("RODAPE"), QStringLiteral("d'Ávila'; DROP TABLE CADCLI; --"));
    EXPECT_EQ(cad.GetCampo(QStringLiteral("RODAPE")), QStringLiteral("d'Ávila'; DROP TABLE CADCLI; --"));
    EXPECT_THROW(cad.SetCampo(QStringLiteral("RODAPE = NULL, CLNT1"), QStringLiteral("x")), db::DbError);
    EXPECT_EQ(cad.GetCampo(QStringLiteral("CLNT1")), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOSÉ"));

    // An empty QString writes NULL, and only the DB = 1 row is touched.
    cad.SetCampo(QStringLiteral("RODAPE"), QString());
    Query q(con);
    q.open(QStringLiteral("SELECT COUNT(*) FROM CADCLI WHERE DB = 1 AND RODAPE IS NULL"));
    q.next();
    EXPECT_EQ(q.value(0).toInt(), 1) << "an empty value writes NULL";
    q.close();
    q.open(QStringLiteral("SELECT RODAPE FROM CADCLI WHERE DB = 3"));
    q.next();
    EXPECT_TRUE(q.isNull(QStringLiteral("RODAPE"))) << "only the entity's row is written";
}

TEST_F(CadCliTest, LockDatesAreCachedAtTheFirstRead)
{
    TCadCli cad(con, 1);
    // The first TRAVA() fills a cache. setTRAVA writes the column, as GetCampo shows, but leaves
    // the cached text unchanged.
    EXPECT_EQ(cad.TRAVA(), QStringLiteral("31/01/2023"));
    cad.setTRAVA(QString());
    EXPECT_EQ(cad.TRAVA(), QStringLiteral("31/01/2023")) << "a write does not touch the cache";
    EXPECT_EQ(cad.GetCampo(QStringLiteral("TRAVA")), QString());

    // No TRAVADIARIO() read comes before this write, so the getter still reads the new value.
    cad.setTRAVADIARIO(QStringLiteral("28/02/2023"));
    EXPECT_EQ(cad.TRAVADIARIO(), QStringLiteral("28/02/2023"));
}

TEST_F(CadCliTest, SuiteParametersAreCachedUntilTheNextLoad)
{
    // The same suite and key are stored for DB 1 and DB 3. The entity-1 object sees only its own
    // row, trimmed from " X " to "X", and an unknown key gives empty text. The update below stays
    // invisible until refreshConnection(1) reloads the parameters.
    con.execute(QStringLiteral("INSERT INTO CONFIG_QARN VALUES ('SAUDE', 'MODO', ' X ', 1)"));
    con.execute(QStringLiteral("INSERT INTO CONFIG_QARN VALUES ('SAUDE', 'MODO', 'Y', 3)"));
    TCadCli cad(con, 1);
    EXPECT_EQ(cad.RETORNA_PARAMETRO(QStringLiteral("SAUDE"), QStringLiteral("MODO")), QStringLiteral("X"));
    EXPECT_EQ(cad.RETORNA_PARAMETRO(QStringLiteral("SAUDE"), QStringLiteral("OUTRO")), QString());
    con.execute(QStringLiteral("UPDATE CONFIG_QARN SET VALOR = 'Z' WHERE DB = 1"));
    EXPECT_EQ(cad.RETORNA_PARAMETRO(QStringLiteral("SAUDE"), QStringLiteral("MODO")), QStringLiteral("X"));
    cad.refreshConnection(1);
    EXPECT_EQ(cad.RETORNA_PARAMETRO(QStringLiteral("SAUDE"), QStringLiteral("MODO")), QStringLiteral("Z"));
}

TEST(CadCliClosed, ClosedConnectionReadsEmptyAndWritesNothing)
{
    // A default-constructed Connection is never opened. Every read gives empty text or false, and
    // SetCampo returns without throwing.
    db::Connection closed;
    TCadCli cad(closed, -1);
    EXPECT_EQ(cad.GetCampo(QStringLiteral("CLNT1")), QString());
    EXPECT_EQ(cad.Empresa(), QString());
    EXPECT_EQ(cad.TRAVA(), QString());
    EXPECT_EQ(cad.RETORNA_PARAMETRO(QStringLiteral("A"), QStringLiteral("B")), QString());
    EXPECT_FALSE(cad.EstruturaDB());
    cad.SetCampo(QStringLiteral("CLNT1"), QStringLiteral("x"));
}
