#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace qarn::test {

// A fresh fiscal-year database made from the project's DDL, in a temporary folder that is
// removed with it. Opened on the embedded engine.
class TempDatabase {
public:
    explicit TempDatabase(const QString& fileName = QStringLiteral("QARN2023.FDB"));
    ~TempDatabase();

    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }
    db::ConnectionParams params() const;
    db::Connection& connection() { return connection_; }

private:
    QTemporaryDir dir_;
    QString path_;
    db::Connection connection_;
};

// Connection parameters for a local embedded database file.
db::ConnectionParams embeddedParams(const QString& path);

// Creates a database file from the project's DDL and leaves it closed.
void createSchemaDatabase(const QString& path);

}  // namespace qarn::test
