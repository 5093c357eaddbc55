/*
 * Reads and edits INI files by working on their raw lines, so that a write changes only one
 * value's bytes. parse strips and remembers a UTF-8 byte-order mark and splits the rest into lines
 * that keep their own breaks; decode and encode pick the text encoding by that mark. Readers
 * rescan the decoded, trimmed lines on each call. writeString reads the file again, edits the
 * Document through setValue and hands the serialized bytes to files::gravaArquivo, so the file is
 * replaced whole or not at all.
 */
#include "platform/ini/IniFile.h"

#include "platform/db/Win1252.h"
#include "platform/files/Gravacao.h"

#include <QFile>
#include <QList>
#include <optional>
#include <utility>

namespace qarn::ini {
namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// One line as stored: its bytes and the line break that ends it (empty on a last line without one).
struct Line {
    QByteArray text;
    QByteArray eol;
};

// The file as lines, plus whether it began with the UTF-8 mark, which also selects the encoding of
// every line.
struct Document {
    bool utf8 = false;
    QList<Line> lines;
};

// Where a key stands in the document; -1 when absent.
struct Location {
    qsizetype section = -1;
    qsizetype key = -1;
    qsizetype lastLineOfSection = -1;  // last non-blank line, the header included
    QString value;
};

QString cannotWrite(const QString& path)
{
    return QStringLiteral("Não é possível gravar o arquivo: ") + path;
}

// The file's bytes; empty for a missing file, nullopt for one that exists but cannot be read.
std::optional<QByteArray> readBytes(const QString& path)
{
    QFile file(path);
    // A missing file gives empty bytes, so a write to it starts from an empty document.
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

QList<Line> splitLines(const QByteArray& bytes)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', start);
        if (newline < 0) {
            // A last line without a break keeps an empty eol, so serialize adds none.
            lines.append({bytes.mid(start), {}});
            break;
        }
        // A CR just before the LF belongs to the break: "a=1\r\n" gives text "a=1" and eol "\r\n";
        // the start check keeps an empty line from looking at the previous line's bytes.
        const qsizetype end = (newline > start && bytes[newline - 1] == '\r') ? newline - 1 : newline;
        lines.append({bytes.mid(start, end - start), bytes.mid(end, newline + 1 - end)});
        start = newline + 1;
    }
    return lines;
}

Document parse(const QByteArray& bytes)
{
    Document doc;
    // The mark is removed before splitting so the first line's text does not carry it; serialize
    // writes it back.
    doc.utf8 = bytes.startsWith(kUtf8Bom);
    doc.lines = splitLines(doc.utf8 ? bytes.mid(kUtf8Bom.size()) : bytes);
    return doc;
}

QString decode(const Document& doc, const QByteArray& bytes)
{
    return doc.utf8 ? QString::fromUtf8(bytes) : db::fromWin1252(bytes);
}

QByteArray encode(const Document& doc, const QString& text)
{
    return doc.utf8 ? text.toUtf8() : db::toWin1252(text);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isSectionHeader(const QString& trimmed)
{
    return trimmed.startsWith(u'[');
}

QString sectionName(const QString& trimmed)
{
    const qsizetype close = trimmed.indexOf(u']');
    // Without a ']' the rest of the line is the name: "[Geral" names Geral.
    return trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

// Splits "key=value" into trimmed name and value; nullopt for comments and lines without '='.
std::optional<std::pair<QString, QString>> keyAndValue(const QString& trimmed)
{
    const qsizetype equals = trimmed.indexOf(u'=');
    // A ';' line is skipped even when it holds '='; only the first '=' splits, so a value may
    // contain more.
    if (trimmed.startsWith(u';') || equals < 0)
        return std::nullopt;
    return std::pair{trimmed.left(equals).trimmed(), trimmed.mid(equals + 1).trimmed()};
}

Location locate(const Document& doc, const QString& section, const QString& key)
{
    Location at;
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        const QString text = decode(doc, doc.lines[i].text).trimmed();
        if (isSectionHeader(text)) {
            // The first header after the matching section ends the scan, so only the first section
            // of that name is ever used.
            if (at.section >= 0)
                break;
            if (sameName(sectionName(text), section))
                at.section = at.lastLineOfSection = i;
            continue;
        }
        // Blank lines do not move lastLineOfSection, so a new key goes before the section's
        // trailing blank lines.
        if (at.section < 0 || text.isEmpty())
            continue;
        at.lastLineOfSection = i;
        const auto entry = keyAndValue(text);
        // Only the first matching key is kept, but the scan continues to the section's end to find
        // lastLineOfSection.
        if (at.key < 0 && entry && sameName(entry->first, key)) {
            at.key = i;
            at.value = entry->second;
        }
    }
    return at;
}

Location locateInFile(const QString& path, const QString& section, const QString& key)
{
    // As with every read, a file that cannot be read counts as empty.
    return locate(parse(readBytes(path).value_or(QByteArray())), section, key);
}

// The break new lines get: the first one the file uses, CR LF when it has none.
QByteArray fileLineBreak(const Document& doc)
{
    for (const Line& line : doc.lines)
        if (!line.eol.isEmpty())
            return line.eol;
    return "\r\n";
}

void insertLine(Document& doc, qsizetype index, const QByteArray& text)
{
    const QByteArray eol = fileLineBreak(doc);
    // A previous last line without a break gets one; otherwise the new line would join onto it.
    if (index > 0 && doc.lines[index - 1].eol.isEmpty())
        doc.lines[index - 1].eol = eol;
    doc.lines.insert(index, {text, eol});
}

void replaceValue(Line& line, const QByteArray& value)
{
    // Everything up to and including the first '=' is kept byte for byte: "Porta = 80" set to 81
    // becomes "Porta =81".
    line.text = line.text.left(line.text.indexOf('=') + 1) + value;
}

void setValue(Document& doc, const QString& section, const QString& key, const QString& value)
{
    const Location at = locate(doc, section, key);
    // A new line joins key and value with '=' and no spaces.
    const QByteArray keyLine = encode(doc, key + u'=' + value);
    if (at.key >= 0) {
        replaceValue(doc.lines[at.key], encode(doc, value));
    } else if (at.section >= 0) {
        insertLine(doc, at.lastLineOfSection + 1, keyLine);
    } else {
        // A missing section is appended at the file's end, its header first and then the key.
        insertLine(doc, doc.lines.size(), encode(doc, u'[' + section + u']'));
        insertLine(doc, doc.lines.size(), keyLine);
    }
}

QByteArray serialize(const Document& doc)
{
    QByteArray bytes = doc.utf8 ? kUtf8Bom : QByteArray();
    for (const Line& line : doc.lines)
        bytes += line.text + line.eol;
    return bytes;
}

// Other programs of the suite read the same file: a failure must leave it whole.
void save(const QString& path, const QByteArray& bytes)
{
    try {
        files::gravaArquivo(path, bytes);
    } catch (const files::ErroGravacao& e) {
        // The write error is thrown again as IniError, naming the path and gravaArquivo's cause.
        throw IniError(cannotWrite(path) + QStringLiteral(" (") + e.causa() + u')');
    }
}

}  // namespace

IniError::IniError(const QString& texto) : Erro(texto)
{
}

IniFile::IniFile(QString path) : path_(std::move(path))
{
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return find(section, key).value_or(defaultValue);
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return find(section, key).has_value();
}

QString IniSection::value(const QString& key, const QString& defaultValue) const
{
    // Keys are stored case-folded, so the lookup folds the key the same way.
    return values_.value(key.toCaseFolded(), defaultValue);
}

IniSection IniFile::readSection(const QString& section) const
{
    // One reading of the file serves the whole section, where find reads it once per key.
    const Document doc = parse(readBytes(path_).value_or(QByteArray()));
    IniSection keys;
    bool inside = false;
    for (const Line& line : doc.lines) {
        const QString text = decode(doc, line.text).trimmed();
        if (isSectionHeader(text)) {
            if (inside)
                break;
            inside = sameName(sectionName(text), section);
            continue;
        }
        if (!inside)
            continue;
        const auto entry = keyAndValue(text);
        if (entry && !keys.values_.contains(entry->first.toCaseFolded()))  // the first occurrence wins
            keys.values_.insert(entry->first.toCaseFolded(), entry->second);
    }
    return keys;
}

std::optional<QString> IniFile::find(const QString& section, const QString& key) const
{
    Location at = locateInFile(path_, section, key);
    if (at.key < 0)
        return std::nullopt;
    return std::move(at.value);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // A line break in the value would turn into an extra line of the file.
    if (value.contains(u'\r') || value.contains(u'\n'))
        throw IniError(cannotWrite(path_) + QStringLiteral(" (o valor da chave ") + key +
                       QStringLiteral(" contém quebra de linha)"));
    const std::optional<QByteArray> bytes = readBytes(path_);
    // A file that exists but cannot be read is not overwritten, since its content would be lost.
    if (!bytes)
        throw IniError(cannotWrite(path_));
    Document doc = parse(*bytes);
    setValue(doc, section, key, value);
    save(path_, serialize(doc));
}

}  // namespace qarn::ini
