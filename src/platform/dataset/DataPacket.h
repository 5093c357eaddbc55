#pragma once

#include "platform/dataset/FieldDef.h"

#include <QByteArray>
#include <QVariant>
#include <QVector>
#include <vector>

namespace qarn::dataset {

// What became of a row since the table was created, loaded or merged.
enum class RowChange { None, Inserted, Modified, Deleted };

// One row of a table with its place in the change log. `original` holds the values the row had
// before it was first modified or deleted (empty for rows that were not).
struct LoggedRow {
    QVector<QVariant> values;
    QVector<QVariant> original;
    RowChange change = RowChange::None;
};

// The content of an XML data packet: the fields and the rows, current rows first in table order,
// then the rows deleted since the last merge.
struct DataPacket {
    QVector<FieldDef> fields;
    std::vector<LoggedRow> rows;
};

// Writes the packet in the UTF-8 form: prolog with encoding="UTF-8", everything after it on one
// line, text as UTF-8, blobs as Base64, NULL as an omitted attribute. Pending changes are written
// as row versions with their RowState and the CHANGE_LOG triples, so a reload restores them.
QByteArray writeDataPacket(const DataPacket& packet);

// Reads a packet in either XML form (UTF-8, or the plain form whose text is raw Windows-1252
// bytes) and the tolerated variants; the change log is replayed, so `rows` holds the current rows
// (with their pending changes) followed by the deleted ones. Raises DataSetError naming what is
// wrong for a packet that is not well-formed, has unsupported fields or values that do not fit.
DataPacket readDataPacket(const QByteArray& bytes);

}  // namespace qarn::dataset
