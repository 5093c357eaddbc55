/*
 * Tests the database layer: the Win1252 conversions, splitSqlScript, and Connection, Query and
 * Transaction against a temporary database from TempDatabase, whose tables DESPES, XMLFORFILES and
 * FONGRUPO the cases write to. Values are bound as QVariants and read back by column name, by
 * position, or as raw undecoded bytes. Engine failures surface as DbError carrying status codes.
 * Transactions roll back when destroyed uncommitted, and a read-only snapshot does not see later
 * commits. The last case runs only when an environment variable names a loopback server.
 */
#include "TempDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/SqlScript.h"
#include "platform/db/Win1252.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qarn;
using qarn::db::DbError;
using qarn::db::Query;

TEST(Win1252, RoundTripsEveryByteAndMarksWhatItCannotHold)
{
    QByteArray all;
    // All 256 byte values, so the round trip below checks every byte maps to a character and back
    // to itself.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(db::toWin1252(db::fromWin1252(all)), all);
    EXPECT_EQ(db::fromWin1252(QByteArray("\x80\xC7\xE3", 3)), QStringLiteral("€Çã"));
    // The literal is split because "\xFAde" would read 'd' and 'e' as more hex digits. '✓' has no
    // Win1252 byte and becomes '?'.
    EXPECT_EQ(db::toWin1252(QStringLiteral("Saúde ✓")), QByteArray("Sa\xFA"
                                                                   "de ?"));
    EXPECT_FALSE(db::fitsWin1252(QStringLiteral("✓")));
    // The en dash and curly quotes fit Win1252 even though they are outside Latin-1.
    EXPECT_TRUE(db::fitsWin1252(QStringLiteral("AÇÃO – “x”")));
}

TEST(SqlScript, SplitsOnTerminatorsOutsideQuotesAndComments)
{
    // Semicolons inside the line comment, the quoted 'a;b' and the block comment do not split. SET
    // TERM changes the terminator to ^, so "EXIT;" stays inside the procedure. The SET TERM lines
    // themselves are not returned, which leaves four statements.
    const QString script = QStringLiteral("CREATE TABLE A (X VARCHAR(5)); -- a; comment\n"
                                          "INSERT INTO A VALUES ('a;b');\n"
                                          "/* block ; */ SET TERM ^ ;\n"
                                          "CREATE PROCEDURE P AS BEGIN EXIT; END^\n"
                                          "SET TERM ; ^\n"
                                          "SELECT 1 FROM RDB$DATABASE;");
    const QStringList s = db::splitSqlScript(script);
    // ASSERT, so the indexing below never runs past a shorter list.
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[1], QStringLiteral("INSERT INTO A VALUES ('a;b')"));
    EXPECT_EQ(s[2], QStringLiteral("CREATE PROCEDURE P AS BEGIN EXIT; END"));
    EXPECT_EQ(s[3], QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
}

// Each test gets a fresh database. con is initialised from database, so database must stay
// declared first.
class ConnectionTest : public ::testing::Test {
protected:
    test::TempDatabase database;
    db::Connection& con = database.connection();
};

TEST_F(ConnectionTest, BindsAndReadsEveryColumnKindTheProgramUses)
{
    // Binds an integer, a text with accents and an en dash, a double, a date, and a null QVariant
    // for CATEC.
    con.execute(QStringLiteral("INSERT INTO DESPES (PKEMP, CREDOR, VALOR, DATAEMP, CATEC) VALUES (?, ?, ?, ?, ?)"),
                {7, QStringLiteral("Farmácia São João – ME"), 1234.56, QDate(2023, 3, 31), QVariant()});
    con.execute(QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES (?, ?)"),
                {QStringLiteral("A.XML"), QByteArray(100000, 'x')});

    Query q(con);
    q.open(QStringLiteral("SELECT PKEMP, CREDOR, VALOR, DATAEMP, CATEC, CAST(VALOR AS NUMERIC(14,2)) AS \"V2\" "
                          "FROM DESPES WHERE PKEMP = ?"),
           {7});
    ASSERT_TRUE(q.next());
    // The lowercase "pkemp" still finds PKEMP, so lookup by name ignores case.
    EXPECT_EQ(q.value(QStringLiteral("pkemp")).toInt(), 7);
    EXPECT_EQ(q.text(QStringLiteral("CREDOR")), QStringLiteral("Farmácia São João – ME"));
    EXPECT_DOUBLE_EQ(q.number(QStringLiteral("VALOR")), 1234.56);
    EXPECT_DOUBLE_EQ(q.number(QStringLiteral("V2")), 1234.56);
    EXPECT_EQ(q.value(QStringLiteral("DATAEMP")).toDate(), QDate(2023, 3, 31));
    // A Null column reads as an empty QString through text(), so isNull is the only way to tell it
    // apart.
    EXPECT_TRUE(q.isNull(QStringLiteral("CATEC")));
    EXPECT_EQ(q.text(QStringLiteral("CATEC")), QString());
    EXPECT_FALSE(q.next());
    q.close();

    q.open(QStringLiteral("SELECT ARQUIVO FROM XMLFORFILES"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toByteArray(), QByteArray(100000, 'x'));
    // An unknown column name throws rather than returning an invalid QVariant.
    EXPECT_THROW(q.value(QStringLiteral("NOPE")), DbError);
}

TEST_F(ConnectionTest, UndecodedRowsAreReadByPositionAsStored)
{
    con.execute(QStringLiteral("INSERT INTO DESPES (PKEMP, CREDOR, VALOR, DATAEMP, MODALIDADE) VALUES (?, ?, ?, ?, ?)"),
                {7, QStringLiteral("Farmácia São João"), -1234.56, QDate(1858, 11, 16), QVariant()});
    Query q(con);
    // Must be set before open(); the rows are then read only through the positional raw accessors.
    q.setDecodeRows(false);
    q.open(QStringLiteral("SELECT PKEMP, CREDOR, VALOR, DATAEMP, MODALIDADE, CAST('ab' AS CHAR(4)) FROM DESPES"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.rawInteger(0), 7);
    EXPECT_EQ(con.decode(*q.rawText(1)), QStringLiteral("Farmácia São João"));
    // The raw value is the stored scaled integer: -1234.56 becomes -123456.
    EXPECT_EQ(q.rawInteger(2), -123456);
    EXPECT_EQ(q.rawDate(3), QDate(1858, 11, 16));
    EXPECT_TRUE(q.isNullAt(4));
    EXPECT_EQ(q.rawText(4), std::nullopt);
    // CHAR(4) comes back blank-padded to its length.
    EXPECT_EQ(q.rawText(5), QByteArrayView("ab  "));
    EXPECT_EQ(q.columnCount(), 6);
    // Each raw accessor throws when the column is of another kind or the index is past
    // columnCount().
    EXPECT_THROW(q.rawText(0), DbError);
    EXPECT_THROW(q.rawInteger(1), DbError);
    EXPECT_THROW(q.rawDate(6), DbError);
    EXPECT_FALSE(q.next());
}

TEST_F(ConnectionTest, EngineErrorsCarryTheirStatusCodes)
{
    try {
        con.execute(QStringLiteral("SELECT * FROM NAO_EXISTE"));
        FAIL() << "no error";
    } catch (const DbError& e) {
        // code() gives the first status, while hasCode finds a later one in the same error.
        EXPECT_EQ(e.code(), db::fbcode::dsqlError);
        EXPECT_TRUE(e.hasCode(db::fbcode::tableUnknown));
        EXPECT_TRUE(e.texto().contains(QStringLiteral("NAO_EXISTE")));
    }
    // The second insert repeats NOMEARQUIVO 'X' and must be rejected as a unique violation.
    con.execute(QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO) VALUES ('X')"));
    try {
        con.execute(QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO) VALUES ('X')"));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.hasCode(db::fbcode::uniqueViolation));
    }
}

TEST_F(ConnectionTest, TransactionsCommitRollBackAndIsolateSnapshots)
{
    {
        db::Transaction tx = con.begin();
        con.execute(tx, QStringLiteral("INSERT INTO FONGRUPO VALUES ('01', 'Tesouro')"));
    }  // destroyed without commit: rolled back
    db::Transaction tx = con.begin();
    Query insert(con, tx);
    insert.prepare(QStringLiteral("INSERT INTO FONGRUPO VALUES (?, ?)"));
    for (int i = 1; i <= 3; ++i)
        insert.execute({QStringLiteral("0%1").arg(i), QStringLiteral("Grupo %1").arg(i)});
    tx.commit();

    // Started before the '09' insert, which runs outside it, so the snapshot still counts 3 while
    // a new query counts 4.
    db::Transaction snapshot = con.begin(db::Isolation::ReadOnlySnapshot);
    con.execute(QStringLiteral("INSERT INTO FONGRUPO VALUES ('09', 'Depois')"));
    Query inSnapshot(con, snapshot);
    inSnapshot.open(QStringLiteral("SELECT COUNT(*) FROM FONGRUPO"));
    ASSERT_TRUE(inSnapshot.next());
    EXPECT_EQ(inSnapshot.value(0).toInt(), 3);

    Query outside(con);
    outside.open(QStringLiteral("SELECT COUNT(*) FROM FONGRUPO"));
    ASSERT_TRUE(outside.next());
    EXPECT_EQ(outside.value(0).toInt(), 4);
}

TEST_F(ConnectionTest, ProceduresAndContextWork)
{
    con.close();  // the role is taken at attach time; it was created after the first one
    con.open(database.params());
    // Sets a session context variable through a procedure; the query reads it back along with the
    // role.
    con.execute(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', '3')"));
    Query q(con);
    q.open(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') AS V, CURRENT_ROLE AS R FROM RDB$DATABASE"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("V")), QStringLiteral("3"));
    EXPECT_EQ(q.text(QStringLiteral("R")).trimmed(), QStringLiteral("ROLENAME"));
}

TEST(ConnectionErrors, MissingFileAndLibraryAreReported)
{
    QTemporaryDir dir;
    db::Connection con;
    // A failed open leaves the connection closed.
    EXPECT_THROW(con.open(test::embeddedParams(dir.filePath(QStringLiteral("nada.fdb")))), DbError);
    EXPECT_FALSE(con.isOpen());
    db::ConnectionParams p = test::embeddedParams(dir.filePath(QStringLiteral("nada.fdb")));
    p.clientLibrary = QStringLiteral("libnaoexiste.so");
    // With a client library that cannot be loaded, the error must name the library.
    try {
        con.open(p);
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("libnaoexiste.so")));
    }
}

// The server path: runs only when the test script started a Firebird server on loopback.
TEST(ServerConnection, ConnectsAndQueriesThroughLoopbackServer)
{
    const QByteArray host = qgetenv("QARN_TEST_SERVER");
    if (host.isEmpty())
        GTEST_SKIP() << "QARN_TEST_SERVER não definido: servidor Firebird não iniciado por scripts/test";
    QTemporaryDir dir;
    // The server runs as another process, which must be able to create the database file inside
    // this directory.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    db::ConnectionParams p;
    // host:path makes the client go through the server rather than open the file directly.
    p.database = QString::fromUtf8(host) + QLatin1Char(':') + dir.filePath(QStringLiteral("SERVIDOR.FDB"));
    p.password = QString::fromUtf8(qgetenv("QARN_DB_PASSWORD"));
    db::Connection::createDatabase(p);
    db::Connection con;
    con.open(p);
    con.execute(QStringLiteral("CREATE TABLE T (NOME VARCHAR(40))"));
    con.execute(QStringLiteral("INSERT INTO T VALUES (?)"), {QStringLiteral("Município de Águas Claras")});
    Query q(con);
    q.open(QStringLiteral("SELECT NOME, MON$REMOTE_PROTOCOL AS PROTO FROM T CROSS JOIN MON$ATTACHMENTS "
                          "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("NOME")), QStringLiteral("Município de Águas Claras"));
    EXPECT_FALSE(q.text(QStringLiteral("PROTO")).trimmed().isEmpty()) << "went through the embedded engine";
    q.close();
    con.close();
}
