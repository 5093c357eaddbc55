/*
 * Reads an XML packet as a pull parser over its text. It keeps a cursor pos_, a stack of open
 * element names, and the name and attributes of the last start tag. A caller moves with nextChild,
 * which enters the next child element (returning true) or reports that the current element has
 * closed (returning false). skipElement drops a whole subtree, and expectEnd checks that only
 * blanks, comments, processing instructions and tolerated end tags follow the root. Text and CDATA
 * inside elements are skipped, so only names and attributes are read, and every error throws
 * DataSetError with a line and column.
 */
#include "platform/dataset/PacketXml.h"

#include "platform/dataset/DataSetError.h"

#include <algorithm>

namespace qarn::dataset {

namespace {

// The longest reference is a zero-padded one such as "&#0000013;"; a '&' without its ';' within
// this many characters is no reference, and looking further would make a long value quadratic.
constexpr qsizetype kMaxReferenceLength = 16;
// The highest Unicode code point; a character reference above it is refused.
constexpr char32_t kLastCodePoint = 0x10FFFF;

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Names as XML has them, with every character beyond ASCII allowed.
bool isNameChar(char16_t c)
{
    return c >= 0x80 || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || isAsciiDigit(c) || c == u'_' ||
           c == u':' || c == u'-' || c == u'.';
}

bool isNameStart(char16_t c)
{
    // A name cannot begin with a digit, '-' or '.', but it may begin with ':' or any non-ASCII
    // unit.
    return isNameChar(c) && !isAsciiDigit(c) && c != u'-' && c != u'.';
}

// Returns -1 for anything that is not a digit of the base, which characterReference reports as an
// invalid reference.
int digitValue(char16_t c, int base)
{
    if (isAsciiDigit(c))
        return c - u'0';
    if (base == 16 && c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (base == 16 && c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Writers split a character beyond U+FFFF into one reference per UTF-16 half; a half without
// the other is not a character.
bool hasUnpairedSurrogate(QStringView text)
{
    // Example: a high half followed by a low half is skipped as one character; a lone low half, or
    // a high half at the end of the text, returns true.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// Code points above U+FFFF are written as a surrogate pair; all others are written as one unit.
void appendCodePoint(QString& out, char32_t codePoint)
{
    if (QChar::requiresSurrogates(codePoint)) {
        out += QChar(QChar::highSurrogate(codePoint));
        out += QChar(QChar::lowSurrogate(codePoint));
    } else {
        out += QChar(char16_t(codePoint));
    }
}

}  // namespace

PacketXml::PacketXml(QStringView text) : text_(text)
{
}

// Past the end it returns 0, which matches no blank, name character, quote or '>', so every
// scanning loop stops there.
char16_t PacketXml::peek(qsizetype ahead) const
{
    const qsizetype at = pos_ + ahead;
    return at < text_.size() ? text_[at].unicode() : char16_t(0);
}

// Reports at the '<' of the current start tag rather than at the cursor.
void PacketXml::fail(const QString& what) const
{
    failAt(tagStart_, what);
}

void PacketXml::failHere(const QString& what) const
{
    failAt(pos_, what);
}

void PacketXml::failAt(qsizetype position, const QString& what) const
{
    const qsizetype at = std::min(position, text_.size());
    qsizetype line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < at; ++i) {
        if (text_[i] == u'\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    throw DataSetError(QStringLiteral("Pacote de dados inválido: %1 (linha %2, coluna %3)")
                           .arg(what, QString::number(line), QString::number(at - lineStart + 1)));
}

// Returns true once the new child is entered, with its name and attributes loaded, and false once
// the element the caller is in has ended. An empty-element tag is pushed like any other, so the
// next call pops it and returns false, remembering its name so that a redundant end tag right
// after it is skipped. At the end of the text this fails if elements are still open and returns
// false otherwise.
bool PacketXml::nextChild()
{
    if (emptyElementPending_) {
        emptyElementPending_ = false;
        lastEmptyElement_ = open_.back();
        open_.pop_back();
        return false;
    }
    for (;;) {
        switch (nextMarkup()) {
        case Markup::StartTag:
            // Any new start tag ends the tolerance for a redundant end tag.
            lastEmptyElement_ = {};
            readStartTag();
            return true;
        case Markup::EndTag:
            if (readEndTag()) {
                lastEmptyElement_ = {};
                return false;
            }
            // A skipped redundant end tag closes nothing, so the search goes on.
            continue;
        case Markup::EndOfText:
            if (!open_.empty())
                failHere(QStringLiteral("o texto acaba antes de </%1>").arg(open_.back()));
            return false;
        }
    }
}

// Called right after nextChild returned true, so depth counts the element just entered; the loop
// ends once that element has been popped. Example: with depth 3, children push the stack to 4 and
// back, and the loop stops when it falls to 2.
void PacketXml::skipElement()
{
    const size_t depth = open_.size();
    while (open_.size() >= depth)
        nextChild();
}

// With the root closed, any further start tag fails, and an end tag passes only as the redundant
// end of an empty-element root. Blanks, comments and processing instructions are skipped by
// nextMarkup.
void PacketXml::expectEnd()
{
    for (;;) {
        switch (nextMarkup()) {
        case Markup::StartTag:
            fail(QStringLiteral("há outro elemento depois do elemento raiz"));
        case Markup::EndTag:
            readEndTag();
            continue;
        case Markup::EndOfText:
            return;
        }
    }
}

// Names match regardless of case, and the first match wins. A missing attribute gives a
// default-constructed view, so hasAttribute is what tells presence.
QStringView PacketXml::attribute(QLatin1String name) const
{
    for (const XmlAttribute& a : attributes_) {
        if (QStringView(a.name).compare(name, Qt::CaseInsensitive) == 0)
            return a.value;
    }
    return {};
}

bool PacketXml::hasAttribute(QLatin1String name) const
{
    return std::any_of(attributes_.begin(), attributes_.end(), [name](const XmlAttribute& a) {
        return QStringView(a.name).compare(name, Qt::CaseInsensitive) == 0;
    });
}

// Skips what lies between tags up to the next tag: text, comments, CDATA sections, processing
// instructions (the prolog among them).
PacketXml::Markup PacketXml::nextMarkup()
{
    for (;;) {
        const qsizetype lt = text_.indexOf(u'<', pos_);
        // The text before the next '<', or up to the end, is checked and skipped first.
        checkTextBetweenTags(lt < 0 ? text_.size() : lt);
        if (lt < 0)
            return Markup::EndOfText;
        const QStringView rest = text_.sliced(pos_);
        if (rest.startsWith(u"<!--")) {
            skipPast(u"-->", "comentário");
        } else if (rest.startsWith(u"<![CDATA[") && !open_.empty()) {
            skipPast(u"]]>", "seção CDATA");
        } else if (rest.startsWith(u"<!")) {
            failHere(QStringLiteral("declarações como <!DOCTYPE> não são aceitas"));
        } else if (rest.startsWith(u"<?")) {
            skipPast(u"?>", "instrução de processamento");
        } else if (rest.startsWith(u"</")) {
            pos_ += 2;
            return Markup::EndTag;
        } else {
            // tagStart_ keeps the position of the '<' so that errors about the tag point there;
            // the cursor moves on to the name.
            tagStart_ = pos_++;
            return Markup::StartTag;
        }
    }
}

// Inside an element the text is not part of a packet; outside the root only blanks may stand.
void PacketXml::checkTextBetweenTags(qsizetype end)
{
    if (open_.empty()) {
        for (; pos_ < end; ++pos_) {
            if (!isBlank(text_[pos_].unicode()))
                failHere(QStringLiteral("há texto fora do elemento raiz"));
        }
    }
    pos_ = end;
}

void PacketXml::skipPast(QStringView terminator, const char* what)
{
    const qsizetype end = text_.indexOf(terminator, pos_);
    if (end < 0)
        failHere(QStringLiteral("%1 sem fim (falta %2)").arg(QString::fromUtf8(what), terminator));
    pos_ = end + terminator.size();
}

// Attributes must be set apart from the name and from each other by blanks, so <A x="1"y="2">
// fails at y, while blanks around '=' are allowed. The depth check runs once the tag is fully
// read, and the element is pushed even when it is an empty-element tag.
void PacketXml::readStartTag()
{
    name_ = readName();
    attributes_.clear();
    for (;;) {
        const bool blank = skipBlanks();
        if (peek() == u'>') {
            ++pos_;
            break;
        }
        if (peek() == u'/' && peek(1) == u'>') {
            pos_ += 2;
            emptyElementPending_ = true;
            break;
        }
        if (pos_ >= text_.size())
            failHere(QStringLiteral("o texto acaba dentro da marca <%1>").arg(name_));
        if (!blank)
            failHere(QStringLiteral("esperado um espaço, '>' ou '/>' na marca <%1>").arg(name_));
        XmlAttribute a;
        a.name = readName().toString();
        skipBlanks();
        if (peek() != u'=')
            failHere(QStringLiteral("esperado '=' depois do atributo %1").arg(a.name));
        ++pos_;
        skipBlanks();
        a.value = readValue();
        attributes_.push_back(std::move(a));
    }
    if (open_.size() >= size_t(kMaxDepth))
        fail(QStringLiteral("os elementos se aninham em mais de %1 níveis").arg(kMaxDepth));
    open_.push_back(name_);
}

// False for an end tag skipped on purpose: old writers put "</PARAMS>" after "<PARAMS …/>", and
// an end tag right after an empty-element tag of the same name closes nothing else.
bool PacketXml::readEndTag()
{
    // pos_ sits after "</", so start is its '<'. The cursor is moved back there before a mismatch
    // error, so the column points at the end tag.
    const qsizetype start = pos_ - 2;
    const QStringView name = readName();
    skipBlanks();
    if (peek() != u'>')
        failHere(QStringLiteral("esperado '>' no fim de </%1>").arg(name));
    ++pos_;
    // The open element is tried first, so a parent that shares its name with a just-closed empty
    // element gets closed rather than skipped.
    if (!open_.empty() && name == open_.back()) {
        open_.pop_back();
        return true;
    }
    if (!lastEmptyElement_.isEmpty() && name == lastEmptyElement_) {
        lastEmptyElement_ = {};
        return false;
    }
    pos_ = start;
    if (open_.empty())
        failHere(QStringLiteral("a marca de fim </%1> não fecha nenhum elemento").arg(name));
    failHere(QStringLiteral("esperado </%1> em vez de </%2>").arg(open_.back(), name));
}

QStringView PacketXml::readName()
{
    const qsizetype start = pos_;
    if (!isNameStart(peek()))
        failHere(pos_ >= text_.size() ? QStringLiteral("o texto acaba onde se esperava um nome")
                                      : QStringLiteral("esperado um nome em vez de '%1'").arg(text_[pos_]));
    while (isNameChar(peek()))
        ++pos_;
    return text_.sliced(start, pos_ - start);
}

bool PacketXml::skipBlanks()
{
    const qsizetype start = pos_;
    while (isBlank(peek()))
        ++pos_;
    return pos_ > start;
}

// The value ends at the first quote of the same kind, so the other kind of quote may appear
// literally, while a quote of the same kind must be written as a reference.
QString PacketXml::readValue()
{
    const char16_t quote = peek();
    if (quote != u'"' && quote != u'\'')
        failHere(QStringLiteral("esperado o valor do atributo entre aspas"));
    const qsizetype end = text_.indexOf(QChar(quote), ++pos_);
    if (end < 0)
        failHere(QStringLiteral("o valor do atributo não tem aspas de fechamento"));
    QString value;
    value.reserve(end - pos_);
    bool referenced = false;
    while (pos_ < end) {
        const char16_t c = text_[pos_].unicode();
        if (c == u'<')
            failHere(QStringLiteral("'<' no valor de um atributo (escreva &lt;)"));
        if (c == u'&') {
            // appendReference moves the cursor past the whole reference.
            appendReference(value, end);
            referenced = true;
            continue;
        }
        // As XML reads a value: each literal line break (CR LF counts as one) or tab is a blank.
        if (c == u'\r' && pos_ + 1 < end && text_[pos_ + 1] == u'\n')
            ++pos_;
        // Example: "a\r\nb\tc" becomes "a b c". Line breaks written as &#10; are decoded by
        // appendReference and kept.
        value += isBlank(c) ? QChar(u' ') : QChar(c);
        ++pos_;
    }
    // Example: "&#xD83D;&#xDE00;" rebuilds one character and passes, while "&#xD83D;" alone fails.
    if (referenced && hasUnpairedSurrogate(value))
        failHere(QStringLiteral("uma referência dá metade de um caractere sem a outra metade"));
    // Steps over the closing quote.
    ++pos_;
    return value;
}

void PacketXml::appendReference(QString& out, qsizetype end)
{
    // length is the offset of ';' from the '&', searched only up to the closing quote and for at
    // most kMaxReferenceLength units. Example: "&amp;" gives length 4 and body "amp", and the
    // cursor then moves 5 units.
    const qsizetype length = text_.sliced(pos_, std::min(end - pos_, kMaxReferenceLength)).indexOf(u';');
    if (length < 0)
        failHere(QStringLiteral("'&' sem uma referência terminada em ';' (escreva &amp;)"));
    // "&;" gives an empty body and fails as unknown, and "&#;" reaches characterReference with no
    // digits.
    const QStringView body = text_.sliced(pos_ + 1, length - 1);
    if (body == u"lt")
        out += u'<';
    else if (body == u"gt")
        out += u'>';
    else if (body == u"amp")
        out += u'&';
    else if (body == u"quot")
        out += u'"';
    else if (body == u"apos")
        out += u'\'';
    else if (body.startsWith(u'#'))
        appendCodePoint(out, characterReference(body.sliced(1)));
    else
        failHere(QStringLiteral("referência desconhecida &%1;").arg(body));
    pos_ += length + 1;
}

// "NNN" or "xHHHH" (decimal or hexadecimal, zeros in front allowed).
char32_t PacketXml::characterReference(QStringView digits) const
{
    // A leading 'x' or 'X' selects hexadecimal, so "x41" and "65" both give 65.
    const bool hex = digits.startsWith(u'x') || digits.startsWith(u'X');
    const int base = hex ? 16 : 10;
    const QStringView number = hex ? digits.sliced(1) : digits;
    char32_t value = 0;
    for (const QChar c : number) {
        const int digit = digitValue(c.unicode(), base);
        if (digit < 0)
            failHere(QStringLiteral("referência de caractere inválida &#%1;").arg(digits));
        value = value * char32_t(base) + char32_t(digit);
        // Checking after every digit keeps value at most 0x10FFFF before the next multiply, so it
        // cannot wrap; leading zeros add nothing and pass freely.
        if (value > kLastCodePoint)
            failHere(QStringLiteral("a referência &#%1; passa do último caractere do Unicode").arg(digits));
    }
    // A lone "x", or nothing after '#', reaches this point with no digits.
    if (number.isEmpty())
        failHere(QStringLiteral("referência de caractere sem número &#%1;").arg(digits));
    return value;
}

}  // namespace qarn::dataset
