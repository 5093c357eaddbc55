/*
 * Converts arbitrary QVariant input into the one stored type each field type uses, and compares,
 * hashes and trims those stored values. toFieldValue picks a reader per field type; each reader
 * returns nullopt for input it cannot take, and orFail turns that into a DataSetError naming the
 * value, field and type. compareValues and hashValue work on the stored types, reading them in
 * place with stored<T> after checking the type id, and they agree: values that compare equal hash
 * alike. Text compares by code point, and String fields are cut to a count of code points rather
 * than UTF-16 units.
 */
#include "platform/dataset/FieldValue.h"

#include "platform/dataset/DataSetError.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHashFunctions>
#include <cmath>
#include <limits>
#include <optional>

namespace qarn::dataset {

namespace {

// Reads the held value in place with no conversion. The caller must have checked that typeId is
// T's, or the cast reads the wrong type.
template <typename T>
const T& stored(const QVariant& v)
{
    return *static_cast<const T*>(v.constData());
}

bool isSignedIntegral(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
        return true;
    default:
        return false;
    }
}

bool isUnsignedIntegral(int typeId)
{
    switch (typeId) {
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloating(int typeId)
{
    return typeId == QMetaType::Double || typeId == QMetaType::Float;
}

bool isNumber(int typeId)
{
    return isSignedIntegral(typeId) || isUnsignedIntegral(typeId) || isFloating(typeId);
}

// Takes a 64-bit value and fails unless it lies in the 32-bit signed range.
std::optional<int> fitInt32(qint64 n)
{
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(n);
}

std::optional<int> readInteger(const QVariant& v)
{
    const int id = v.typeId();
    if (isSignedIntegral(id))
        return fitInt32(v.toLongLong());
    if (isUnsignedIntegral(id)) {
        const quint64 u = v.toULongLong();
        // Compared as unsigned, so any value above INT_MAX fails before the narrowing cast.
        return u > quint64(std::numeric_limits<int>::max()) ? std::nullopt : std::optional<int>(int(u));
    }
    if (isFloating(id)) {
        const double d = v.toDouble();
        // Only whole finite values pass, and the 4e9 bound keeps the qint64 cast defined. So 3.0
        // gives 3, 3.5 fails, and 3e9 passes the bound but fitInt32 rejects it.
        if (!std::isfinite(d) || d != std::trunc(d) || std::abs(d) > 4e9)
            return std::nullopt;
        return fitInt32(qint64(d));
    }
    if (id == QMetaType::QString) {
        bool ok = false;
        // Base 10 after trimming: " 42 " gives 42, while "0x10" or "4.0" fail.
        const qint64 n = QStringView(stored<QString>(v)).trimmed().toLongLong(&ok, 10);
        return ok ? fitInt32(n) : std::nullopt;
    }
    return std::nullopt;
}

// Text is read in the C form ("1234.5"), whatever the process locale.
std::optional<double> readFloat(const QVariant& v)
{
    const int id = v.typeId();
    if (isNumber(id))
        return v.toDouble();
    if (id == QMetaType::QString) {
        bool ok = false;
        const double d = QStringView(stored<QString>(v)).trimmed().toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> readText(const QVariant& v)
{
    const int id = v.typeId();
    if (id == QMetaType::QString)
        return stored<QString>(v);
    // Doubles are written with 15 significant digits, so 0.1 becomes "0.1".
    if (isFloating(id))
        return QString::number(v.toDouble(), 'g', 15);
    // Any other type QVariant can turn into text is taken as its toString.
    if (v.canConvert<QString>())
        return v.toString();
    return std::nullopt;
}

std::optional<bool> readBoolean(const QVariant& v)
{
    const int id = v.typeId();
    if (id == QMetaType::Bool)
        return v.toBool();
    // Any nonzero integer is true.
    if (isSignedIntegral(id) || isUnsignedIntegral(id))
        return v.toLongLong() != 0;
    if (id == QMetaType::QString) {
        const QStringView text = QStringView(stored<QString>(v)).trimmed();
        // Only "true"/"false" in any case and "1"/"0" are accepted after trimming; other text such
        // as "sim" falls through to nullopt.
        if (text.compare(u"true", Qt::CaseInsensitive) == 0 || text == u"1")
            return true;
        if (text.compare(u"false", Qt::CaseInsensitive) == 0 || text == u"0")
            return false;
    }
    return std::nullopt;
}

std::optional<QDate> readDate(const QVariant& v)
{
    QDate date;
    switch (v.typeId()) {
    case QMetaType::QDate:
        date = stored<QDate>(v);
        break;
    case QMetaType::QDateTime:
        // A date-time keeps only its date part.
        date = stored<QDateTime>(v).date();
        break;
    case QMetaType::QString:
        date = QDate::fromString(stored<QString>(v).trimmed(), Qt::ISODate);
        break;
    default:
        break;
    }
    // An unparsable ISO text gives an invalid QDate, which fails the same way as an unsupported
    // type.
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QDateTime> readDateTime(const QVariant& v)
{
    QDateTime moment;
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        moment = stored<QDateTime>(v);
        break;
    case QMetaType::QDate:
        // A bare date becomes the start of that day.
        moment = stored<QDate>(v).startOfDay();
        break;
    case QMetaType::QString:
        moment = QDateTime::fromString(stored<QString>(v).trimmed(), Qt::ISODate);
        break;
    default:
        break;
    }
    return moment.isValid() ? std::optional<QDateTime>(moment) : std::nullopt;
}

std::optional<QByteArray> readBytes(const QVariant& v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return stored<QByteArray>(v);
    if (v.typeId() == QMetaType::QString)
        return stored<QString>(v).toUtf8();
    return std::nullopt;
}

template <typename T>
QVariant orFail(const std::optional<T>& converted, const FieldDef& def, const QVariant& given)
{
    if (!converted)
        throw DataSetError(QStringLiteral("O valor '%1' não é válido para o campo %2 (%3)")
                               .arg(given.toString(), def.name, fieldTypeName(def.type)));
    return QVariant::fromValue(*converted);
}

template <typename T>
int threeWay(const T& a, const T& b)
{
    // Uses only operator<, so any type with a strict order works.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// NaN (which only code can store: packets refuse it) sorts after every number and equals
// itself, so that the order stays a strict weak order for the sort and the binary searches.
int threeWayDouble(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return int(std::isnan(a)) - int(std::isnan(b));
    return threeWay(a, b);
}

// Maps UTF-16 units so that their order is the order of the code points they encode: surrogates
// (which encode code points above U+FFFF) move above U+E000..U+FFFF.
char32_t codePointOrder(char16_t unit)
{
    if (unit < 0xD800)
        return unit;
    // Units 0xE000..0xFFFF map down to 0xD800..0xF7FF, and surrogates 0xD800..0xDFFF map up to
    // 0xF800..0xFFFF. A high surrogate therefore sorts above U+FFFF.
    return unit >= 0xE000 ? char32_t(unit - 0x800) : char32_t(unit + 0x2000);
}

size_t hashCombine(size_t seed, size_t value)
{
    // The shift terms make the result depend on the order in which values are combined, so a row
    // hashed field by field differs when values swap places.
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

// Each field type is stored as one QVariant type: int, double, QString, bool, QDate, QDateTime or
// QByteArray. compareValues and hashValue rely on this.
QVariant toFieldValue(const FieldDef& def, const QVariant& value)
{
    if (isNullValue(value))
        return {};
    switch (def.type) {
    case FieldType::Integer:
        return orFail(readInteger(value), def, value);
    case FieldType::Float:
        return orFail(readFloat(value), def, value);
    case FieldType::String: {
        const std::optional<QString> text = readText(value);
        // The String cut runs only after a successful read, and it counts code points against
        // def.size.
        return orFail(text ? std::optional<QString>(cutToCharacters(*text, def.size)) : text, def, value);
    }
    case FieldType::Boolean:
        return orFail(readBoolean(value), def, value);
    case FieldType::Date:
        return orFail(readDate(value), def, value);
    case FieldType::DateTime:
        return orFail(readDateTime(value), def, value);
    case FieldType::Blob:
        return orFail(readBytes(value), def, value);
    case FieldType::Memo:
        return orFail(readText(value), def, value);
    }
    return {};
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    return compareValues(a, b) == 0;
}

int compareValues(const QVariant& a, const QVariant& b)
{
    // Null sorts before any value, and two nulls are equal. With a null and b holding 5,
    // int(false) - int(true) gives -1.
    const bool aNull = !a.isValid();
    const bool bNull = !b.isValid();
    if (aNull || bNull)
        return int(bNull) - int(aNull);
    // Different stored types are never equal, so int 1 and double 1.0 compare unequal and are
    // ordered by type id.
    if (a.typeId() != b.typeId())
        return threeWay(a.typeId(), b.typeId());
    switch (a.typeId()) {
    case QMetaType::Int:
        return threeWay(stored<int>(a), stored<int>(b));
    case QMetaType::Double:
        return threeWayDouble(stored<double>(a), stored<double>(b));
    case QMetaType::QString:
        return compareCodePoints(stored<QString>(a), stored<QString>(b));
    case QMetaType::Bool:
        return threeWay(stored<bool>(a), stored<bool>(b));
    case QMetaType::QDate:
        return threeWay(stored<QDate>(a), stored<QDate>(b));
    case QMetaType::QDateTime:
        // QDateTime compares by instant, so the same moment in two time zones is equal.
        return threeWay(stored<QDateTime>(a), stored<QDateTime>(b));
    case QMetaType::QByteArray:
        return threeWay(stored<QByteArray>(a), stored<QByteArray>(b));
    default:
        // Types not listed all compare equal to each other.
        return 0;
    }
}

size_t hashValue(const QVariant& v, size_t seed)
{
    // Null is mixed in as a fixed marker, so a null field still changes the hash.
    if (!v.isValid())
        return hashCombine(seed, 0x6e756c6cU);
    switch (v.typeId()) {
    case QMetaType::Int:
        return hashCombine(seed, qHash(stored<int>(v)));
    case QMetaType::Double: {
        const double d = stored<double>(v);
        // 0.0 and -0.0 are equal, and so are all NaNs whatever their bits.
        const double canonical = std::isnan(d) ? std::numeric_limits<double>::quiet_NaN() : (d == 0.0 ? 0.0 : d);
        return hashCombine(seed, qHash(canonical));
    }
    case QMetaType::QString:
        return hashCombine(seed, qHash(stored<QString>(v)));
    case QMetaType::Bool:
        return hashCombine(seed, qHash(stored<bool>(v)));
    case QMetaType::QDate:
        // Dates hash by Julian day, and date-times by milliseconds since the epoch. A date-time
        // therefore hashes by instant, matching how it compares.
        return hashCombine(seed, qHash(stored<QDate>(v).toJulianDay()));
    case QMetaType::QDateTime:
        return hashCombine(seed, qHash(stored<QDateTime>(v).toMSecsSinceEpoch()));
    case QMetaType::QByteArray:
        return hashCombine(seed, qHash(stored<QByteArray>(v)));
    default:
        // The seed is returned unchanged for unlisted types, consistent with their comparing
        // equal.
        return seed;
    }
}

int compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        // The first differing unit decides. Equal units need no mapping, since only their order
        // matters.
        if (a[i] != b[i])
            return threeWay(codePointOrder(a[i].unicode()), codePointOrder(b[i].unicode()));
    }
    // When one string is a prefix of the other, the shorter sorts first: "a" before "ab" gives -1.
    return threeWay(a.size(), b.size());
}

QString cutToCharacters(const QString& text, int maxChars)
{
    // A string never has more code points than UTF-16 units, so a size within the limit needs no
    // cut.
    if (text.size() <= maxChars)
        return text;
    qsizetype end = 0;
    for (int count = 0; count < maxChars && end < text.size(); ++count) {
        // A valid surrogate pair counts as one character and is kept whole, while a lone surrogate
        // counts as one. For "a😀b" with maxChars 2, end goes to 1, then to 3, giving "a😀".
        const bool pair = text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

}  // namespace qarn::dataset
