#pragma once

#include "platform/db/Blob.h"
#include "platform/db/FbHandles.h"

#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace qarn::db::detail {

// Character set 1: bytes kept as they are, never transliterated.
inline constexpr unsigned kOctets = 1;

// Text to and from the connection's character set (WIN1252 unless the connection asked for UTF8).
QByteArray encodeText(const QString& text, const QString& charset);
QString decodeText(const char* data, int size, const QString& charset);

// A DATE value as the engine stores it.
QDate dateFromEngine(ISC_DATE days);

struct Column {
    QString name;
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned charSet = 0;
    int scale = 0;
};

// The bytes of a CHAR or VARCHAR value, as the message holds them.
QByteArrayView textBytes(const Column& c, const unsigned char* p);
// A SMALLINT, INTEGER or BIGINT value (NUMERIC included), unscaled.
qint64 integerValue(const Column& c, const unsigned char* p);

// The parameters of a statement. Each one is declared with the type of the value given, so the
// engine converts it; the layout is kept while the values keep their types and fit.
class InputMessage {
public:
    void describe(Firebird::ThrowStatusWrapper* st, Firebird::IStatement* statement);
    void clear();
    // Lays out the message for the values of one call and writes them into it.
    void bind(Firebird::ThrowStatusWrapper* st, Firebird::IUtil* util, const BlobPlace& blobs,
              const QVariantList& params, const QString& charset);

    Firebird::IMessageMetadata* metadata() const { return used_.get(); }
    unsigned char* data() { return buffer_.data(); }

    enum class Kind { Null, Text, Integer, Double, Boolean, Date, Time, DateTime, Bytes };

private:
    void convertValues(const QVariantList& params, const QString& charset, std::vector<Kind>& kinds);
    bool layoutStillFits(Firebird::ThrowStatusWrapper* st, const std::vector<Kind>& kinds);
    void layout(Firebird::ThrowStatusWrapper* st, std::vector<Kind> kinds);
    void declare(Firebird::ThrowStatusWrapper* st, Firebird::IMetadataBuilder* b, unsigned i, Kind kind);
    void fill(Firebird::ThrowStatusWrapper* st, Firebird::IUtil* util, const BlobPlace& blobs,
              const QVariantList& params);
    void writeText(Firebird::ThrowStatusWrapper* st, const BlobPlace& blobs, unsigned i, unsigned char* p);
    bool declaredBlob(Firebird::ThrowStatusWrapper* st, unsigned i);

    Owned<Firebird::IMessageMetadata> declared_;  // as the statement declares it
    Owned<Firebird::IMessageMetadata> used_;      // with the types of the values given
    std::vector<Kind> kinds_;
    std::vector<unsigned char> buffer_;
    std::vector<QByteArray> bytes_;  // text and binary values of the call, converted once
};

// One row of a result as the engine delivers it, and the description of its columns.
class OutputMessage {
public:
    void describe(Firebird::ThrowStatusWrapper* st, Firebird::IStatement* statement);
    void clear();

    Firebird::IMessageMetadata* metadata() const { return meta_.get(); }
    unsigned char* data() { return buffer_.data(); }
    const std::vector<Column>& columns() const { return columns_; }
    int columnIndex(const QString& name) const;  // -1 when absent; names compared without case

    // Where a column's value lies in the fetched row: nullptr when it is NULL.
    const unsigned char* valueOf(const Column& c) const;
    QVariant read(Firebird::ThrowStatusWrapper* st, Firebird::IUtil* util, const BlobPlace& blobs, const Column& c,
                  const QString& charset) const;

private:
    Owned<Firebird::IMessageMetadata> meta_;
    std::vector<Column> columns_;
    QHash<QString, int> byName_;
    std::vector<unsigned char> buffer_;
};

}  // namespace qarn::db::detail
