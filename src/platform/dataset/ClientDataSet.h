#pragma once

#include "platform/dataset/DataPacket.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/FieldDef.h"
#include "platform/dataset/FilterExpression.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <memory>
#include <vector>

namespace qarn::dataset {

// An in-memory table of typed fields with a cursor: the generators fill it, the reports read it.
//
// Values are QVariants; an invalid QVariant is Null. A value set into a field is converted to the
// field's type (text "0004" into an integer field is 4; text longer than its field is cut).
//
// Rows are kept in append order, each with a stable id that is never reused. What the cursor walks
// is a separate view: the positions of the rows that pass the filter, sorted by the index fields and
// then by id (so the index is a stable sort of the append order). Keeping the rows apart from their
// order lets a change log record row versions by id without touching the ordering code.
//
// Locate answers from a hash of the key fields, built on the first locate with a given field list and
// kept up to date by append; edits of key or index fields, deletes, index and filter changes drop it.
// Its answer is always the first match in the current order, as a scan would find.
//
// While changes are logged (the default) each row remembers whether it was inserted or modified
// since the table was created, loaded or merged, a modified row keeps its values from before the
// first edit, and deleted rows are kept aside with those values: a provider applies that log to a
// database table, and a data packet carries it. mergeChangeLog makes the current rows the base.
class ClientDataSet {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    ClientDataSet();
    ~ClientDataSet();
    ClientDataSet(const ClientDataSet&) = delete;
    ClientDataSet& operator=(const ClientDataSet&) = delete;

    // Field definitions can change only while the table is closed; createDataSet makes them the
    // fields of a new empty table and opens it. Text fields need a size of at least 1.
    void addFieldDef(const QString& name, FieldType type, int size = 0);
    bool hasFieldDefs() const { return !defs_.isEmpty(); }
    const QVector<FieldDef>& fieldDefs() const { return defs_; }
    void createDataSet();

    int fieldCount() const { return int(defs_.size()); }
    // Position of a field (names compared without regard to case), or -1.
    int fieldIndex(const QString& name) const;

    // Closing keeps the rows; opening shows them again from the first one.
    void open();
    void close();
    void setActive(bool active);
    bool active() const { return active_; }
    State state() const { return state_; }

    // Navigation, locate, filter and index changes first post a pending append or edit.
    void append();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // Drops every row and, with them, the pending change log.
    void emptyDataSet();

    void setLogChanges(bool on) { logChanges_ = on; }
    bool logChanges() const { return logChanges_; }
    // Rows inserted, modified or deleted since the last merge.
    int changeCount() const;
    // The pending changes: inserted and modified rows in append order, then deleted rows.
    std::vector<LoggedRow> changes() const;
    void mergeChangeLog();

    // The whole table, pending changes included, as an XML data packet (UTF-8 form). A pending
    // append or edit is posted first.
    QByteArray saveToXml();
    // Replaces the rows (and their change log) with those of a packet and opens the table at its
    // first row. A table with field definitions keeps them and takes each field from the packet
    // field of the same name and type; a table without any takes the packet's fields. A packet
    // that cannot be read or does not match raises DataSetError and leaves the table as it was.
    void loadFromXml(const QByteArray& packet);

    // Values of the current row (of the pending row while appending or editing); Null when the
    // table has no visible row.
    QVariant value(int field) const;
    QVariant value(const QString& field) const;
    bool isNull(const QString& field) const;
    double asFloat(const QString& field) const;    // Null reads as 0
    int asInteger(const QString& field) const;     // Null reads as 0
    QString asString(const QString& field) const;  // Null reads as ""
    void setValue(int field, const QVariant& value);
    void setValue(const QString& field, const QVariant& value);

    // Makes current the first visible row, in the current order, whose fields `keyFields` ("A;B")
    // equal `values`, each value read as its field's type. Returns false (cursor unchanged) if none.
    bool locate(const QString& keyFields, const QVariantList& values);

    // The filter applies while filtering is on; a malformed expression raises when it is set.
    void setFilter(const QString& expression);
    const QString& filter() const { return filterText_; }
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    // Ascending order of the fields "A;B;C", Null first, text by code point; ties keep append order.
    // An empty text returns to append order. The current row stays current.
    void setIndexFieldNames(const QString& names);
    const QString& indexFieldNames() const { return indexNames_; }

    void first();
    void next();
    bool eof() const { return !active_ || eof_; }
    int recordCount() const { return active_ ? int(view_.size()) : 0; }
    // The stable id of the current row (of the row just posted after an append); 0 when there is
    // none. Lets a caller keep facts about a row that survive index and filter changes.
    quint64 currentId() const;

private:
    struct Record {
        quint64 id = 0;
        QVector<QVariant> values;
        RowChange change = RowChange::None;
        QVector<QVariant> original;  // Modified rows: the values before the first edit
    };
    struct LocateCache;

    void requireActive() const;
    void requireEditing() const;
    std::vector<LoggedRow> loggedRows(bool changedOnly) const;
    void requireCurrent() const;
    int requireField(const QString& name) const;
    QVector<int> resolveFieldList(const QString& names) const;
    void ensureClosedForDefinitionChange() const;
    void checkBrowseMode();
    void compileFilter();
    void resolveIndex();

    void logDeletion(const Record& record);
    void setDefinitions(QVector<FieldDef> defs);

    void postInsert();
    void postEdit();
    void placeEditedRow(int pos, bool orderFieldsChanged);

    bool comesBefore(const Record& a, const Record& b) const;
    bool visible(const Record& record) const;
    bool filtering() const { return filtered_ && !filter_.isEmpty(); }
    void rebuildView();
    int viewIndexOf(int pos) const;
    int insertIntoView(int pos);
    void moveCursorTo(int viewIndex);
    void clampCursor();

    LocateCache& locateCache(const QString& keyFields);
    void buildLocateCache(LocateCache& cache) const;
    void addToLocateCaches(int pos);
    void dropLocateCaches();
    void dropLocateCachesTouching(const std::vector<bool>& changedFields);

    QVector<FieldDef> defs_;
    QHash<QString, int> fieldByName_;
    bool created_ = false;
    bool active_ = false;
    State state_ = State::Inactive;

    std::vector<Record> records_;  // append order; ids ascending
    std::vector<int> view_;        // positions in records_ of the visible rows, in current order
    int cursor_ = 0;               // index into view_
    bool eof_ = true;
    quint64 nextId_ = 1;
    bool logChanges_ = true;
    std::vector<QVector<QVariant>> deleted_;  // values of deleted rows as they were before any change

    QVector<QVariant> buffer_;  // the row being appended or edited

    QString filterText_;
    FilterExpression filter_;  // compiled against the field definitions
    bool filtered_ = false;

    QString indexNames_;
    QVector<int> indexFields_;

    std::vector<std::unique_ptr<LocateCache>> locateCaches_;
};

}  // namespace qarn::dataset
