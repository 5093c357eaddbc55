#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace qarn::dataset {

// What applying a change log gave: how many changes the database refused, and why.
struct ApplyResult {
    int failed = 0;
    QStringList errors;
};

// Moves rows between a database table and an in-memory table: fetch fills the in-memory table
// from a query, applyUpdates writes its change log back to the table, each change located by the
// key fields of the row's original values. Field names are the table's column names.
class DataSetProvider {
public:
    // The table and key names go into SQL text, so they must be plain identifiers.
    DataSetProvider(const QString& table, const QStringList& keyFields);

    // Replaces the rows of `cds` (its fields defined) with the rows of the query, each field taken
    // from the column of its name; the rows are the new base, not logged as changes.
    void fetch(db::Connection& connection, const QString& sql, const QVariantList& params, ClientDataSet& cds) const;

    // Applies the pending changes of `cds` inside `transaction`, counting those the database
    // refuses (an error, or no row left to update or delete under the original key); it stops once
    // more than `maxErrors` were refused (0: at the first one; -1: never). When all went through
    // the log is merged; otherwise it stays whole, since the caller rolls back.
    ApplyResult applyUpdates(ClientDataSet& cds, db::Connection& connection, db::Transaction& transaction,
                             int maxErrors = -1) const;

private:
    struct Statement {
        QString sql;
        QVariantList params;
        bool mustTouchRow;
    };
    Statement statementFor(const ClientDataSet& cds, const LoggedRow& change) const;
    QString whereKey(const ClientDataSet& cds, const QVector<QVariant>& original, QVariantList& params) const;

    QString table_;
    QStringList keyFields_;
};

}  // namespace qarn::dataset
