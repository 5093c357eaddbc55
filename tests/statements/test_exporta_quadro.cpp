/*
 * Tests the export of statement tables. `quadroEmJson` writes a statement number and its named
 * `ClientDataSet` tables as JSON, and `tabelaEmCsv` writes one table as a semicolon-separated
 * spreadsheet. Both tests fill the same two-row table through `preenche`, so one fixture covers
 * null cells, quoting and number formatting.
 */
#include "statements/ExportaQuadro.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace qarn;
using dataset::ClientDataSet;
using dataset::FieldType;

namespace {

// Field definitions must come before `createDataSet`. Row 1 never sets VALOR, so that cell stays
// null, and its TITULO holds both the CSV separator and a double quote.
void preenche(ClientDataSet& t)
{
    t.addFieldDef(QStringLiteral("SEQ"), FieldType::Integer);
    t.addFieldDef(QStringLiteral("TITULO"), FieldType::String, 60);
    t.addFieldDef(QStringLiteral("VALOR"), FieldType::Float);
    t.createDataSet();
    t.append();
    t.setValue(QStringLiteral("SEQ"), 1);
    t.setValue(QStringLiteral("TITULO"), QStringLiteral("RECEITAS; \"PRÓPRIAS\""));
    t.post();
    t.append();
    t.setValue(QStringLiteral("SEQ"), 2);
    t.setValue(QStringLiteral("TITULO"), QStringLiteral("Transferências"));
    t.setValue(QStringLiteral("VALOR"), -1234.5);
    t.post();
}

}  // namespace

TEST(ExportaQuadro, JsonKeepsOrderNullsAndNumbers)
{
    ClientDataSet t;
    preenche(t);
    const QByteArray json = statements::quadroEmJson(5, {{QStringLiteral("Q5A"), &t}});
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &erro);
    ASSERT_EQ(erro.error, QJsonParseError::NoError) << json.toStdString();
    EXPECT_EQ(doc[QStringLiteral("quadro")].toInt(), 5);
    const QJsonArray linhas = doc[QStringLiteral("tabelas")][QStringLiteral("Q5A")].toArray();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_TRUE(linhas[0][QStringLiteral("VALOR")].isNull());
    EXPECT_EQ(linhas[0][QStringLiteral("TITULO")].toString(), QStringLiteral("RECEITAS; \"PRÓPRIAS\""));
    EXPECT_DOUBLE_EQ(linhas[1][QStringLiteral("VALOR")].toDouble(), -1234.5);
    // Key order is checked on the raw bytes because a parsed `QJsonObject` does not keep the order
    // in which keys were written.
    EXPECT_LT(json.indexOf("\"SEQ\""), json.indexOf("\"TITULO\"")) << "fields in layout order";
}

TEST(ExportaQuadro, CsvIsASpreadsheetWithDecimalComma)
{
    ClientDataSet t;
    preenche(t);
    const QByteArray csv = statements::tabelaEmCsv(t);
    // The output starts with the three-byte UTF-8 byte order mark, which `mid(3)` removes before
    // the text is compared.
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    // A title containing a semicolon is quoted and each inner quote doubled, the null VALOR gives
    // an empty last cell, -1234.5 becomes "-1234,50", and every line ends in CRLF.
    EXPECT_EQ(QString::fromUtf8(csv.mid(3)),
              QStringLiteral("SEQ;TITULO;VALOR\r\n1;\"RECEITAS; \"\"PRÓPRIAS\"\"\";\r\n2;Transferências;-1234,50\r\n"));
}
