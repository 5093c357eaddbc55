/*
 * Runs one SQL statement at a time against a connection and hands back its rows. Query is a thin
 * facade over QueryImpl, which holds the prepared statement, its input and output messages, the
 * cursor and the last decoded row. The usual order is prepare, then open with repeated next, or
 * execute; close or a new prepare ends the cursor. Without an explicit Transaction, a
 * read-committed transaction is started on demand. It is committed when the work ends well, and
 * rolled back when a call fails or the query is destroyed. The raw accessors read the last fetched
 * row straight from the output buffer.
 */
#include "platform/db/ConnectionInternals.h"
#include "platform/db/MessageLayout.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace qarn::db {

using namespace Firebird;
using detail::BlobPlace;
using detail::Call;
using detail::Column;
using detail::FbClient;
using detail::Owned;

namespace {

// Statements are written with a closing ';' the way scripts carry them; the engine's parser takes
// one statement and rejects the terminator.
QString withoutTerminator(const QString& sql)
{
    // Only trailing terminators are removed, however many there are: "SELECT 1;;" becomes "SELECT
    // 1", and semicolons inside the text stay.
    QString t = sql.trimmed();
    while (t.endsWith(QLatin1Char(';')))
        t.chop(1);
    return t;
}

}  // namespace

struct QueryImpl {
    std::shared_ptr<ConnectionImpl> connection;
    // Shared with the Transaction the query was built with; transaction() checks its inner handle,
    // which is empty once that transaction has ended.
    std::shared_ptr<TransactionHandle> explicitTx;
    // Used only when explicitTx is empty; finishAuto hands it to the connection to commit or roll
    // back.
    Owned<ITransaction> autoTx;

    QString sql;
    Owned<IStatement> statement;
    bool hasCursor = false;
    detail::InputMessage input;
    detail::OutputMessage output;

    Owned<IResultSet> cursor;
    bool pendingRow = false;  // a statement without cursor returned its single row
    bool open = false;
    // When false, fetch still advances but leaves row empty, so values must be read through the
    // raw accessors.
    bool decodeRows = true;
    std::optional<Call> fetchCall;  // one status for every fetch of a long result
    QVector<QVariant> row;

    const FbClient& client() const { return *connection->client; }
    const QString& charset() const { return connection->params.charset; }

    // Destroying a query with work still open rolls back its own transaction instead of committing
    // it.
    ~QueryImpl()
    {
        closeCursor(false);
        releaseStatement();
    }

    // The transaction the statement runs in: the explicit one, or one of its own started on demand.
    ITransaction* transaction()
    {
        if (explicitTx) {
            if (!explicitTx->transaction)
                throw DbError(QStringLiteral("A transação desta consulta já foi encerrada."));
            return explicitTx->transaction.get();
        }
        if (!autoTx)
            autoTx = connection->start(Isolation::ReadCommitted);
        return autoTx.get();
    }

    BlobPlace blobPlace(ITransaction* tra) const { return {connection->attachment.get(), tra}; }

    void finishAuto(bool commit) { connection->endTransaction(autoTx, commit); }

    void releaseStatement()
    {
        // Clearing the input drops its used layout, so the next statement lays out its parameters
        // afresh.
        input.clear();
        output.clear();
        // A statement the engine can no longer free is only released.
        connection->endQuietly(statement, [](IStatement* s, ThrowStatusWrapper* st) { s->free(st); });
    }

    void requireStatement() const
    {
        if (!statement)
            throw DbError(QStringLiteral("Nenhuma instrução SQL preparada."));
    }

    void prepare(const QString& text)
    {
        connection->require();
        // Any open cursor is closed first, committing the query's own transaction, because the new
        // statement replaces the messages the cursor reads into.
        closeCursor(true);
        releaseStatement();
        sql = text;
        const QByteArray bytes = detail::encodeText(withoutTerminator(text), charset());
        ITransaction* tra = transaction();
        try {
            Call(client()).run([&](ThrowStatusWrapper* st) {
                statement = Owned<IStatement>(connection->attachment->prepare(st, tra, 0, bytes.constData(),
                                                                              unsigned(connection->params.dialect),
                                                                              IStatement::PREPARE_PREFETCH_METADATA));
                hasCursor = (statement->getFlags(st) & IStatement::FLAG_HAS_CURSOR) != 0;
                input.describe(st, statement.get());
                output.describe(st, statement.get());
            });
        } catch (const DbError&) {
            // On failure no half-prepared statement is kept, and the query's own transaction is
            // rolled back before the error propagates.
            releaseStatement();
            finishAuto(false);
            throw;
        }
        // Only a statement without a cursor has its own transaction committed here.
        if (!explicitTx && !hasCursor)
            finishAuto(true);
    }

    void prepareIfNeeded(const QString& text)
    {
        // The comparison is on the text as given, terminator included, so "X;" after "X" prepares
        // again.
        if (!statement || text != sql)
            prepare(text);
    }

    void openCursor(const QVariantList& params)
    {
        requireStatement();
        closeCursor(true);
        ITransaction* tra = transaction();
        try {
            Call(client()).run([&](ThrowStatusWrapper* st) {
                input.bind(st, client().util, blobPlace(tra), params, charset());
                if (hasCursor) {
                    cursor = Owned<IResultSet>(
                        statement->openCursor(st, tra, input.metadata(), input.data(), output.metadata(), 0));
                } else {
                    statement->execute(st, tra, input.metadata(), input.data(), output.metadata(), output.data());
                    pendingRow = !output.columns().empty();
                }
            });
        } catch (const DbError&) {
            // On failure open stays false and the query's own transaction is rolled back.
            finishAuto(false);
            throw;
        }
        open = true;
    }

    bool fetch()
    {
        if (!open)
            return false;
        if (!hasCursor)
            return takePendingRow();
        // Created on the first fetch and then kept, so a long result reuses one status.
        if (!fetchCall)
            fetchCall.emplace(client());
        return fetchCall->run([&](ThrowStatusWrapper* st) {
            // Any result other than RESULT_OK ends the rows. row is also emptied when decoding is
            // off, so value() throws afterwards.
            const bool got = cursor->fetchNext(st, output.data()) == IStatus::RESULT_OK;
            if (got && decodeRows)
                readRow(st);
            else
                row.clear();
            return got;
        });
    }

    bool takePendingRow()
    {
        // exchange makes the pending row come out once: the first next() returns it and later
        // calls return false.
        const bool had = std::exchange(pendingRow, false);
        if (had && decodeRows)
            Call(client()).run([&](ThrowStatusWrapper* st) { readRow(st); });
        return had;
    }

    void readRow(ThrowStatusWrapper* st)
    {
        const auto& columns = output.columns();
        row.resize(qsizetype(columns.size()));
        // Blobs are read in the transaction the row came from, either the explicit one or the
        // query's own.
        const BlobPlace blobs = blobPlace(explicitTx ? explicitTx->transaction.get() : autoTx.get());
        for (size_t i = 0; i < columns.size(); ++i)
            row[qsizetype(i)] = output.read(st, client().util, blobs, columns[i], charset());
    }

    void closeCursor(bool commit)
    {
        connection->endQuietly(cursor, [](IResultSet* c, ThrowStatusWrapper* st) { c->close(st); });
        // The state is reset so next() returns false until the next open; commit decides only the
        // query's own transaction, never an explicit one.
        pendingRow = false;
        open = false;
        row.clear();
        if (!explicitTx)
            finishAuto(commit);
    }

    int execute(const QVariantList& params)
    {
        requireStatement();
        closeCursor(true);
        ITransaction* tra = transaction();
        int affected = 0;
        try {
            Call(client()).run([&](ThrowStatusWrapper* st) {
                input.bind(st, client().util, blobPlace(tra), params, charset());
                if (hasCursor) {
                    // A cursor statement run through execute is opened and closed at once, its
                    // rows are discarded, and the count stays 0.
                    Owned<IResultSet> rows(
                        statement->openCursor(st, tra, input.metadata(), input.data(), output.metadata(), 0));
                    rows.endWith([&](IResultSet* r) { r->close(st); });
                } else {
                    // The output buffer is passed only when the statement has output columns.
                    statement->execute(st, tra, input.metadata(), input.data(), output.metadata(),
                                       output.columns().empty() ? nullptr : output.data());
                    affected = int(statement->getAffectedRecords(st));
                }
            });
        } catch (const DbError&) {
            finishAuto(false);
            throw;
        }
        // On success the query's own transaction is committed at once, so execute never leaves one
        // open.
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
    // Prepares again only when the text differs from the last one.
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
    return int(impl_->output.columns().size());
}

QString Query::columnName(int index) const
{
    return impl_->output.columns().at(size_t(index)).name;
}

int Query::columnIndex(const QString& name) const
{
    return impl_->output.columnIndex(name);
}

QVariant Query::value(int index) const
{
    // Reads the row decoded by the last next(); with no row, or with decoding off, every index
    // throws.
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
    // Dates are formatted day first as dd/MM/yyyy. NULL gives an empty string, and other values
    // use toString.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

double Query::number(const QString& name) const
{
    const QVariant v = value(name);
    // NULL reads as 0.0, so here it can't be told apart from a real zero.
    return v.isNull() ? 0.0 : v.toDouble();
}

void Query::setDecodeRows(bool decode)
{
    impl_->decodeRows = decode;
}

namespace {

// Requires an open result and an index in range, then checks that the column's base type is one of
// types; an empty list accepts any type. column is set only when nothing throws, and the returned
// pointer is nullptr for NULL.
const unsigned char* rawField(const QueryImpl& q, int index, std::initializer_list<unsigned> types,
                              const Column** column)
{
    const auto& columns = q.output.columns();
    if (!q.open || index < 0 || size_t(index) >= columns.size())
        throw DbError(QStringLiteral("Coluna %1 fora do resultado.").arg(index));
    const Column& c = columns[size_t(index)];
    if (types.size() && std::find(types.begin(), types.end(), c.type) == types.end())
        throw DbError(QStringLiteral("A coluna %1 não tem o tipo pedido.").arg(c.name));
    *column = &c;
    return q.output.valueOf(c);
}

}  // namespace

bool Query::isNullAt(int index) const
{
    const Column* c = nullptr;
    return rawField(*impl_, index, {}, &c) == nullptr;
}

std::optional<QByteArrayView> Query::rawText(int index) const
{
    const Column* c = nullptr;
    const unsigned char* p = rawField(*impl_, index, {SQL_VARYING, SQL_TEXT}, &c);
    // The view points into the output buffer and is valid until the next fetch.
    return p ? std::optional(detail::textBytes(*c, p)) : std::nullopt;
}

std::optional<qint64> Query::rawInteger(int index) const
{
    const Column* c = nullptr;
    const unsigned char* p = rawField(*impl_, index, {SQL_SHORT, SQL_LONG, SQL_INT64}, &c);
    // The value is unscaled: a NUMERIC(9,2) holding 123.45 comes back as 12345.
    return p ? std::optional(detail::integerValue(*c, p)) : std::nullopt;
}

std::optional<QDate> Query::rawDate(int index) const
{
    const Column* c = nullptr;
    const unsigned char* p = rawField(*impl_, index, {SQL_TYPE_DATE}, &c);
    if (!p)
        return std::nullopt;
    ISC_DATE d;
    // Copied with memcpy because the slot may not be aligned for ISC_DATE.
    std::memcpy(&d, p, sizeof d);
    return detail::dateFromEngine(d);
}

}  // namespace qarn::db
