/*
 * Tests the change log of a ClientDataSet and its saving and loading as an XML data packet. The
 * change-log test builds the log by editing, inserting and deleting with logging on, and checks
 * what changes() and mergeChangeLog() report. The packet tests compare saveToXml with fixed byte
 * strings, reload what was saved, read other encodings and tolerated variants, and check that a
 * refused packet leaves the table as it was. Sample packets from a shared folder, set by an
 * environment variable, are read when present, and small files in the source tree each hold one
 * malformed packet whose error message is checked.
 */
#include "platform/dataset/ClientDataSet.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <memory>

using namespace qarn::dataset;

namespace {

// Turns a UTF-8 literal into a QString, for the accented and non-Latin text below.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

using Row = QVector<QVariant>;

// Walks the visible rows from first(), so it moves the cursor; each row holds the field values in
// definition order, with Null as an invalid QVariant.
QVector<Row> currentRows(ClientDataSet& cds)
{
    QVector<Row> rows;
    for (cds.first(); !cds.eof(); cds.next()) {
        Row row;
        for (int f = 0; f < cds.fieldCount(); ++f)
            row.push_back(cds.value(f));
        rows.push_back(row);
    }
    return rows;
}

// Values are set by position, so a shorter Row leaves the remaining fields Null.
void addRow(ClientDataSet& cds, const Row& values)
{
    cds.append();
    for (int f = 0; f < values.size(); ++f)
        cds.setValue(f, values[f]);
    cds.post();
}

// The two-column table of the format notes' examples.
void defineIdNome(ClientDataSet& cds)
{
    cds.addFieldDef(QStringLiteral("ID"), FieldType::Integer);
    cds.addFieldDef(QStringLiteral("NOME"), FieldType::String, 60);
}

// saveToXml writes this prolog, with its two trailing blanks, before the DATAPACKET element; the
// equality checks below depend on it byte for byte.
const QByteArray kUtf8Prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  ";
// A prolog with no encoding declared: the reader takes the bytes after it as 8-bit code-page text
// unless a UTF-8 byte order mark comes first.
const QByteArray kPlainProlog = "<?xml version=\"1.0\" standalone=\"yes\"?>  ";
// The FIELDS of defineIdNome's table as saved: ID as i4 and NOME as string with WIDTH 60.
const QByteArray kIdNomeFields =
    "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"ID\" fieldtype=\"i4\"/>"
    "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"60\"/></FIELDS>";

// Ana and Bruno loaded; Ana renamed, Carla inserted, Bruno deleted.
const QByteArray kLogBody =
    "<PARAMS CHANGE_LOG=\"3 1 8 4 0 4 2 0 2\"/></METADATA><ROWDATA><ROW RowState=\"1\" ID=\"1\" NOME=\"Ana\"/>"
    "<ROW RowState=\"2\" ID=\"2\" NOME=\"Bruno\"/><ROW RowState=\"8\" ID=\"1\" NOME=\"Ana Paula\"/>"
    "<ROW RowState=\"4\" ID=\"3\" NOME=\"Carla\"/></ROWDATA></DATAPACKET>";
// The same table after mergeChangeLog: an empty PARAMS with no log, and plain rows with no
// RowState.
const QByteArray kMergedBody =
    "<PARAMS/></METADATA><ROWDATA><ROW ID=\"1\" NOME=\"Ana Paula\"/><ROW ID=\"3\" NOME=\"Carla\"/></ROWDATA>"
    "</DATAPACKET>";

}  // namespace

TEST(ChangeLog, RecordsInsertsEditsAndDeletesWithTheValuesFromBefore)
{
    ClientDataSet cds;
    defineIdNome(cds);
    cds.createDataSet();
    // Rows added while logging is off form the base the log is measured against, so they are not
    // changes.
    cds.setLogChanges(false);
    addRow(cds, {1, QStringLiteral("Ana")});
    addRow(cds, {2, QStringLiteral("Bruno")});
    addRow(cds, {4, QStringLiteral("Davi")});
    cds.setLogChanges(true);
    EXPECT_EQ(cds.changeCount(), 0) << "rows added without the log are the base";

    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), {1}));
    cds.edit();
    cds.setValue(QStringLiteral("NOME"), QStringLiteral("Ana Paula"));
    cds.post();
    // A second edit of the same row updates its one Modified entry: values become the latest,
    // while original stays the base.
    cds.edit();
    cds.setValue(QStringLiteral("NOME"), QStringLiteral("Ana Maria"));
    cds.post();
    addRow(cds, {3, QStringLiteral("Carla")});
    // Editing a row inserted under the log keeps it one Inserted entry that holds the new values.
    cds.edit();
    cds.setValue(QStringLiteral("NOME"), QStringLiteral("Carla Dias"));
    cds.post();
    addRow(cds, {5, QStringLiteral("Eva")});
    cds.deleteRecord();  // an inserted row deleted again leaves nothing to apply
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), {2}));
    cds.deleteRecord();
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), {4}));
    cds.edit();
    cds.setValue(QStringLiteral("NOME"), QStringLiteral("Davi Luz"));
    cds.post();
    cds.deleteRecord();  // a modified row is deleted with its values from before the edit

    // Four entries remain: ID 5, inserted and then deleted, left none, and ID 4, edited before its
    // deletion, is one Deleted entry with its base values.
    const std::vector<LoggedRow> changes = cds.changes();
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].change, RowChange::Modified);
    EXPECT_EQ(changes[0].values, (Row{1, QStringLiteral("Ana Maria")}));
    EXPECT_EQ(changes[0].original, (Row{1, QStringLiteral("Ana")}));
    EXPECT_EQ(changes[1].change, RowChange::Inserted);
    EXPECT_EQ(changes[1].values, (Row{3, QStringLiteral("Carla Dias")}));
    EXPECT_EQ(changes[2].change, RowChange::Deleted);
    EXPECT_EQ(changes[2].original, (Row{2, QStringLiteral("Bruno")}));
    EXPECT_EQ(changes[3].change, RowChange::Deleted);
    EXPECT_EQ(changes[3].original, (Row{4, QStringLiteral("Davi")}));
    EXPECT_EQ(cds.changeCount(), 4);

    // Merging makes the current rows the new base and empties the log.
    cds.mergeChangeLog();
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_EQ(currentRows(cds), (QVector<Row>{{1, QStringLiteral("Ana Maria")}, {3, QStringLiteral("Carla Dias")}}));

    cds.first();
    cds.edit();
    cds.setValue(QStringLiteral("NOME"), QStringLiteral("Ana Maria"));
    cds.post();
    EXPECT_EQ(cds.changeCount(), 0) << "an edit that changes nothing is not a change";
    addRow(cds, {6, QStringLiteral("Fábio")});
    cds.emptyDataSet();
    EXPECT_EQ(cds.changeCount(), 0) << "emptying drops the rows with their log";
    EXPECT_EQ(cds.recordCount(), 0);
}

// Makes, by hand, the same changes that kLogBody carries and compares saveToXml with it byte for
// byte, before and after the merge.
TEST(DataPacket, WritesTheFormOfTheFormatNotesWithAndWithoutALog)
{
    ClientDataSet cds;
    defineIdNome(cds);
    cds.createDataSet();
    cds.setLogChanges(false);
    addRow(cds, {1, QStringLiteral("Ana")});
    addRow(cds, {2, QStringLiteral("Bruno")});
    cds.setLogChanges(true);
    cds.first();
    cds.edit();
    cds.setValue(QStringLiteral("NOME"), QStringLiteral("Ana Paula"));
    cds.post();
    addRow(cds, {3, QStringLiteral("Carla")});
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), {2}));
    cds.deleteRecord();

    EXPECT_EQ(cds.saveToXml(), kUtf8Prolog + kIdNomeFields + kLogBody);
    cds.mergeChangeLog();
    EXPECT_EQ(cds.saveToXml(), kUtf8Prolog + kIdNomeFields + kMergedBody);
}

// Loading a packet that has a log applies it to give the current rows and keeps its entries
// pending, so a later save writes the same log. Both prologs load alike because the packet text is
// ASCII.
TEST(DataPacket, ChangeLogOfAPacketIsReplayedAndKeptPending)
{
    for (const QByteArray& prolog : {kPlainProlog, kUtf8Prolog}) {
        ClientDataSet cds;
        cds.loadFromXml(prolog + kIdNomeFields + kLogBody);
        EXPECT_EQ(currentRows(cds), (QVector<Row>{{1, QStringLiteral("Ana Paula")}, {3, QStringLiteral("Carla")}}));
        const std::vector<LoggedRow> changes = cds.changes();
        ASSERT_EQ(changes.size(), 3u);
        EXPECT_EQ(changes[0].change, RowChange::Modified);
        EXPECT_EQ(changes[0].original, (Row{1, QStringLiteral("Ana")}));
        EXPECT_EQ(changes[1].change, RowChange::Inserted);
        EXPECT_EQ(changes[2].change, RowChange::Deleted);
        EXPECT_EQ(changes[2].original, (Row{2, QStringLiteral("Bruno")}));
        EXPECT_EQ(cds.saveToXml(), kUtf8Prolog + kIdNomeFields + kLogBody) << "the log survives a save";
        cds.mergeChangeLog();
        EXPECT_EQ(cds.saveToXml(), kUtf8Prolog + kIdNomeFields + kMergedBody);
    }
}

// Covers every field type with values at their edges: the lowest int, text that needs XML escaping
// plus a backslash and a euro sign, a double that needs full precision, a year below 1000,
// milliseconds, CR LF and a tab in a memo, bytes with a zero, and a field name with blanks and
// symbols. The third row is all Null.
TEST(DataPacket, EveryFieldTypeSurvivesARoundTrip)
{
    ClientDataSet cds;
    cds.addFieldDef(QStringLiteral("ID"), FieldType::Integer);
    cds.addFieldDef(QStringLiteral("NOME"), FieldType::String, 60);
    cds.addFieldDef(QStringLiteral("SALDO"), FieldType::Float);
    cds.addFieldDef(QStringLiteral("ATIVO"), FieldType::Boolean);
    cds.addFieldDef(QStringLiteral("NASC"), FieldType::Date);
    cds.addFieldDef(QStringLiteral("ALTERADO"), FieldType::DateTime);
    cds.addFieldDef(QStringLiteral("OBS"), FieldType::Memo);
    cds.addFieldDef(QStringLiteral("FOTO"), FieldType::Blob);
    cds.addFieldDef(QStringLiteral("Preço (R$)"), FieldType::Float);
    cds.createDataSet();
    // -2147483647 - 1 spells the lowest int as an int expression, since the literal 2147483648
    // does not fit an int.
    const QVector<Row> rows = {
        {-2147483647 - 1, u8("Conceição D'Ávila <\"&\"> \\ €"), 99.9 + 1e-14, true, QDate(987, 4, 12),
         QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15, 250)), u8("Linha 1\r\nLinha 2\tfim ™"),
         QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10), 1234.5},
        {0, QString(""), -0.1, false, QDate(2001, 1, 1), QDate(2024, 3, 5).startOfDay(), QString(""), QByteArray(""),
         1e300},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
    };
    for (const Row& r : rows)
        addRow(cds, r);
    cds.first();
    cds.edit();
    cds.setValue(QStringLiteral("NOME"), u8("José"));
    cds.post();
    const QVector<Row> expected = currentRows(cds);
    const QByteArray packet = cds.saveToXml();

    // A table with no definitions takes them from the packet, name with blanks and symbols
    // included. The three rows were added with logging on and never merged, so three inserts are
    // still pending, the first one's edit folded into its insert.
    ClientDataSet adopting;
    adopting.loadFromXml(packet);
    EXPECT_EQ(currentRows(adopting), expected);
    EXPECT_EQ(adopting.fieldDefs()[8].name, u8("Preço (R$)"));
    EXPECT_EQ(adopting.changeCount(), 3);

    // A table defined beforehand loads into its own definitions and must get the same values,
    // keeping an empty text apart from Null.
    ClientDataSet defined;
    for (const FieldDef& def : cds.fieldDefs())
        defined.addFieldDef(def.name, def.type, def.size);
    defined.loadFromXml(packet);
    EXPECT_EQ(currentRows(defined), expected);
    EXPECT_TRUE(currentRows(defined)[1][1].isValid()) << "an empty text is not Null";
    EXPECT_FALSE(currentRows(defined)[2][1].isValid());
}

TEST(DataPacket, ReadsBothEncodingsAndTheToleratedVariants)
{
    const QByteArray fields =
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"40\"/>"
        "<FIELD attrname=\"QUANDO\" fieldtype=\"SQLdateTime\"/><FIELD attrname=\"U\" fieldtype=\"string.uni\" "
        "WIDTH=\"20\"/></FIELDS><PARAMS/></METADATA><ROWDATA>";
    const QByteArray end = "</ROWDATA></DATAPACKET>";
    struct Case {
        const char* what;
        QByteArray packet;
        QString nome;
        QDateTime quando;
        QString u;
    };
    const QDateTime t1(QDate(2019, 6, 12), QTime(10, 30, 15));
    // Cases that leave QUANDO or U out expect an invalid QDateTime and empty text, which is how a
    // Null field reads back.
    const Case cases[] = {
        {"plain form: raw Windows-1252 bytes, a reference is a byte of the code page",
         kPlainProlog + fields + "<ROW NOME=\"Jos\xE9 \x80 &#128; &#233;\" QUANDO=\"20190612T10:30:15000\"/>" + end,
         u8("José € € é"),
         t1,
         {}},
        {"UTF-8 form",
         kUtf8Prolog + fields + u8("<ROW NOME=\"Conceição\" QUANDO=\"20190612\"/>").toUtf8() + end,
         u8("Conceição"),
         QDate(2019, 6, 12).startOfDay(),
         {}},
        {"UTF-8 with a BOM and no declaration",
         "\xEF\xBB\xBF" + kPlainProlog + fields + u8("<ROW NOME=\"ação\"/>").toUtf8() + end,
         u8("ação"),
         {},
         {}},
        {"UTF-8 declared over 8-bit bytes is read as 8-bit",
         kUtf8Prolog + fields + "<ROW NOME=\"a\xE7\xE3o\"/>" + end,
         u8("ação"),
         {},
         {}},
        {"separators in dates and short seconds, references without padding, surrogate halves",
         kPlainProlog + fields +
             "<ROW NOME=\"a&#13;&#10;b\" QUANDO=\"2019-06-12 10:30:15\" U=\"&#55357;&#56832;&#233;\"/>" + end,
         u8("a\r\nb"), t1, u8("😀é")},
        {"indented, comment after the root, stray PARAMS end tag, unused row",
         kPlainProlog + QByteArray(fields).replace("<PARAMS/>", "<PARAMS CHANGE_LOG=\"2 0 4\"/></PARAMS>") +
             "\n\t<ROW RowState=\"32\" NOME=\"x\"/>\n\t<ROW RowState=\"4\" NOME=\"y\"\n\t "
             "QUANDO=\"19950202T01:05:03000\"/>\n" +
             end + "\n<!-- fim -->\n",
         QStringLiteral("y"),
         QDateTime(QDate(1995, 2, 2), QTime(1, 5, 3)),
         {}},
    };
    // A load error is reported with the case's name and the loop goes on, so one failing variant
    // does not hide the others.
    for (const Case& c : cases) {
        ClientDataSet cds;
        try {
            cds.loadFromXml(c.packet);
        } catch (const DataSetError& e) {
            ADD_FAILURE() << c.what << ": " << e.texto().toStdString();
            continue;
        }
        ASSERT_EQ(cds.recordCount(), 1) << c.what;
        EXPECT_EQ(cds.value(QStringLiteral("NOME")), QVariant(c.nome)) << c.what;
        EXPECT_EQ(cds.value(QStringLiteral("QUANDO")).toDateTime(), c.quando) << c.what;
        EXPECT_EQ(cds.asString(QStringLiteral("U")), c.u) << c.what;
    }
}

// Reads the sample packet of the format notes: bin.hex with SUBTYPE Text becomes a Memo field and
// with Binary a Blob, attributes a row leaves out read as Null, and rows without RowState are no
// pending change.
TEST(DataPacket, ExampleOfTheFormatNotesReadsFieldForField)
{
    const QByteArray packet =
        kUtf8Prolog +
        u8("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"ID\" fieldtype=\"i4\" required=\"true\"/>"
           "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"60\"/><FIELD attrname=\"NASC\" fieldtype=\"date\"/>"
           "<FIELD attrname=\"ALTERADO\" fieldtype=\"dateTime\"/><FIELD attrname=\"ATIVO\" fieldtype=\"boolean\"/>"
           "<FIELD attrname=\"SALDO\" fieldtype=\"r8\" SUBTYPE=\"Money\"/><FIELD attrname=\"OBS\" "
           "fieldtype=\"bin.hex\" "
           "SUBTYPE=\"Text\"/><FIELD attrname=\"FOTO\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/></FIELDS><PARAMS/>"
           "</METADATA><ROWDATA><ROW ID=\"1\" NOME=\"Conceição D&apos;Ávila\" NASC=\"19870412\" "
           "ALTERADO=\"20240305T14:30:15250\" ATIVO=\"TRUE\" SALDO=\"1234.5\" OBS=\"Linha 1&#013;&#010;Linha 2 &amp; "
           "fim\" FOTO=\"iVBORw0KGgo=\"/><ROW ID=\"2\" NOME=\"Ana\" NASC=\"20010101\" ATIVO=\"FALSE\" SALDO=\"0\"/>"
           "</ROWDATA></DATAPACKET>")
            .toUtf8();
    ClientDataSet cds;
    cds.loadFromXml(packet);
    const QVector<Row> expected = {
        {1, u8("Conceição D'Ávila"), QDate(1987, 4, 12), QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15, 250)), true,
         1234.5, u8("Linha 1\r\nLinha 2 & fim"), QByteArray("\x89PNG\r\n\x1a\n")},
        {2, QStringLiteral("Ana"), QDate(2001, 1, 1), QVariant(), false, 0.0, QVariant(), QVariant()},
    };
    EXPECT_EQ(currentRows(cds), expected);
    EXPECT_EQ(cds.fieldDefs()[6].type, FieldType::Memo);
    EXPECT_EQ(cds.fieldDefs()[7].type, FieldType::Blob);
    EXPECT_EQ(cds.changeCount(), 0);
}

// A table without definitions takes the packet's; when its index or filter names a field the packet
// lacks, the load is refused and the table is left without definitions, ready for a packet that fits.
TEST(DataPacket, APacketTheIndexOrFilterCannotUseLeavesTheTableWithoutDefinitions)
{
    struct Case {
        const char* what;
        void (*prepare)(ClientDataSet&);
    };
    const Case cases[] = {
        {"index on a field the packet lacks",
         [](ClientDataSet& cds) { cds.setIndexFieldNames(QStringLiteral("CODIGO")); }},
        {"filter on a field the packet lacks",
         [](ClientDataSet& cds) {
             cds.setFilter(QStringLiteral("CODIGO = 1"));
             cds.setFiltered(true);
         }},
    };
    // kMergedBody has only ID and NOME, so CODIGO is missing from this packet.
    const QByteArray withoutCodigo = kPlainProlog + kIdNomeFields + kMergedBody;
    const QByteArray withCodigo = kPlainProlog +
                                  "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"CODIGO\" "
                                  "fieldtype=\"i4\"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW CODIGO=\"1\"/>"
                                  "</ROWDATA></DATAPACKET>";
    for (const Case& c : cases) {
        ClientDataSet cds;
        c.prepare(cds);
        EXPECT_THROW(cds.loadFromXml(withoutCodigo), DataSetError) << c.what;
        EXPECT_FALSE(cds.hasFieldDefs()) << c.what;
        // The same table then accepts a packet that has CODIGO, showing that the refused load left
        // no definitions behind.
        cds.loadFromXml(withCodigo);
        EXPECT_EQ(cds.recordCount(), 1) << c.what;
    }
}

// The modified version of row 1 gives only ID: its missing Blob keeps the bytes of the original
// row, while its missing integer N becomes Null.
TEST(DataPacket, ModifiedVersionWithoutItsBlobKeepsTheOriginalBlob)
{
    const QByteArray packet =
        kPlainProlog + "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"ID\" fieldtype=\"i4\"/>"
                       "<FIELD attrname=\"FOTO\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/><FIELD attrname=\"N\" "
                       "fieldtype=\"i4\"/></FIELDS><PARAMS CHANGE_LOG=\"2 1 8\"/></METADATA><ROWDATA>"
                       "<ROW RowState=\"1\" ID=\"1\" FOTO=\"AAEC\" N=\"5\"/><ROW RowState=\"8\" ID=\"1\"/>"
                       "</ROWDATA></DATAPACKET>";
    ClientDataSet cds;
    cds.loadFromXml(packet);
    ASSERT_EQ(cds.recordCount(), 1);
    EXPECT_EQ(cds.value(QStringLiteral("FOTO")).toByteArray(), QByteArray("\0\1\2", 3));
    EXPECT_TRUE(cds.isNull(QStringLiteral("N"))) << "an omitted scalar in a modified version is Null";
}

// Every case starts from a defined table holding one row that was logged as an insert. After the
// refusal, the two fields, the row and its one pending change must be untouched, and the error
// text must contain the case's text.
TEST(DataPacket, PacketThatCannotBeReadLeavesTheTableAsItWas)
{
    const QByteArray good = kUtf8Prolog + kIdNomeFields + kMergedBody;
    struct Case {
        const char* what;
        QByteArray packet;
        const char* inMessage;
    };
    // The last case checks that a long bad value is quoted in the message cut short and ended by
    // an ellipsis.
    const Case cases[] = {
        {"truncated", good.left(good.size() - 40), "inválido"},
        {"empty", QByteArray(), "vazio"},
        {"not XML", "ASSINATURAS", "inválido"},
        {"other root", kUtf8Prolog + "<PACOTE/>", "DATAPACKET"},
        {"no fields", kUtf8Prolog + "<DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>", "FIELDS"},
        {"field missing", QByteArray(good).replace("attrname=\"NOME\"", "attrname=\"NOMES\""), "NOME"},
        {"field of another type", QByteArray(good).replace("\"i4\"", "\"r8\""), "ID"},
        {"value that does not fit", QByteArray(good).replace("ID=\"3\"", "ID=\"três\""), "três"},
        {"log pointing past the rows", QByteArray(good).replace("<PARAMS/>", "<PARAMS CHANGE_LOG=\"9 0 4\"/>"), "9"},
        {"log not in triples", QByteArray(good).replace("<PARAMS/>", "<PARAMS CHANGE_LOG=\"1 0\"/>"), "três"},
        {"unsupported type", QByteArray(good).replace("\"i4\"", "\"nested\""), "nested"},
        {"value of ten thousand characters, quoted cut",
         QByteArray(good).replace("ID=\"3\"", "ID=\"" + QByteArray(10000, 'x') + "\""),
         "o valor 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…' não é válido"},
    };
    for (const Case& c : cases) {
        ClientDataSet cds;
        defineIdNome(cds);
        cds.createDataSet();
        addRow(cds, {7, QStringLiteral("Gil")});
        try {
            cds.loadFromXml(c.packet);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const DataSetError& e) {
            EXPECT_TRUE(e.texto().contains(u8(c.inMessage))) << c.what << ": " << e.texto().toStdString();
        }
        EXPECT_EQ(cds.fieldCount(), 2) << c.what;
        EXPECT_EQ(currentRows(cds), (QVector<Row>{{7, QStringLiteral("Gil")}})) << c.what;
        EXPECT_EQ(cds.changeCount(), 1) << c.what;
    }
}

// ---- packets written by other programs, read from the shared sample folder ----

namespace {

// QARN_DATAPACKET_FIXTURES overrides the default folder; an empty value counts as unset.
QString fixtureFolder()
{
    const QString env = qEnvironmentVariable("QARN_DATAPACKET_FIXTURES");
    return env.isEmpty() ? QStringLiteral("/work/shared/fixtures/datapacket") : env;
}

// The sample whose file name matches the pattern (names carry their origin, which does not matter here).
QByteArray fixture(const char* pattern)
{
    // Only the first name in the listing is used.
    const QStringList nomes = QDir(fixtureFolder()).entryList({QString::fromLatin1(pattern)}, QDir::Files);
    QFile f(QDir(fixtureFolder()).filePath(nomes.value(0)));
    // The empty check comes first, so nothing is opened when no name matched; both that and a
    // failed open give an empty QByteArray.
    return !nomes.isEmpty() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Values of `attribute` on the rows whose RowState has none of the bits 1, 2 and 32, read with a
// plain XML parser: what a packet's current rows are by the RowState rule.
QStringList liveByRowState(const QByteArray& packet, const QString& attribute)
{
    QStringList values;
    QXmlStreamReader xml(packet);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"ROW")
            continue;
        // A ROW without RowState reads as 0 and counts as current.
        const int state = xml.attributes().value(QLatin1String("RowState")).toInt();
        if (!(state & (1 | 2 | 32)))
            values << xml.attributes().value(attribute).toString();
    }
    return values;
}

}  // namespace

// Skips every test of the group when the sample folder is missing, so the suite still runs without
// it.
class DataPacketSamples : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QDir(fixtureFolder()).exists())
            GTEST_SKIP() << "sample packets not found in " << fixtureFolder().toStdString()
                         << " (set QARN_DATAPACKET_FIXTURES to their folder)";
    }

    // A sample saved by us and read back keeps its current rows and its pending changes.
    static void expectRoundTrip(ClientDataSet& cds)
    {
        const QVector<Row> rows = currentRows(cds);
        const int changes = cds.changeCount();
        ClientDataSet again;
        again.loadFromXml(cds.saveToXml());
        EXPECT_EQ(currentRows(again), rows);
        EXPECT_EQ(again.changeCount(), changes);
    }
};

// The rows left after replaying a long log must be those the RowState rule names. They are
// compared as sets of IDs and by count, so a row kept twice is caught.
TEST_F(DataPacketSamples, LongChangeLogGivesTheRowsTheRowStatesMarkCurrent)
{
    const QByteArray packet = fixture("t2ti-erp_TableDadosPadroes_changelog.xml");
    ClientDataSet cds;
    cds.loadFromXml(packet);
    QStringList ids;
    for (const Row& r : currentRows(cds))
        ids << r[0].toString();
    const QStringList byState = liveByRowState(packet, QStringLiteral("ID"));
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()), QSet<QString>(byState.begin(), byState.end()));
    EXPECT_EQ(ids.size(), byState.size());
    // Row 7 must carry the value its later modification gave.
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), {7}));
    EXPECT_EQ(cds.asString(QStringLiteral("VALOR2")), QStringLiteral("QUITADO"));
    EXPECT_FALSE(cds.locate(QStringLiteral("ID"), {3})) << "inserted, modified twice, then deleted";
    expectRoundTrip(cds);
}

// The sample's row was inserted and then modified; it loads as one pending Inserted entry with the
// later values. Its ID was never set, so it stays Null.
TEST_F(DataPacketSamples, InsertThenModifyGivesOnePendingInsert)
{
    ClientDataSet cds;
    cds.loadFromXml(fixture("*_clientes_changelog.xml"));
    ASSERT_EQ(cds.recordCount(), 1);
    EXPECT_EQ(cds.asString(QStringLiteral("CIDADE")), QStringLiteral("Belo Horizonte"));
    EXPECT_EQ(cds.value(QStringLiteral("NUMERO")), QVariant(1091));
    EXPECT_TRUE(cds.isNull(QStringLiteral("ID")));
    ASSERT_EQ(cds.changes().size(), 1u);
    EXPECT_EQ(cds.changes()[0].change, RowChange::Inserted);
    expectRoundTrip(cds);
}

// Field names and text beyond Latin-1 must come through a UTF-8 load and a save. The second sample
// is indented, has CR LF inside a text, and leaves a field out, which reads as Null.
TEST_F(DataPacketSamples, Utf8PacketsKeepTheirTextAndFieldNames)
{
    ClientDataSet japanese;
    japanese.loadFromXml(fixture("localcds_TestTable_utf8.xml"));
    EXPECT_EQ(japanese.fieldDefs()[0].name, u8("Ｎｏ"));
    ASSERT_EQ(japanese.recordCount(), 3);
    EXPECT_EQ(japanese.asString(QStringLiteral("Field1")), u8("テスト１"));
    EXPECT_EQ(japanese.changeCount(), 3);
    expectRoundTrip(japanese);

    ClientDataSet indented;
    indented.loadFromXml(fixture("reportman_miadi_ds_utf8.xml"));
    ASSERT_EQ(indented.recordCount(), 1);
    EXPECT_EQ(indented.asString(QStringLiteral("category")), u8("Bühne"));
    EXPECT_TRUE(indented.asString(QStringLiteral("teaser")).contains(u8("präsentiert:\r\nIk bün")));
    EXPECT_EQ(indented.value(QStringLiteral("end")).toDateTime(), QDateTime(QDate(2011, 11, 4), QTime(22, 0)));
    EXPECT_TRUE(indented.isNull(QStringLiteral("addition")));
    expectRoundTrip(indented);
}

// ---- packets that broke the reader: rows read against fields not yet known, repeated sections,
// unbounded nesting, quadratic checks, references past the rows ----

namespace {

// QARN_SOURCE_DIR is a build definition pointing at the source tree; a file that cannot be opened
// reads as empty.
QByteArray fixtureFile(const char* name)
{
    QFile f(QStringLiteral(QARN_SOURCE_DIR "/tests/platform/dataset/fixtures/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// `count` string fields F0, F1, … as a packet's FIELDS element.
QByteArray manyFields(int count)
{
    QByteArray fields = "<FIELDS>";
    for (int i = 0; i < count; ++i)
        fields += "<FIELD attrname=\"F" + QByteArray::number(i) + "\" fieldtype=\"string\" WIDTH=\"9\"/>";
    return fields + "</FIELDS>";
}

// Wraps FIELDS and ROW elements into a whole packet, with the plain prolog and an empty PARAMS.
QByteArray packetOf(const QByteArray& fields, const QByteArray& rows)
{
    return kPlainProlog + "<DATAPACKET Version=\"2.0\"><METADATA>" + fields + "<PARAMS/></METADATA><ROWDATA>" + rows +
           "</ROWDATA></DATAPACKET>";
}

// A table that already holds a row, with fields of its own or taking the packet's.
std::unique_ptr<ClientDataSet> tableWithARow(bool ownFields)
{
    // The row is added with logging on, so it is a pending insert, which the reload below keeps.
    auto cds = std::make_unique<ClientDataSet>();
    defineIdNome(*cds);
    cds->createDataSet();
    addRow(*cds, {7, QStringLiteral("Gil")});
    if (!ownFields)
        cds->loadFromXml(cds->saveToXml());  // fields taken from a packet, as a table without any does
    return cds;
}

// Tries the packet on both kinds of table, one keeping its own definitions and one that took them
// from a packet. Each refusal must start with the common prefix and contain the cause, and the
// rows must be as before.
void expectRefused(const QByteArray& packet, const QString& cause, const std::string& what)
{
    for (const bool ownFields : {true, false}) {
        const std::unique_ptr<ClientDataSet> cds = tableWithARow(ownFields);
        const QVector<Row> before = currentRows(*cds);
        try {
            cds->loadFromXml(packet);
            ADD_FAILURE() << what << ": loaded";
        } catch (const DataSetError& e) {
            EXPECT_TRUE(e.texto().startsWith(u8("Pacote de dados inválido: ")))
                << what << ": " << e.texto().toStdString();
            EXPECT_TRUE(e.texto().contains(cause)) << what << ": " << e.texto().toStdString();
        }
        EXPECT_EQ(currentRows(*cds), before) << what;
    }
}

}  // namespace

// Each file holds one fault; the expected text is part of the message, with line and column where
// the case gives them.
TEST(DataPacket, MalformedPacketsAreRefusedSayingWhy)
{
    struct Case {
        const char* fixture;
        const char* cause;
    };
    const Case cases[] = {
        {"rowdata_antes_de_metadata.xml",
         "ROWDATA aparece antes das definições de campos (METADATA/FIELDS) (linha 1, coluna 67)"},
        {"metadata_duas_vezes.xml", "METADATA aparece mais de uma vez"},
        {"rowdata_duas_vezes.xml", "ROWDATA aparece mais de uma vez"},
        {"rowdata_aninhado.xml", "ROWDATA dentro de ROWDATA"},
        {"fields_duas_vezes.xml", "FIELDS aparece mais de uma vez"},
        {"params_duas_vezes.xml", "PARAMS aparece mais de uma vez"},
        {"fields_vazio.xml", "FIELDS não define nenhum campo"},
        {"atributo_repetido_na_linha.xml", "o atributo ID aparece duas vezes na mesma linha"},
        {"dois_campos_no_mesmo_atributo.xml", "dois campos usam o mesmo atributo ID"},
        {"campo_no_atributo_rowstate.xml", "o campo Estado usa o atributo RowState"},
        {"largura_que_nao_e_numero.xml", "a largura (WIDTH) 'sessenta' do campo NOME"},
        {"doctype_com_entidades.xml", "<!DOCTYPE> não são aceitas"},
        {"log_traz_a_linha_duas_vezes.xml", "CHANGE_LOG traz a linha 1 mais de uma vez"},
        {"log_altera_linha_excluida.xml", "CHANGE_LOG altera a linha 1, que não é uma linha atual"},
        {"referencia_a_meio_caractere.xml", "metade de um caractere"},
        {"numero_nao_finito.xml", "o valor 'nan' não é válido para o campo VALOR"},
        {"elemento_depois_da_raiz.xml", "há outro elemento depois do elemento raiz"},
    };
    for (const Case& c : cases) {
        const QByteArray packet = fixtureFile(c.fixture);
        // An empty read means the file is missing; without this check that would pass as an
        // ordinary refusal.
        ASSERT_FALSE(packet.isEmpty()) << c.fixture;
        expectRefused(packet, u8(c.cause), c.fixture);
    }
}

// Checks the depth limit exactly and far past it, and the value limit: 2 001 rows of 1 000 fields
// are 2 001 000 values, one row past 2 000 000.
TEST(DataPacket, LimitsOnNestingAndSizeAreReachedWithoutExhaustingStackOrMemory)
{
    const QByteArray fields = "<FIELDS><FIELD attrname=\"ID\" fieldtype=\"i4\"/></FIELDS>";
    // Nests depth X elements inside one row; elements the reader does not know are passed over as
    // long as they stay within the depth limit.
    const auto nestedInARow = [&](int depth) {
        return packetOf(fields, "<ROW ID=\"1\">" + QByteArray("<X>").repeated(depth) +
                                    QByteArray("</X>").repeated(depth) + "</ROW>");
    };
    // DATAPACKET, ROWDATA and ROW are three levels: 29 more fit in the 32 allowed.
    ClientDataSet deepest;
    deepest.loadFromXml(nestedInARow(29));
    EXPECT_EQ(deepest.recordCount(), 1);
    expectRefused(nestedInARow(30), u8("os elementos se aninham em mais de 32 níveis"), "one level too deep");
    // The refusal must come at the same limit even when the nesting alone is two hundred thousand
    // levels deep.
    expectRefused(nestedInARow(200000), u8("os elementos se aninham em mais de 32 níveis"), "200 000 levels");

    // An empty row costs nothing in the file but a value per field in memory.
    expectRefused(packetOf(manyFields(1000), QByteArray("<ROW/>").repeated(2001)),
                  u8("o pacote passa de 2000000 valores"), "2 001 empty rows of 1 000 fields");
}

// The checks of fields and attributes take one step per field: thirty thousand fields read in
// the time of one pass, and the repeated one is still found.
TEST(DataPacket, ThirtyThousandFieldsAndAttributesReadInOnePass)
{
    // 30 000 string fields F0 to F29999; the extra "f0" must be caught as a repeat of F0, since
    // field names ignore case.
    const QByteArray fields = manyFields(30000);
    expectRefused(
        packetOf(QByteArray(fields).replace("</FIELDS>", "<FIELD attrname=\"f0\" fieldtype=\"i4\"/></FIELDS>"),
                 QByteArray()),
        u8("o campo f0 aparece mais de uma vez"), "30 000 fields and a repeated one");

    // One row with a value for every field, plus 100 000 attributes that belong to no field.
    QByteArray row = "<ROW";
    for (int i = 0; i < 30000; ++i)
        row += " F" + QByteArray::number(i) + "=\"v" + QByteArray::number(i) + "\"";
    for (int i = 0; i < 100000; ++i)
        row += " outro" + QByteArray::number(i) + "=\"\"";  // attributes of no field are passed over
    ClientDataSet cds;
    cds.loadFromXml(packetOf(fields, row + "/>"));
    ASSERT_EQ(cds.fieldCount(), 30000);
    ASSERT_EQ(cds.recordCount(), 1);
    EXPECT_EQ(cds.asString(QStringLiteral("f29999")), QStringLiteral("v29999"));
    ClientDataSet again;
    // Saving and reloading the 30 000 fields must keep every value.
    again.loadFromXml(cds.saveToXml());
    EXPECT_EQ(currentRows(again), currentRows(cds));
}

// Found by fuzzing: a save put every inserted row after the unchanged ones, so a reload moved rows
// marked inserted (or added while changes were not logged) to the end.
TEST(DataPacket, RowsKeepTheirOrderThroughASaveWhateverTheirChange)
{
    // The file's rows must come back in the order 1, 2, 3.
    ClientDataSet fromFile;
    fromFile.loadFromXml(fixtureFile("inserida_antes_de_inalterada.xml"));
    const QVector<Row> fileRows = {
        {1, QStringLiteral("Ana")}, {2, QStringLiteral("Bruno")}, {3, QStringLiteral("Carla")}};
    ASSERT_EQ(currentRows(fromFile), fileRows);

    // The same three rows made by hand: 1 and 3 are logged as inserts, while 2 is added with
    // logging off and so belongs to the base.
    ClientDataSet edited;
    defineIdNome(edited);
    edited.createDataSet();
    addRow(edited, {1, QStringLiteral("Ana")});
    edited.setLogChanges(false);
    addRow(edited, {2, QStringLiteral("Bruno")});
    edited.setLogChanges(true);
    addRow(edited, {3, QStringLiteral("Carla")});

    // Both tables, saved and reloaded, must keep the order 1, 2, 3 and exactly two inserts, for
    // rows 1 and 3.
    for (ClientDataSet* cds : {&fromFile, &edited}) {
        ClientDataSet again;
        again.loadFromXml(cds->saveToXml());
        EXPECT_EQ(currentRows(again), fileRows);
        ASSERT_EQ(again.changes().size(), 2u);
        EXPECT_EQ(again.changes()[0].values, fileRows[0]);
        EXPECT_EQ(again.changes()[1].values, fileRows[2]);
    }
}

// Names that become the same XML attribute, or the attribute of the row's state, get attributes
// of their own when written.
TEST(DataPacket, FieldNamesThatClashAsAttributesSurviveARoundTrip)
{
    // After a save and reload, each of the four values must come back under its own field name, in
    // definition order.
    ClientDataSet cds;
    cds.addFieldDef(QStringLiteral("A B"), FieldType::Integer);
    cds.addFieldDef(QStringLiteral("A_B"), FieldType::Integer);
    cds.addFieldDef(QStringLiteral("A(B"), FieldType::Integer);
    cds.addFieldDef(QStringLiteral("RowState"), FieldType::Integer);
    cds.createDataSet();
    addRow(cds, {1, 2, 3, 4});
    ClientDataSet again;
    again.loadFromXml(cds.saveToXml());
    EXPECT_EQ(currentRows(again), (QVector<Row>{{1, 2, 3, 4}}));
    QStringList names;
    for (const FieldDef& def : again.fieldDefs())
        names << def.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("A B"), QStringLiteral("A_B"), QStringLiteral("A(B"),
                                  QStringLiteral("RowState")}));
}
