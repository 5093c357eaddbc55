#pragma once

#include "platform/Erro.h"

#include <QHash>
#include <QString>
#include <optional>

namespace qarn::ini {

// A change that could not be written; the file on disk is left as it was.
class IniError : public Erro {
public:
    explicit IniError(const QString& texto);
};

// The keys of one section as the file held them when it was read.
class IniSection {
public:
    QString value(const QString& key, const QString& defaultValue = {}) const;

private:
    friend class IniFile;
    QHash<QString, QString> values_;  // by case-folded key
};

// A Windows INI file shared with the other programs of the suite, so it is opened anew at every
// call: a change another program makes is seen at once, and nothing is cached.
//
// Reading: "[section]" lines open a section, "key=value" lines hold the keys; section and key names
// are compared without regard to case and the first occurrence of either wins; lines starting with
// ';' are comments. Names and values are trimmed of surrounding blanks; quotes are kept as text.
// A missing or unreadable file reads as empty. The text is Windows-1252, unless the file starts
// with a UTF-8 byte-order mark.
//
// Writing: only the value of the key changes (the text up to its '=' stays as written); every other
// byte of the file is kept, line breaks included. A missing key is added after the last non-blank
// line of its section, a missing section at the end of the file, with the file's own line break
// (CR LF for a new file). The new content replaces the file in one step.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    // The value of the key; defaultValue when the key is missing (an empty value is returned as empty).
    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    bool hasKey(const QString& section, const QString& key) const;
    // The value of a key that is there, read once; nothing when the key is missing.
    std::optional<QString> find(const QString& section, const QString& key) const;
    // Every key of a section in one reading of the file, for callers that need several.
    IniSection readSection(const QString& section) const;

    // Throws IniError when the file cannot be read or replaced, or the value holds a line break.
    void writeString(const QString& section, const QString& key, const QString& value);

private:
    QString path_;
};

}  // namespace qarn::ini
