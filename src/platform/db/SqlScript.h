#pragma once

#include <QString>
#include <QStringList>

namespace qarn::db {

class Connection;

// Splits a script into statements: ';' ends a statement unless SET TERM chose another
// terminator; comments and quoted text are respected.
QStringList splitSqlScript(const QString& script);

// Runs every statement of a script, each committed on its own (DDL must be visible to the next).
void runSqlScript(Connection& connection, const QString& script);

}  // namespace qarn::db
