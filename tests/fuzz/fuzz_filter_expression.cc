// Any text given as a row filter either compiles or raises DataSetError; a compiled filter is
// evaluated on rows with every kind of value, directly and as the filter of a table.
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/FilterExpression.h"

#include <QDate>
#include <cstdint>
#include <vector>

namespace {

using namespace qarn::dataset;

// One static set of fields of each type the filter may reference, shared by compile and the table
// so both see the same names.
const QVector<FieldDef>& fields()
{
    static const QVector<FieldDef> defs = {
        {QStringLiteral("SEQ"), FieldType::Integer, 0},     {QStringLiteral("VALOR"), FieldType::Float, 0},
        {QStringLiteral("FONGRUPO"), FieldType::String, 3}, {QStringLiteral("CATEC"), FieldType::String, 13},
        {QStringLiteral("TITULO"), FieldType::String, 60},  {QStringLiteral("DATA"), FieldType::Date, 0},
        {QStringLiteral("ATIVO"), FieldType::Boolean, 0},
    };
    return defs;
}

// Rows with ordinary values, non-ASCII text and an emoji, then negatives, zero, empty strings,
// '%', '_', a quote and a line break, and last a row of null QVariants sized to the fields.
const std::vector<QVector<QVariant>>& rows()
{
    static const std::vector<QVector<QVariant>> values = {
        {1, 10.5, QStringLiteral("01"), QStringLiteral("3.3.90.39"), QStringLiteral("Saúde 😀"), QDate(2023, 1, 31),
         true},
        {-7, 0.0, QStringLiteral(""), QStringLiteral("%_'"), QStringLiteral("a\r\nb"), QDate(1999, 12, 31), false},
        QVector<QVariant>(fields().size()),
    };
    return values;
}

// Builds a table with the same fields and rows, then walks it filtered, so the filter is also
// evaluated through the table's own path.
void filterTable(const QString& text)
{
    ClientDataSet table;
    for (const FieldDef& def : fields())
        table.addFieldDef(def.name, def.type, def.size);
    table.createDataSet();
    for (const QVector<QVariant>& row : rows()) {
        table.append();
        for (int f = 0; f < row.size(); ++f)
            table.setValue(f, row[f]);
        table.post();
    }
    table.setFilter(text);
    table.setFiltered(true);
    for (table.first(); !table.eof(); table.next())
        table.value(0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Invalid UTF-8 is replaced during decoding, so any bytes become some text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const FilterExpression filter = FilterExpression::compile(text, fields());
        for (const QVector<QVariant>& row : rows())
            filter.matches(row);
    } catch (const DataSetError&) {
        // A text that does not compile ends here and never reaches the table.
        return 0;
    }
    // Runs outside the try, so a text that compiled must also filter the table without raising.
    filterTable(text);
    return 0;
}
