#pragma once

#include "platform/db/DbError.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>

namespace qarn::db {

QString defaultClientLibrary();

// The connection parameter set every connection of the program uses.
struct ConnectionParams {
    QString database;  // local path (embedded engine) or "host:path" (server)
    QString user = QStringLiteral("SGJRCQZ2");
    QString password;
    QString role = QStringLiteral("RoleName");
    QString charset = QStringLiteral("WIN1252");
    int dialect = 3;
    QString clientLibrary = defaultClientLibrary();
    // A local path may silently go through a server that holds the file; this keeps it embedded.
    bool embeddedOnly = false;
};

// "host:path" and "host/port:path" go through a server; a plain path (a drive letter included) is a
// local file for the embedded engine.
bool isServerPath(const QString& database);

// Loads the client library by name; raises DbError when it cannot be loaded.
void checkClientLibrary(const QString& library);

// Ends the database engine of the process in order, with a short time limit: open transactions
// rolled back, attachments detached. Does nothing when no client library was loaded, or again.
// Connections, transactions and queries still alive afterwards may be destroyed: their ending
// calls fail and they only let go of their handles. Safe from any thread.
void shutdownEngine();

enum class Isolation {
    ReadCommitted,     // read committed, record version, wait: the default for everything
    ReadOnlySnapshot,  // one consistent state of the database for a whole read
};

class Connection;
struct TransactionHandle;

// An explicit transaction; rolled back when destroyed without a commit.
class Transaction {
public:
    Transaction() = default;
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) noexcept;
    ~Transaction();

    bool isActive() const;
    void commit();
    void rollback();

private:
    friend class Connection;
    friend class Query;
    std::shared_ptr<TransactionHandle> handle_;
};

struct ConnectionImpl;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open(const ConnectionParams& params);
    void close();
    bool isOpen() const;
    const ConnectionParams& params() const;

    Transaction begin(Isolation isolation = Isolation::ReadCommitted);
    // Text from bytes in the connection's character set (see Query::rawText).
    QString decode(QByteArrayView bytes) const;

    // Runs one statement; outside an explicit transaction it is committed on its own.
    // Returns the number of rows it changed.
    int execute(const QString& sql, const QVariantList& params = {});
    int execute(Transaction& tx, const QString& sql, const QVariantList& params = {});

    // Creates an empty dialect-3 database with the given default character set.
    static void createDatabase(const ConnectionParams& params, int pageSize = 8192);

private:
    friend class Query;
    friend class Transaction;
    std::shared_ptr<ConnectionImpl> impl_;
};

struct QueryImpl;

// A statement with positional parameters (?), run on a connection, optionally inside a
// transaction. Values: QString, integers, double, bool, QDate, QDateTime, QByteArray
// (blob or octets), a null QVariant for NULL.
class Query {
public:
    explicit Query(Connection& connection);
    Query(Connection& connection, Transaction& transaction);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void prepare(const QString& sql);
    // Opens a result set (prepares the text given last).
    void open(const QVariantList& params = {});
    void open(const QString& sql, const QVariantList& params = {});
    bool next();
    bool isOpen() const;
    void close();

    // Executes a statement without a result set; prepared statements can run repeatedly.
    int execute(const QVariantList& params = {});
    int execute(const QString& sql, const QVariantList& params = {});

    int columnCount() const;
    QString columnName(int index) const;
    int columnIndex(const QString& name) const;  // -1 when absent; names compared without case
    QVariant value(int index) const;
    QVariant value(const QString& name) const;  // raises DbError for an unknown column
    bool isNull(const QString& name) const;
    // The value as text; NULL gives an empty text.
    QString text(const QString& name) const;
    double number(const QString& name) const;  // NULL gives 0

    // For results of millions of rows: with decoding off, next() builds no QVariant and the
    // caller reads the columns it needs by position, straight from the fetched row. A null
    // optional is NULL; a column of another type raises DbError.
    void setDecodeRows(bool decode);
    bool isNullAt(int index) const;
    std::optional<QByteArrayView> rawText(int index) const;  // bytes in the connection's charset
    std::optional<qint64> rawInteger(int index) const;       // unscaled: NUMERIC(15,2) gives cents
    std::optional<QDate> rawDate(int index) const;

private:
    std::unique_ptr<QueryImpl> impl_;
};

}  // namespace qarn::db
