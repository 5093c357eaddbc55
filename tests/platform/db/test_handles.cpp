/*
 * Checks that the database layer ends every engine handle it takes exactly once, by reading the
 * handle ledger's per-kind tallies of handles taken, ended, and ended while unowned.
 * LedgerSnapshot records those tallies, and everyHandleEndedOnce compares a later reading against
 * it. Each scenario opens its own Connection on one shared temporary database, succeeds or throws,
 * and must leave the tallies balanced. It must also have taken the handle kinds it lists, so a
 * balanced ledger means something. A second test drives the Owned wrapper directly through moves
 * and endWith.
 */
#include "TempDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/FbClient.h"
#include "platform/db/FbHandles.h"
#include "platform/db/HandleLedger.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <vector>

using namespace qarn;
using db::DbError;
using db::Query;
using db::detail::HandleKind;
using db::detail::HandleTally;

namespace {

// The ledger's tallies at one moment, to compare before and after a piece of work.
class LedgerSnapshot {
public:
    LedgerSnapshot()
    {
        // Reads every kind at construction, so operator[] never meets a missing key.
        for (HandleKind kind : db::detail::allHandleKinds)
            tallies_[kind] = db::detail::handleTally(kind);
    }
    const HandleTally& operator[](HandleKind kind) const { return tallies_.at(kind); }

private:
    std::map<HandleKind, HandleTally> tallies_;
};

// Every handle taken since `before` was ended, and none was ended while nobody owned it.
::testing::AssertionResult everyHandleEndedOnce(const LedgerSnapshot& before)
{
    // Taken now; the differences from before are the work done in between.
    const LedgerSnapshot after;
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    bool balanced = true;
    for (HandleKind kind : db::detail::allHandleKinds) {
        const qint64 taken = after[kind].taken - before[kind].taken;
        const qint64 ended = after[kind].ended - before[kind].ended;
        const qint64 unowned = after[kind].endedUnowned - before[kind].endedUnowned;
        // Example: a scenario that took 3 cursors and ended 2 reports "taken 3, ended 2 (0 already
        // ended)". The first imbalance switches the result to a failure, and every later one
        // appends its own line.
        if (taken != ended || unowned != 0) {
            if (balanced)
                result = ::testing::AssertionFailure();
            balanced = false;
            result << db::detail::handleKindName(kind) << ": taken " << taken << ", ended " << ended << " (" << unowned
                   << " already ended); ";
        }
    }
    return result;
}

qint64 takenSince(const LedgerSnapshot& before, HandleKind kind)
{
    return LedgerSnapshot()[kind].taken - before[kind].taken;
}

// Commits fail while the transaction carries the context variable RECUSAR = 1.
void refuseMarkedCommits(db::Connection& con)
{
    // Creates an exception and an ON TRANSACTION COMMIT trigger that raises it when the
    // transaction's context variable RECUSAR is '1'.
    con.execute(QStringLiteral("CREATE EXCEPTION E_COMMIT_RECUSADO 'commit recusado'"));
    con.execute(QStringLiteral("CREATE TRIGGER T_RECUSA_COMMIT ACTIVE ON TRANSACTION COMMIT AS BEGIN "
                               "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'RECUSAR') = '1') THEN "
                               "EXCEPTION E_COMMIT_RECUSADO; END"));
}

struct Scenario {
    const char* name;
    std::function<void(const db::ConnectionParams&)> run;
    // Guards against a scenario that balances only because it took none of these handles.
    std::vector<HandleKind> exercised;  // kinds the scenario must have taken, so that it proves something
};

const std::vector<Scenario>& scenarios()
{
    using K = HandleKind;
    // The scenarios run in this order on the same database, so each one must leave the tables as
    // it found them.
    static const std::vector<Scenario> all = {
        {"reads and writes that succeed, blobs included",
         [](const db::ConnectionParams& p) {
             db::Connection con;
             con.open(p);
             con.execute(QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES (?, ?)"),
                         {QStringLiteral("A.XML"), QByteArray(70000, 'a')});
             db::Transaction tx = con.begin();
             Query q(con, tx);
             q.open(QStringLiteral("SELECT NOMEARQUIVO, ARQUIVO FROM XMLFORFILES"));
             ASSERT_TRUE(q.next());
             EXPECT_EQ(q.value(1).toByteArray().size(), 70000);
             // Reopening the same Query while its first cursor is still open; the old cursor must
             // still end once.
             q.open(QStringLiteral("SELECT COUNT(*) FROM FONGRUPO"), {});
             tx.commit();
             // Left for its destructor to end at scope exit.
             db::Transaction snapshot = con.begin(db::Isolation::ReadOnlySnapshot);
         },
         {K::Attachment, K::Transaction, K::Statement, K::Cursor, K::Blob, K::Metadata, K::MetadataBuilder,
          K::XpbBuilder, K::Status}},
        {"a prepare of bad SQL",
         [](const db::ConnectionParams& p) {
             db::Connection con;
             con.open(p);
             Query q(con);
             EXPECT_THROW(q.prepare(QStringLiteral("SELEC 1 FROM RDB$DATABASE")), DbError);
         },
         {K::Attachment, K::Transaction}},
        {"an open on a missing table, then a good one on the same query",
         [](const db::ConnectionParams& p) {
             db::Connection con;
             con.open(p);
             Query q(con);
             // The failed open is followed by a good one on the same Query, so the failure must
             // not leave handles that are ended twice or never.
             EXPECT_THROW(q.open(QStringLiteral("SELECT * FROM NAO_EXISTE")), DbError);
             q.open(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
             EXPECT_TRUE(q.next());
         },
         {K::Transaction, K::Statement, K::Cursor}},
        {"an execute that violates a unique key after writing its blob",
         [](const db::ConnectionParams& p) {
             db::Connection con;
             con.open(p);
             Query insert(con);
             insert.prepare(QStringLiteral("INSERT INTO XMLFORFILES (NOMEARQUIVO, ARQUIVO) VALUES (?, ?)"));
             insert.execute({QStringLiteral("B.XML"), QByteArray("b")});
             // The blob parameter is written before the unique key fails, so the blob handle must
             // end despite the throw.
             EXPECT_THROW(insert.execute({QStringLiteral("B.XML"), QByteArray("b")}), DbError);
         },
         {K::Transaction, K::Statement, K::Blob}},
        {"a parameter count that does not match",
         [](const db::ConnectionParams& p) {
             db::Connection con;
             con.open(p);
             Query q(con);
             // One placeholder but no values: the mismatch is reported after the statement is
             // prepared.
             EXPECT_THROW(q.open(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE 1 = ?"), {}), DbError);
         },
         {K::Transaction, K::Statement}},
        {"a fetch that fails halfway through the rows",
         [](const db::ConnectionParams& p) {
             db::Connection con;
             con.open(p);
             for (int i = 1; i <= 3; ++i)
                 con.execute(QStringLiteral("INSERT INTO FONGRUPO VALUES (?, 'x')"), {QString::number(i)});
             Query q(con);
             // Rows are '1', '2' and '3'. The first gives 1/(1-2) = -1, and the second divides by
             // zero during the next fetch.
             q.open(QStringLiteral("SELECT 1 / (CAST(FONGRUPO AS INTEGER) - 2) FROM FONGRUPO ORDER BY FONGRUPO"));
             EXPECT_TRUE(q.next());
             EXPECT_THROW(q.next(), DbError);
             // Empties FONGRUPO again for the scenarios that follow.
             con.execute(QStringLiteral("DELETE FROM FONGRUPO"));
         },
         {K::Cursor, K::Statement}},
        {"a commit that fails",
         [](const db::ConnectionParams& p) {
             db::Connection con;
             con.open(p);
             db::Transaction tx = con.begin();
             con.execute(tx, QStringLiteral("INSERT INTO FONGRUPO VALUES ('99', 'recusado')"));
             // Marks this transaction so that the trigger refuses its commit.
             con.execute(tx, QStringLiteral("EXECUTE BLOCK AS DECLARE X INTEGER; BEGIN "
                                            "X = RDB$SET_CONTEXT('USER_TRANSACTION', 'RECUSAR', '1'); END"));
             EXPECT_THROW(tx.commit(), DbError);
             // A refused commit leaves the transaction inactive, and the count below shows its
             // insert was not kept.
             EXPECT_FALSE(tx.isActive());
             Query q(con);
             q.open(QStringLiteral("SELECT COUNT(*) FROM FONGRUPO WHERE FONGRUPO = '99'"));
             ASSERT_TRUE(q.next());
             EXPECT_EQ(q.value(0).toInt(), 0);
         },
         {K::Transaction}},
        {"a close while a transaction is still open",
         [](const db::ConnectionParams& p) {
             db::Connection con;
             con.open(p);
             db::Transaction tx = con.begin();
             Query q(con, tx);
             q.open(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
             // Closing with a transaction and an open cursor must end both along with the
             // attachment.
             con.close();
             EXPECT_FALSE(con.isOpen());
         },
         {K::Attachment, K::Transaction, K::Cursor}},
        {"an attach to a file that does not exist",
         [](const db::ConnectionParams& p) {
             QTemporaryDir dir;
             db::ConnectionParams missing = p;
             missing.database = dir.filePath(QStringLiteral("NADA.FDB"));
             db::Connection con;
             // Only the parameter builder and status handles are taken before the attach fails.
             EXPECT_THROW(con.open(missing), DbError);
         },
         {K::XpbBuilder, K::Status}},
    };
    return all;
}

}  // namespace

TEST(HandleOwnership, EveryHandleEndsExactlyOnceWhetherCallsSucceedOrThrow)
{
    test::TempDatabase database;
    // The trigger is created through the fixture connection, which is then closed before any
    // snapshot, so every attachment counted belongs to a scenario.
    refuseMarkedCommits(database.connection());
    database.connection().close();
    for (const Scenario& scenario : scenarios()) {
        SCOPED_TRACE(scenario.name);
        const LedgerSnapshot before;
        // Each scenario receives the same parameters and opens its own connection.
        scenario.run(database.params());
        EXPECT_TRUE(everyHandleEndedOnce(before));
        for (HandleKind kind : scenario.exercised)
            EXPECT_GT(takenSince(before, kind), 0) << db::detail::handleKindName(kind);
    }
}

// Moving an owner hands its one reference over; an ending call that throws leaves the reference to
// the owner, one that succeeds takes it away.
TEST(HandleOwnership, OwnersHandOverTheirReferenceAndEndItOnce)
{
    using Builder = db::detail::Owned<Firebird::IMetadataBuilder>;
    // Works straight on the client's master interface, outside any Connection.
    Firebird::IMaster* master = db::detail::loadClient(db::defaultClientLibrary()).master;
    const db::detail::Owned<Firebird::IStatus> status(master->getStatus());
    Firebird::ThrowStatusWrapper st(status.get());
    const LedgerSnapshot before;
    {
        Builder first(master->getMetadataBuilder(&st, 1));
        // Moving leaves first empty, so there is still only one owner of the builder.
        Builder second(std::move(first));
        EXPECT_FALSE(first);
        Builder third(master->getMetadataBuilder(&st, 1));
        // Move-assignment ends the builder third held before, which the ended count of 1 confirms.
        third = std::move(second);
        EXPECT_EQ(LedgerSnapshot()[HandleKind::MetadataBuilder].ended - before[HandleKind::MetadataBuilder].ended, 1);

        // After the throwing end call, third tests empty. The balance check at the end still
        // requires that builder to have been ended exactly once.
        EXPECT_THROW(third.endWith([](Firebird::IMetadataBuilder*) { throw std::runtime_error("falhou"); }),
                     std::runtime_error);
        EXPECT_FALSE(third);
        Builder fourth(master->getMetadataBuilder(&st, 1));
        // A successful end call empties fourth.
        fourth.endWith([](Firebird::IMetadataBuilder* b) { b->release(); });
        EXPECT_FALSE(fourth);
    }
    // Three builders were taken: first's, third's original, and fourth's.
    EXPECT_EQ(takenSince(before, HandleKind::MetadataBuilder), 3);
    EXPECT_TRUE(everyHandleEndedOnce(before));
}
