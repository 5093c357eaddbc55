/*
 * Tests DataSetProvider against a temporary database: fetch fills a ClientDataSet from a query,
 * and applyUpdates writes its change log back to ITENS by the ID key inside a transaction the
 * caller owns. Each fixture creates a three-row table and matching field defs on cds, and each
 * test fetches before editing so the fetched rows count as the base. tableRows reads the table
 * back on its own connection query, so assertions see what was really stored. A separate test
 * checks that the provider constructor rejects unsafe table or key names and an empty key list.
 */
#include "TempDatabase.h"

#include "platform/dataset/DataSetProvider.h"

#include <gtest/gtest.h>

using namespace qarn;
using dataset::ClientDataSet;
using dataset::DataSetProvider;
using dataset::FieldType;

namespace {

// ORDER BY ID fixes the row order, so the QStringList comparisons below can be order-sensitive.
const QString kSelect = QStringLiteral("SELECT * FROM ITENS ORDER BY ID");

class ProviderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::Connection& con = base.connection();
        con.execute(QStringLiteral("CREATE TABLE ITENS (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40), "
                                   "FOTO BLOB SUB_TYPE 0)"));
        con.execute(QStringLiteral("INSERT INTO ITENS VALUES (1, 'Ana', NULL)"));
        con.execute(QStringLiteral("INSERT INTO ITENS VALUES (2, 'Bruno', NULL)"));
        con.execute(QStringLiteral("INSERT INTO ITENS VALUES (3, 'Carla', NULL)"));
        cds.addFieldDef(QStringLiteral("ID"), FieldType::Integer);
        cds.addFieldDef(QStringLiteral("NOME"), FieldType::String, 40);
        cds.addFieldDef(QStringLiteral("FOTO"), FieldType::Blob);
    }

    // The table's rows as "ID NOME bytes-of-FOTO".
    QStringList tableRows()
    {
        QStringList rows;
        db::Query q(base.connection());
        q.open(kSelect);
        while (q.next())
            rows << QStringLiteral("%1 %2 %3")
                        .arg(q.text(QStringLiteral("ID")), q.text(QStringLiteral("NOME")),
                             QString::number(q.value(QStringLiteral("FOTO")).toByteArray().size()));
        return rows;
    }

    void setName(int id, const QString& nome)
    {
        // A failed ASSERT here only returns from this helper; the calling test keeps running.
        ASSERT_TRUE(cds.locate(QStringLiteral("ID"), {id}));
        cds.edit();
        cds.setValue(QStringLiteral("NOME"), nome);
        cds.post();
    }

    test::TempDatabase base;
    ClientDataSet cds;
    // The provider writes to ITENS and finds each row by its ID column.
    DataSetProvider provider{QStringLiteral("ITENS"), {QStringLiteral("ID")}};
};

}  // namespace

TEST_F(ProviderTest, AppliesInsertsEditsAndDeletesByTheOriginalKey)
{
    provider.fetch(base.connection(), kSelect, {}, cds);
    EXPECT_EQ(cds.recordCount(), 3);
    EXPECT_EQ(cds.changeCount(), 0) << "fetched rows are the base";

    setName(1, QStringLiteral("Ana Paula"));
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), {2}));
    cds.edit();
    // The ID is changed to 20 but the row is still updated, so the WHERE clause must use the
    // fetched value 2.
    cds.setValue(QStringLiteral("ID"), 20);  // a key edit finds the row by its old key
    cds.setValue(QStringLiteral("FOTO"), QByteArray(70000, '\x7f'));
    cds.post();
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), {3}));
    cds.deleteRecord();
    cds.append();
    cds.setValue(QStringLiteral("ID"), 4);
    cds.setValue(QStringLiteral("NOME"), QStringLiteral("Davi D'Ávila"));
    cds.post();

    db::Transaction tx = base.connection().begin();
    const dataset::ApplyResult result = provider.applyUpdates(cds, base.connection(), tx);
    tx.commit();
    EXPECT_EQ(result.failed, 0) << result.errors.join(u'\n').toStdString();
    EXPECT_EQ(cds.changeCount(), 0) << "an applied log is merged";
    // The expected rows come from these steps: 1 renamed, 3 deleted, 2 moved to ID 20 with its
    // 70000-byte blob, and 4 inserted. Sorted by ID this gives 1, 4, 20.
    EXPECT_EQ(tableRows(), (QStringList{QStringLiteral("1 Ana Paula 0"), QStringLiteral("4 Davi D'Ávila 0"),
                                        QStringLiteral("20 Bruno 70000")}));
}

TEST_F(ProviderTest, CountsRefusedChangesAndKeepsTheWholeLog)
{
    provider.fetch(base.connection(), kSelect, {}, cds);
    // This deletes row 2 outside the dataset, so the later edit of row 2 finds no row by its
    // original key.
    base.connection().execute(QStringLiteral("DELETE FROM ITENS WHERE ID = 2"));  // meanwhile, elsewhere
    setName(1, QStringLiteral("Ana Paula"));
    setName(2, QStringLiteral("Bruna"));
    cds.append();
    // ID 3 already exists, so this insert fails on the primary key.
    cds.setValue(QStringLiteral("ID"), 3);  // the key is taken
    cds.post();

    db::Transaction tx = base.connection().begin();
    const dataset::ApplyResult result = provider.applyUpdates(cds, base.connection(), tx);
    // The rollback also undoes the edit of row 1, which did succeed, so the table ends up as "1
    // Ana" and "3 Carla".
    tx.rollback();
    EXPECT_EQ(result.failed, 2);
    ASSERT_EQ(result.errors.size(), 2);
    // The errors follow the log order: the edit of row 2 comes first, then the insert.
    EXPECT_TRUE(result.errors[0].contains(QStringLiteral("outro usuário"))) << result.errors[0].toStdString();
    EXPECT_TRUE(result.errors[1].contains(QStringLiteral("PRIMARY"))) << result.errors[1].toStdString();
    // Any failure keeps all three changes in the log, including the edit that succeeded.
    EXPECT_EQ(cds.changeCount(), 3);
    EXPECT_EQ(tableRows(), (QStringList{QStringLiteral("1 Ana 0"), QStringLiteral("3 Carla 0")}));
}

TEST(Provider, NamesThatAreNotIdentifiersAreRefused)
{
    EXPECT_THROW(DataSetProvider(QStringLiteral("ITENS; DROP TABLE X"), {QStringLiteral("ID")}), dataset::DataSetError);
    EXPECT_THROW(DataSetProvider(QStringLiteral("ITENS"), {QStringLiteral("ID = ID OR 1=1")}), dataset::DataSetError);
    // An empty key list is refused, as are the injected table and key names above.
    EXPECT_THROW(DataSetProvider(QStringLiteral("ITENS"), {}), dataset::DataSetError);
}
