/*
 * Turns an in-memory table's change log into parameterized INSERT, UPDATE and DELETE statements
 * against one database table, and also fills that table from a query. Table, key and column names
 * are pasted into the SQL text, so each is first checked against an identifier pattern, while
 * values only ever travel as positional parameters. statementFor builds one Statement per logged
 * change, and whereKey locates the row by the key fields' original values. applyUpdates runs the
 * statements in order inside the caller's transaction and merges the log only when none failed.
 */
#include "platform/dataset/DataSetProvider.h"

#include "platform/dataset/FieldValue.h"

#include <QRegularExpression>

namespace qarn::dataset {

namespace {

// Accepts a letter or underscore followed by letters, digits, underscores or '$', and throws
// DataSetError otherwise. Returning the name lets a call sit inside an initializer or a << chain.
const QString& requireIdentifier(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!identifier.match(name).hasMatch())
        throw DataSetError(QStringLiteral("'%1' não é um nome válido de tabela ou coluna").arg(name));
    return name;
}

// Switches change logging off for a scope.
class WithoutLog {
public:
    // Remembers the previous logging state so the destructor can put it back.
    explicit WithoutLog(ClientDataSet& cds) : cds_(cds), was_(cds.logChanges()) { cds.setLogChanges(false); }
    // Runs on normal exit and when an exception leaves the scope, so a throwing setValue or post
    // cannot leave logging switched off.
    ~WithoutLog() { cds_.setLogChanges(was_); }
    WithoutLog(const WithoutLog&) = delete;
    WithoutLog& operator=(const WithoutLog&) = delete;

private:
    ClientDataSet& cds_;
    bool was_;
};

}  // namespace

DataSetProvider::DataSetProvider(const QString& table, const QStringList& keyFields)
    : table_(requireIdentifier(table)), keyFields_(keyFields)
{
    // At least one key is needed because every UPDATE and DELETE needs a WHERE clause built from
    // the keys.
    if (keyFields_.isEmpty())
        throw DataSetError(QStringLiteral("A tabela %1 precisa de ao menos um campo chave").arg(table));
    for (const QString& key : keyFields_)
        requireIdentifier(key);
}

void DataSetProvider::fetch(db::Connection& connection, const QString& sql, const QVariantList& params,
                            ClientDataSet& cds) const
{
    db::Query query(connection);
    query.open(sql, params);
    QVector<int> columns;
    // Every field's column is resolved before createDataSet, so a missing column throws before any
    // row is appended.
    for (const FieldDef& def : cds.fieldDefs()) {
        const int column = query.columnIndex(def.name);
        if (column < 0)
            throw DataSetError(QStringLiteral("A consulta não traz a coluna %1").arg(def.name));
        columns.push_back(column);
    }
    cds.createDataSet();
    // Created after createDataSet, so the appended rows are never logged as changes; logging comes
    // back when fetch returns.
    WithoutLog quiet(cds);
    while (query.next()) {
        cds.append();
        for (int f = 0; f < columns.size(); ++f)
            cds.setValue(f, query.value(columns[f]));
        cds.post();
    }
    cds.first();
}

ApplyResult DataSetProvider::applyUpdates(ClientDataSet& cds, db::Connection& connection, db::Transaction& transaction,
                                          int maxErrors) const
{
    ApplyResult result;
    for (const LoggedRow& change : cds.changes()) {
        // The check runs before each change. With maxErrors 0, the first failure makes failed 1 >
        // 0 and the loop stops at the next change; with -1 it never stops early.
        if (maxErrors >= 0 && result.failed > maxErrors)
            break;
        const Statement st = statementFor(cds, change);
        // An empty statement means a row that is logged but has nothing to write, such as a
        // modification that changed no value.
        if (st.sql.isEmpty())
            continue;
        try {
            const int touched = connection.execute(transaction, st.sql, st.params);
            // For an UPDATE or DELETE, zero rows touched means no row still has the original key
            // values.
            if (st.mustTouchRow && touched == 0) {
                ++result.failed;
                result.errors << QStringLiteral("Registro não encontrado ou alterado por outro usuário");
            }
        } catch (const db::DbError& e) {
            ++result.failed;
            result.errors << e.texto();
        }
    }
    // On any failure the log is left as it was, so the same changes can be applied again after a
    // rollback.
    if (result.failed == 0)
        cds.mergeChangeLog();
    return result;
}

DataSetProvider::Statement DataSetProvider::statementFor(const ClientDataSet& cds, const LoggedRow& change) const
{
    const QVector<FieldDef>& defs = cds.fieldDefs();
    QStringList columns;
    QVariantList params;
    switch (change.change) {
    case RowChange::Inserted: {
        // Null values are left out of the INSERT. For fields ID, NOME, OBS and values 1, null,
        // "x", this gives "INSERT INTO T (ID, OBS) VALUES (?, ?)" with params 1 and "x".
        for (qsizetype i = 0; i < defs.size(); ++i) {
            if (change.values[i].isValid()) {
                columns << requireIdentifier(defs[i].name);
                params << change.values[i];
            }
        }
        const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        return {
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table_, columns.join(QStringLiteral(", ")), marks),
            params, false};
    }
    case RowChange::Modified: {
        for (qsizetype i = 0; i < defs.size(); ++i) {
            // Only fields whose value differs from the original by sameValue go into SET. Their
            // params come first, before the key params that whereKey appends, matching the order
            // of the positional marks.
            if (!sameValue(change.values[i], change.original[i])) {
                columns << requireIdentifier(defs[i].name) + QStringLiteral(" = ?");
                params << change.values[i];
            }
        }
        // Returning an empty Statement makes applyUpdates skip this row.
        if (columns.isEmpty())
            return {};
        const QString where = whereKey(cds, change.original, params);
        return {QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table_, columns.join(QStringLiteral(", ")), where),
                params, true};
    }
    case RowChange::Deleted: {
        const QString where = whereKey(cds, change.original, params);
        return {QStringLiteral("DELETE FROM %1 WHERE %2").arg(table_, where), params, true};
    }
    case RowChange::None:
        break;
    }
    return {};
}

// The row is located by its original key values, so a change to a key field itself still finds the
// stored row. Params are appended to the list passed in, in key order.
QString DataSetProvider::whereKey(const ClientDataSet& cds, const QVector<QVariant>& original,
                                  QVariantList& params) const
{
    QStringList conditions;
    for (const QString& key : keyFields_) {
        const int field = cds.fieldIndex(key);
        if (field < 0)
            throw DataSetError(QStringLiteral("Campo chave '%1' não encontrado").arg(key));
        // A null key uses IS NULL with no parameter, since "= NULL" matches nothing in SQL. Keys
        // ID and ANO with originals 7 and null give "ID = ? AND ANO IS NULL" with one param, 7.
        if (!original[field].isValid()) {
            conditions << key + QStringLiteral(" IS NULL");
        } else {
            conditions << key + QStringLiteral(" = ?");
            params << original[field];
        }
    }
    return conditions.join(QStringLiteral(" AND "));
}

}  // namespace qarn::dataset
