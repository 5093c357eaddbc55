#include "TempDatabase.h"

#include "platform/db/SqlScript.h"

#include <QFile>
#include <stdexcept>

namespace qarn::test {


db::ConnectionParams embeddedParams(const QString& path)
{
    db::ConnectionParams p;
    p.database = path;
    p.embeddedOnly = true;
    return p;
}

namespace {

void runSchema(db::Connection& connection)
{
    QFile ddl(QStringLiteral(QARN_DB_DIR "/qarn_schema.sql"));
    if (!ddl.open(QIODevice::ReadOnly))
        throw std::runtime_error("qarn_schema.sql");
    db::runSqlScript(connection, QString::fromUtf8(ddl.readAll()));
}

}  // namespace

void createSchemaDatabase(const QString& path)
{
    db::Connection::createDatabase(embeddedParams(path));
    db::Connection connection;
    connection.open(embeddedParams(path));
    runSchema(connection);
}

TempDatabase::TempDatabase(const QString& fileName)
{
    if (!dir_.isValid())
        throw std::runtime_error("temporary folder");
    path_ = dir_.filePath(fileName);
    db::Connection::createDatabase(params());
    connection_.open(params());
    runSchema(connection_);
}

TempDatabase::~TempDatabase()
{
    connection_.close();
}

db::ConnectionParams TempDatabase::params() const
{
    return embeddedParams(path_);
}

}  // namespace qarn::test
