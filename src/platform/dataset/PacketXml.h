#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace qarn::dataset {

struct XmlAttribute {
    QString name;
    QString value;  // references resolved; a literal tab or line break is a blank, as XML reads it
};

// The XML reader of data packets: start and end tags with their attributes, one pass over the
// text. Text, comments, CDATA sections and processing instructions between tags are skipped; a
// document type declaration is refused, so nothing expands, and elements nest at most
// kMaxDepth deep. Every error raises DataSetError ("Pacote de dados inválido: …") with the line
// and column where it was found.
//
// Walk: nextChild() moves to the next child of the element last entered (of the document at
// first) and returns true at its start tag; false when that element ends. An empty-element tag
// ("<X/>") is a start followed at once by its end.
class PacketXml {
public:
    static constexpr int kMaxDepth = 32;

    explicit PacketXml(QStringView text);

    bool nextChild();
    // Of the element whose start tag nextChild() last returned.
    QStringView name() const { return name_; }
    const std::vector<XmlAttribute>& attributes() const { return attributes_; }
    // The attribute of that name (compared without regard to case); empty when absent.
    QStringView attribute(QLatin1String name) const;
    bool hasAttribute(QLatin1String name) const;

    // Leaves the element whose start tag nextChild() last returned, skipping what it holds.
    void skipElement();
    // After the root element: only blanks, comments and processing instructions may follow.
    void expectEnd();

    // Raises the error about the element whose start tag nextChild() last returned, placed there.
    [[noreturn]] void fail(const QString& what) const;

private:
    enum class Markup { StartTag, EndTag, EndOfText };

    [[noreturn]] void failHere(const QString& what) const;
    [[noreturn]] void failAt(qsizetype at, const QString& what) const;
    Markup nextMarkup();
    void checkTextBetweenTags(qsizetype end);
    void skipPast(QStringView terminator, const char* what);
    void readStartTag();
    bool readEndTag();
    QStringView readName();
    bool skipBlanks();
    QString readValue();
    void appendReference(QString& out, qsizetype end);
    char32_t characterReference(QStringView digits) const;
    char16_t peek(qsizetype ahead = 0) const;

    QStringView text_;
    qsizetype pos_ = 0;
    std::vector<QStringView> open_;  // names of the elements entered and not yet ended
    bool emptyElementPending_ = false;
    QStringView lastEmptyElement_;  // name of the empty-element tag just ended, while nothing followed
    QStringView name_;
    qsizetype tagStart_ = 0;
    std::vector<XmlAttribute> attributes_;
};

}  // namespace qarn::dataset
