/*
 * Builds a seven-field client dataset, serialises it with tabelaComoJson, and checks the output
 * both as raw text and as a parsed document. The raw checks pin the "campos" header and the key
 * order of a null row, which a parsed QJsonObject would not keep. The parsed checks cover each
 * field type's JSON form in the "linhas" array.
 */
#include "platform/dataset/DataSetJson.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace qarn::dataset;

TEST(TabelaComoJson, FieldsInOrderAndEachValueInItsJsonForm)
{
    ClientDataSet cds;
    cds.addFieldDef(QStringLiteral("NOME"), FieldType::String, 20);
    cds.addFieldDef(QStringLiteral("ID"), FieldType::Integer);
    cds.addFieldDef(QStringLiteral("VALOR"), FieldType::Float);
    cds.addFieldDef(QStringLiteral("ATIVO"), FieldType::Boolean);
    cds.addFieldDef(QStringLiteral("DIA"), FieldType::Date);
    cds.addFieldDef(QStringLiteral("MOMENTO"), FieldType::DateTime);
    cds.addFieldDef(QStringLiteral("FOTO"), FieldType::Blob);
    cds.createDataSet();
    cds.append();
    // The quotes and newline must be escaped in the output, or the parse check further down fails.
    cds.setValue(QStringLiteral("NOME"), QString::fromUtf8("Zé \"aspas\"\n"));
    cds.setValue(QStringLiteral("ID"), -7);
    cds.setValue(QStringLiteral("VALOR"), 1234.5);
    cds.setValue(QStringLiteral("ATIVO"), false);
    cds.setValue(QStringLiteral("DIA"), QDate(2023, 3, 31));
    cds.setValue(QStringLiteral("MOMENTO"), QDateTime(QDate(2023, 3, 31), QTime(14, 30, 15, 250)));
    cds.setValue(QStringLiteral("FOTO"), QByteArray("\x89PNG", 4));
    cds.post();
    // Appending and posting with nothing set gives a second row in which every field is null; the
    // "NOME":null,"ID":null check relies on this.
    cds.append();
    cds.post();

    const QByteArray json = tabelaComoJson(cds);
    // The String field's declared size 20 appears as "tamanho", and fields are listed in their
    // addFieldDef order.
    EXPECT_TRUE(json.startsWith("{\"campos\":[{\"nome\":\"NOME\",\"tipo\":\"texto\",\"tamanho\":20},{\"nome\":\"ID\""))
        << json.toStdString();
    EXPECT_TRUE(json.contains("{\"NOME\":null,\"ID\":null,")) << "Null is null, fields in their order";
    QJsonParseError erro;
    const QJsonObject doc = QJsonDocument::fromJson(json, &erro).object();
    ASSERT_EQ(erro.error, QJsonParseError::NoError) << json.toStdString();
    const QJsonObject linha = doc.value(QStringLiteral("linhas")).toArray().at(0).toObject();
    EXPECT_EQ(linha.value(QStringLiteral("NOME")).toString(), QString::fromUtf8("Zé \"aspas\"\n"));
    EXPECT_EQ(linha.value(QStringLiteral("ID")).toInt(), -7);
    EXPECT_EQ(linha.value(QStringLiteral("VALOR")).toDouble(), 1234.5);
    EXPECT_EQ(linha.value(QStringLiteral("ATIVO")), QJsonValue(false));
    EXPECT_EQ(linha.value(QStringLiteral("DIA")).toString(), QStringLiteral("2023-03-31"));
    // The DateTime keeps its milliseconds (.250) and carries no zone suffix.
    EXPECT_EQ(linha.value(QStringLiteral("MOMENTO")).toString(), QStringLiteral("2023-03-31T14:30:15.250"));
    // The four blob bytes come out as base64 text.
    EXPECT_EQ(linha.value(QStringLiteral("FOTO")).toString(), QStringLiteral("iVBORw=="));
    // Index 6 is FOTO, the seventh field added, so this checks the Blob type's name.
    EXPECT_EQ(doc.value(QStringLiteral("campos")).toArray().at(6).toObject().value(QStringLiteral("tipo")).toString(),
              QString::fromUtf8("binário"));
}
