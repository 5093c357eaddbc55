#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

namespace qarn::dataset {

// What a field holds. Integer is 32-bit signed, Float an IEEE double, String a text of at most
// `size` characters (code points), Memo a text of any length, Blob raw bytes.
enum class FieldType { Integer, String, Float, Boolean, Date, DateTime, Blob, Memo };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;  // String only: maximum length in characters
};

// Position of the field named `name` (compared without regard to case), or -1.
int findField(const QVector<FieldDef>& defs, QStringView name);

// Portuguese name of a field type, for messages.
QString fieldTypeName(FieldType type);

}  // namespace qarn::dataset
