#pragma once

#include "platform/dataset/FieldDef.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <cstddef>

// Values as the in-memory table stores them: an invalid QVariant is Null; anything else holds
// exactly the C++ type of its field (int, QString, double, bool, QDate, QDateTime, QByteArray).
namespace qarn::dataset {

inline bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// Turns a value given by a caller into the stored form of the field; raises DataSetError when the
// value cannot be read as the field's type. Text longer than the field is cut to its length.
QVariant toFieldValue(const FieldDef& def, const QVariant& value);

// Equality, order and hash of two stored values of the same field. Null equals only Null and
// sorts before every value; text is ordered by Unicode code point (a binary compare, independent
// of locale and case).
bool sameValue(const QVariant& a, const QVariant& b);
int compareValues(const QVariant& a, const QVariant& b);
size_t hashValue(const QVariant& v, size_t seed = 0);

int compareCodePoints(QStringView a, QStringView b);

// The first `maxChars` code points of `text` (a surrogate pair is never split).
QString cutToCharacters(const QString& text, int maxChars);

}  // namespace qarn::dataset
