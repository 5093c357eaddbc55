#include "platform/dataset/ClientDataSet.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace qarn::dataset;

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

using Row = QVector<QVariant>;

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

const QByteArray kUtf8Prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  ";
const QByteArray kPlainProlog = "<?xml version=\"1.0\" standalone=\"yes\"?>  ";
const QByteArray kIdNomeFields =
    "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"ID\" fieldtype=\"i4\"/>"
    "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"60\"/></FIELDS>";

// Ana and Bruno loaded; Ana renamed, Carla inserted, Bruno deleted.
const QByteArray kLogBody =
    "<PARAMS CHANGE_LOG=\"3 1 8 4 0 4 2 0 2\"/></METADATA><ROWDATA><ROW RowState=\"1\" ID=\"1\" NOME=\"Ana\"/>"
    "<ROW RowState=\"2\" ID=\"2\" NOME=\"Bruno\"/><ROW RowState=\"8\" ID=\"1\" NOME=\"Ana Paula\"/>"
    "<ROW RowState=\"4\" ID=\"3\" NOME=\"Carla\"/></ROWDATA></DATAPACKET>";
const QByteArray kMergedBody =
    "<PARAMS/></METADATA><ROWDATA><ROW ID=\"1\" NOME=\"Ana Paula\"/><ROW ID=\"3\" NOME=\"Carla\"/></ROWDATA>"
    "</DATAPACKET>";

}  // namespace

TEST(ChangeLog, RecordsInsertsEditsAndDeletesWithTheValuesFromBefore)
{
    ClientDataSet cds;
    defineIdNome(cds);
    cds.createDataSet();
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
    cds.edit();
    cds.setValue(QStringLiteral("NOME"), QStringLiteral("Ana Maria"));
    cds.post();
    addRow(cds, {3, QStringLiteral("Carla")});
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

    ClientDataSet adopting;
    adopting.loadFromXml(packet);
    EXPECT_EQ(currentRows(adopting), expected);
    EXPECT_EQ(adopting.fieldDefs()[8].name, u8("Preço (R$)"));
    EXPECT_EQ(adopting.changeCount(), 3);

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
    const Case cases[] = {
        {"plain form: raw Windows-1252 bytes, a reference is a byte of the code page",
         kPlainProlog + fields + "<ROW NOME=\"Jos\xE9 \x80 &#128; &#233;\" QUANDO=\"20190612T10:30:15000\"/>" + end,
         u8("José € € é"), t1, {}},
        {"UTF-8 form", kUtf8Prolog + fields + u8("<ROW NOME=\"Conceição\" QUANDO=\"20190612\"/>").toUtf8() + end,
         u8("Conceição"), QDate(2019, 6, 12).startOfDay(), {}},
        {"UTF-8 with a BOM and no declaration",
         "\xEF\xBB\xBF" + kPlainProlog + fields + u8("<ROW NOME=\"ação\"/>").toUtf8() + end, u8("ação"), {}, {}},
        {"UTF-8 declared over 8-bit bytes is read as 8-bit",
         kUtf8Prolog + fields + "<ROW NOME=\"a\xE7\xE3o\"/>" + end, u8("ação"), {}, {}},
        {"separators in dates and short seconds, references without padding, surrogate halves",
         kPlainProlog + fields +
             "<ROW NOME=\"a&#13;&#10;b\" QUANDO=\"2019-06-12 10:30:15\" U=\"&#55357;&#56832;&#233;\"/>" + end,
         u8("a\r\nb"), t1, u8("😀é")},
        {"indented, comment after the root, stray PARAMS end tag, unused row",
         kPlainProlog + QByteArray(fields).replace("<PARAMS/>", "<PARAMS CHANGE_LOG=\"2 0 4\"/></PARAMS>") +
             "\n\t<ROW RowState=\"32\" NOME=\"x\"/>\n\t<ROW RowState=\"4\" NOME=\"y\"\n\t QUANDO=\"19950202T01:05:03000\"/>\n" +
             end + "\n<!-- fim -->\n",
         QStringLiteral("y"), QDateTime(QDate(1995, 2, 2), QTime(1, 5, 3)), {}},
    };
    for (const Case& c : cases) {
        ClientDataSet cds;
        try {
            cds.loadFromXml(c.packet);
        } catch (const DataSetError& e) {
            ADD_FAILURE() << c.what << ": " << e.message().toStdString();
            continue;
        }
        ASSERT_EQ(cds.recordCount(), 1) << c.what;
        EXPECT_EQ(cds.value(QStringLiteral("NOME")), QVariant(c.nome)) << c.what;
        EXPECT_EQ(cds.value(QStringLiteral("QUANDO")).toDateTime(), c.quando) << c.what;
        EXPECT_EQ(cds.asString(QStringLiteral("U")), c.u) << c.what;
    }
}

TEST(DataPacket, ExampleOfTheFormatNotesReadsFieldForField)
{
    const QByteArray packet = kUtf8Prolog + u8(
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"ID\" fieldtype=\"i4\" required=\"true\"/>"
        "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"60\"/><FIELD attrname=\"NASC\" fieldtype=\"date\"/>"
        "<FIELD attrname=\"ALTERADO\" fieldtype=\"dateTime\"/><FIELD attrname=\"ATIVO\" fieldtype=\"boolean\"/>"
        "<FIELD attrname=\"SALDO\" fieldtype=\"r8\" SUBTYPE=\"Money\"/><FIELD attrname=\"OBS\" fieldtype=\"bin.hex\" "
        "SUBTYPE=\"Text\"/><FIELD attrname=\"FOTO\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/></FIELDS><PARAMS/>"
        "</METADATA><ROWDATA><ROW ID=\"1\" NOME=\"Conceição D&apos;Ávila\" NASC=\"19870412\" "
        "ALTERADO=\"20240305T14:30:15250\" ATIVO=\"TRUE\" SALDO=\"1234.5\" OBS=\"Linha 1&#013;&#010;Linha 2 &amp; "
        "fim\" FOTO=\"iVBORw0KGgo=\"/><ROW ID=\"2\" NOME=\"Ana\" NASC=\"20010101\" ATIVO=\"FALSE\" SALDO=\"0\"/>"
        "</ROWDATA></DATAPACKET>").toUtf8();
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

TEST(DataPacket, ModifiedVersionWithoutItsBlobKeepsTheOriginalBlob)
{
    const QByteArray packet = kPlainProlog +
                              "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"ID\" fieldtype=\"i4\"/>"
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

TEST(DataPacket, PacketThatCannotBeReadLeavesTheTableAsItWas)
{
    const QByteArray good = kUtf8Prolog + kIdNomeFields + kMergedBody;
    struct Case {
        const char* what;
        QByteArray packet;
        const char* inMessage;
    };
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
            EXPECT_TRUE(e.message().contains(u8(c.inMessage))) << c.what << ": " << e.message().toStdString();
        }
        EXPECT_EQ(cds.fieldCount(), 2) << c.what;
        EXPECT_EQ(currentRows(cds), (QVector<Row>{{7, QStringLiteral("Gil")}})) << c.what;
        EXPECT_EQ(cds.changeCount(), 1) << c.what;
    }
}

// ---- packets written by other programs, read from the shared sample folder ----

namespace {

QString fixtureFolder()
{
    const QString env = qEnvironmentVariable("QARN_DATAPACKET_FIXTURES");
    return env.isEmpty() ? QStringLiteral("/work/shared/fixtures/datapacket") : env;
}

// The sample whose file name matches the pattern (names carry their origin, which does not matter here).
QByteArray fixture(const char* pattern)
{
    const QStringList nomes = QDir(fixtureFolder()).entryList({QString::fromLatin1(pattern)}, QDir::Files);
    QFile f(QDir(fixtureFolder()).filePath(nomes.value(0)));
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
        const int state = xml.attributes().value(QLatin1String("RowState")).toInt();
        if (!(state & (1 | 2 | 32)))
            values << xml.attributes().value(attribute).toString();
    }
    return values;
}

}  // namespace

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
    ASSERT_TRUE(cds.locate(QStringLiteral("ID"), {7}));
    EXPECT_EQ(cds.asString(QStringLiteral("VALOR2")), QStringLiteral("QUITADO"));
    EXPECT_FALSE(cds.locate(QStringLiteral("ID"), {3})) << "inserted, modified twice, then deleted";
    expectRoundTrip(cds);
}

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
