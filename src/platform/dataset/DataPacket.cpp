#include "platform/dataset/DataPacket.h"

#include "platform/dataset/DataSetError.h"
#include "platform/db/Win1252.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <limits>
#include <optional>

namespace qarn::dataset {

namespace {

// ---- RowState bits and change-log actions ----

constexpr int kOriginal = 1;
constexpr int kDeleted = 2;
constexpr int kInserted = 4;
constexpr int kModified = 8;
constexpr int kUnused = 32;
constexpr int kDetailUpdates = 64;

DataSetError invalid(const QString& what)
{
    return DataSetError(QStringLiteral("Pacote de dados inválido: %1").arg(what));
}

// ---- writing ----

struct TypeWords {
    const char* fieldtype;
    const char* subtype;  // nullptr when none
};

TypeWords typeWords(FieldType type)
{
    switch (type) {
    case FieldType::Integer: return {"i4", nullptr};
    case FieldType::String: return {"string", nullptr};
    case FieldType::Float: return {"r8", nullptr};
    case FieldType::Boolean: return {"boolean", nullptr};
    case FieldType::Date: return {"date", nullptr};
    case FieldType::DateTime: return {"dateTime", nullptr};
    case FieldType::Blob: return {"bin.hex", "Binary"};
    case FieldType::Memo: return {"bin.hex", "Text"};
    }
    return {"string", nullptr};
}

bool validNameChar(QChar c, bool first)
{
    if (c.isLetter() || c == u'_')
        return true;
    return !first && (c.isDigit() || c == u'-' || c == u'.');
}

// The ROW attribute that carries a field: its name with what XML does not allow in names as '_'.
QString attributeName(const QString& fieldName)
{
    QString name = fieldName;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!validNameChar(name[i], i == 0))
            name[i] = u'_';
    }
    return name;
}

void appendEscaped(QString& out, const QString& text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '<': out += u"&lt;"; break;
        case '>': out += u"&gt;"; break;
        case '"': out += u"&quot;"; break;
        case '&': out += u"&amp;"; break;
        case '\'': out += u"&apos;"; break;
        case '\\': out += u"&#092;"; break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("&#%1;").arg(int(c.unicode()), 3, 10, QLatin1Char('0'));
            else
                out += c;
        }
    }
}

QString dateText(const QDate& date)
{
    return QStringLiteral("%1%2%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// "yyyymmddThh:nn:SSSSS" with seconds × 1000 + milliseconds; a midnight value is the date alone.
QString dateTimeText(const QDateTime& moment)
{
    const QTime time = moment.time();
    if (time == QTime(0, 0))
        return dateText(moment.date());
    return QStringLiteral("%1T%2:%3:%4")
        .arg(dateText(moment.date()))
        .arg(time.hour(), 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second() * 1000 + time.msec(), 5, 10, QLatin1Char('0'));
}

QString valueText(FieldType type, const QVariant& v)
{
    switch (type) {
    case FieldType::Integer: return QString::number(v.toInt());
    case FieldType::Float: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Boolean: return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Date: return dateText(v.toDate());
    case FieldType::DateTime: return dateTimeText(v.toDateTime());
    case FieldType::Blob: return QString::fromLatin1(v.toByteArray().toBase64());
    case FieldType::String:
    case FieldType::Memo: return v.toString();
    }
    return {};
}

void writeFields(QString& out, const QVector<FieldDef>& fields, const QStringList& attributes)
{
    out += u"<FIELDS>";
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const FieldDef& def = fields[i];
        const QString& attr = attributes[i];
        const TypeWords words = typeWords(def.type);
        out += u"<FIELD ";
        if (attr != def.name) {
            out += u"fieldname=\"";
            appendEscaped(out, def.name);
            out += u"\" ";
        }
        out += QStringLiteral("attrname=\"%1\" fieldtype=\"%2\"").arg(attr, QLatin1String(words.fieldtype));
        if (words.subtype)
            out += QStringLiteral(" SUBTYPE=\"%1\"").arg(QLatin1String(words.subtype));
        if (def.type == FieldType::String)
            out += QStringLiteral(" WIDTH=\"%1\"").arg(def.size);
        out += u"/>";
    }
    out += u"</FIELDS>";
}

void writeRow(QString& out, const QVector<FieldDef>& fields, const QStringList& attributes,
              const QVector<QVariant>& values, int rowState)
{
    out += u"<ROW";
    if (rowState != 0)
        out += QStringLiteral(" RowState=\"%1\"").arg(rowState);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (!values[i].isValid())
            continue;
        out += u' ';
        out += attributes[i];
        out += u"=\"";
        appendEscaped(out, valueText(fields[i].type, values[i]));
        out += u'"';
    }
    out += u"/>";
}

// The slots a packet with pending changes holds, in the order a reload replays them: rows that
// existed before the changes (unchanged ones, originals of modified ones, deleted ones), then the
// new versions of modified rows, then inserted rows.
struct SlotPlan {
    struct Slot {
        const QVector<QVariant>* values;
        int rowState;
    };
    std::vector<Slot> slots;
    QList<int> triples;

    int add(const QVector<QVariant>& values, int rowState)
    {
        slots.push_back({&values, rowState});
        return int(slots.size());
    }
    void log(int row, int replaced, int action) { triples << row << replaced << action; }
};

SlotPlan planSlots(const std::vector<LoggedRow>& rows)
{
    SlotPlan plan;
    std::vector<int> originalSlot(rows.size(), 0);
    std::vector<int> deletedSlots;
    for (size_t i = 0; i < rows.size(); ++i) {
        switch (rows[i].change) {
        case RowChange::None: plan.add(rows[i].values, 0); break;
        case RowChange::Modified: originalSlot[i] = plan.add(rows[i].original, kOriginal); break;
        case RowChange::Deleted: deletedSlots.push_back(plan.add(rows[i].original, kDeleted)); break;
        case RowChange::Inserted: break;
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].change == RowChange::Modified)
            plan.log(plan.add(rows[i].values, kModified), originalSlot[i], kModified);
    }
    for (const LoggedRow& row : rows) {
        if (row.change == RowChange::Inserted)
            plan.log(plan.add(row.values, kInserted), 0, kInserted);
    }
    for (int slot : deletedSlots)
        plan.log(slot, 0, kDeleted);
    return plan;
}

QString changeLogText(const QList<int>& triples)
{
    QStringList parts;
    for (int n : triples)
        parts << QString::number(n);
    return parts.join(u' ');
}

// ---- reading: bytes to text ----

QByteArray prologOf(const QByteArray& bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    return end < 0 ? QByteArray() : bytes.left(end);
}

std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// A BOM means UTF-8; so does a prolog that declares UTF-8 over bytes that are valid UTF-8.
// Anything else is the plain form, whose text is Windows-1252 bytes.
QString decodePacket(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        if (std::optional<QString> text = decodeUtf8(bytes.mid(3)))
            return *text;
        throw invalid(QStringLiteral("o texto marcado como UTF-8 não é UTF-8 válido"));
    }
    static const QRegularExpression declaresUtf8(QStringLiteral("encoding\\s*=\\s*[\"']utf-8[\"']"),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (QString::fromLatin1(prologOf(bytes)).contains(declaresUtf8)) {
        if (std::optional<QString> text = decodeUtf8(bytes))
            return *text;
    }
    return db::fromWin1252(bytes);
}

int referenceValue(const QString& digits)
{
    bool ok = false;
    const int value = digits.startsWith(u'x') || digits.startsWith(u'X') ? digits.mid(1).toInt(&ok, 16)
                                                                          : digits.toInt(&ok, 10);
    return ok ? value : -1;
}

// Writers split characters beyond U+FFFF into one reference per UTF-16 unit, which XML forbids;
// joined again they form the one reference of the character.
QString joinSurrogateReferences(const QString& text)
{
    if (!text.contains(QLatin1String("&#")))
        return text;
    static const QRegularExpression pair(QStringLiteral("&#(x?[0-9A-Fa-f]+);&#(x?[0-9A-Fa-f]+);"));
    QString out;
    qsizetype last = 0;
    for (auto it = pair.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const int high = referenceValue(m.captured(1));
        const int low = referenceValue(m.captured(2));
        if (high < 0xD800 || high > 0xDBFF || low < 0xDC00 || low > 0xDFFF)
            continue;
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += QStringLiteral("&#%1;").arg(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// Takes off the prolog (the text is decoded already, its declared encoding no longer applies)
// and the stray end tag an old writer put after an empty-element PARAMS.
QString prepareForParser(QString text)
{
    if (text.startsWith(QLatin1String("<?xml"))) {
        const qsizetype end = text.indexOf(QLatin1String("?>"));
        if (end >= 0)
            text.remove(0, end + 2);
    }
    static const QRegularExpression strayParamsEnd(QStringLiteral("(<PARAMS\\b[^>]*/>)\\s*</PARAMS>"));
    text.replace(strayParamsEnd, QStringLiteral("\\1"));
    return joinSurrogateReferences(text);
}

// ---- reading: fields and values ----

struct PacketField {
    FieldDef def;
    QString attribute;
    bool ansiText = false;   // 8-bit text: a reference is a byte of the code page
    bool keptIfOmitted = false;  // blob or memo: omitted in a modified version means unchanged
};

QStringView attribute(const QXmlStreamAttributes& attrs, QLatin1String name)
{
    for (const QXmlStreamAttribute& a : attrs) {
        if (a.name().compare(name, Qt::CaseInsensitive) == 0)
            return a.value();
    }
    return {};
}

PacketField readField(const QXmlStreamAttributes& attrs)
{
    PacketField f;
    f.attribute = attribute(attrs, QLatin1String("attrname")).toString();
    const QStringView fieldName = attribute(attrs, QLatin1String("fieldname"));
    f.def.name = fieldName.isEmpty() ? f.attribute : fieldName.toString();
    if (f.attribute.isEmpty())
        throw invalid(QStringLiteral("campo sem nome (atributo attrname)"));
    const QString type = attribute(attrs, QLatin1String("fieldtype")).toString().toLower();
    const QString subtype = attribute(attrs, QLatin1String("SUBTYPE")).toString().toLower();
    const int width = attribute(attrs, QLatin1String("WIDTH")).toInt();
    static const QHash<QString, FieldType> simple = {
        {QStringLiteral("i1"), FieldType::Integer},        {QStringLiteral("i2"), FieldType::Integer},
        {QStringLiteral("i4"), FieldType::Integer},        {QStringLiteral("ui1"), FieldType::Integer},
        {QStringLiteral("ui2"), FieldType::Integer},       {QStringLiteral("ui4"), FieldType::Float},
        {QStringLiteral("i8"), FieldType::Float},          {QStringLiteral("ui8"), FieldType::Float},
        {QStringLiteral("r8"), FieldType::Float},          {QStringLiteral("r4"), FieldType::Float},
        {QStringLiteral("fixed"), FieldType::Float},       {QStringLiteral("fixedfmt"), FieldType::Float},
        {QStringLiteral("boolean"), FieldType::Boolean},   {QStringLiteral("date"), FieldType::Date},
        {QStringLiteral("datetime"), FieldType::DateTime}, {QStringLiteral("sqldatetime"), FieldType::DateTime},
        {QStringLiteral("sqldatetimeoffset"), FieldType::DateTime},
    };
    if (const auto it = simple.constFind(type); it != simple.constEnd()) {
        f.def.type = it.value();
    } else if (type == u"string" || type == u"string.uni") {
        f.def.type = FieldType::String;
        f.ansiText = type == u"string";
        // WIDTH counts bytes for wide strings; a missing width leaves the text unlimited in practice.
        f.def.size = width > 0 ? (f.ansiText ? width : std::max(1, width / 2)) : std::numeric_limits<int>::max();
    } else if (type == u"bin.hex") {
        const bool text = subtype == u"text" || subtype == u"widetext";
        f.def.type = text ? FieldType::Memo : FieldType::Blob;
        f.ansiText = subtype == u"text";
        f.keptIfOmitted = true;
    } else {
        throw invalid(QStringLiteral("o tipo '%1' do campo %2 não é suportado").arg(type, f.def.name));
    }
    return f;
}

// Digits collected past any separator, as the writer's own reader does ("2019-06-12" reads too).
struct DigitScanner {
    QStringView text;
    qsizetype pos = 0;

    std::optional<int> digits(int count, bool skipOthers)
    {
        int value = 0;
        for (int got = 0; got < count;) {
            if (pos >= text.size())
                return std::nullopt;
            const QChar c = text[pos++];
            if (c.isDigit()) {
                value = value * 10 + c.digitValue();
                ++got;
            } else if (!skipOthers) {
                return std::nullopt;
            }
        }
        return value;
    }
    bool atEnd() const { return pos >= text.size(); }
};

std::optional<QDate> parseDate(DigitScanner& s)
{
    const auto y = s.digits(4, true);
    const auto m = s.digits(2, true);
    const auto d = s.digits(2, true);
    if (!y || !m || !d)
        return std::nullopt;
    const QDate date(*y, *m, *d);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// After the date: one separator, hh, one character, nn, one character, then up to five digits of
// seconds × 1000 + milliseconds, padded on the right ("…T10:30:15" is 15 seconds).
std::optional<QDateTime> parseDateTime(QStringView text)
{
    DigitScanner s{text};
    const std::optional<QDate> date = parseDate(s);
    if (!date)
        return std::nullopt;
    if (s.atEnd())
        return date->startOfDay();
    ++s.pos;
    const auto hh = s.digits(2, false);
    ++s.pos;
    const auto nn = s.digits(2, false);
    ++s.pos;
    if (!hh || !nn)
        return std::nullopt;
    QString sss;
    while (sss.size() < 5 && !s.atEnd() && text[s.pos].isDigit())
        sss += text[s.pos++];
    const int thousandths = sss.leftJustified(5, u'0').toInt();
    const QTime time(*hh, *nn, thousandths / 1000, thousandths % 1000);
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(*date, time);
}

// A reference in 8-bit text names a byte of the code page: bytes 80..9F are not the C1 controls.
QString ansiText(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out) {
        if (c.unicode() >= 0x80 && c.unicode() < 0xA0) {
            const char byte = char(c.unicode());
            c = db::fromWin1252(&byte, 1).at(0);
        }
    }
    return out;
}

std::optional<QVariant> parseValue(const PacketField& f, QStringView text)
{
    const FieldType type = f.def.type;
    if (type == FieldType::String || type == FieldType::Memo)
        return QVariant(f.ansiText ? ansiText(text) : text.toString());
    const QStringView trimmed = text.trimmed();
    if (type == FieldType::Blob && trimmed.isEmpty())
        return QVariant(QByteArray(""));
    if (trimmed.isEmpty())
        return QVariant();
    bool ok = false;
    switch (type) {
    case FieldType::Integer: {
        const qlonglong n = trimmed.toLongLong(&ok);
        if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return std::nullopt;
        return QVariant(int(n));
    }
    case FieldType::Float: {
        double d = trimmed.toDouble(&ok);
        if (!ok && trimmed.contains(u',') && !trimmed.contains(u'.'))
            d = trimmed.toString().replace(u',', u'.').toDouble(&ok);
        return ok ? std::optional<QVariant>(d) : std::nullopt;
    }
    case FieldType::Boolean: return QVariant(trimmed.front() == u'T' || trimmed.front() == u't');
    case FieldType::Date: {
        DigitScanner s{trimmed};
        const std::optional<QDate> date = parseDate(s);
        return date ? std::optional<QVariant>(*date) : std::nullopt;
    }
    case FieldType::DateTime: {
        const std::optional<QDateTime> moment = parseDateTime(trimmed);
        return moment ? std::optional<QVariant>(*moment) : std::nullopt;
    }
    case FieldType::Blob: {
        const auto decoded = QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? std::optional<QVariant>(*decoded) : std::nullopt;
    }
    case FieldType::String:
    case FieldType::Memo: break;
    }
    return std::nullopt;
}

struct Slot {
    int rowState = 0;
    QVector<QVariant> values;
    QVector<bool> present;
};

// ---- reading: the document ----

class PacketReader {
public:
    explicit PacketReader(const QString& text) : xml_(text) {}

    DataPacket read()
    {
        if (!xml_.readNextStartElement() || xml_.name() != u"DATAPACKET")
            fail(QStringLiteral("o elemento raiz não é DATAPACKET"));
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"METADATA")
                readMetadata();
            else if (xml_.name() == u"ROWDATA")
                readRows();
            else
                xml_.skipCurrentElement();
        }
        while (!xml_.atEnd())
            xml_.readNext();
        if (xml_.hasError())
            fail(xml_.errorString());
        if (!sawFields_)
            fail(QStringLiteral("faltam as definições de campos (METADATA/FIELDS)"));
        DataPacket packet;
        for (const PacketField& f : fields_)
            packet.fields.push_back(f.def);
        packet.rows = replay();
        return packet;
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        if (xml_.hasError() || xml_.lineNumber() > 0)
            throw invalid(QStringLiteral("%1 (linha %2, coluna %3)")
                              .arg(what, QString::number(xml_.lineNumber()), QString::number(xml_.columnNumber())));
        throw invalid(what);
    }

    void checkXml()
    {
        if (xml_.hasError())
            fail(xml_.errorString());
    }

    void readMetadata()
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"FIELDS") {
                readFields();
            } else if (xml_.name() == u"PARAMS") {
                changeLog_ = attribute(xml_.attributes(), QLatin1String("CHANGE_LOG")).toString();
                xml_.skipCurrentElement();
            } else {
                xml_.skipCurrentElement();
            }
        }
        checkXml();
    }

    void readFields()
    {
        sawFields_ = true;
        while (xml_.readNextStartElement()) {
            if (xml_.name() != u"FIELD") {
                xml_.skipCurrentElement();
                continue;
            }
            PacketField f = readField(xml_.attributes());
            const bool repeated = std::any_of(fields_.begin(), fields_.end(), [&f](const PacketField& other) {
                return other.def.name.compare(f.def.name, Qt::CaseInsensitive) == 0;
            });
            if (repeated)
                fail(QStringLiteral("o campo %1 aparece mais de uma vez").arg(f.def.name));
            fields_.push_back(std::move(f));
            xml_.skipCurrentElement();
        }
        checkXml();
    }

    void readRows()
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name().startsWith(u"ROW"))
                slots_.push_back(readRow(xml_.attributes()));
            xml_.skipCurrentElement();
        }
        checkXml();
    }

    Slot readRow(const QXmlStreamAttributes& attrs)
    {
        Slot slot;
        slot.values.resize(fields_.size());
        slot.present.resize(fields_.size());
        for (qsizetype i = 0; i < fields_.size(); ++i) {
            if (!attrs.hasAttribute(fields_[i].attribute))
                continue;
            const QStringView text = attrs.value(fields_[i].attribute);
            const std::optional<QVariant> value = parseValue(fields_[i], text);
            if (!value)
                fail(QStringLiteral("o valor '%1' não é válido para o campo %2 (%3)")
                         .arg(text.toString(), fields_[i].def.name, fieldTypeName(fields_[i].def.type)));
            slot.values[i] = *value;
            slot.present[i] = true;
        }
        const QStringView state = attrs.value(QLatin1String("RowState"));
        bool ok = true;
        slot.rowState = state.isEmpty() ? 0 : state.toInt(&ok);
        if (!ok)
            fail(QStringLiteral("RowState '%1' não é um número").arg(state.toString()));
        return slot;
    }

    struct Entry {
        int slot;
        QVector<QVariant> values;
        QVector<QVariant> original;
        RowChange change;
    };

    std::vector<LoggedRow> replay() const
    {
        std::vector<Entry> entries;
        std::vector<LoggedRow> deleted;
        if (changeLog_.trimmed().isEmpty())
            collectWithoutLog(entries, deleted);
        else
            replayLog(parseChangeLog(), entries, deleted);
        std::vector<LoggedRow> rows;
        for (Entry& e : entries)
            rows.push_back({std::move(e.values), std::move(e.original), e.change});
        for (LoggedRow& d : deleted)
            rows.push_back(std::move(d));
        return rows;
    }

    // Without a log a row is current unless it is an earlier version, deleted or unused.
    void collectWithoutLog(std::vector<Entry>& entries, std::vector<LoggedRow>& deleted) const
    {
        for (size_t i = 0; i < slots_.size(); ++i) {
            const Slot& s = slots_[i];
            if (s.rowState & (kOriginal | kUnused))
                continue;
            if (s.rowState & kDeleted) {
                if (!(s.rowState & kInserted))
                    deleted.push_back({s.values, s.values, RowChange::Deleted});
                continue;
            }
            const RowChange change = (s.rowState & kInserted) ? RowChange::Inserted : RowChange::None;
            entries.push_back({int(i) + 1, s.values, {}, change});
        }
    }

    QList<int> parseChangeLog() const
    {
        QList<int> numbers;
        for (QStringView part : QStringView(changeLog_).split(u' ', Qt::SkipEmptyParts)) {
            bool ok = false;
            numbers << part.toInt(&ok);
            if (!ok || numbers.last() < 0)
                throw invalid(QStringLiteral("CHANGE_LOG com valor inválido '%1'").arg(part.toString()));
        }
        if (numbers.size() % 3 != 0)
            throw invalid(QStringLiteral("CHANGE_LOG não tem um número de valores múltiplo de três"));
        return numbers;
    }

    const Slot& slotAt(int n) const
    {
        if (n < 1 || size_t(n) > slots_.size())
            throw invalid(QStringLiteral("CHANGE_LOG aponta para a linha %1, que não existe").arg(n));
        return slots_[size_t(n) - 1];
    }

    static Entry& entryAt(std::vector<Entry>& entries, int slot)
    {
        for (Entry& e : entries) {
            if (e.slot == slot)
                return e;
        }
        throw invalid(QStringLiteral("CHANGE_LOG altera a linha %1, que não é uma linha atual").arg(slot));
    }

    // Rows no action created are where the table stood before the log; the actions, in order,
    // append inserted rows, put modified versions in place of the rows they supersede and remove
    // deleted ones.
    void replayLog(const QList<int>& log, std::vector<Entry>& entries, std::vector<LoggedRow>& deleted) const
    {
        std::vector<bool> created(slots_.size() + 1);
        for (qsizetype t = 0; t < log.size(); t += 3) {
            if (log[t + 2] == kInserted || log[t + 2] == kModified) {
                slotAt(log[t]);
                created[size_t(log[t])] = true;
            }
        }
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (!created[i + 1] && !(slots_[i].rowState & kUnused))
                entries.push_back({int(i) + 1, slots_[i].values, slots_[i].values, RowChange::None});
        }
        for (qsizetype t = 0; t < log.size(); t += 3) {
            const int row = log[t];
            switch (log[t + 2]) {
            case kInserted: entries.push_back({row, slotAt(row).values, {}, RowChange::Inserted}); break;
            case kModified: replaceVersion(entryAt(entries, log[t + 1]), row); break;
            case kDeleted: {
                Entry& e = entryAt(entries, row);
                if (e.change != RowChange::Inserted)
                    deleted.push_back({e.original, e.original, RowChange::Deleted});
                entries.erase(entries.begin() + (&e - entries.data()));
                break;
            }
            case kDetailUpdates: break;
            default:
                throw invalid(QStringLiteral("CHANGE_LOG com ação desconhecida %1").arg(log[t + 2]));
            }
        }
        for (Entry& e : entries) {
            if (e.change != RowChange::Modified)
                e.original.clear();
        }
    }

    void replaceVersion(Entry& entry, int row) const
    {
        const Slot& version = slotAt(row);
        for (qsizetype i = 0; i < fields_.size(); ++i) {
            if (version.present[i] || !fields_[i].keptIfOmitted)
                entry.values[i] = version.values[i];
        }
        entry.slot = row;
        if (entry.change == RowChange::None)
            entry.change = RowChange::Modified;
    }

    QXmlStreamReader xml_;
    QVector<PacketField> fields_;
    bool sawFields_ = false;
    QString changeLog_;
    std::vector<Slot> slots_;
};

}  // namespace

QByteArray writeDataPacket(const DataPacket& packet)
{
    QString out = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA>");
    QStringList attributes;
    for (const FieldDef& def : packet.fields)
        attributes << attributeName(def.name);
    writeFields(out, packet.fields, attributes);
    const SlotPlan plan = planSlots(packet.rows);
    if (plan.triples.isEmpty())
        out += u"<PARAMS/>";
    else
        out += QStringLiteral("<PARAMS CHANGE_LOG=\"%1\"/>").arg(changeLogText(plan.triples));
    out += u"</METADATA><ROWDATA>";
    for (const SlotPlan::Slot& slot : plan.slots)
        writeRow(out, packet.fields, attributes, *slot.values, slot.rowState);
    out += u"</ROWDATA></DATAPACKET>";
    return out.toUtf8();
}

DataPacket readDataPacket(const QByteArray& bytes)
{
    if (bytes.trimmed().isEmpty())
        throw invalid(QStringLiteral("o conteúdo está vazio"));
    return PacketReader(prepareForParser(decodePacket(bytes))).read();
}

}  // namespace qarn::dataset
