/*
 * An in-memory table. It holds field definitions, rows with a change log, and a view of the
 * visible rows that is filtered and sorted by the index fields, with a cursor into that view.
 * Edits go through buffer_: append and edit fill it, and post writes it back while keeping the
 * view and the locate caches consistent. Deleted rows stay in deleted_ so that changes() and
 * saveToXml can report them until mergeChangeLog forgets the log. Locate uses hash caches, one per
 * field list, built lazily from the view and dropped or patched whenever rows or their order
 * change.
 */
#include "platform/dataset/ClientDataSet.h"

#include "platform/AoSair.h"
#include "platform/dataset/FieldValue.h"

#include <algorithm>
#include <unordered_map>

namespace qarn::dataset {

namespace {

// The key-field values of one row (or of one locate call) with their hash computed once.
struct LocateKey {
    // One value per cache field, in the order the field list names them.
    QVector<QVariant> values;
    size_t hash = 0;

    bool operator==(const LocateKey& other) const
    {
        // Equal keys always have equal hashes, so a hash mismatch rejects without comparing
        // values. Keys of one cache always hold one value per cache field, so the sizes match.
        if (hash != other.hash)
            return false;
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (!sameValue(values[i], other.values[i]))
                return false;
        }
        return true;
    }
};

struct LocateKeyHash {
    // The hash is stored in the key, so the map never hashes values again.
    size_t operator()(const LocateKey& key) const noexcept { return key.hash; }
};

// Folds each value into a running hash seeded with 0, in field order.
LocateKey makeKey(QVector<QVariant> values)
{
    size_t hash = 0;
    for (const QVariant& v : values)
        hash = hashValue(v, hash);
    return {std::move(values), hash};
}

// `fields` are positions in defs_, and `changed` holds one flag per definition.
bool anyChanged(const QVector<int>& fields, const std::vector<bool>& changed)
{
    return std::any_of(fields.begin(), fields.end(), [&](int f) { return changed[size_t(f)]; });
}

}  // namespace

// One cache per distinct field-list text, compared exactly, so "A;B" and "A; B" get separate
// caches. firstRow maps a key to the record position of the first visible row in view order with
// that key. When built is false the map is stale and locate rebuilds it.
struct ClientDataSet::LocateCache {
    QString names;
    QVector<int> fields;
    bool built = false;
    std::unordered_map<LocateKey, int, LocateKeyHash> firstRow;  // key -> position in records_

    LocateKey keyOf(const QVector<QVariant>& row) const
    {
        QVector<QVariant> values;
        values.reserve(fields.size());
        for (int f : fields)
            values.push_back(row[f]);
        return makeKey(std::move(values));
    }
};

ClientDataSet::ClientDataSet() = default;
ClientDataSet::~ClientDataSet() = default;

// ---- definitions and lifecycle ----

void ClientDataSet::addFieldDef(const QString& name, FieldType type, int size)
{
    // Definitions only change while the dataset is closed.
    ensureClosedForDefinitionChange();
    if (name.trimmed().isEmpty())
        throw DataSetError(QStringLiteral("Nome de campo vazio"));
    if (findField(defs_, name) >= 0)
        throw DataSetError(QStringLiteral("Campo '%1' definido mais de uma vez").arg(name));
    if (type == FieldType::String && size < 1)
        throw DataSetError(QStringLiteral("O campo texto '%1' precisa de um tamanho de pelo menos 1").arg(name));
    // The index is taken before push_back, so it equals the new definition's position.
    fieldByName_.insert(name, int(defs_.size()));
    // A size is kept only for text fields; every other type stores 0.
    defs_.push_back({name, type, type == FieldType::String ? size : 0});
    // Any new field requires createDataSet again before open succeeds.
    created_ = false;
}

void ClientDataSet::createDataSet()
{
    if (defs_.isEmpty())
        throw DataSetError(QStringLiteral("Nenhum campo definido para criar o conjunto de dados"));
    close();
    // The filter and index are resolved against the definitions before the rows are cleared. If
    // the index names an undefined field, the call raises with the dataset closed but its rows
    // intact.
    compileFilter();
    resolveIndex();
    records_.clear();
    deleted_.clear();
    view_.clear();
    dropLocateCaches();
    created_ = true;
    open();
}

int ClientDataSet::fieldIndex(const QString& name) const
{
    // Tries the exact spelling in fieldByName_ first and falls back to findField for any other
    // spelling.
    const auto exact = fieldByName_.constFind(name);
    return exact != fieldByName_.constEnd() ? exact.value() : findField(defs_, name);
}

void ClientDataSet::open()
{
    if (active_)
        return;
    if (!created_)
        throw DataSetError(QStringLiteral("O conjunto de dados ainda não foi criado"));
    active_ = true;
    state_ = State::Browse;
    // The view is rebuilt on every open, because records_ may have been replaced while the dataset
    // was closed.
    rebuildView();
    first();
}

void ClientDataSet::close()
{
    if (!active_)
        return;
    // Closing discards an unposted edit instead of posting it.
    buffer_.clear();
    active_ = false;
    state_ = State::Inactive;
}

void ClientDataSet::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

// ---- editing ----

void ClientDataSet::append()
{
    requireActive();
    // A pending edit is posted before the new row begins.
    checkBrowseMode();
    // The new row starts with every field Null, shown as an invalid QVariant.
    buffer_ = QVector<QVariant>(defs_.size());
    state_ = State::Insert;
}

void ClientDataSet::edit()
{
    requireActive();
    // Calling edit while already editing or inserting keeps the current buffer.
    if (state_ != State::Browse)
        return;
    requireCurrent();
    // The buffer is a copy, so cancel leaves the stored row untouched.
    buffer_ = records_[size_t(view_[size_t(cursor_)])].values;
    state_ = State::Edit;
}

void ClientDataSet::post()
{
    requireActive();
    requireEditing();
    if (state_ == State::Insert)
        postInsert();
    else
        postEdit();
    buffer_.clear();
    state_ = State::Browse;
}

void ClientDataSet::cancel()
{
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    buffer_.clear();
    state_ = State::Browse;
}

void ClientDataSet::deleteRecord()
{
    requireActive();
    // Deleting during an insert only discards the unposted row; nothing is logged.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    // A pending edit is discarded here, not posted.
    cancel();
    requireCurrent();
    const int pos = view_[size_t(cursor_)];
    // The deletion is logged before erase invalidates the record.
    logDeletion(records_[size_t(pos)]);
    records_.erase(records_.begin() + pos);
    view_.erase(view_.begin() + cursor_);
    // Erasing from records_ shifts every later position down by one, so view entries above pos are
    // decremented. Example: deleting pos 2 turns view [5, 2, 0] into [4, 0].
    for (int& p : view_) {
        if (p > pos)
            --p;
    }
    // Cached record positions are now wrong, so every locate cache is dropped.
    dropLocateCaches();
    clampCursor();
}

void ClientDataSet::emptyDataSet()
{
    requireActive();
    cancel();
    records_.clear();
    deleted_.clear();
    view_.clear();
    dropLocateCaches();
    cursor_ = 0;
    eof_ = true;
}

// ---- change log ----

int ClientDataSet::changeCount() const
{
    // Counts Inserted and Modified rows plus logged deletions. For example, two modified rows, one
    // inserted row and one deleted row give 4.
    const auto changed =
        std::count_if(records_.begin(), records_.end(), [](const Record& r) { return r.change != RowChange::None; });
    return int(changed) + int(deleted_.size());
}

std::vector<LoggedRow> ClientDataSet::changes() const
{
    return loggedRows(true);
}

// The rows with their change-log state, the deleted ones last.
std::vector<LoggedRow> ClientDataSet::loggedRows(bool changedOnly) const
{
    std::vector<LoggedRow> rows;
    rows.reserve(records_.size() + deleted_.size());
    for (const Record& r : records_) {
        if (!changedOnly || r.change != RowChange::None)
            rows.push_back({r.values, r.original, r.change});
    }
    // A deleted row carries the same values as both current and original.
    for (const QVector<QVariant>& values : deleted_)
        rows.push_back({values, values, RowChange::Deleted});
    return rows;
}

void ClientDataSet::mergeChangeLog()
{
    // A pending edit is posted first. Afterwards the current values become the baseline, and all
    // deletions are forgotten.
    checkBrowseMode();
    for (Record& r : records_) {
        r.change = RowChange::None;
        r.original.clear();
    }
    deleted_.clear();
}

void ClientDataSet::logDeletion(const Record& record)
{
    // A row inserted and deleted before a merge leaves no trace, and nothing is logged while
    // logChanges_ is off.
    if (!logChanges_ || record.change == RowChange::Inserted)
        return;
    // A modified row is logged with its values as they were first loaded, not its edited ones.
    deleted_.push_back(record.change == RowChange::Modified ? record.original : record.values);
}

// ---- data packets ----

QByteArray ClientDataSet::saveToXml()
{
    if (!created_)
        throw DataSetError(QStringLiteral("O conjunto de dados ainda não foi criado"));
    // A pending edit is posted so the packet includes it. Every row is written, including
    // unchanged ones.
    checkBrowseMode();
    return writeDataPacket(DataPacket{defs_, loggedRows(false)});
}

namespace {

// For each field of `defs`, the position of the packet field that feeds it.
QVector<int> matchPacketFields(const QVector<FieldDef>& defs, const QVector<FieldDef>& packetFields)
{
    const FieldNames packetNames(packetFields);
    QVector<int> source;
    for (const FieldDef& def : defs) {
        // Each defined field must appear in the packet with the same type, and extra packet fields
        // are ignored. Example: definitions (ID, NOME) with packet fields (NOME, ID, OBS) give
        // source [1, 0].
        const int at = packetNames.indexOf(def.name);
        if (at < 0)
            throw DataSetError(QStringLiteral("O pacote de dados não tem o campo %1").arg(def.name));
        if (packetFields[at].type != def.type)
            throw DataSetError(QStringLiteral("O campo %1 do pacote de dados é do tipo %2; esperado %3")
                                   .arg(def.name, fieldTypeName(packetFields[at].type), fieldTypeName(def.type)));
        source.push_back(at);
    }
    return source;
}

// The values of a packet row for the table's fields. A row that does not hold one value per
// packet field is refused here too, whoever built the packet.
QVector<QVariant> pickValues(const QVector<FieldDef>& defs, const QVector<int>& source, const QVector<QVariant>& row,
                             qsizetype packetFieldCount)
{
    if (row.size() != packetFieldCount)
        throw DataSetError(QStringLiteral("O pacote de dados tem uma linha com %1 valores para %2 campos")
                               .arg(row.size())
                               .arg(packetFieldCount));
    QVector<QVariant> values;
    values.reserve(defs.size());
    for (qsizetype i = 0; i < defs.size(); ++i)
        values.push_back(toFieldValue(defs[i], row[source[i]]));
    return values;
}

}  // namespace

void ClientDataSet::loadFromXml(const QByteArray& bytes)
{
    // Everything up to the cancel below only builds local data, so a bad packet raises with the
    // dataset unchanged.
    const DataPacket packet = readDataPacket(bytes);
    // Existing definitions win; the packet supplies definitions only when there are none.
    QVector<FieldDef> defs = hasFieldDefs() ? defs_ : packet.fields;
    const QVector<int> source = matchPacketFields(defs, packet.fields);
    std::vector<Record> records;
    std::vector<QVector<QVariant>> deleted;
    // New ids continue from nextId_, so they never repeat ids already handed out.
    quint64 id = nextId_;
    const auto pick = [&](const QVector<QVariant>& row) { return pickValues(defs, source, row, packet.fields.size()); };
    for (const LoggedRow& row : packet.rows) {
        // A deleted row is stored by its original values, matching what logDeletion keeps.
        if (row.change == RowChange::Deleted)
            deleted.push_back(pick(row.original));
        else
            records.push_back({id++, pick(row.values), row.change,
                               row.change == RowChange::Modified ? pick(row.original) : QVector<QVariant>()});
    }

    cancel();
    const QVector<FieldDef> oldDefs = defs_;
    {
        // If the filter or index cannot be resolved against the new definitions, the old
        // definitions are put back before the error leaves. This matters when the definitions came
        // from the packet.
        const DesfazSeFalhar voltaDefinicoes([this, &oldDefs] { setDefinitions(oldDefs); });
        setDefinitions(std::move(defs));
        compileFilter();
        resolveIndex();
    }
    // Closing before the swap lets open rebuild the view over the new rows and move to the first
    // one.
    close();
    records_ = std::move(records);
    deleted_ = std::move(deleted);
    nextId_ = id;
    created_ = true;
    open();
}

void ClientDataSet::setDefinitions(QVector<FieldDef> defs)
{
    defs_ = std::move(defs);
    fieldByName_.clear();
    for (qsizetype i = 0; i < defs_.size(); ++i)
        fieldByName_.insert(defs_[i].name, int(i));
    locateCaches_.clear();  // their field positions belong to the old definitions
}

void ClientDataSet::postInsert()
{
    // The row is marked Inserted only while changes are logged.
    records_.push_back({nextId_++, std::move(buffer_), logChanges_ ? RowChange::Inserted : RowChange::None, {}});
    const int pos = int(records_.size()) - 1;
    // A row hidden by the filter stays in records_ but not in the view. The cursor stays where it
    // was, and the caches, which cover only the view, stay untouched.
    if (!visible(records_.back())) {
        eof_ = view_.empty();
        return;
    }
    moveCursorTo(insertIntoView(pos));
    // Appending to records_ moves no record positions, so the built caches can be patched instead
    // of dropped.
    addToLocateCaches(pos);
}

void ClientDataSet::postEdit()
{
    const int pos = view_[size_t(cursor_)];
    Record& record = records_[size_t(pos)];
    std::vector<bool> changed(size_t(defs_.size()));
    for (qsizetype i = 0; i < defs_.size(); ++i)
        changed[size_t(i)] = !sameValue(record.values[i], buffer_[i]);
    const bool anyFieldChanged = std::find(changed.begin(), changed.end(), true) != changed.end();
    // Only the first change of an unchanged row saves its original. Later edits keep that
    // original, and an Inserted row stays Inserted.
    if (logChanges_ && record.change == RowChange::None && anyFieldChanged) {
        record.original = std::move(record.values);
        record.change = RowChange::Modified;
    }
    record.values = std::move(buffer_);

    // An edit that fails the filter removes the row from the view, and the row that follows
    // becomes current.
    if (!visible(record)) {
        view_.erase(view_.begin() + cursor_);
        dropLocateCaches();
        clampCursor();
        return;
    }
    // A change to an index field can change which row is first for a key, so every cache is
    // dropped. Otherwise only the caches whose key fields changed are dropped.
    const bool orderChanged = anyChanged(indexFields_, changed);
    placeEditedRow(pos, orderChanged);
    if (orderChanged)
        dropLocateCaches();
    else
        dropLocateCachesTouching(changed);
}

// An edit of index fields may move the row; it stays current wherever it lands.
void ClientDataSet::placeEditedRow(int pos, bool orderFieldsChanged)
{
    if (!orderFieldsChanged)
        return;
    const Record& record = records_[size_t(pos)];
    const size_t at = size_t(cursor_);
    // The row stays put while it still sorts between its neighbours. Example: with index values
    // 10, 20, 30, editing 20 to 25 keeps its place, while editing it to 35 moves it after 30.
    const bool afterPrevious = at == 0 || comesBefore(records_[size_t(view_[at - 1])], record);
    const bool beforeNext = at + 1 == view_.size() || comesBefore(record, records_[size_t(view_[at + 1])]);
    if (afterPrevious && beforeNext)
        return;
    view_.erase(view_.begin() + cursor_);
    moveCursorTo(insertIntoView(pos));
}

// ---- values ----

QVariant ClientDataSet::value(int field) const
{
    requireActive();
    if (field < 0 || field >= defs_.size())
        throw DataSetError(QStringLiteral("Índice de campo inválido: %1").arg(field));
    // While editing or inserting, reads return the unposted value in the buffer.
    if (state_ != State::Browse)
        return buffer_[field];
    // An empty view reads as Null.
    if (view_.empty())
        return {};
    return records_[size_t(view_[size_t(cursor_)])].values[field];
}

QVariant ClientDataSet::value(const QString& field) const
{
    return value(requireField(field));
}

quint64 ClientDataSet::currentId() const
{
    // Returns 0 when the dataset is closed or has no current row.
    if (!active_ || view_.empty())
        return 0;
    return records_[size_t(view_[size_t(cursor_)])].id;
}

bool ClientDataSet::isNull(const QString& field) const
{
    return !value(field).isValid();
}

double ClientDataSet::asFloat(const QString& field) const
{
    return value(field).toDouble();
}

int ClientDataSet::asInteger(const QString& field) const
{
    return value(field).toInt();
}

QString ClientDataSet::asString(const QString& field) const
{
    return value(field).toString();
}

void ClientDataSet::setValue(int field, const QVariant& value)
{
    requireActive();
    requireEditing();
    if (field < 0 || field >= defs_.size())
        throw DataSetError(QStringLiteral("Índice de campo inválido: %1").arg(field));
    // Values are converted to the field's type when set, not when posted.
    buffer_[field] = toFieldValue(defs_[field], value);
}

void ClientDataSet::setValue(const QString& field, const QVariant& value)
{
    setValue(requireField(field), value);
}

// ---- locate, filter, index, navigation ----

bool ClientDataSet::locate(const QString& keyFields, const QVariantList& values)
{
    requireActive();
    // A pending edit is posted before searching.
    checkBrowseMode();
    LocateCache& cache = locateCache(keyFields);
    if (values.size() != cache.fields.size())
        throw DataSetError(QStringLiteral("A localização por '%1' recebeu %2 valor(es) para %3 campo(s)")
                               .arg(keyFields, QString::number(values.size()), QString::number(cache.fields.size())));
    QVector<QVariant> key;
    key.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        key.push_back(toFieldValue(defs_[cache.fields[i]], values[i]));
    if (!cache.built)
        buildLocateCache(cache);
    const auto found = cache.firstRow.find(makeKey(std::move(key)));
    if (found == cache.firstRow.end())
        return false;
    // The first row in view order with that key becomes current.
    moveCursorTo(viewIndexOf(found->second));
    return true;
}

void ClientDataSet::setFilter(const QString& expression)
{
    // The expression is compiled before anything changes, so a bad one raises and leaves the old
    // filter in place. Without definitions, the text is kept and compiled later by compileFilter.
    FilterExpression compiled = hasFieldDefs() ? FilterExpression::compile(expression, defs_) : FilterExpression();
    checkBrowseMode();
    filterText_ = expression;
    filter_ = std::move(compiled);
    // The view only changes when filtering is on.
    if (active_ && filtered_) {
        rebuildView();
        first();
    }
}

void ClientDataSet::setFiltered(bool on)
{
    if (on == filtered_)
        return;
    checkBrowseMode();
    filtered_ = on;
    if (active_) {
        rebuildView();
        first();
    }
}

void ClientDataSet::setIndexFieldNames(const QString& names)
{
    QVector<int> fields = hasFieldDefs() ? resolveFieldList(names) : QVector<int>();
    checkBrowseMode();
    indexNames_ = names;
    indexFields_ = std::move(fields);
    if (!active_)
        return;
    // The current row is remembered by record position, so it stays current after the re-sort.
    const int currentPos = view_.empty() ? -1 : view_[size_t(cursor_)];
    rebuildView();
    if (currentPos >= 0)
        moveCursorTo(viewIndexOf(currentPos));
}

void ClientDataSet::first()
{
    requireActive();
    checkBrowseMode();
    cursor_ = 0;
    eof_ = view_.empty();
}

void ClientDataSet::next()
{
    requireActive();
    checkBrowseMode();
    // Calling next on the last row sets eof_ but leaves the cursor on that row.
    if (size_t(cursor_) + 1 < view_.size()) {
        ++cursor_;
        eof_ = false;
    } else {
        eof_ = true;
    }
}

// ---- checks and helpers ----

void ClientDataSet::requireActive() const
{
    if (!active_)
        throw DataSetError(QStringLiteral("Operação não permitida com o conjunto de dados fechado"));
}

void ClientDataSet::requireEditing() const
{
    if (state_ != State::Edit && state_ != State::Insert)
        throw DataSetError(QStringLiteral("O conjunto de dados não está em modo de edição ou inclusão"));
}

void ClientDataSet::requireCurrent() const
{
    if (view_.empty())
        throw DataSetError(QStringLiteral("Não há registro corrente no conjunto de dados"));
}

int ClientDataSet::requireField(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DataSetError(QStringLiteral("Campo '%1' não encontrado").arg(name));
    return index;
}

QVector<int> ClientDataSet::resolveFieldList(const QString& names) const
{
    QVector<int> fields;
    // Names are split on ';' and trimmed, and empty parts are skipped, so "ID; NOME;" resolves to
    // two fields.
    for (QStringView part : QStringView(names).split(u';')) {
        const QStringView name = part.trimmed();
        if (!name.isEmpty())
            fields.push_back(requireField(name.toString()));
    }
    return fields;
}

void ClientDataSet::ensureClosedForDefinitionChange() const
{
    if (active_)
        throw DataSetError(QStringLiteral("As definições de campos não podem mudar com o conjunto de dados aberto"));
}

void ClientDataSet::checkBrowseMode()
{
    // Leaving edit mode implicitly posts rather than cancels.
    if (state_ == State::Edit || state_ == State::Insert)
        post();
}

void ClientDataSet::compileFilter()
{
    filter_ = FilterExpression::compile(filterText_, defs_);
}

void ClientDataSet::resolveIndex()
{
    indexFields_ = resolveFieldList(indexNames_);
}

bool ClientDataSet::comesBefore(const Record& a, const Record& b) const
{
    for (int f : indexFields_) {
        const int order = compareValues(a.values[f], b.values[f]);
        if (order != 0)
            return order < 0;
    }
    // Ties break on id, which keeps the order strict. With no index fields, rows order by id
    // alone, which is the order they entered records_.
    return a.id < b.id;
}

bool ClientDataSet::visible(const Record& record) const
{
    return !filtering() || filter_.matches(record.values);
}

void ClientDataSet::rebuildView()
{
    view_.clear();
    view_.reserve(records_.size());
    for (size_t pos = 0; pos < records_.size(); ++pos) {
        if (visible(records_[pos]))
            view_.push_back(int(pos));
    }
    // Without index fields, the records_ order already matches comesBefore.
    if (!indexFields_.isEmpty()) {
        std::sort(view_.begin(), view_.end(),
                  [this](int a, int b) { return comesBefore(records_[size_t(a)], records_[size_t(b)]); });
    }
    // Positions and order may both have changed, so every cache is dropped.
    dropLocateCaches();
}

// The view is sorted by comesBefore, so a row's place in it is found by binary search.
int ClientDataSet::viewIndexOf(int pos) const
{
    // The binary search relies on the view being sorted by comesBefore, which rebuildView and
    // insertIntoView keep.
    const auto at = std::lower_bound(view_.begin(), view_.end(), pos, [this](int a, int b) {
        return comesBefore(records_[size_t(a)], records_[size_t(b)]);
    });
    Q_ASSERT(at != view_.end() && *at == pos);
    return int(at - view_.begin());
}

int ClientDataSet::insertIntoView(int pos)
{
    // Without an index every new row sorts last: keep the append path free of searches.
    if (view_.empty() || comesBefore(records_[size_t(view_.back())], records_[size_t(pos)])) {
        view_.push_back(pos);
        return int(view_.size()) - 1;
    }
    // Otherwise the row goes before the first view entry that does not sort before it.
    const auto at = std::lower_bound(view_.begin(), view_.end(), pos, [this](int a, int b) {
        return comesBefore(records_[size_t(a)], records_[size_t(b)]);
    });
    const auto inserted = view_.insert(at, pos);
    return int(inserted - view_.begin());
}

void ClientDataSet::moveCursorTo(int viewIndex)
{
    cursor_ = viewIndex;
    eof_ = false;
}

// After the current row left the view, the row that took its place becomes current; when it was
// the last one, the cursor stays on the new last row at end of data, so a walk-and-delete loop ends.
void ClientDataSet::clampCursor()
{
    if (view_.empty()) {
        cursor_ = 0;
        eof_ = true;
    } else if (size_t(cursor_) >= view_.size()) {
        cursor_ = int(view_.size()) - 1;
        eof_ = true;
    } else {
        eof_ = false;
    }
}

ClientDataSet::LocateCache& ClientDataSet::locateCache(const QString& keyFields)
{
    // A linear scan suffices because caches are kept per field-list text.
    for (const auto& cache : locateCaches_) {
        if (cache->names == keyFields)
            return *cache;
    }
    auto cache = std::make_unique<LocateCache>();
    cache->names = keyFields;
    cache->fields = resolveFieldList(keyFields);
    // A list with no names, such as "" or ";", is refused before it is stored.
    if (cache->fields.isEmpty())
        throw DataSetError(QStringLiteral("Nenhum campo informado para localizar em '%1'").arg(keyFields));
    locateCaches_.push_back(std::move(cache));
    return *locateCaches_.back();
}

void ClientDataSet::buildLocateCache(LocateCache& cache) const
{
    cache.firstRow.clear();
    cache.firstRow.reserve(view_.size());
    // try_emplace keeps the first row met in view order, so duplicate keys resolve to the earliest
    // row.
    for (int pos : view_)
        cache.firstRow.try_emplace(cache.keyOf(records_[size_t(pos)].values), pos);
    cache.built = true;
}

void ClientDataSet::addToLocateCaches(int pos)
{
    const Record& record = records_[size_t(pos)];
    for (const auto& cache : locateCaches_) {
        // Unbuilt caches are skipped; they are built from the whole view when next used.
        if (!cache->built)
            continue;
        const auto [entry, added] = cache->firstRow.try_emplace(cache->keyOf(record.values), pos);
        // The new row replaces an existing entry only when it sorts earlier, so the entry stays
        // the first row in view order.
        if (!added && comesBefore(record, records_[size_t(entry->second)]))
            entry->second = pos;
    }
}

void ClientDataSet::dropLocateCaches()
{
    for (const auto& cache : locateCaches_) {
        cache->built = false;
        cache->firstRow.clear();
    }
}

void ClientDataSet::dropLocateCachesTouching(const std::vector<bool>& changedFields)
{
    for (const auto& cache : locateCaches_) {
        // Only caches with a key field among the changed ones go stale.
        if (cache->built && anyChanged(cache->fields, changedFields)) {
            cache->built = false;
            cache->firstRow.clear();
        }
    }
}

}  // namespace qarn::dataset
