/*
 * Exercises ClientDataSet, an in-memory table: the create/open/close lifecycle, how set values are
 * converted to the field's type and cut to its width, the append/edit/post/cancel states, cursor
 * walking, locate, index order and filters. The fixture builds a five-field table with two
 * integers, two width-limited strings and a float, and fills it through add(), which appends, sets
 * only the values a RowValues gives and posts. walk() and currentId() read the ID column back, so
 * each test can compare an order as a list of integers. Many tests rely on the row just posted
 * becoming current, and on a failed locate leaving the cursor where it was.
 */
#include "platform/dataset/ClientDataSet.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>
#include <optional>
#include <random>

using namespace qarn::dataset;

namespace {

// One row's values for the fixture table; a default, invalid QVariant means the field is not
// given, so add() leaves it Null.
struct RowValues {
    QVariant id;
    QVariant quadro;
    QVariant receita;
    QVariant titulo;
    QVariant valor;
};

// Builds a QString variant from UTF-8, so accented and non-BMP test text reaches the table as the
// characters written.
QVariant text(const char* s)
{
    return QString::fromUtf8(s);
}

class ClientDataSetTest : public ::testing::Test {
protected:
    // The widths matter below: RECEITA's 13 and TITULO's 10 are what the truncation and locate
    // cases count against. createDataSet leaves the table active, so tests append at once without
    // calling open().
    void SetUp() override
    {
        cds.addFieldDef(QStringLiteral("ID"), FieldType::Integer);
        cds.addFieldDef(QStringLiteral("QUADRO"), FieldType::Integer);
        cds.addFieldDef(QStringLiteral("RECEITA"), FieldType::String, 13);
        cds.addFieldDef(QStringLiteral("TITULO"), FieldType::String, 10);
        cds.addFieldDef(QStringLiteral("VALOR"), FieldType::Float);
        cds.createDataSet();
    }

    // Appends, sets the given fields and posts, after which the new row is the current one; fields
    // left as {} keep the Null every fresh row starts with.
    void add(const RowValues& row)
    {
        cds.append();
        setIfGiven(QStringLiteral("ID"), row.id);
        setIfGiven(QStringLiteral("QUADRO"), row.quadro);
        setIfGiven(QStringLiteral("RECEITA"), row.receita);
        setIfGiven(QStringLiteral("TITULO"), row.titulo);
        setIfGiven(QStringLiteral("VALOR"), row.valor);
        cds.post();
    }

    void setIfGiven(const QString& field, const QVariant& value)
    {
        // An invalid QVariant stands for "not given": skipping it leaves the field as append()
        // made it, Null.
        if (value.isValid())
            cds.setValue(field, value);
    }

    // IDs of the visible rows in the order the cursor walks them.
    QVector<int> walk()
    {
        QVector<int> ids;
        // Starts from first(), so the walk ends with eof set and the last visible row still
        // current; a caller that needs another current row must move the cursor again.
        for (cds.first(); !cds.eof(); cds.next())
            ids.push_back(cds.asInteger(QStringLiteral("ID")));
        return ids;
    }

    // Reads the table's ID column, not ClientDataSet::currentId(), which returns a separate row id
    // tested at the end of this file.
    int currentId() const { return cds.asInteger(QStringLiteral("ID")); }

    ClientDataSet cds;
};

}  // namespace

// Repeats twice the cycle the report module goes through: empty the table if it is active, close
// it, define and create only when there are no definitions, then open. The second run must reuse
// the definitions kept through close and see none of the first run's rows.
TEST(ClientDataSetLifecycle, PreparedTheWayEveryGenerationPreparesItsTable)
{
    ClientDataSet cds;
    EXPECT_FALSE(cds.hasFieldDefs());
    // With no field definitions there is no table shape, so both open() and createDataSet() raise.
    EXPECT_THROW(cds.open(), DataSetError);
    EXPECT_THROW(cds.createDataSet(), DataSetError);

    for (int run = 0; run < 2; ++run) {
        if (cds.active())
            cds.emptyDataSet();  // what the report module does before each generation
        cds.close();
        if (!cds.hasFieldDefs()) {
            cds.addFieldDef(QStringLiteral("SEQ"), FieldType::Integer);
            cds.addFieldDef(QStringLiteral("TITULO"), FieldType::String, 20);
            cds.createDataSet();
        }
        cds.open();
        EXPECT_EQ(cds.recordCount(), 0) << "run " << run;
        EXPECT_TRUE(cds.eof());
        cds.append();
        cds.setValue(QStringLiteral("SEQ"), run);
        cds.post();
        // A closed table reports 0 rows and refuses reads, yet keeps its rows, as reopening shows.
        cds.close();
        EXPECT_FALSE(cds.active());
        EXPECT_EQ(cds.recordCount(), 0);
        EXPECT_THROW(cds.value(QStringLiteral("SEQ")), DataSetError);
        cds.setActive(true);  // closing keeps the rows
        ASSERT_EQ(cds.recordCount(), 1);
        EXPECT_EQ(cds.value(QStringLiteral("SEQ")), QVariant(run));
    }
    // Definitions were added in the first run only, so after two runs there are still two, and
    // TITULO keeps its width of 20.
    ASSERT_EQ(cds.fieldDefs().size(), 2);
    EXPECT_EQ(cds.fieldDefs()[1].size, 20);
}

// Names are compared ignoring case, so "seq" repeats SEQ; a string width of 0 and a blank name are
// refused. Definitions change only while the table is closed, and after a change open() raises
// until createDataSet() builds a table of the new shape.
TEST(ClientDataSetLifecycle, RejectsBadDefinitions)
{
    ClientDataSet cds;
    cds.addFieldDef(QStringLiteral("SEQ"), FieldType::Integer);
    EXPECT_THROW(cds.addFieldDef(QStringLiteral("seq"), FieldType::Integer), DataSetError);
    EXPECT_THROW(cds.addFieldDef(QStringLiteral("NOME"), FieldType::String, 0), DataSetError);
    EXPECT_THROW(cds.addFieldDef(QStringLiteral(" "), FieldType::Float), DataSetError);
    cds.createDataSet();
    EXPECT_THROW(cds.addFieldDef(QStringLiteral("OUTRO"), FieldType::Float), DataSetError);
    cds.close();
    cds.addFieldDef(QStringLiteral("OUTRO"), FieldType::Float);
    EXPECT_THROW(cds.open(), DataSetError) << "new definitions need a new table";
    cds.createDataSet();
    EXPECT_EQ(cds.fieldCount(), 2);
}

// A freshly appended row holds Null in every field. Reading a Null through asFloat or asString
// gives 0.0 or an empty string, but isNull still tells it apart from empty text that was set.
TEST_F(ClientDataSetTest, FieldsOfANewRowAreNullUntilSet)
{
    cds.append();
    for (int f = 0; f < cds.fieldCount(); ++f)
        EXPECT_FALSE(cds.value(f).isValid()) << f;
    cds.setValue(QStringLiteral("TITULO"), QString());
    cds.post();
    EXPECT_TRUE(cds.isNull(QStringLiteral("VALOR")));
    EXPECT_EQ(cds.asFloat(QStringLiteral("VALOR")), 0.0);
    EXPECT_EQ(cds.asString(QStringLiteral("RECEITA")), QString());
    EXPECT_FALSE(cds.isNull(QStringLiteral("TITULO"))) << "empty text is not Null";

    cds.edit();
    // Setting an invalid QVariant turns the field back to Null.
    cds.setValue(QStringLiteral("TITULO"), QVariant());
    cds.post();
    EXPECT_TRUE(cds.isNull(QStringLiteral("TITULO")));
}

// Each case sets one field on a new row and checks the stored type and value: integer fields parse
// text with leading zeros or surrounding blanks and take a whole double, float fields take
// integers, and string fields take the text form of numbers. 2147483647 is the largest qint64 that
// still fits an integer field.
TEST_F(ClientDataSetTest, ValuesAreStoredAsTheFieldType)
{
    const struct {
        const char* field;
        QVariant given;
        QVariant stored;
    } cases[] = {
        {"ID", text("0004"), 4},
        {"ID", text(" -12 "), -12},
        {"ID", 7.0, 7},
        {"ID", qint64(2147483647), 2147483647},
        {"VALOR", text("2.5"), 2.5},
        {"VALOR", 3, 3.0},
        {"TITULO", 12, text("12")},
        {"TITULO", 2.5, text("2.5")},
        {"TITULO", text(""), text("")},
    };
    for (const auto& c : cases) {
        cds.append();
        cds.setValue(QString::fromUtf8(c.field), c.given);
        cds.post();
        const QVariant stored = cds.value(QString::fromUtf8(c.field));
        // The type is checked apart from the value, so a value that compares equal but is stored
        // as another type still fails.
        EXPECT_EQ(stored.typeId(), c.stored.typeId()) << c.field << " " << c.given.toString().toStdString();
        EXPECT_EQ(stored, c.stored) << c.field << " " << c.given.toString().toStdString();
    }
}

// Every case must raise DataSetError with the field's name in its text: 2.5 is not whole,
// 2147483648 is one past the int range, empty text is no integer, and a date is no amount.
TEST_F(ClientDataSetTest, ValuesThatDoNotFitTheFieldRaise)
{
    const struct {
        const char* field;
        QVariant given;
    } cases[] = {
        {"ID", text("abc")},           {"ID", 2.5}, {"ID", qint64(2147483648LL)}, {"ID", text("")},
        {"VALOR", text("2,5")},  // text amounts are read in the C form
        {"VALOR", QDate(2023, 3, 31)},
    };
    // One appended row serves every case; the loop never posts or appends again between refused
    // values.
    cds.append();
    for (const auto& c : cases) {
        try {
            cds.setValue(QString::fromUtf8(c.field), c.given);
            ADD_FAILURE() << "no error for " << c.field << " = " << c.given.toString().toStdString();
        } catch (const DataSetError& e) {
            EXPECT_TRUE(e.texto().contains(QString::fromUtf8(c.field))) << e.what();
        }
    }
}

// The width counts characters, not UTF-16 units or bytes: TITULO's 10 keeps ten accented letters,
// and ten emoji even though each takes two UTF-16 units. Text of exactly ten characters passes
// unchanged.
TEST_F(ClientDataSetTest, TextLongerThanItsFieldIsCutToItsLengthInCharacters)
{
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {
        {"RECEITAS DE IMPOSTOS", "RECEITAS D"},
        {"AÇÃO E SAÚDE PÚBLICA", "AÇÃO E SAÚ"},
        {"0123456789", "0123456789"},
        {"😀😀😀😀😀😀😀😀😀😀😀", "😀😀😀😀😀😀😀😀😀😀"},
    };
    for (const auto& c : cases) {
        cds.append();
        cds.setValue(QStringLiteral("TITULO"), text(c.given));
        // Read before post(): the text is already cut when it is set, not only when the row is
        // posted.
        EXPECT_EQ(cds.value(QStringLiteral("TITULO")), text(c.stored)) << c.given;
        cds.post();
    }
}

// fieldIndex counts from 0 in definition order, so TITULO is 3; an unknown name gives -1 there,
// while value() on it raises.
TEST_F(ClientDataSetTest, FieldNamesIgnoreCase)
{
    add({1, {}, {}, {}, {}});
    cds.edit();
    cds.setValue(QStringLiteral("Valor"), 9.5);
    cds.post();
    EXPECT_EQ(cds.asFloat(QStringLiteral("valor")), 9.5);
    EXPECT_EQ(cds.fieldIndex(QStringLiteral("titulo")), 3);
    EXPECT_EQ(cds.fieldIndex(QStringLiteral("NADA")), -1);
    EXPECT_THROW(cds.value(QStringLiteral("NADA")), DataSetError);
}

// On an empty table there is no current row, so edit, deleteRecord and post all raise. After add()
// the table is back in Browse, and setValue without edit or append raises and leaves it there.
TEST_F(ClientDataSetTest, ChangesNeedAnAppendOrEdit)
{
    EXPECT_THROW(cds.edit(), DataSetError) << "no current row";
    EXPECT_THROW(cds.deleteRecord(), DataSetError);
    EXPECT_THROW(cds.post(), DataSetError);
    add({1, {}, {}, {}, 1.0});
    EXPECT_THROW(cds.setValue(QStringLiteral("VALOR"), 2.0), DataSetError);
    EXPECT_EQ(cds.state(), ClientDataSet::State::Browse);
}

// cancel() drops a pending append without adding a row; after edit() it restores the values the
// row had before the edit.
TEST_F(ClientDataSetTest, CancelDiscardsThePendingRow)
{
    add({1, {}, {}, {}, 1.0});
    cds.append();
    cds.setValue(QStringLiteral("ID"), 2);
    cds.cancel();
    EXPECT_EQ(walk(), QVector<int>({1}));

    cds.edit();
    cds.setValue(QStringLiteral("VALOR"), 5.0);
    EXPECT_EQ(cds.asFloat(QStringLiteral("VALOR")), 5.0);
    cds.cancel();
    EXPECT_EQ(cds.asFloat(QStringLiteral("VALOR")), 1.0);
}

// Moving the cursor posts a pending row rather than dropping it: first() turns the append of ID 2
// into a second row, and the VALOR set in an edit is still there after locating row 2 and coming
// back to row 1.
TEST_F(ClientDataSetTest, MovingTheCursorPostsThePendingRow)
{
    add({1, 1, text("A"), {}, {}});
    cds.append();
    cds.setValue(QStringLiteral("ID"), 2);
    cds.first();
    EXPECT_EQ(cds.recordCount(), 2);

    cds.edit();
    cds.setValue(QStringLiteral("VALOR"), 3.0);
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), {2}));
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), {1}));
    EXPECT_EQ(cds.asFloat(QStringLiteral("VALOR")), 3.0);
}

// On an empty table eof() holds at once. After walking three rows the last one stays current, and
// next() from there only sets eof again without losing a row.
TEST_F(ClientDataSetTest, WalksVisibleRowsAndStopsAtTheEnd)
{
    EXPECT_TRUE(cds.eof());
    EXPECT_TRUE(walk().isEmpty());
    for (int id = 1; id <= 3; ++id)
        add({id, {}, {}, {}, {}});
    EXPECT_EQ(walk(), QVector<int>({1, 2, 3}));
    EXPECT_EQ(currentId(), 3) << "at end of data the last row stays current";
    cds.next();
    EXPECT_TRUE(cds.eof());
    EXPECT_EQ(cds.recordCount(), 3);
}

// Field lists are split on ';' with blanks around names allowed. With no index the order is append
// order, so of IDs 1, 3 and 5, which share QUADRO 1 and the same RECEITA, ID 1 is found.
TEST_F(ClientDataSetTest, LocateFindsTheEarliestAppendedMatch)
{
    add({1, 1, text("1112.50.00"), {}, {}});
    add({2, 1, text("1112.50.01"), {}, {}});
    add({3, 1, text("1112.50.00"), {}, {}});
    add({4, 2, text("1112.50.00"), {}, {}});
    add({5, 1, text("1112.50.00"), {}, {}});

    ASSERT_TRUE(cds.locate(QStringLiteral("QUADRO;RECEITA"), {1, QStringLiteral("1112.50.00")}));
    EXPECT_EQ(currentId(), 1);
    ASSERT_TRUE(cds.locate(QStringLiteral("QUADRO ; RECEITA"), {2, QStringLiteral("1112.50.00")}));
    EXPECT_EQ(currentId(), 4);
    ASSERT_TRUE(cds.locate(QStringLiteral("RECEITA"), {QStringLiteral("1112.50.01")}));
    EXPECT_EQ(currentId(), 2);
}

// Each locate starts from row 1, so a failed search can be checked to leave the cursor there.
// Values are converted as setValue converts them: "0004" and 4.0 match QUADRO 4, "2.50" matches
// 2.5, and text longer than RECEITA's 13 characters is cut to "1112.50.00.01" before comparing. A
// null value matches only a Null field and empty text only empty text, which is why ID 2 and ID 3
// differ.
TEST_F(ClientDataSetTest, LocateReadsEachValueAsItsFieldType)
{
    add({1, 4, text("1112.50.00.01"), {}, 2.5});
    add({2, {}, {}, {}, {}});
    add({3, 4, text(""), {}, {}});

    const struct {
        const char* fields;
        QVariantList values;
        int expectedId;  // 0: not found, -1: the value cannot be read as the field type
    } cases[] = {
        {"QUADRO", {text("0004")}, 1},
        {"QUADRO", {4.0}, 1},
        {"QUADRO", {qint64(4)}, 1},
        {"QUADRO", {text("4.5")}, -1},
        {"VALOR", {text("2.50")}, 1},
        {"RECEITA", {text("1112.50.00.01.99")}, 1},  // cut to the field like a stored value
        {"RECEITA", {text("1112.50.00.0")}, 0},
        {"RECEITA", {QVariant()}, 2},
        {"RECEITA", {text("")}, 3},
        {"QUADRO;RECEITA", {QVariant(), QVariant()}, 2},
        {"quadro;receita", {4, text("")}, 3},
    };
    for (const auto& c : cases) {
        const QString fields = QString::fromUtf8(c.fields);
        cds.first();
        // A value that cannot be read as its field's type raises instead of simply not matching.
        if (c.expectedId < 0) {
            EXPECT_THROW(cds.locate(fields, c.values), DataSetError) << c.fields;
            continue;
        }
        const bool found = cds.locate(fields, c.values);
        EXPECT_EQ(found, c.expectedId != 0) << c.fields;
        EXPECT_EQ(currentId(), found ? c.expectedId : 1) << c.fields << ": a failed locate leaves the cursor";
    }
}

// locate raises when the values and the fields differ in number, when a field is unknown, and when
// the list names no field at all.
TEST_F(ClientDataSetTest, LocateRejectsBadArguments)
{
    add({1, 1, text("A"), {}, {}});
    EXPECT_THROW(cds.locate(QStringLiteral("QUADRO;RECEITA"), {1}), DataSetError);
    EXPECT_THROW(cds.locate(QStringLiteral("QUADRO;NADA"), {1, 2}), DataSetError);
    EXPECT_THROW(cds.locate(QStringLiteral(" ; "), {}), DataSetError);
}

// locate gives the first match in the current order, not in append order. Under the TITULO index,
// "a" (ID 2) comes before "b" and "c", and a later row whose "0" sorts first becomes the match.
// With the filter hiding "0" and "a", the visible matches sort as ID 4 ("b") then ID 1 ("c"), so
// ID 4 is found.
TEST_F(ClientDataSetTest, LocateFollowsTheIndexAndTheFilter)
{
    add({1, 1, text("A"), text("c"), {}});
    add({2, 1, text("A"), text("a"), {}});
    add({3, 2, text("A"), text("b"), {}});
    add({4, 1, text("A"), text("b"), {}});
    const QVariantList key = {1, QStringLiteral("A")};

    ASSERT_TRUE(cds.locate(QStringLiteral("QUADRO;RECEITA"), key));
    EXPECT_EQ(currentId(), 1);
    cds.setIndexFieldNames(QStringLiteral("TITULO"));
    ASSERT_TRUE(cds.locate(QStringLiteral("QUADRO;RECEITA"), key));
    EXPECT_EQ(currentId(), 2);

    add({5, 1, text("A"), text("0"), {}});  // sorts before every other match
    ASSERT_TRUE(cds.locate(QStringLiteral("QUADRO;RECEITA"), key));
    EXPECT_EQ(currentId(), 5);

    cds.setFilter(QStringLiteral("TITULO <> '0' AND TITULO <> 'a'"));
    cds.setFiltered(true);
    ASSERT_TRUE(cds.locate(QStringLiteral("QUADRO;RECEITA"), key));
    EXPECT_EQ(currentId(), 4);
    EXPECT_FALSE(cds.locate(QStringLiteral("ID"), {2})) << "locate sees the visible rows only";
}

// The hashed locate must answer exactly what a first-match scan in the current order answers,
// whatever happened to the table since the hash was built.
TEST_F(ClientDataSetTest, LocateAgreesWithAScanThroughEveryKindOfChange)
{
    // The fixed seed makes every run take the same steps, so a step number in a failure can be
    // replayed.
    std::mt19937 random(20230331);
    // Draws an integer in [0, n) from the seeded generator; n must be above zero.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // The invalid QVariant in each list brings null keys and Null fields into the comparisons.
    const QVariant receitas[] = {text("A"), text("B"), text("C"), QVariant()};
    const QVariant titulos[] = {text("x"), text("y"), text("z"), QVariant()};
    // The empty name clears the index, going back to append order.
    const QString indexes[] = {QString(), QStringLiteral("TITULO"), QStringLiteral("RECEITA;TITULO"),
                               QStringLiteral("QUADRO;VALOR")};
    const QString filters[] = {QStringLiteral("QUADRO = 1"), QStringLiteral("NOT RECEITA = 'B'"),
                               QStringLiteral("TITULO LIKE '%'")};
    const QString keyLists[] = {QStringLiteral("QUADRO;RECEITA"), QStringLiteral("RECEITA"),
                                QStringLiteral("TITULO;QUADRO")};

    // Builds random key values for a ';' list; it knows QUADRO and RECEITA, and every other name
    // gets a TITULO value.
    auto valuesFor = [&](const QString& keys) {
        QVariantList values;
        for (const QString& field : keys.split(u';')) {
            if (field == u"QUADRO")
                values << 1 + pick(3);
            else if (field == u"RECEITA")
                values << receitas[pick(4)];
            else
                values << titulos[pick(4)];
        }
        return values;
    };
    // The reference answer: walks the visible rows in the current order and returns the ID of the
    // first whose fields all equal the values, or 0 when none does.
    auto scan = [&](const QString& keys, const QVariantList& values) {
        const QStringList fields = keys.split(u';');
        for (cds.first(); !cds.eof(); cds.next()) {
            bool all = true;
            for (int i = 0; i < fields.size(); ++i)
                all = all && cds.value(fields[i]) == values[i];
            if (all)
                return currentId();
        }
        return 0;
    };
    // Steps 0 to count−1 rows past the first visible one; max(1, …) keeps pick's argument above
    // zero.
    auto goToRandomRow = [&]() {
        cds.first();
        for (int steps = pick(std::max(1, cds.recordCount())); steps > 0; --steps)
            cds.next();
    };

    int nextId = 1;
    // Operations are weighted out of 100: 45 appends, 20 edits of a located key the way the merge
    // does it, 15 edits of one field on a random row, 8 deletes, 5 index changes, 4 filter changes
    // and 3 filter toggles. With no visible rows, the edit and delete branches fall through to an
    // index change.
    for (int step = 0; step < 1500; ++step) {
        const int op = pick(100);
        if (op < 45) {
            add({nextId++, 1 + pick(3), receitas[pick(4)], titulos[pick(4)], double(pick(5))});
        } else if (op < 65 && cds.recordCount() > 0) {
            // the merge's way: find the row of a key and replace an amount
            if (cds.locate(QStringLiteral("QUADRO;RECEITA"), valuesFor(QStringLiteral("QUADRO;RECEITA")))) {
                cds.edit();
                cds.setValue(QStringLiteral("VALOR"), double(pick(5)));
                cds.post();
            }
        } else if (op < 80 && cds.recordCount() > 0) {
            goToRandomRow();
            cds.edit();
            const char* fields[] = {"QUADRO", "RECEITA", "TITULO"};
            const QString field = QString::fromUtf8(fields[pick(3)]);
            cds.setValue(field, field == u"QUADRO" ? QVariant(1 + pick(3))
                                                   : (field == u"RECEITA" ? receitas[pick(4)] : titulos[pick(4)]));
            cds.post();
        } else if (op < 88 && cds.recordCount() > 0) {
            goToRandomRow();
            cds.deleteRecord();
        } else if (op < 93) {
            cds.setIndexFieldNames(indexes[pick(4)]);
        } else if (op < 97) {
            cds.setFilter(filters[pick(3)]);
        } else {
            cds.setFiltered(!cds.filtered());
        }

        // After every step each key list is checked against scan. scan moves the cursor, so before
        // is read after it, and a failed locate must leave the cursor on that row.
        for (const QString& keys : keyLists) {
            const QVariantList values = valuesFor(keys);
            const int expected = scan(keys, values);
            const int before = currentId();
            const bool found = cds.locate(keys, values);
            // found ? currentId() : 0 folds both outcomes into one comparison with scan's result.
            ASSERT_EQ(found ? currentId() : 0, expected) << "step " << step << " keys " << keys.toStdString();
            if (!found) {
                ASSERT_EQ(currentId(), before) << "step " << step;
            }
        }
    }
}

// Null sorts before any text and equal keys keep their append order: Nulls 2 and 5, then "a" 3 and
// 6, then "b" 1 and 4. Clearing the index brings back append order, and naming an unknown field
// raises.
TEST_F(ClientDataSetTest, IndexIsAStableAscendingSortWithNullFirst)
{
    const QVariant titulos[] = {text("b"), {}, text("a"), text("b"), {}, text("a")};
    for (int i = 0; i < 6; ++i)
        add({i + 1, 1, {}, titulos[i], {}});
    cds.setIndexFieldNames(QStringLiteral("TITULO"));
    EXPECT_EQ(walk(), QVector<int>({2, 5, 3, 6, 1, 4}));
    cds.setIndexFieldNames(QString());
    EXPECT_EQ(walk(), QVector<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_THROW(cds.setIndexFieldNames(QStringLiteral("TITULO;NADA")), DataSetError);
}

// Rows sort by QUADRO, then by VALOR within equal QUADRO, both as numbers: -1 first; within 9, the
// Null VALOR of ID 5 before 2.0, 2.5 and 3.0; within 10, -2.0 before 1.0.
TEST_F(ClientDataSetTest, IndexComparesNumbersNumericallyOverSeveralFields)
{
    const RowValues rows[] = {
        {1, 10, {}, {}, 1.0}, {2, 9, {}, {}, 3.0},   {3, 9, {}, {}, 2.5}, {4, -1, {}, {}, 0.0},
        {5, 9, {}, {}, {}},   {6, 10, {}, {}, -2.0}, {7, 9, {}, {}, 2.0},
    };
    for (const RowValues& row : rows)
        add(row);
    cds.setIndexFieldNames(QStringLiteral("QUADRO;VALOR"));
    EXPECT_EQ(walk(), QVector<int>({4, 5, 7, 3, 2, 6, 1}));
}

TEST_F(ClientDataSetTest, IndexOrdersTextByCodePoint)
{
    // Binary order: capitals before small letters, accents after ASCII, and a character beyond the
    // BMP after every BMP character (UTF-16 unit order would put it before U+FF21).
    const char* titulos[] = {"b", "B", "😀", "a", "É", "Ａ", "Z", "ab"};
    // Expected order by code point: "B" 2, "Z" 7, "a" 4, "ab" 8, "b" 1, "É" 5, "Ａ" 6, and the
    // emoji 3 last.
    for (int i = 0; i < 8; ++i)
        add({i + 1, {}, {}, text(titulos[i]), {}});
    cds.setIndexFieldNames(QStringLiteral("TITULO"));
    EXPECT_EQ(walk(), QVector<int>({2, 7, 4, 8, 1, 5, 6, 3}));
}

// Setting an index keeps the current row current. Later appends land in index order, with the
// second "c" after the first by stability, and the edit to "z" moves row 2 to the end while it
// stays current, so next() reaches eof.
TEST_F(ClientDataSetTest, IndexedTableKeepsItsOrderThroughAppendsAndEdits)
{
    add({1, 1, {}, text("m"), {}});
    add({2, 1, {}, text("c"), {}});
    cds.setIndexFieldNames(QStringLiteral("TITULO"));
    EXPECT_EQ(currentId(), 2) << "the current row stays current";

    add({3, 1, {}, text("f"), {}});
    EXPECT_EQ(currentId(), 3);
    add({4, 1, {}, text("c"), {}});
    EXPECT_EQ(walk(), QVector<int>({2, 4, 3, 1}));

    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), {2}));
    cds.edit();
    cds.setValue(QStringLiteral("TITULO"), QStringLiteral("z"));
    cds.post();
    EXPECT_EQ(currentId(), 2) << "an edited row stays current where it lands";
    cds.next();
    EXPECT_TRUE(cds.eof());
    EXPECT_EQ(walk(), QVector<int>({4, 3, 1, 2}));
}

// The filter text is read against the field types, so "0001" compares as the integer 1. While
// filtering is on, recordCount counts only visible rows: of IDs 1 to 6, those with id % 3 == 1 are
// 1 and 4.
TEST_F(ClientDataSetTest, FilterRestrictsTheVisibleRows)
{
    for (int id = 1; id <= 6; ++id)
        add({id, id % 3, {}, {}, double(id)});
    cds.setFilter(QStringLiteral("QUADRO = 0001"));
    EXPECT_EQ(cds.recordCount(), 6) << "the filter acts only while filtering is on";
    cds.setFiltered(true);
    EXPECT_EQ(walk(), QVector<int>({1, 4}));
    EXPECT_EQ(cds.recordCount(), 2);

    cds.setFilter(QStringLiteral("QUADRO = 2"));
    EXPECT_EQ(walk(), QVector<int>({2, 5}));

    // A filter that does not parse raises, and the previous filter stays in force.
    EXPECT_THROW(cds.setFilter(QStringLiteral("QUADRO = ")), DataSetError);
    EXPECT_EQ(cds.filter(), QStringLiteral("QUADRO = 2")) << "a rejected filter leaves the old one";
    EXPECT_EQ(walk(), QVector<int>({2, 5}));

    cds.setFiltered(false);
    EXPECT_EQ(walk(), QVector<int>({1, 2, 3, 4, 5, 6}));
}

// A row that stops matching when it is posted leaves the view, and the next visible row becomes
// current; the row stays in the table, as turning the filter off shows.
TEST_F(ClientDataSetTest, RowsThatStopMatchingTheFilterLeaveTheView)
{
    for (int id = 1; id <= 3; ++id)
        add({id, 1, {}, {}, {}});
    cds.setFilter(QStringLiteral("QUADRO = 1"));
    cds.setFiltered(true);
    add({4, 2, {}, {}, {}});
    EXPECT_EQ(cds.recordCount(), 3) << "an appended row that fails the filter is kept but hidden";

    cds.first();
    cds.edit();
    cds.setValue(QStringLiteral("QUADRO"), 2);
    cds.post();
    EXPECT_EQ(currentId(), 2) << "the next row takes the place of the one that left";
    EXPECT_EQ(walk(), QVector<int>({2, 3}));
    cds.setFiltered(false);
    EXPECT_EQ(walk(), QVector<int>({1, 2, 3, 4}));
}

// Filter and index may be set before any field exists; they are checked when createDataSet builds
// the table, so an unknown field then makes createDataSet raise. With the filter SEQ = 2, two of
// the four rows are visible.
TEST(ClientDataSetFilter, FilterSetBeforeTheFieldsIsCompiledWhenTheTableIsCreated)
{
    ClientDataSet cds;
    cds.setFilter(QStringLiteral("SEQ = 2"));
    cds.setFiltered(true);
    cds.setIndexFieldNames(QStringLiteral("SEQ"));
    cds.addFieldDef(QStringLiteral("SEQ"), FieldType::Integer);
    cds.createDataSet();
    for (int seq : {3, 2, 1, 2}) {
        cds.append();
        cds.setValue(QStringLiteral("SEQ"), seq);
        cds.post();
    }
    EXPECT_EQ(cds.recordCount(), 2);

    ClientDataSet bad;
    bad.setFilter(QStringLiteral("NADA = 1"));
    bad.addFieldDef(QStringLiteral("SEQ"), FieldType::Integer);
    EXPECT_THROW(bad.createDataSet(), DataSetError);
}

// Deleting makes the following row current, so the loop calls next() only when it keeps a row;
// calling it after a delete would skip a row.
TEST_F(ClientDataSetTest, DeleteRemovesTheCurrentRow)
{
    for (int id = 1; id <= 6; ++id)
        add({id, id % 2, {}, {}, {}});
    cds.first();
    while (!cds.eof()) {
        if (cds.asInteger(QStringLiteral("QUADRO")) == 0)
            cds.deleteRecord();
        else
            cds.next();
    }
    EXPECT_EQ(walk(), QVector<int>({1, 3, 5}));

    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), {3}));
    cds.deleteRecord();
    // Deleting ID 3 makes the next visible row, ID 5, current.
    EXPECT_EQ(currentId(), 5);
    EXPECT_FALSE(cds.locate(QStringLiteral("ID"), {3}));

    cds.append();
    cds.deleteRecord();  // deleting a row being appended just drops it
    EXPECT_EQ(walk(), QVector<int>({1, 5}));
}

// emptyDataSet drops the rows and whatever locate could find among them, but keeps the
// definitions, the index and the filter, so rows added later are found again.
TEST_F(ClientDataSetTest, EmptyingKeepsFieldsIndexAndFilter)
{
    for (int id = 1; id <= 3; ++id)
        add({id, 1, {}, text("t"), {}});
    cds.setIndexFieldNames(QStringLiteral("TITULO"));
    ASSERT_TRUE(cds.locate(QStringLiteral("QUADRO"), {1}));
    cds.emptyDataSet();
    EXPECT_EQ(cds.recordCount(), 0);
    EXPECT_TRUE(cds.eof());
    EXPECT_FALSE(cds.locate(QStringLiteral("QUADRO"), {1}));
    EXPECT_EQ(cds.indexFieldNames(), QStringLiteral("TITULO"));
    add({9, 1, {}, text("t"), {}});
    EXPECT_TRUE(cds.locate(QStringLiteral("QUADRO"), {1}));
    EXPECT_EQ(currentId(), 9);
}

// Conversions for the other types: the text "TRUE" is read as a boolean, a date-time set in a Date
// field keeps only its date, a date set in a DateTime field becomes its start of day, and a Blob
// keeps its bytes, zero included. locate converts "2023-03-31" and 1 to Date and Boolean the same
// way.
TEST(ClientDataSetTypes, HoldsBooleansDatesAndBytes)
{
    ClientDataSet cds;
    cds.addFieldDef(QStringLiteral("ATIVO"), FieldType::Boolean);
    cds.addFieldDef(QStringLiteral("DIA"), FieldType::Date);
    cds.addFieldDef(QStringLiteral("MOMENTO"), FieldType::DateTime);
    cds.addFieldDef(QStringLiteral("ARQUIVO"), FieldType::Blob);
    cds.createDataSet();
    const QDateTime moment(QDate(2023, 3, 31), QTime(14, 30, 15, 250));
    cds.append();
    cds.setValue(QStringLiteral("ATIVO"), QStringLiteral("TRUE"));
    cds.setValue(QStringLiteral("DIA"), moment);
    cds.setValue(QStringLiteral("MOMENTO"), QDate(2023, 3, 31));
    cds.setValue(QStringLiteral("ARQUIVO"), QByteArray("\x89PNG\0", 5));
    cds.post();
    EXPECT_EQ(cds.value(QStringLiteral("ATIVO")), QVariant(true));
    EXPECT_EQ(cds.value(QStringLiteral("DIA")), QVariant(QDate(2023, 3, 31)));
    EXPECT_EQ(cds.value(QStringLiteral("MOMENTO")), QVariant(QDate(2023, 3, 31).startOfDay()));
    EXPECT_EQ(cds.value(QStringLiteral("ARQUIVO")).toByteArray().size(), 5);
    EXPECT_TRUE(cds.locate(QStringLiteral("DIA;ATIVO"), {QStringLiteral("2023-03-31"), 1}));

    cds.edit();
    EXPECT_THROW(cds.setValue(QStringLiteral("ATIVO"), QStringLiteral("talvez")), DataSetError);
    // Text that is not a boolean, or not a date the field can read, raises.
    EXPECT_THROW(cds.setValue(QStringLiteral("DIA"), QStringLiteral("31/02/2023")), DataSetError);
}

// A row's stable id follows the row, not its place: facts kept by id stay with the row when the
// index reorders the table or a filter hides others.
TEST_F(ClientDataSetTest, TheCurrentRowsIdFollowsItThroughIndexAndFilter)
{
    // An empty table has no current row, and currentId() is 0 then.
    EXPECT_EQ(cds.currentId(), 0u);
    QHash<int, quint64> idDaLinha;
    for (int id : {3, 1, 2}) {
        add({id, 1, text("R"), text("T"), 0.0});
        idDaLinha.insert(id, cds.currentId());
    }
    // Three rows give three distinct row ids.
    EXPECT_EQ(QSet<quint64>(idDaLinha.begin(), idDaLinha.end()).size(), 3);
    cds.setIndexFieldNames(QStringLiteral("ID"));
    for (cds.first(); !cds.eof(); cds.next())
        EXPECT_EQ(cds.currentId(), idDaLinha.value(currentId()));
    cds.setFilter(QStringLiteral("ID = 2"));
    cds.setFiltered(true);
    cds.first();
    EXPECT_EQ(cds.currentId(), idDaLinha.value(2));
}
