#include "TempDatabase.h"

#include "platform/db/Connection.h"

#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace qarn;

namespace {

// The child process runs this test again up to EXPECT_EXIT; it finds the parent's database here.
constexpr char kDatabaseVariable[] = "QARN_TESTE_DESLIGAMENTO_BASE";

template <typename F>
bool endsWithoutError(F&& work)
{
    try {
        work();
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

enum ChildResult { Clean = 0, CommittedAfterShutdown = 2, Hung = 3, AttachedAfterShutdown = 4 };

// A hang must end the child with its own code instead of stalling the test run.
void watchForHang()
{
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        std::_Exit(Hung);
    }).detach();
}

// Leaves work of every kind open, shuts the engine down from another thread and then again, and
// destroys what is left. Ends the process: the engine cannot come back in it.
[[noreturn]] void shutDownWithEverythingOpen(const QString& path)
{
    watchForHang();
    {
        db::Connection con;
        con.open(test::embeddedParams(path));
        con.execute(QStringLiteral("INSERT INTO FONGRUPO VALUES ('01', 'Confirmado')"));
        db::Transaction pending = con.begin();
        con.execute(pending, QStringLiteral("INSERT INTO FONGRUPO VALUES ('02', 'Pendente')"));
        db::Query reading(con, pending);
        reading.open(QStringLiteral("SELECT FONGRUPO FROM FONGRUPO"));
        reading.next();
        db::Query ownTransaction(con);
        ownTransaction.open(QStringLiteral("SELECT COUNT(*) FROM XMLFORFILES"));

        std::thread([] { db::shutdownEngine(); }).join();
        db::shutdownEngine();
        if (endsWithoutError([&] { pending.commit(); }))
            std::exit(CommittedAfterShutdown);
        if (endsWithoutError([&] { db::Connection().open(test::embeddedParams(path)); }))
            std::exit(AttachedAfterShutdown);
    }
    std::exit(Clean);
}

}  // namespace

// Shutting the engine down ends it for the whole process, so it happens in a child process.
TEST(EngineShutdown, RollsBackAndDetachesWhatIsOpenAndObjectsLeftEndQuietly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::unique_ptr<QTemporaryDir> dir;
    QString path = qEnvironmentVariable(kDatabaseVariable);
    if (path.isEmpty()) {
        dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir->isValid());
        path = dir->filePath(QStringLiteral("DESLIGA.FDB"));
        test::createSchemaDatabase(path);
        qputenv(kDatabaseVariable, path.toLocal8Bit());
    }

    EXPECT_EXIT(shutDownWithEverythingOpen(path), ::testing::ExitedWithCode(Clean), "");
    qunsetenv(kDatabaseVariable);

    // The child's engine let go of the file, and only the committed row stayed.
    db::Connection con;
    con.open(test::embeddedParams(path));
    db::Query q(con);
    q.open(QStringLiteral("SELECT LIST(FONGRUPO) FROM FONGRUPO"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(QStringLiteral("LIST")), QStringLiteral("01"));
}
