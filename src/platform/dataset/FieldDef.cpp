/*
 * Looks up fields by name without regard to case and gives field types their Portuguese display
 * names. findField scans linearly, while FieldNames keys a hash by the case-folded name so each
 * lookup is one step.
 */
#include "platform/dataset/FieldDef.h"

namespace qarn::dataset {

// Returns the first match, so with duplicate names the earlier field wins.
int findField(const QVector<FieldDef>& defs, QStringView name)
{
    for (int i = 0; i < defs.size(); ++i) {
        if (QStringView(defs[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

FieldNames::FieldNames(const QVector<FieldDef>& defs)
{
    for (int i = 0; i < defs.size(); ++i)
        add(defs[i].name, i);
}

bool FieldNames::add(const QString& name, int index)
{
    // Case folding makes "Nome" and "NOME" share one key. indexOf folds the same way before it
    // looks up.
    QString folded = name.toCaseFolded();
    if (byFoldedName_.contains(folded))
        return false;
    byFoldedName_.insert(std::move(folded), index);
    return true;
}

int FieldNames::indexOf(const QString& name) const
{
    // A name never added gives -1.
    return byFoldedName_.value(name.toCaseFolded(), -1);
}

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
        return QStringLiteral("inteiro");
    case FieldType::String:
        return QStringLiteral("texto");
    case FieldType::Float:
        return QStringLiteral("numérico");
    case FieldType::Boolean:
        return QStringLiteral("lógico");
    case FieldType::Date:
        return QStringLiteral("data");
    case FieldType::DateTime:
        return QStringLiteral("data e hora");
    case FieldType::Blob:
        return QStringLiteral("binário");
    case FieldType::Memo:
        return QStringLiteral("memorando");
    }
    // Only reached for a value outside the enum, giving an empty name.
    return {};
}

}  // namespace qarn::dataset
