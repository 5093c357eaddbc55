/*
 * Creates database files on the embedded engine and fills them from the project's schema script.
 * createSchemaDatabase creates the file, opens a local connection, runs the script and returns.
 * TempDatabase does the same inside its own temporary folder and keeps its connection open for the
 * tests.
 */
#include "TempDatabase.h"

#include "data/EsquemaBanco.h"
#include "platform/db/SqlScript.h"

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
    db::runSqlScript(connection, data::scriptDoEsquema());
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
    // An invalid temporary folder has no usable path, so construction stops here.
    if (!dir_.isValid())
        throw std::runtime_error("temporary folder");
    path_ = dir_.filePath(fileName);
    // The file must exist before it can be opened.
    db::Connection::createDatabase(params());
    connection_.open(params());
    runSchema(connection_);
}

TempDatabase::~TempDatabase()
{
    // The body runs before any member is destroyed, and dir_ is declared first, so it is destroyed
    // last. The folder is therefore removed only after the connection is closed.
    connection_.close();
}

db::ConnectionParams TempDatabase::params() const
{
    return embeddedParams(path_);
}

}  // namespace qarn::test
