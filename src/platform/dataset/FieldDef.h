#pragma once

#include <QHash>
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

// Positions of fields by name compared without regard to case, each name looked up in one step:
// for work over many fields, where findField on each would grow with the square of their number.
class FieldNames {
public:
    FieldNames() = default;
    explicit FieldNames(const QVector<FieldDef>& defs);

    // False, keeping the first position, when the name is there already.
    bool add(const QString& name, int index);
    // The position of the name, or -1.
    int indexOf(const QString& name) const;

private:
    QHash<QString, int> byFoldedName_;
};

// Portuguese name of a field type, for messages.
QString fieldTypeName(FieldType type);

}  // namespace qarn::dataset
