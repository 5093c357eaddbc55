/*
 * Moves values between Qt types and the engine's message buffers for one prepared statement.
 * InputMessage takes the parameter metadata the statement declares. On each bind it converts the
 * values into kinds and encoded bytes, keeps the last layout when the kinds match and the texts
 * fit, or else builds new metadata through a builder, and then writes null flags and values at the
 * offsets that layout gives. OutputMessage reads the output metadata once into Column records, an
 * upper-cased name index and a row buffer; a fetch fills that buffer and read decodes one column
 * from it. describe must come before bind or read.
 */
#include "platform/db/MessageLayout.h"

#include "platform/db/DbError.h"
#include "platform/db/Win1252.h"

#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace qarn::db::detail {

using namespace Firebird;

namespace {

using Kind = InputMessage::Kind;

// The name is compared without case, so "utf8" also selects UTF-8; any other name goes through the
// Win1252 conversion.
bool isUtf8(const QString& charset)
{
    return charset.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

ISC_DATE encodeDate(IUtil* util, const QDate& d)
{
    return util->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
}

ISC_TIME encodeTime(IUtil* util, const QTime& t)
{
    // The engine keeps time fractions in ten-thousandths of a second, so milliseconds are
    // multiplied by ten: 250 ms becomes 2500.
    return util->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()), unsigned(t.msec() * 10));
}

QDate decodeDate(IUtil* util, ISC_DATE v)
{
    unsigned y = 0, m = 0, d = 0;
    util->decodeDate(v, &y, &m, &d);
    return QDate(int(y), int(m), int(d));
}

QTime decodeTime(IUtil* util, ISC_TIME v)
{
    unsigned h = 0, mi = 0, s = 0, frac = 0;
    util->decodeTime(v, &h, &mi, &s, &frac);
    // The inverse drops the last fraction digit: a fraction of 2507 becomes 250 ms.
    return QTime(int(h), int(mi), int(s), int(frac / 10));
}

// A negative scale means the stored integer counts units of 10^scale: 12345 with scale -2 becomes
// the double 123.45. With scale 0 the value stays exact, as int when it fits 32 bits and as
// qlonglong otherwise.
QVariant scaled(qint64 v, int scale)
{
    if (scale < 0)
        return double(v) / std::pow(10.0, -scale);
    if (scale > 0)
        return double(v) * std::pow(10.0, scale);
    if (v >= INT32_MIN && v <= INT32_MAX)
        return int(v);
    return qlonglong(v);
}

// Message offsets need not be aligned for T, so values are copied with memcpy rather than read
// through a cast pointer.
template <typename T>
T fromMessage(const unsigned char* p)
{
    T x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

template <typename T>
void intoMessage(unsigned char* p, const T& x)
{
    std::memcpy(p, &x, sizeof x);
}

// Decides how a parameter is declared. An invalid or null QVariant becomes Null whatever its type;
// any type not listed, such as an unsigned short, falls to Text and is sent as its toString form.
Kind kindOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return Kind::Null;
    switch (v.typeId()) {
    case QMetaType::QString:
        return Kind::Text;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return Kind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Double;
    case QMetaType::Bool:
        return Kind::Boolean;
    case QMetaType::QDate:
        return Kind::Date;
    case QMetaType::QTime:
        return Kind::Time;
    case QMetaType::QDateTime:
        return Kind::DateTime;
    case QMetaType::QByteArray:
        return Kind::Bytes;
    default:
        return Kind::Text;
    }
}

bool carriesBytes(Kind kind)
{
    return kind == Kind::Text || kind == Kind::Bytes;
}

}  // namespace

QByteArray encodeText(const QString& text, const QString& charset)
{
    return isUtf8(charset) ? text.toUtf8() : toWin1252(text);
}

QString decodeText(const char* data, int size, const QString& charset)
{
    return isUtf8(charset) ? QString::fromUtf8(data, size) : fromWin1252(data, size);
}

// Needs no IUtil, unlike decodeDate, so a DATE slot read straight from a row buffer can be
// converted without one.
QDate dateFromEngine(ISC_DATE days)
{
    // The engine counts days from 17 November 1858, the day 2 400 001 of the Julian count.
    return QDate::fromJulianDay(qint64(days) + 2400001);
}

// A CHAR slot holds exactly c.length bytes, pad included; a VARCHAR slot holds a 2-byte length and
// then the bytes, so "abc" gives a 3-byte view after the prefix. The view points into the buffer
// and is overwritten by the next fetch.
QByteArrayView textBytes(const Column& c, const unsigned char* p)
{
    if (c.type == SQL_TEXT)
        return QByteArrayView(p, qsizetype(c.length));
    const auto len = fromMessage<unsigned short>(p);
    return QByteArrayView(p + sizeof len, len);
}

// The slot width follows the column type, and any other type is read as 64 bits; applying the
// NUMERIC scale is left to the caller.
qint64 integerValue(const Column& c, const unsigned char* p)
{
    switch (c.type) {
    case SQL_SHORT:
        return fromMessage<short>(p);
    case SQL_LONG:
        return fromMessage<ISC_LONG>(p);
    default:
        return fromMessage<ISC_INT64>(p);
    }
}

// ---------------------------------------------------------------------------------------------
void InputMessage::describe(ThrowStatusWrapper* st, IStatement* statement)
{
    declared_ = Owned<IMessageMetadata>(statement->getInputMetadata(st));
}

// Without used_, layoutStillFits fails, so the next bind lays the message out afresh.
void InputMessage::clear()
{
    used_.reset();
    declared_.reset();
    kinds_.clear();
}

void InputMessage::bind(ThrowStatusWrapper* st, IUtil* util, const BlobPlace& blobs, const QVariantList& params,
                        const QString& charset)
{
    // The count is checked before anything is converted, so a wrong count throws DbError and
    // leaves the buffer as it was.
    const unsigned n = declared_->getCount(st);
    if (unsigned(params.size()) != n)
        throw DbError(QStringLiteral("A instrução espera %1 parâmetro(s) e recebeu %2.").arg(n).arg(params.size()));
    std::vector<Kind> kinds;
    // Values are converted first because layoutStillFits needs this call's encoded byte lengths.
    convertValues(params, charset, kinds);
    if (!layoutStillFits(st, kinds))
        layout(st, std::move(kinds));
    fill(st, util, blobs, params);
}

void InputMessage::convertValues(const QVariantList& params, const QString& charset, std::vector<Kind>& kinds)
{
    kinds.reserve(size_t(params.size()));
    bytes_.assign(size_t(params.size()), QByteArray());
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        kinds.push_back(kindOf(v));
        if (kinds.back() == Kind::Bytes)
            bytes_[size_t(i)] = v.toByteArray();
        else if (kinds.back() == Kind::Text)
            bytes_[size_t(i)] = encodeText(v.toString(), charset);
    }
}

// Text lengths vary from call to call; the declared length must cover the longest seen.
bool InputMessage::layoutStillFits(ThrowStatusWrapper* st, const std::vector<Kind>& kinds)
{
    // The first bind, and any call where some parameter changes kind (say an int, then a string),
    // needs a new layout.
    if (!used_ || kinds != kinds_)
        return false;
    // Blob parameters carry only an id in the message, so their length never forces a relayout.
    // Example: a VARCHAR laid out for a 3-byte value got 128 bytes, so a later 100-byte value fits
    // and a 200-byte value does not.
    for (unsigned i = 0; i < kinds.size(); ++i)
        if (carriesBytes(kinds[i]) && !declaredBlob(st, i) && unsigned(bytes_[i].size()) > used_->getLength(st, i))
            return false;
    return true;
}

void InputMessage::layout(ThrowStatusWrapper* st, std::vector<Kind> kinds)
{
    // The builder starts from the declared metadata, so parameters of kind Null keep their
    // declared type.
    Owned<IMetadataBuilder> builder(declared_->getBuilder(st));
    for (unsigned i = 0; i < kinds.size(); ++i)
        declare(st, builder.get(), i, kinds[i]);
    used_ = Owned<IMessageMetadata>(builder->getMetadata(st));
    kinds_ = std::move(kinds);
    // The buffer is resized to the new message length and zeroed, because offsets from the old
    // layout no longer apply.
    buffer_.assign(used_->getMessageLength(st), 0);
}

void InputMessage::declare(ThrowStatusWrapper* st, IMetadataBuilder* b, unsigned i, Kind kind)
{
    switch (kind) {
    case Kind::Null:
        break;
    case Kind::Text:
    case Kind::Bytes: {
        // The low bit of a type code is the nullable flag. It is masked off to compare base types,
        // and every type set below adds 1 so each parameter can carry a NULL flag.
        const unsigned original = declared_->getType(st, i) & ~1u;
        if (original == SQL_BLOB)
            break;
        b->setType(st, i, SQL_VARYING + 1);
        // The length is at least 64 bytes and is doubled to leave room for later, longer values,
        // capped at 32765: 10 bytes give 128, 500 give 1000, and 20000 give 32765.
        const unsigned len = std::max(unsigned(bytes_[i].size()), 64u);
        b->setLength(st, i, std::min(len * 2, 32765u));
        // Binary values are declared as octets so no transliteration happens. Text bound to a
        // declared CHAR or VARCHAR keeps the declared set, and text bound to any other type is
        // declared with set 0.
        if (kind == Kind::Bytes)
            b->setCharSet(st, i, kOctets);
        else if (original != SQL_VARYING && original != SQL_TEXT)
            b->setCharSet(st, i, 0);
        break;
    }
    case Kind::Integer:
        // Integers are always sent as unscaled BIGINT, and the engine converts them to the
        // declared type.
        b->setType(st, i, SQL_INT64 + 1);
        b->setLength(st, i, sizeof(ISC_INT64));
        b->setScale(st, i, 0);
        break;
    case Kind::Double:
        b->setType(st, i, SQL_DOUBLE + 1);
        b->setLength(st, i, sizeof(double));
        b->setScale(st, i, 0);
        break;
    case Kind::Boolean:
        b->setType(st, i, SQL_BOOLEAN + 1);
        b->setLength(st, i, 1);
        break;
    case Kind::Date:
        b->setType(st, i, SQL_TYPE_DATE + 1);
        b->setLength(st, i, sizeof(ISC_DATE));
        break;
    case Kind::Time:
        b->setType(st, i, SQL_TYPE_TIME + 1);
        b->setLength(st, i, sizeof(ISC_TIME));
        break;
    case Kind::DateTime:
        b->setType(st, i, SQL_TIMESTAMP + 1);
        b->setLength(st, i, sizeof(ISC_TIMESTAMP));
        break;
    }
}

bool InputMessage::declaredBlob(ThrowStatusWrapper* st, unsigned i)
{
    return (declared_->getType(st, i) & ~1u) == SQL_BLOB;
}

void InputMessage::fill(ThrowStatusWrapper* st, IUtil* util, const BlobPlace& blobs, const QVariantList& params)
{
    // This count equals params.size(), since bind checked it against the declared count.
    const unsigned n = used_->getCount(st);
    for (unsigned i = 0; i < n; ++i) {
        const QVariant& v = params[int(i)];
        unsigned char* base = buffer_.data();
        auto* isNull = reinterpret_cast<short*>(base + used_->getNullOffset(st, i));
        unsigned char* p = base + used_->getOffset(st, i);
        *isNull = 0;
        switch (kinds_[i]) {
        case Kind::Null:
            *isNull = -1;
            break;
        case Kind::Text:
        case Kind::Bytes:
            writeText(st, blobs, i, p);
            break;
        case Kind::Integer:
            intoMessage<ISC_INT64>(p, v.toLongLong());
            break;
        case Kind::Double:
            intoMessage<double>(p, v.toDouble());
            break;
        case Kind::Boolean:
            *p = v.toBool() ? 1 : 0;
            break;
        case Kind::Date:
            intoMessage(p, encodeDate(util, v.toDate()));
            break;
        case Kind::Time:
            intoMessage(p, encodeTime(util, v.toTime()));
            break;
        case Kind::DateTime: {
            // The date and time parts are encoded as the QDateTime holds them, with no time zone
            // applied.
            const QDateTime dt = v.toDateTime();
            intoMessage(p, ISC_TIMESTAMP{encodeDate(util, dt.date()), encodeTime(util, dt.time())});
            break;
        }
        }
    }
}

void InputMessage::writeText(ThrowStatusWrapper* st, const BlobPlace& blobs, unsigned i, unsigned char* p)
{
    const QByteArray& bytes = bytes_[i];
    // The type is still BLOB only where the statement declared one, because declare leaves those
    // untouched; there, what writeBlob returns goes into the slot instead of the text.
    if ((used_->getType(st, i) & ~1u) == SQL_BLOB) {
        intoMessage(p, writeBlob(st, blobs, bytes));
        return;
    }
    // A value can exceed the declared length once the length has hit the 32765 cap; the error
    // names the parameter counting from 1.
    if (unsigned(bytes.size()) > used_->getLength(st, i))
        throw DbError(
            QStringLiteral("Texto longo demais para o parâmetro %1 (%2 bytes).").arg(i + 1).arg(bytes.size()));
    // This is the VARCHAR layout: a 2-byte length, then the bytes. The cap keeps the length within
    // an unsigned short.
    const auto len = static_cast<unsigned short>(bytes.size());
    intoMessage(p, len);
    std::memcpy(p + sizeof len, bytes.constData(), len);
}

// ---------------------------------------------------------------------------------------------
void OutputMessage::describe(ThrowStatusWrapper* st, IStatement* statement)
{
    meta_ = Owned<IMessageMetadata>(statement->getOutputMetadata(st));
    const unsigned n = meta_->getCount(st);
    columns_.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        Column& c = columns_[i];
        const char* alias = meta_->getAlias(st, i);
        // The alias is preferred; a missing or empty alias falls back to the field name.
        c.name = QString::fromUtf8(alias && *alias ? alias : meta_->getField(st, i));
        c.type = meta_->getType(st, i) & ~1u;
        c.subType = meta_->getSubType(st, i);
        c.length = meta_->getLength(st, i);
        c.offset = meta_->getOffset(st, i);
        c.nullOffset = meta_->getNullOffset(st, i);
        c.charSet = meta_->getCharSet(st, i);
        c.scale = meta_->getScale(st, i);
        // Names are keyed in upper case, and when two columns share a name the later one wins,
        // because insert replaces the value.
        byName_.insert(c.name.toUpper(), int(i));
    }
    buffer_.assign(meta_->getMessageLength(st), 0);
}

void OutputMessage::clear()
{
    meta_.reset();
    columns_.clear();
    byName_.clear();
}

int OutputMessage::columnIndex(const QString& name) const
{
    return byName_.value(name.toUpper(), -1);
}

const unsigned char* OutputMessage::valueOf(const Column& c) const
{
    const unsigned char* base = buffer_.data();
    // A nonzero null indicator means NULL, and then no value pointer is given.
    return fromMessage<short>(base + c.nullOffset) ? nullptr : base + c.offset;
}

QVariant OutputMessage::read(ThrowStatusWrapper* st, IUtil* util, const BlobPlace& blobs, const Column& c,
                             const QString& charset) const
{
    const unsigned char* p = valueOf(c);
    if (!p)
        return QVariant();
    switch (c.type) {
    case SQL_VARYING:
    case SQL_TEXT: {
        const QByteArrayView bytes = textBytes(c, p);
        // Octets text comes back untouched as QByteArray; other text is decoded with the
        // connection's set, with any CHAR padding kept.
        if (c.charSet == kOctets)
            return bytes.toByteArray();
        return decodeText(bytes.data(), int(bytes.size()), charset);
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return scaled(integerValue(c, p), c.scale);
    case SQL_FLOAT:
        return double(fromMessage<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return fromMessage<double>(p);
    case SQL_BOOLEAN:
        return *p != 0;
    case SQL_TYPE_DATE:
        return decodeDate(util, fromMessage<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return decodeTime(util, fromMessage<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto ts = fromMessage<ISC_TIMESTAMP>(p);
        return QDateTime(decodeDate(util, ts.timestamp_date), decodeTime(util, ts.timestamp_time));
    }
    case SQL_BLOB: {
        const QByteArray bytes = readBlob(st, blobs, fromMessage<ISC_QUAD>(p));
        // Sub-type 1 marks a text blob, which is decoded unless its set is octets; any other blob
        // returns its raw bytes.
        if (c.subType == 1 && c.charSet != kOctets)
            return decodeText(bytes.constData(), int(bytes.size()), charset);
        return bytes;
    }
    default:
        // Any other type throws, naming the type code and the column.
        throw DbError(QStringLiteral("Tipo de coluna não suportado (%1) em %2.").arg(c.type).arg(c.name));
    }
}

}  // namespace qarn::db::detail
