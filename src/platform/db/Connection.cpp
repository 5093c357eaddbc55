#include "platform/db/Connection.h"

#include "platform/db/FbClient.h"
#include "platform/db/Win1252.h"

#include <firebird/Interface.h>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

namespace qarn::db {

using namespace Firebird;
using detail::FbClient;

QString defaultClientLibrary()
{
#ifdef _WIN32
    return QStringLiteral("fbclient.dll");
#else
    return QStringLiteral("libfbclient.so.2");
#endif
}

void checkClientLibrary(const QString& library)
{
    detail::loadClient(library);
}

namespace {

constexpr unsigned kOctets = 1;

// One status object per call, disposed on the way out; failures become DbError.
class Call {
public:
    explicit Call(const FbClient& client) : client_(client), raw_(client.master->getStatus()), status_(raw_) {}
    ~Call() { raw_->dispose(); }

    template <typename F> std::invoke_result_t<F, ThrowStatusWrapper*> run(F&& f)
    {
        try {
            return f(&status_);
        } catch (const FbException& e) {
            detail::raiseFromStatus(client_, e.getStatus());
        }
    }

private:
    const FbClient& client_;
    IStatus* raw_;
    ThrowStatusWrapper status_;
};

// Commits or rolls back and forgets the handle. A failed rollback only releases it; a failed
// commit releases it and raises.
void endTransaction(const FbClient& client, ITransaction*& handle, bool commit)
{
    ITransaction* tra = handle;
    handle = nullptr;
    try {
        Call(client).run([&](ThrowStatusWrapper* st) {
            if (commit)
                tra->commit(st);
            else
                tra->rollback(st);
        });
    } catch (const DbError&) {
        tra->release();
        if (commit)
            throw;
    }
}

QByteArray encodeText(const QString& text, const QString& charset)
{
    return charset.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0 ? text.toUtf8() : toWin1252(text);
}

QString decodeText(const char* data, int size, const QString& charset)
{
    return charset.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0 ? QString::fromUtf8(data, size)
                                                                            : fromWin1252(data, size);
}

ISC_DATE encodeDate(IUtil* util, const QDate& d)
{
    return util->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
}

ISC_TIME encodeTime(IUtil* util, const QTime& t)
{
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
    return QTime(int(h), int(mi), int(s), int(frac / 10));
}

// Statements are written with a closing ';' the way scripts carry them; the engine's parser takes
// one statement and rejects the terminator.
QString withoutTerminator(const QString& sql)
{
    QString t = sql.trimmed();
    while (t.endsWith(QLatin1Char(';')))
        t.chop(1);
    return t;
}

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

} // namespace

// ---------------------------------------------------------------------------------------------
struct ConnectionImpl {
    const FbClient* client = nullptr;
    IAttachment* attachment = nullptr;
    ConnectionParams params;

    ~ConnectionImpl() { detach(); }

    void detach()
    {
        if (!attachment)
            return;
        Call call(*client);
        try {
            call.run([&](ThrowStatusWrapper* st) { attachment->detach(st); });
        } catch (const DbError&) {
            // A broken attachment cannot be detached cleanly; release our reference anyway.
        }
        if (attachment)
            attachment->release();
        attachment = nullptr;
    }

    void require() const
    {
        if (!attachment)
            throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    }

    ITransaction* start(Isolation isolation)
    {
        require();
        Call call(*client);
        return call.run([&](ThrowStatusWrapper* st) {
            IXpbBuilder* tpb = client->util->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0);
            if (isolation == Isolation::ReadCommitted) {
                tpb->insertTag(st, isc_tpb_write);
                tpb->insertTag(st, isc_tpb_read_committed);
                tpb->insertTag(st, isc_tpb_rec_version);
            } else {
                tpb->insertTag(st, isc_tpb_read);
                tpb->insertTag(st, isc_tpb_concurrency);
            }
            tpb->insertTag(st, isc_tpb_wait);
            ITransaction* tra = attachment->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st));
            tpb->dispose();
            return tra;
        });
    }
};

struct TransactionHandle {
    std::shared_ptr<ConnectionImpl> connection;
    ITransaction* transaction = nullptr;

    ~TransactionHandle() { finish(false); }

    void finish(bool commit)
    {
        if (!transaction)
            return;
        endTransaction(*connection->client, transaction, commit);
    }
};

// ---------------------------------------------------------------------------------------------
Transaction::Transaction(Transaction&&) noexcept = default;
Transaction& Transaction::operator=(Transaction&&) noexcept = default;
Transaction::~Transaction() = default;

bool Transaction::isActive() const
{
    return handle_ && handle_->transaction;
}

void Transaction::commit()
{
    if (!isActive())
        throw DbError(QStringLiteral("Nenhuma transação ativa para confirmar."));
    handle_->finish(true);
}

void Transaction::rollback()
{
    if (isActive())
        handle_->finish(false);
}

// ---------------------------------------------------------------------------------------------
Connection::Connection() : impl_(std::make_shared<ConnectionImpl>())
{
}

Connection::~Connection() = default;

namespace {

IXpbBuilder* buildDpb(const FbClient& client, ThrowStatusWrapper* st, const ConnectionParams& p)
{
    IXpbBuilder* dpb = client.util->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(st, isc_dpb_user_name, p.user.toUtf8().constData());
    if (!p.password.isEmpty())
        dpb->insertString(st, isc_dpb_password, p.password.toUtf8().constData());
    dpb->insertString(st, isc_dpb_lc_ctype, p.charset.toLatin1().constData());
    if (!p.role.isEmpty())
        dpb->insertString(st, isc_dpb_sql_role_name, p.role.toUtf8().constData());
    dpb->insertInt(st, isc_dpb_sql_dialect, p.dialect);
    if (p.embeddedOnly)
        dpb->insertString(st, isc_dpb_config, "Providers=Engine12");
    return dpb;
}

} // namespace

void Connection::open(const ConnectionParams& params)
{
    close();
    const FbClient& client = detail::loadClient(params.clientLibrary);
    detail::ensureUtf8FileNames();
    Call call(client);
    IAttachment* att = call.run([&](ThrowStatusWrapper* st) {
        IXpbBuilder* dpb = buildDpb(client, st, params);
        IAttachment* a = client.provider->attachDatabase(st, params.database.toLocal8Bit().constData(),
                                                         dpb->getBufferLength(st), dpb->getBuffer(st));
        dpb->dispose();
        return a;
    });
    impl_ = std::make_shared<ConnectionImpl>();
    impl_->client = &client;
    impl_->attachment = att;
    impl_->params = params;
}

void Connection::createDatabase(const ConnectionParams& params, int pageSize)
{
    const FbClient& client = detail::loadClient(params.clientLibrary);
    detail::ensureUtf8FileNames();
    Call call(client);
    call.run([&](ThrowStatusWrapper* st) {
        IXpbBuilder* dpb = buildDpb(client, st, params);
        dpb->insertInt(st, isc_dpb_page_size, pageSize);
        dpb->insertString(st, isc_dpb_set_db_charset, params.charset.toLatin1().constData());
        IAttachment* a = client.provider->createDatabase(st, params.database.toLocal8Bit().constData(),
                                                         dpb->getBufferLength(st), dpb->getBuffer(st));
        dpb->dispose();
        a->detach(st);
        a->release();
    });
}

void Connection::close()
{
    if (impl_)
        impl_->detach();
}

bool Connection::isOpen() const
{
    return impl_ && impl_->attachment;
}

const ConnectionParams& Connection::params() const
{
    return impl_->params;
}

Transaction Connection::begin(Isolation isolation)
{
    Transaction tx;
    tx.handle_ = std::make_shared<TransactionHandle>();
    tx.handle_->connection = impl_;
    tx.handle_->transaction = impl_->start(isolation);
    return tx;
}

QString Connection::decode(QByteArrayView bytes) const
{
    return decodeText(bytes.data(), int(bytes.size()), params().charset);
}

int Connection::execute(const QString& sql, const QVariantList& params)
{
    Query q(*this);
    return q.execute(sql, params);
}

int Connection::execute(Transaction& tx, const QString& sql, const QVariantList& params)
{
    Query q(*this, tx);
    return q.execute(sql, params);
}

// ---------------------------------------------------------------------------------------------
namespace {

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

// Where a column's value lies in a fetched message: nullptr when it is NULL.
const unsigned char* valueIn(const std::vector<unsigned char>& message, const Column& c)
{
    const unsigned char* base = message.data();
    return *reinterpret_cast<const short*>(base + c.nullOffset) ? nullptr : base + c.offset;
}

// The bytes of a CHAR or VARCHAR value, as the message holds them.
QByteArrayView textBytes(const Column& c, const unsigned char* p)
{
    if (c.type == SQL_TEXT)
        return QByteArrayView(p, qsizetype(c.length));
    unsigned short len = 0;
    std::memcpy(&len, p, sizeof len);
    return QByteArrayView(p + sizeof len, len);
}

// A SMALLINT, INTEGER or BIGINT value (NUMERIC included), unscaled.
qint64 integerValue(const Column& c, const unsigned char* p)
{
    switch (c.type) {
    case SQL_SHORT: {
        short x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }
    case SQL_LONG: {
        ISC_LONG x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }
    default: {
        ISC_INT64 x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }
    }
}

enum class Kind { Null, Text, Integer, Double, Boolean, Date, Time, DateTime, Bytes };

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

} // namespace

struct QueryImpl {
    std::shared_ptr<ConnectionImpl> connection;
    std::shared_ptr<TransactionHandle> explicitTx;
    ITransaction* autoTx = nullptr;

    QString sql;
    IStatement* statement = nullptr;
    bool hasCursor = false;

    IMessageMetadata* inMeta = nullptr; // as the statement declares it
    IMessageMetadata* inUsed = nullptr; // with the types of the values given
    std::vector<Kind> inKinds;
    std::vector<unsigned char> inBuffer;
    std::vector<QByteArray> inBytes; // text and binary parameters of the call, converted once

    IMessageMetadata* outMeta = nullptr;
    std::vector<Column> columns;
    QHash<QString, int> columnByName;
    std::vector<unsigned char> outBuffer;

    IResultSet* cursor = nullptr;
    bool pendingRow = false; // a statement without cursor returned its single row
    bool open = false;
    bool decodeRows = true;
    std::optional<Call> fetchCall; // one status for every fetch of a long result
    QVector<QVariant> row;

    const FbClient& client() const { return *connection->client; }

    ~QueryImpl()
    {
        closeCursor(false);
        releaseStatement();
    }

    ITransaction* transaction()
    {
        if (explicitTx) {
            if (!explicitTx->transaction)
                throw DbError(QStringLiteral("A transação desta consulta já foi encerrada."));
            return explicitTx->transaction;
        }
        if (!autoTx)
            autoTx = connection->start(Isolation::ReadCommitted);
        return autoTx;
    }

    void finishAuto(bool commit)
    {
        if (!autoTx)
            return;
        endTransaction(client(), autoTx, commit);
    }

    void releaseMeta(IMessageMetadata*& m)
    {
        if (m)
            m->release();
        m = nullptr;
    }

    void releaseStatement()
    {
        releaseMeta(inUsed);
        releaseMeta(inMeta);
        releaseMeta(outMeta);
        inKinds.clear();
        columns.clear();
        columnByName.clear();
        if (statement) {
            Call call(client());
            try {
                call.run([&](ThrowStatusWrapper* st) { statement->free(st); });
                statement = nullptr;
            } catch (const DbError&) {
            }
            if (statement)
                statement->release();
            statement = nullptr;
        }
    }

    void prepare(const QString& text)
    {
        connection->require();
        closeCursor(true);
        releaseStatement();
        sql = text;
        const QByteArray bytes = encodeText(withoutTerminator(text), connection->params.charset);
        ITransaction* tra = transaction();
        Call call(client());
        try {
            call.run([&](ThrowStatusWrapper* st) {
                statement =
                    connection->attachment->prepare(st, tra, 0, bytes.constData(), unsigned(connection->params.dialect),
                                                    IStatement::PREPARE_PREFETCH_METADATA);
                hasCursor = (statement->getFlags(st) & IStatement::FLAG_HAS_CURSOR) != 0;
                inMeta = statement->getInputMetadata(st);
                outMeta = statement->getOutputMetadata(st);
                describeOutput(st);
            });
        } catch (const DbError&) {
            finishAuto(false);
            throw;
        }
        if (!explicitTx && !hasCursor)
            finishAuto(true);
    }

    void describeOutput(ThrowStatusWrapper* st)
    {
        const unsigned n = outMeta->getCount(st);
        columns.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            Column& c = columns[i];
            const char* alias = outMeta->getAlias(st, i);
            c.name = QString::fromUtf8(alias && *alias ? alias : outMeta->getField(st, i));
            c.type = outMeta->getType(st, i) & ~1u;
            c.subType = outMeta->getSubType(st, i);
            c.length = outMeta->getLength(st, i);
            c.offset = outMeta->getOffset(st, i);
            c.nullOffset = outMeta->getNullOffset(st, i);
            c.charSet = outMeta->getCharSet(st, i);
            c.scale = outMeta->getScale(st, i);
            columnByName.insert(c.name.toUpper(), int(i));
        }
        outBuffer.assign(outMeta->getMessageLength(st), 0);
    }

    // Declares each parameter with the type of the value given, so the engine converts it.
    void layoutInput(ThrowStatusWrapper* st, const QVariantList& params)
    {
        const unsigned n = inMeta->getCount(st);
        if (unsigned(params.size()) != n)
            throw DbError(QStringLiteral("A instrução espera %1 parâmetro(s) e recebeu %2.").arg(n).arg(params.size()));
        std::vector<Kind> kinds;
        kinds.reserve(n);
        inBytes.assign(n, QByteArray());
        for (unsigned i = 0; i < n; ++i) {
            const QVariant& v = params[int(i)];
            kinds.push_back(kindOf(v));
            if (kinds.back() == Kind::Bytes)
                inBytes[i] = v.toByteArray();
            else if (kinds.back() == Kind::Text)
                inBytes[i] = encodeText(v.toString(), connection->params.charset);
        }
        bool sameShape = inUsed && kinds == inKinds;
        // Text lengths vary from call to call; the declared length must cover the longest seen.
        if (sameShape) {
            for (unsigned i = 0; i < n && sameShape; ++i)
                if ((kinds[i] == Kind::Text || kinds[i] == Kind::Bytes) && !isBlob(st, i))
                    sameShape = unsigned(inBytes[i].size()) <= inUsed->getLength(st, i);
        }
        if (sameShape)
            return;
        IMetadataBuilder* b = inMeta->getBuilder(st);
        for (unsigned i = 0; i < n; ++i) {
            const unsigned original = inMeta->getType(st, i) & ~1u;
            switch (kinds[i]) {
            case Kind::Null:
                break;
            case Kind::Text:
            case Kind::Bytes:
                if (original != SQL_BLOB) {
                    b->setType(st, i, SQL_VARYING + 1);
                    const unsigned len = std::max(unsigned(inBytes[i].size()), 64u);
                    b->setLength(st, i, std::min(len * 2, 32765u));
                    if (kinds[i] == Kind::Bytes)
                        b->setCharSet(st, i, kOctets);
                    else if (original != SQL_VARYING && original != SQL_TEXT)
                        b->setCharSet(st, i, 0);
                }
                break;
            case Kind::Integer:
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
        releaseMeta(inUsed);
        inUsed = b->getMetadata(st);
        b->release();
        inKinds = std::move(kinds);
        inBuffer.assign(inUsed->getMessageLength(st), 0);
    }

    bool isBlob(ThrowStatusWrapper* st, unsigned i) { return (inMeta->getType(st, i) & ~1u) == SQL_BLOB; }

    void fillInput(ThrowStatusWrapper* st, ITransaction* tra, const QVariantList& params)
    {
        IUtil* util = client().util;
        const unsigned n = inUsed->getCount(st);
        for (unsigned i = 0; i < n; ++i) {
            const QVariant& v = params[int(i)];
            unsigned char* base = inBuffer.data();
            auto* isNull = reinterpret_cast<short*>(base + inUsed->getNullOffset(st, i));
            unsigned char* p = base + inUsed->getOffset(st, i);
            *isNull = 0;
            switch (inKinds[i]) {
            case Kind::Null:
                *isNull = -1;
                break;
            case Kind::Text:
            case Kind::Bytes: {
                const QByteArray& bytes = inBytes[i];
                if ((inUsed->getType(st, i) & ~1u) == SQL_BLOB) {
                    ISC_QUAD id = writeBlob(st, tra, bytes);
                    std::memcpy(p, &id, sizeof id);
                } else {
                    if (unsigned(bytes.size()) > inUsed->getLength(st, i))
                        throw DbError(QStringLiteral("Texto longo demais para o parâmetro %1 (%2 bytes).")
                                          .arg(i + 1)
                                          .arg(bytes.size()));
                    const auto len = static_cast<unsigned short>(bytes.size());
                    std::memcpy(p, &len, sizeof len);
                    std::memcpy(p + sizeof len, bytes.constData(), len);
                }
                break;
            }
            case Kind::Integer: {
                const ISC_INT64 x = v.toLongLong();
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case Kind::Double: {
                const double x = v.toDouble();
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case Kind::Boolean:
                *p = v.toBool() ? 1 : 0;
                break;
            case Kind::Date: {
                const ISC_DATE d = encodeDate(util, v.toDate());
                std::memcpy(p, &d, sizeof d);
                break;
            }
            case Kind::Time: {
                const ISC_TIME t = encodeTime(util, v.toTime());
                std::memcpy(p, &t, sizeof t);
                break;
            }
            case Kind::DateTime: {
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP ts{encodeDate(util, dt.date()), encodeTime(util, dt.time())};
                std::memcpy(p, &ts, sizeof ts);
                break;
            }
            }
        }
    }

    ISC_QUAD writeBlob(ThrowStatusWrapper* st, ITransaction* tra, const QByteArray& bytes)
    {
        ISC_QUAD id{};
        IBlob* blob = connection->attachment->createBlob(st, tra, &id, 0, nullptr);
        constexpr qsizetype chunk = 32 * 1024;
        for (qsizetype at = 0; at < bytes.size(); at += chunk) {
            const qsizetype len = std::min(chunk, bytes.size() - at);
            blob->putSegment(st, unsigned(len), bytes.constData() + at);
        }
        blob->close(st);
        return id;
    }

    QByteArray readBlob(ThrowStatusWrapper* st, ITransaction* tra, ISC_QUAD id)
    {
        QByteArray out;
        IBlob* blob = connection->attachment->openBlob(st, tra, &id, 0, nullptr);
        char buffer[32 * 1024];
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(st, sizeof buffer, buffer, &got);
            if (rc == IStatus::RESULT_NO_DATA)
                break;
            out.append(buffer, got);
        }
        blob->close(st);
        return out;
    }

    void prepareIfNeeded(const QString& text)
    {
        if (!statement || text != sql)
            prepare(text);
    }

    void openCursor(const QVariantList& params)
    {
        if (!statement)
            throw DbError(QStringLiteral("Nenhuma instrução SQL preparada."));
        closeCursor(true);
        ITransaction* tra = transaction();
        Call call(client());
        try {
            call.run([&](ThrowStatusWrapper* st) {
                layoutInput(st, params);
                fillInput(st, tra, params);
                if (hasCursor) {
                    cursor = statement->openCursor(st, tra, inUsed, inBuffer.data(), outMeta, 0);
                } else {
                    statement->execute(st, tra, inUsed, inBuffer.data(), outMeta, outBuffer.data());
                    pendingRow = !columns.empty();
                }
            });
        } catch (const DbError&) {
            finishAuto(false);
            throw;
        }
        open = true;
    }

    bool fetch()
    {
        if (!open)
            return false;
        if (!hasCursor) {
            const bool had = pendingRow;
            pendingRow = false;
            if (had && decodeRows)
                readRow();
            return had;
        }
        if (!fetchCall)
            fetchCall.emplace(client());
        const bool got = fetchCall->run(
            [&](ThrowStatusWrapper* st) { return cursor->fetchNext(st, outBuffer.data()) == IStatus::RESULT_OK; });
        if (got && decodeRows)
            readRow();
        else
            row.clear();
        return got;
    }

    void readRow()
    {
        row.resize(qsizetype(columns.size()));
        ITransaction* tra = explicitTx ? explicitTx->transaction : autoTx;
        Call call(client());
        call.run([&](ThrowStatusWrapper* st) {
            for (size_t i = 0; i < columns.size(); ++i)
                row[qsizetype(i)] = readColumn(st, tra, columns[i]);
        });
    }

    QVariant readColumn(ThrowStatusWrapper* st, ITransaction* tra, const Column& c)
    {
        const unsigned char* p = valueIn(outBuffer, c);
        if (!p)
            return QVariant();
        const QString& cs = connection->params.charset;
        switch (c.type) {
        case SQL_VARYING:
        case SQL_TEXT: {
            const QByteArrayView bytes = textBytes(c, p);
            if (c.charSet == kOctets)
                return bytes.toByteArray();
            return decodeText(bytes.data(), int(bytes.size()), cs);
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            return scaled(integerValue(c, p), c.scale);
        case SQL_FLOAT: {
            float x;
            std::memcpy(&x, p, sizeof x);
            return double(x);
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double x;
            std::memcpy(&x, p, sizeof x);
            return x;
        }
        case SQL_BOOLEAN:
            return *p != 0;
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, p, sizeof d);
            return decodeDate(client().util, d);
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, p, sizeof t);
            return decodeTime(client().util, t);
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, p, sizeof ts);
            return QDateTime(decodeDate(client().util, ts.timestamp_date),
                             decodeTime(client().util, ts.timestamp_time));
        }
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, p, sizeof id);
            const QByteArray bytes = readBlob(st, tra, id);
            if (c.subType == 1 && c.charSet != kOctets)
                return decodeText(bytes.constData(), int(bytes.size()), cs);
            return bytes;
        }
        default:
            throw DbError(QStringLiteral("Tipo de coluna não suportado (%1) em %2.").arg(c.type).arg(c.name));
        }
    }

    void closeCursor(bool commit)
    {
        if (cursor) {
            Call call(client());
            try {
                call.run([&](ThrowStatusWrapper* st) { cursor->close(st); });
                cursor = nullptr;
            } catch (const DbError&) {
            }
            if (cursor)
                cursor->release();
            cursor = nullptr;
        }
        pendingRow = false;
        open = false;
        row.clear();
        if (!explicitTx)
            finishAuto(commit);
    }

    int execute(const QVariantList& params)
    {
        if (!statement)
            throw DbError(QStringLiteral("Nenhuma instrução SQL preparada."));
        closeCursor(true);
        ITransaction* tra = transaction();
        Call call(client());
        int affected = 0;
        try {
            call.run([&](ThrowStatusWrapper* st) {
                layoutInput(st, params);
                fillInput(st, tra, params);
                if (hasCursor) {
                    IResultSet* rs = statement->openCursor(st, tra, inUsed, inBuffer.data(), outMeta, 0);
                    rs->close(st);
                } else {
                    statement->execute(st, tra, inUsed, inBuffer.data(), outMeta,
                                       columns.empty() ? nullptr : outBuffer.data());
                    affected = int(statement->getAffectedRecords(st));
                }
            });
        } catch (const DbError&) {
            finishAuto(false);
            throw;
        }
        if (!explicitTx)
            finishAuto(true);
        return affected;
    }
};

// ---------------------------------------------------------------------------------------------
Query::Query(Connection& connection) : impl_(std::make_unique<QueryImpl>())
{
    impl_->connection = connection.impl_;
}

Query::Query(Connection& connection, Transaction& transaction) : Query(connection)
{
    impl_->explicitTx = transaction.handle_;
}

Query::~Query() = default;

void Query::prepare(const QString& sql)
{
    impl_->prepare(sql);
}

void Query::open(const QVariantList& params)
{
    impl_->openCursor(params);
}

void Query::open(const QString& sql, const QVariantList& params)
{
    impl_->prepareIfNeeded(sql);
    impl_->openCursor(params);
}

bool Query::next()
{
    return impl_->fetch();
}

bool Query::isOpen() const
{
    return impl_->open;
}

void Query::close()
{
    impl_->closeCursor(true);
}

int Query::execute(const QVariantList& params)
{
    return impl_->execute(params);
}

int Query::execute(const QString& sql, const QVariantList& params)
{
    impl_->prepareIfNeeded(sql);
    return impl_->execute(params);
}

int Query::columnCount() const
{
    return int(impl_->columns.size());
}

QString Query::columnName(int index) const
{
    return impl_->columns.at(size_t(index)).name;
}

int Query::columnIndex(const QString& name) const
{
    return impl_->columnByName.value(name.toUpper(), -1);
}

QVariant Query::value(int index) const
{
    if (index < 0 || index >= impl_->row.size())
        throw DbError(QStringLiteral("Coluna %1 fora do resultado.").arg(index));
    return impl_->row.at(index);
}

QVariant Query::value(const QString& name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("Campo %1 não encontrado no resultado.").arg(name));
    return value(i);
}

bool Query::isNull(const QString& name) const
{
    return value(name).isNull();
}

QString Query::text(const QString& name) const
{
    const QVariant v = value(name);
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

double Query::number(const QString& name) const
{
    const QVariant v = value(name);
    return v.isNull() ? 0.0 : v.toDouble();
}

void Query::setDecodeRows(bool decode)
{
    impl_->decodeRows = decode;
}

namespace {

const unsigned char* rawField(const QueryImpl& q, int index, std::initializer_list<unsigned> types, const Column** column)
{
    if (!q.open || index < 0 || size_t(index) >= q.columns.size())
        throw DbError(QStringLiteral("Coluna %1 fora do resultado.").arg(index));
    const Column& c = q.columns[size_t(index)];
    if (types.size() && std::find(types.begin(), types.end(), c.type) == types.end())
        throw DbError(QStringLiteral("A coluna %1 não tem o tipo pedido.").arg(c.name));
    *column = &c;
    return valueIn(q.outBuffer, c);
}

} // namespace

bool Query::isNullAt(int index) const
{
    const Column* c = nullptr;
    return rawField(*impl_, index, {}, &c) == nullptr;
}

std::optional<QByteArrayView> Query::rawText(int index) const
{
    const Column* c = nullptr;
    const unsigned char* p = rawField(*impl_, index, {SQL_VARYING, SQL_TEXT}, &c);
    return p ? std::optional(textBytes(*c, p)) : std::nullopt;
}

std::optional<qint64> Query::rawInteger(int index) const
{
    const Column* c = nullptr;
    const unsigned char* p = rawField(*impl_, index, {SQL_SHORT, SQL_LONG, SQL_INT64}, &c);
    return p ? std::optional(integerValue(*c, p)) : std::nullopt;
}

std::optional<QDate> Query::rawDate(int index) const
{
    const Column* c = nullptr;
    const unsigned char* p = rawField(*impl_, index, {SQL_TYPE_DATE}, &c);
    if (!p)
        return std::nullopt;
    ISC_DATE d;
    std::memcpy(&d, p, sizeof d);
    // The engine counts days from 17 November 1858, the day 2 400 001 of the Julian count.
    return QDate::fromJulianDay(qint64(d) + 2400001);
}

} // namespace qarn::db
