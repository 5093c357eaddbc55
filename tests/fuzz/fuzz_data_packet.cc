// Any bytes given to the data-packet reader end in a table or in DataSetError. A table read from a
// packet is walked, indexed and searched, and the packet we write of it must read back to the same
// rows and pending changes. The same bytes are also read into a table with fields of its own, as
// a stored file is read into the signature table.
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/FieldValue.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace qarn::dataset;
using Rows = QVector<QVector<QVariant>>;

[[noreturn]] void finding(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "fuzz_data_packet: %s %s\n", what, qPrintable(detail));
    std::abort();
}

Rows rowsOf(ClientDataSet& table)
{
    Rows rows;
    for (table.first(); !table.eof(); table.next()) {
        QVector<QVariant> row;
        for (int f = 0; f < table.fieldCount(); ++f)
            row.push_back(table.value(f));
        rows.push_back(row);
    }
    return rows;
}

bool sameRows(const Rows& a, const Rows& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size())
            return false;
        for (qsizetype f = 0; f < a[r].size(); ++f) {
            if (!sameValue(a[r][f], b[r][f]))
                return false;
        }
    }
    return true;
}

// Sorting by the first field and finding the first row again goes through every comparison and
// hash of the values the packet produced. Field lists are "A;B" with blanks around names, so a
// name with ';' or such blanks cannot be listed.
void indexAndLocate(ClientDataSet& table)
{
    const QString first = table.fieldDefs().front().name;
    if (first.contains(u';') || first.trimmed() != first)
        return;
    table.setIndexFieldNames(first);
    table.first();
    if (!table.eof() && !table.locate(first, {table.value(0)}))
        finding("locate did not find the value of the first row");
    table.setIndexFieldNames(QString());
}

void expectRoundTrip(ClientDataSet& table, const Rows& rows)
{
    const int changes = table.changeCount();
    const QByteArray written = table.saveToXml();
    ClientDataSet again;
    try {
        again.loadFromXml(written);
    } catch (const DataSetError& e) {
        finding("a packet we wrote does not read back:", e.texto() + u'\n' + QString::fromUtf8(written));
    }
    if (!sameRows(rowsOf(again), rows) || again.changeCount() != changes)
        finding("a packet we wrote reads back to other rows:", QString::fromUtf8(written));
}

void readAdoptingTheFields(const QByteArray& bytes)
{
    ClientDataSet table;
    try {
        table.loadFromXml(bytes);
    } catch (const DataSetError&) {
        return;
    }
    const Rows rows = rowsOf(table);
    indexAndLocate(table);
    expectRoundTrip(table, rows);
}

// Some fields of the signature table, whose stored file is the packet most exposed to damage.
void defineSignatureFields(ClientDataSet& table)
{
    table.addFieldDef(QStringLiteral("COD_EMPRESA"), FieldType::String, 6);
    table.addFieldDef(QStringLiteral("FAZ_ESQUERDA"), FieldType::Boolean);
    table.addFieldDef(QStringLiteral("NOME_ESQUERDA"), FieldType::String, 200);
    table.addFieldDef(QStringLiteral("TIPO_ESQUERDA"), FieldType::Integer);
}

void readIntoDefinedFields(const QByteArray& bytes)
{
    ClientDataSet table;
    defineSignatureFields(table);
    try {
        table.loadFromXml(bytes);
    } catch (const DataSetError&) {
        return;
    }
    rowsOf(table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readAdoptingTheFields(bytes);
    readIntoDefinedFields(bytes);
    return 0;
}
