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

TempDatabase::TempDatabase(const QString& fileName)
{
    if (!dir_.isValid())
        throw std::runtime_error("temporary folder");
    path_ = dir_.filePath(fileName);
    const db::ConnectionParams p = params();
    db::Connection::createDatabase(p);
    connection_.open(p);
    QFile ddl(QStringLiteral(QARN_DB_DIR "/qarn_schema.sql"));
    if (!ddl.open(QIODevice::ReadOnly))
        throw std::runtime_error("qarn_schema.sql");
    db::runSqlScript(connection_, QString::fromUtf8(ddl.readAll()));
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
