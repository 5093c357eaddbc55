#include "platform/dataset/DataPacket.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/PacketXml.h"
#include "platform/db/Win1252.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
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
    case FieldType::Integer:
        return {"i4", nullptr};
    case FieldType::String:
        return {"string", nullptr};
    case FieldType::Float:
        return {"r8", nullptr};
    case FieldType::Boolean:
        return {"boolean", nullptr};
    case FieldType::Date:
        return {"date", nullptr};
    case FieldType::DateTime:
        return {"dateTime", nullptr};
    case FieldType::Blob:
        return {"bin.hex", "Binary"};
    case FieldType::Memo:
        return {"bin.hex", "Text"};
    }
    return {"string", nullptr};
}

bool validNameChar(QChar c, bool first)
{
    if (c.isLetter() || c == u'_')
        return true;
    return !first && (c.isDigit() || c == u'-' || c == u'.');
}

// A field's name with what XML does not allow in names as '_'.
QString attributeName(const QString& fieldName)
{
    QString name = fieldName;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!validNameChar(name[i], i == 0))
            name[i] = u'_';
    }
    return name;
}

// The ROW attribute that carries each field. Names that become the same attribute ("A B" and
// "A_B") get a suffix "_2", "_3"…, and none is RowState, the attribute of the row's own state.
QStringList attributeNames(const QVector<FieldDef>& fields)
{
    QStringList names;
    QSet<QString> taken{QStringLiteral("RowState")};
    QHash<QString, int> lastSuffix;  // per clashing name, so that many clashes stay linear
    for (const FieldDef& def : fields) {
        const QString base = attributeName(def.name);
        QString name = base;
        int& suffix = lastSuffix[base];
        while (taken.contains(name))
            name = base + u'_' + QString::number(suffix = std::max(suffix, 1) + 1);
        taken.insert(name);
        names << name;
    }
    return names;
}

void appendEscaped(QString& out, const QString& text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '<':
            out += u"&lt;";
            break;
        case '>':
            out += u"&gt;";
            break;
        case '"':
            out += u"&quot;";
            break;
        case '&':
            out += u"&amp;";
            break;
        case '\'':
            out += u"&apos;";
            break;
        case '\\':
            out += u"&#092;";
            break;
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
    case FieldType::Integer:
        return QString::number(v.toInt());
    case FieldType::Float:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Date:
        return dateText(v.toDate());
    case FieldType::DateTime:
        return dateTimeText(v.toDateTime());
    case FieldType::Blob:
        return QString::fromLatin1(v.toByteArray().toBase64());
    case FieldType::String:
    case FieldType::Memo:
        return v.toString();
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

// The slots a packet with pending changes holds. A reload puts each current row where its first
// version stands, so the slots are: rows that existed before the changes (unchanged ones,
// originals of modified ones, deleted ones) in table order, then the new versions of modified
// rows, then inserted rows. An inserted row with an unchanged or modified row after it in the
// table (it was added while changes were not logged) takes its slot among the first ones, so
// that the order survives.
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

// Past the last unchanged or modified row only inserted and deleted rows follow.
size_t endOfBaseRows(const std::vector<LoggedRow>& rows)
{
    size_t end = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].change == RowChange::None || rows[i].change == RowChange::Modified)
            end = i + 1;
    }
    return end;
}

SlotPlan planSlots(const std::vector<LoggedRow>& rows)
{
    SlotPlan plan;
    const size_t baseEnd = endOfBaseRows(rows);
    std::vector<int> originalSlot(rows.size(), 0);
    std::vector<int> deletedSlots;
    for (size_t i = 0; i < rows.size(); ++i) {
        switch (rows[i].change) {
        case RowChange::None:
            plan.add(rows[i].values, 0);
            break;
        case RowChange::Modified:
            originalSlot[i] = plan.add(rows[i].original, kOriginal);
            break;
        case RowChange::Deleted:
            deletedSlots.push_back(plan.add(rows[i].original, kDeleted));
            break;
        case RowChange::Inserted:
            if (i < baseEnd)
                plan.log(plan.add(rows[i].values, kInserted), 0, kInserted);
            break;
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].change == RowChange::Modified)
            plan.log(plan.add(rows[i].values, kModified), originalSlot[i], kModified);
    }
    for (size_t i = baseEnd; i < rows.size(); ++i) {
        if (rows[i].change == RowChange::Inserted)
            plan.log(plan.add(rows[i].values, kInserted), 0, kInserted);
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

// ---- reading: fields and values ----

// A value as a message quotes it: a long one (a damaged file may hold megabytes in one attribute)
// is cut, so the message stays readable.
QString quoted(QStringView value)
{
    constexpr qsizetype kShown = 60;
    return value.size() <= kShown ? value.toString() : value.left(kShown).toString() + QStringLiteral("…");
}

struct PacketField {
    FieldDef def;
    QString attribute;
    bool ansiText = false;       // 8-bit text: a reference is a byte of the code page
    bool keptIfOmitted = false;  // blob or memo: omitted in a modified version means unchanged
};

// Of a text field, in characters; WIDTH counts bytes for wide strings. A missing or zero width
// leaves the text unlimited in practice. Blobs carry a legacy size there that means nothing.
int textWidth(const PacketXml& xml, const QString& fieldName, bool wide)
{
    const QStringView text = xml.attribute(QLatin1String("WIDTH")).trimmed();
    bool ok = text.isEmpty();
    const int width = ok ? 0 : text.toInt(&ok);
    if (!ok || width < 0)
        xml.fail(QStringLiteral("a largura (WIDTH) '%1' do campo %2 não é um número inteiro de 0 a %3")
                     .arg(quoted(text), fieldName, QString::number(std::numeric_limits<int>::max())));
    if (width == 0)
        return std::numeric_limits<int>::max();
    return wide ? std::max(1, width / 2) : width;
}

PacketField readField(const PacketXml& xml)
{
    PacketField f;
    f.attribute = xml.attribute(QLatin1String("attrname")).toString();
    const QStringView fieldName = xml.attribute(QLatin1String("fieldname"));
    f.def.name = fieldName.isEmpty() ? f.attribute : fieldName.toString();
    if (f.attribute.isEmpty())
        xml.fail(QStringLiteral("campo sem nome (atributo attrname)"));
    if (f.attribute == u"RowState")
        xml.fail(QStringLiteral("o campo %1 usa o atributo RowState, que guarda o estado da linha").arg(f.def.name));
    const QString type = xml.attribute(QLatin1String("fieldtype")).toString().toLower();
    const QString subtype = xml.attribute(QLatin1String("SUBTYPE")).toString().toLower();
    static const QHash<QString, FieldType> simple = {
        {QStringLiteral("i1"), FieldType::Integer},
        {QStringLiteral("i2"), FieldType::Integer},
        {QStringLiteral("i4"), FieldType::Integer},
        {QStringLiteral("ui1"), FieldType::Integer},
        {QStringLiteral("ui2"), FieldType::Integer},
        {QStringLiteral("ui4"), FieldType::Float},
        {QStringLiteral("i8"), FieldType::Float},
        {QStringLiteral("ui8"), FieldType::Float},
        {QStringLiteral("r8"), FieldType::Float},
        {QStringLiteral("r4"), FieldType::Float},
        {QStringLiteral("fixed"), FieldType::Float},
        {QStringLiteral("fixedfmt"), FieldType::Float},
        {QStringLiteral("boolean"), FieldType::Boolean},
        {QStringLiteral("date"), FieldType::Date},
        {QStringLiteral("datetime"), FieldType::DateTime},
        {QStringLiteral("sqldatetime"), FieldType::DateTime},
        {QStringLiteral("sqldatetimeoffset"), FieldType::DateTime},
    };
    if (const auto it = simple.constFind(type); it != simple.constEnd()) {
        f.def.type = it.value();
    } else if (type == u"string" || type == u"string.uni") {
        f.def.type = FieldType::String;
        f.ansiText = type == u"string";
        f.def.size = textWidth(xml, f.def.name, !f.ansiText);
    } else if (type == u"bin.hex") {
        const bool text = subtype == u"text" || subtype == u"widetext";
        f.def.type = text ? FieldType::Memo : FieldType::Blob;
        f.ansiText = subtype == u"text";
        f.keptIfOmitted = true;
    } else {
        xml.fail(QStringLiteral("o tipo '%1' do campo %2 não é suportado").arg(type, f.def.name));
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
        // "nan" and "inf" read as numbers but compare with nothing, so no order or search holds.
        return ok && std::isfinite(d) ? std::optional<QVariant>(d) : std::nullopt;
    }
    case FieldType::Boolean:
        return QVariant(trimmed.front() == u'T' || trimmed.front() == u't');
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
        const auto decoded =
            QByteArray::fromBase64Encoding(trimmed.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? std::optional<QVariant>(*decoded) : std::nullopt;
    }
    case FieldType::String:
    case FieldType::Memo:
        break;
    }
    return std::nullopt;
}

struct Slot {
    int rowState = 0;
    QVector<QVariant> values;
    QVector<bool> present;
};

// ---- reading: the document ----

// Rows × fields a packet may hold: each value costs some forty bytes, several times over while
// the table is built, and a short empty row in the file would otherwise cost a whole row of them.
constexpr qint64 kMaxValues = 2'000'000;

class PacketReader {
public:
    explicit PacketReader(QStringView text) : xml_(text) {}

    DataPacket read()
    {
        if (!xml_.nextChild())
            xml_.fail(QStringLiteral("o texto não tem nenhum elemento"));
        if (xml_.name() != u"DATAPACKET")
            xml_.fail(QStringLiteral("o elemento raiz não é DATAPACKET"));
        readSections();
        xml_.expectEnd();
        DataPacket packet;
        for (const PacketField& f : fields_)
            packet.fields.push_back(f.def);
        packet.rows = replay();
        return packet;
    }

private:
    // METADATA, then ROWDATA (which may be missing), each once: a row is read against the fields
    // known when it is met, so rows before the fields or a second set of fields cannot be read.
    void readSections()
    {
        bool sawRows = false;
        while (xml_.nextChild()) {
            if (xml_.name() == u"METADATA") {
                if (sawFields_)
                    xml_.fail(QStringLiteral("METADATA aparece mais de uma vez"));
                readMetadata();
            } else if (xml_.name() == u"ROWDATA") {
                if (!sawFields_)
                    xml_.fail(QStringLiteral("ROWDATA aparece antes das definições de campos (METADATA/FIELDS)"));
                if (sawRows)
                    xml_.fail(QStringLiteral("ROWDATA aparece mais de uma vez"));
                sawRows = true;
                readRows();
            } else {
                xml_.skipElement();
            }
        }
        if (!sawFields_)
            throw invalid(QStringLiteral("faltam as definições de campos (METADATA/FIELDS)"));
    }

    void readMetadata()
    {
        bool sawParams = false;
        while (xml_.nextChild()) {
            if (xml_.name() == u"FIELDS") {
                if (sawFields_)
                    xml_.fail(QStringLiteral("FIELDS aparece mais de uma vez"));
                readFields();
            } else if (xml_.name() == u"PARAMS") {
                if (sawParams)
                    xml_.fail(QStringLiteral("PARAMS aparece mais de uma vez"));
                sawParams = true;
                changeLog_ = xml_.attribute(QLatin1String("CHANGE_LOG")).toString();
                xml_.skipElement();
            } else {
                xml_.skipElement();
            }
        }
        if (!sawFields_)
            throw invalid(QStringLiteral("faltam as definições de campos (METADATA/FIELDS)"));
    }

    void readFields()
    {
        sawFields_ = true;
        while (xml_.nextChild()) {
            if (xml_.name() == u"FIELD")
                addField(readField(xml_));
            xml_.skipElement();
        }
        if (fields_.isEmpty())
            xml_.fail(QStringLiteral("FIELDS não define nenhum campo"));
    }

    void addField(PacketField f)
    {
        const int index = int(fields_.size());
        if (!names_.add(f.def.name, index))
            xml_.fail(QStringLiteral("o campo %1 aparece mais de uma vez").arg(f.def.name));
        if (fieldByAttribute_.contains(f.attribute))
            xml_.fail(QStringLiteral("dois campos usam o mesmo atributo %1").arg(f.attribute));
        fieldByAttribute_.insert(f.attribute, index);
        fields_.push_back(std::move(f));
    }

    // Rows are the children whose names start with ROW, as the writer's own reader takes them.
    void readRows()
    {
        while (xml_.nextChild()) {
            if (xml_.name() == u"ROWDATA")
                xml_.fail(QStringLiteral("ROWDATA dentro de ROWDATA"));
            if (xml_.name().startsWith(u"ROW"))
                slots_.push_back(readRow());
            xml_.skipElement();
        }
    }

    Slot readRow()
    {
        if (qint64(slots_.size() + 1) * fields_.size() > kMaxValues)
            xml_.fail(QStringLiteral("o pacote passa de %1 valores (linhas vezes campos)").arg(kMaxValues));
        Slot slot;
        slot.values.resize(fields_.size());
        slot.present.resize(fields_.size());
        for (const XmlAttribute& a : xml_.attributes()) {
            if (a.name == u"RowState") {
                slot.rowState = rowState(a.value);
                continue;
            }
            const auto at = fieldByAttribute_.constFind(a.name);
            if (at == fieldByAttribute_.constEnd())
                continue;
            const PacketField& f = fields_[at.value()];
            if (slot.present[at.value()])
                xml_.fail(QStringLiteral("o atributo %1 aparece duas vezes na mesma linha").arg(a.name));
            const std::optional<QVariant> value = parseValue(f, a.value);
            if (!value)
                xml_.fail(QStringLiteral("o valor '%1' não é válido para o campo %2 (%3)")
                              .arg(quoted(a.value), f.def.name, fieldTypeName(f.def.type)));
            slot.values[at.value()] = *value;
            slot.present[at.value()] = true;
        }
        return slot;
    }

    int rowState(const QString& text) const
    {
        bool ok = false;
        const int state = text.toInt(&ok);
        if (!ok)
            xml_.fail(QStringLiteral("RowState '%1' não é um número").arg(quoted(text)));
        return state;
    }

    struct Entry {
        int slot;  // of the row's current version
        QVector<QVariant> values;
        QVector<QVariant> original;
        RowChange change;
        int firstSlot = slot;  // of its first version: where the row stands in the table
        bool deleted = false;
    };

    // The current rows in the order of their first versions in the packet, as the rows stand in
    // the file (a modified row keeps the place of its original), then the deleted ones.
    std::vector<LoggedRow> replay() const
    {
        std::vector<Entry> entries;
        std::vector<LoggedRow> deleted;
        if (changeLog_.trimmed().isEmpty())
            collectWithoutLog(entries, deleted);
        else
            ChangeLogReplay(*this, entries, deleted).run(parseChangeLog());
        std::vector<Entry*> byFirstSlot(slots_.size() + 1, nullptr);
        for (Entry& e : entries) {
            if (!e.deleted)
                byFirstSlot[size_t(e.firstSlot)] = &e;
        }
        std::vector<LoggedRow> rows;
        for (Entry* e : byFirstSlot) {
            if (e)
                rows.push_back({std::move(e->values), std::move(e->original), e->change});
        }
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
                throw invalid(QStringLiteral("CHANGE_LOG com valor inválido '%1'").arg(quoted(part)));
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

    // Rows no action created are where the table stood before the log; the actions, in order,
    // add inserted rows, put modified versions in place of the rows they supersede and remove
    // deleted ones. Each row's current entry is found through its slot number, in one step.
    class ChangeLogReplay {
    public:
        ChangeLogReplay(const PacketReader& reader, std::vector<Entry>& entries, std::vector<LoggedRow>& deleted)
            : reader_(reader), entries_(entries), deleted_(deleted), entryOfSlot_(reader.slots_.size() + 1, -1)
        {
        }

        void run(const QList<int>& log)
        {
            const std::vector<bool> created = createdSlots(log);
            for (size_t i = 0; i < reader_.slots_.size(); ++i) {
                if (!created[i + 1] && !(reader_.slots_[i].rowState & kUnused))
                    add({int(i) + 1, reader_.slots_[i].values, reader_.slots_[i].values, RowChange::None});
            }
            for (qsizetype t = 0; t < log.size(); t += 3)
                apply(log[t], log[t + 1], log[t + 2]);
            for (Entry& e : entries_) {
                if (e.change != RowChange::Modified)
                    e.original.clear();
            }
        }

    private:
        // The slots that inserts and modifications bring in; each can be brought in only once.
        std::vector<bool> createdSlots(const QList<int>& log) const
        {
            std::vector<bool> created(reader_.slots_.size() + 1);
            for (qsizetype t = 0; t < log.size(); t += 3) {
                if (log[t + 2] != kInserted && log[t + 2] != kModified)
                    continue;
                reader_.slotAt(log[t]);
                if (created[size_t(log[t])])
                    throw invalid(QStringLiteral("CHANGE_LOG traz a linha %1 mais de uma vez").arg(log[t]));
                created[size_t(log[t])] = true;
            }
            return created;
        }

        void apply(int row, int replaced, int action)
        {
            switch (action) {
            case kInserted:
                add({row, reader_.slotAt(row).values, {}, RowChange::Inserted});
                break;
            case kModified:
                replaceVersion(current(replaced), row);
                break;
            case kDeleted:
                remove(current(row));
                break;
            case kDetailUpdates:
                break;
            default:
                throw invalid(QStringLiteral("CHANGE_LOG com ação desconhecida %1").arg(action));
            }
        }

        void add(Entry entry)
        {
            entryOfSlot_[size_t(entry.slot)] = qsizetype(entries_.size());
            entries_.push_back(std::move(entry));
        }

        Entry& current(int slot)
        {
            reader_.slotAt(slot);
            const qsizetype at = entryOfSlot_[size_t(slot)];
            if (at < 0)
                throw invalid(QStringLiteral("CHANGE_LOG altera a linha %1, que não é uma linha atual").arg(slot));
            return entries_[size_t(at)];
        }

        void replaceVersion(Entry& entry, int row)
        {
            const Slot& version = reader_.slotAt(row);
            for (qsizetype i = 0; i < reader_.fields_.size(); ++i) {
                if (version.present[i] || !reader_.fields_[i].keptIfOmitted)
                    entry.values[i] = version.values[i];
            }
            entryOfSlot_[size_t(row)] = entryOfSlot_[size_t(entry.slot)];
            entryOfSlot_[size_t(entry.slot)] = -1;
            entry.slot = row;
            if (entry.change == RowChange::None)
                entry.change = RowChange::Modified;
        }

        void remove(Entry& entry)
        {
            if (entry.change != RowChange::Inserted)
                deleted_.push_back({entry.original, entry.original, RowChange::Deleted});
            entryOfSlot_[size_t(entry.slot)] = -1;
            entry.deleted = true;
        }

        const PacketReader& reader_;
        std::vector<Entry>& entries_;
        std::vector<LoggedRow>& deleted_;
        std::vector<qsizetype> entryOfSlot_;  // slot number -> its current entry, -1 for none
    };

    PacketXml xml_;
    QVector<PacketField> fields_;
    FieldNames names_;
    QHash<QString, int> fieldByAttribute_;
    bool sawFields_ = false;
    QString changeLog_;
    std::vector<Slot> slots_;
};

}  // namespace

QByteArray writeDataPacket(const DataPacket& packet)
{
    QString out = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA>");
    const QStringList attributes = attributeNames(packet.fields);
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
    const QString text = decodePacket(bytes);
    return PacketReader(text).read();
}

}  // namespace qarn::dataset
