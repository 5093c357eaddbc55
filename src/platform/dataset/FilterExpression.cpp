/*
 * Compiles a filter text into a flat vector of nodes and evaluates it against rows. FilterParser
 * first turns the whole text into a token list that ends in an End token. It then descends OR over
 * AND over NOT over a primary (a parenthesized expression or a comparison), appending each node to
 * nodes_ after its operands, so children always have lower indices than their parent. Field names
 * and literal types are checked against the field list at compile time, so evaluation only reads
 * row[node.field] and cannot fail. Evaluation starts at root_ and follows operand indices, and
 * likeMatches walks value and pattern one code point at a time.
 */
#include "platform/dataset/FilterExpression.h"

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/FieldValue.h"

#include <algorithm>

namespace qarn::dataset {

namespace {

// One lexical unit with its offset into the text, which error messages use to point at it; quoted
// text is stored without its quotes and with doubled quotes already undone.
struct Token {
    enum Kind { Name, Number, Text, Equal, NotEqual, Open, Close, End } kind = End;
    QString text;
    qsizetype pos = 0;
};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isNameStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

// After the first character, any character QChar::isDigit accepts may follow, not only ASCII
// digits.
bool isNamePart(QChar c)
{
    return isNameStart(c) || c.isDigit();
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Only a Name token can be a keyword, so a quoted 'and' stays text.
bool isKeyword(const Token& token, QStringView keyword)
{
    return token.kind == Token::Name && QStringView(token.text).compare(keyword, Qt::CaseInsensitive) == 0;
}

// Length in UTF-16 units of the code point that starts at `i`.
qsizetype codePointLength(QStringView s, qsizetype i)
{
    // Example: at the first half of a surrogate pair this is 2; an unpaired half counts as 1.
    return s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate() ? 2 : 1;
}

}  // namespace

// Turns the text into tokens, then into the node list of a FilterExpression (recursive descent).
class FilterParser {
public:
    FilterParser(const QString& text, const QVector<FieldDef>& fields) : text_(text), fields_(fields) {}

    // Blank text yields the default expression (root_ -1, no nodes), which keeps every row. Tokens
    // left over after the top-level OR, such as a stray ')', fail. nodes_ moves into the result
    // only after the whole text has parsed.
    FilterExpression parse()
    {
        tokenize();
        FilterExpression expression;
        if (tokens_.front().kind == Token::End)
            return expression;
        expression.root_ = parseOr();
        if (current().kind != Token::End)
            fail(QStringLiteral("símbolo inesperado '%1'").arg(current().text));
        expression.nodes_ = std::move(nodes_);
        return expression;
    }

private:
    using Node = FilterExpression::Node;
    using Op = FilterExpression::Op;
    using Operand = FilterExpression::Operand;

    [[noreturn]] void fail(const QString& detail, qsizetype pos) const
    {
        throw DataSetError(QStringLiteral("Expressão de filtro inválida \"%1\": %2 (posição %3)")
                               .arg(text_, detail, QString::number(pos + 1)));
    }

    // Points the error at the token not yet consumed.
    [[noreturn]] void fail(const QString& detail) const { fail(detail, current().pos); }

    // The End token always closes the list, so current() and take() still have a token to return
    // after the last real one.
    void tokenize()
    {
        qsizetype i = 0;
        while (true) {
            while (i < text_.size() && isBlank(text_[i]))
                ++i;
            if (i == text_.size()) {
                tokens_.push_back({Token::End, QStringLiteral("fim"), i});
                return;
            }
            i = readToken(i);
        }
    }

    // Picks the token kind from its first character. A '-' starts a number only when a digit
    // follows it, and '<' is accepted only as the start of '<>'.
    qsizetype readToken(qsizetype start)
    {
        const QChar c = text_[start];
        if (isNameStart(c))
            return readWhile(start, Token::Name, isNamePart);
        if (isAsciiDigit(c) || (c == u'-' && start + 1 < text_.size() && isAsciiDigit(text_[start + 1])))
            return readNumber(start);
        if (c == u'\'')
            return readQuoted(start);
        if (c == u'=')
            return push(Token::Equal, start, 1);
        if (c == u'(')
            return push(Token::Open, start, 1);
        if (c == u')')
            return push(Token::Close, start, 1);
        if (c == u'<' && start + 1 < text_.size() && text_[start + 1] == u'>')
            return push(Token::NotEqual, start, 2);
        fail(QStringLiteral("caractere inesperado '%1'").arg(c), start);
    }

    qsizetype push(Token::Kind kind, qsizetype start, qsizetype length)
    {
        tokens_.push_back({kind, text_.mid(start, length), start});
        return start + length;
    }

    qsizetype readWhile(qsizetype start, Token::Kind kind, bool (*part)(QChar))
    {
        qsizetype end = start + 1;
        while (end < text_.size() && part(text_[end]))
            ++end;
        return push(kind, start, end - start);
    }

    // Reads digits, then an optional fraction that needs at least one digit after the '.'. "-3.25"
    // is one token, while in "12." the number ends at "12" and the '.' then fails as an unexpected
    // character.
    qsizetype readNumber(qsizetype start)
    {
        qsizetype end = start + 1;
        while (end < text_.size() && isAsciiDigit(text_[end]))
            ++end;
        if (end + 1 < text_.size() && text_[end] == u'.' && isAsciiDigit(text_[end + 1])) {
            end += 2;
            while (end < text_.size() && isAsciiDigit(text_[end]))
                ++end;
        }
        return push(Token::Number, start, end - start);
    }

    // Example: 'it''s' becomes the text it's; the token's position is that of the opening quote.
    qsizetype readQuoted(qsizetype start)
    {
        QString value;
        qsizetype i = start + 1;
        while (i < text_.size()) {
            if (text_[i] != u'\'') {
                value += text_[i++];
            } else if (i + 1 < text_.size() && text_[i + 1] == u'\'') {
                value += u'\'';
                i += 2;
            } else {
                tokens_.push_back({Token::Text, value, start});
                return i + 1;
            }
        }
        fail(QStringLiteral("texto sem aspas de fechamento"), start);
    }

    const Token& current() const { return tokens_[next_]; }
    // Stops on the final End token instead of running past it, so repeated takes at the end keep
    // returning End.
    Token take() { return tokens_[next_ < tokens_.size() - 1 ? next_++ : next_]; }

    int add(Node node)
    {
        nodes_.push_back(std::move(node));
        return int(nodes_.size()) - 1;
    }

    // A lone operand is returned as is, so Or and And nodes always hold two or more operands, and
    // "A = 1" compiles to a single node.
    int addLogical(Op op, std::vector<int> operands)
    {
        if (operands.size() == 1)
            return operands.front();
        Node node;
        node.op = op;
        node.operands = std::move(operands);
        return add(std::move(node));
    }

    // A run of ORs becomes one node holding all its operands rather than a chain, so a long run
    // adds no recursion depth; parseAnd does the same for AND.
    int parseOr()
    {
        std::vector<int> operands{parseAnd()};
        while (isKeyword(current(), u"OR")) {
            take();
            operands.push_back(parseAnd());
        }
        return addLogical(Op::Or, std::move(operands));
    }

    int parseAnd()
    {
        std::vector<int> operands{parseNot()};
        while (isKeyword(current(), u"AND")) {
            take();
            operands.push_back(parseNot());
        }
        return addLogical(Op::And, std::move(operands));
    }

    // NOT applies to the next NOT or primary, so it binds tighter than AND; "NOT NOT A = 1" nests
    // two Not nodes, each counted by Nesting.
    int parseNot()
    {
        if (!isKeyword(current(), u"NOT"))
            return parsePrimary();
        const Nesting nesting(*this);
        take();
        Node node;
        node.op = Op::Not;
        node.operands = {parseNot()};
        return add(std::move(node));
    }

    int parsePrimary()
    {
        if (current().kind != Token::Open)
            return parseComparison();
        const Nesting nesting(*this);
        take();
        const int inner = parseOr();
        if (current().kind != Token::Close)
            fail(QStringLiteral("esperado ')'"));
        take();
        return inner;
    }

    // One level of parentheses or NOT while it is being parsed.
    class Nesting {
    public:
        // The counter rises before the check, so a depth of exactly kMaxNesting is accepted and
        // one more level fails; the destructor lowers the counter as each level returns.
        explicit Nesting(FilterParser& parser) : parser_(parser)
        {
            if (++parser_.nesting_ > FilterExpression::kMaxNesting)
                parser_.fail(QStringLiteral("parênteses e NOT se aninham em mais de %1 níveis")
                                 .arg(FilterExpression::kMaxNesting));
        }
        ~Nesting() { --parser_.nesting_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        FilterParser& parser_;
    };

    // A field name is required here. AND, OR and LIKE are refused as names, and running out of
    // tokens reports an unexpected end. The name is looked up with findField in the field list
    // given to compile.
    int parseComparison()
    {
        const Token name = take();
        if (name.kind != Token::Name || isKeyword(name, u"AND") || isKeyword(name, u"OR") || isKeyword(name, u"LIKE"))
            fail(name.kind == Token::End ? QStringLiteral("fim inesperado da expressão")
                                         : QStringLiteral("esperado um nome de campo em vez de '%1'").arg(name.text),
                 name.pos);
        const int field = findField(fields_, name.text);
        if (field < 0)
            fail(QStringLiteral("campo desconhecido '%1'").arg(name.text), name.pos);

        const Token op = take();
        if (isKeyword(op, u"LIKE"))
            return likeNode(field, take());
        if (op.kind == Token::Equal || op.kind == Token::NotEqual)
            return comparisonNode(op.kind == Token::Equal ? Op::Equal : Op::NotEqual, field, take());
        fail(QStringLiteral("esperado '=', '<>' ou LIKE após %1").arg(name.text), op.pos);
    }

    // LIKE needs a quoted pattern and a String field. The pattern is kept raw, so '%' and '_' are
    // interpreted only at evaluation.
    int likeNode(int field, const Token& pattern)
    {
        if (pattern.kind != Token::Text)
            fail(QStringLiteral("esperado um texto entre aspas após LIKE"), pattern.pos);
        const FieldDef& def = fields_[field];
        if (def.type != FieldType::String)
            fail(QStringLiteral("LIKE só se aplica a campos texto (%1 é %2)").arg(def.name, fieldTypeName(def.type)),
                 pattern.pos);
        Node node;
        node.op = Op::Like;
        node.field = field;
        node.text = pattern.text;
        return add(std::move(node));
    }

    // Binds the literal according to the field type. String fields take text only. Integer and
    // Float fields take a number, or a quoted text that reads as one. Fields of any other type
    // cannot be filtered.
    int comparisonNode(Op op, int field, const Token& literal)
    {
        if (literal.kind != Token::Number && literal.kind != Token::Text)
            fail(QStringLiteral("esperado um número ou um texto entre aspas"), literal.pos);
        const FieldDef& def = fields_[field];
        Node node;
        node.op = op;
        node.field = field;
        if (def.type == FieldType::String)
            bindText(node, def, literal);
        else if (def.type == FieldType::Integer || def.type == FieldType::Float)
            bindNumber(node, literal);
        else
            fail(QStringLiteral("o campo %1 (%2) não pode ser usado em filtros").arg(def.name, fieldTypeName(def.type)),
                 literal.pos);
        return add(std::move(node));
    }

    void bindText(Node& node, const FieldDef& def, const Token& literal) const
    {
        if (literal.kind != Token::Text)
            fail(QStringLiteral("o campo texto %1 só pode ser comparado com um texto entre aspas").arg(def.name),
                 literal.pos);
        const bool prefix = literal.text.endsWith(u'*');
        node.operand = prefix ? Operand::Prefix : Operand::Text;
        node.text = prefix ? literal.text.chopped(1) : literal.text;
    }

    void bindNumber(Node& node, const Token& literal) const
    {
        bool ok = false;
        node.operand = Operand::Number;
        // Surrounding blanks are dropped, so the quoted text ' 12 ' reads as 12, and 0012 also
        // gives 12.
        node.number = QStringView(literal.text).trimmed().toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("'%1' não é um número").arg(literal.text), literal.pos);
    }

    const QString& text_;
    const QVector<FieldDef>& fields_;
    std::vector<Token> tokens_;
    size_t next_ = 0;
    std::vector<Node> nodes_;
    int nesting_ = 0;
};

FilterExpression FilterExpression::compile(const QString& text, const QVector<FieldDef>& fields)
{
    return FilterParser(text, fields).parse();
}

// An expression with no root keeps every row.
bool FilterExpression::matches(const QVector<QVariant>& row) const
{
    return root_ < 0 || evaluate(root_, row);
}

bool FilterExpression::evaluate(int index, const QVector<QVariant>& row) const
{
    const Node& node = nodes_[size_t(index)];
    switch (node.op) {
    case Op::Or:
        return std::any_of(node.operands.begin(), node.operands.end(), [&](int o) { return evaluate(o, row); });
    case Op::And:
        return std::all_of(node.operands.begin(), node.operands.end(), [&](int o) { return evaluate(o, row); });
    case Op::Not:
        return !evaluate(node.operands.front(), row);
    case Op::Equal:
    case Op::NotEqual: {
        const QVariant& value = row[node.field];
        // A Null field makes both = and <> false, so "A <> 1" drops rows whose A is Null.
        if (isNullValue(value))
            return false;
        // For <> the equality result is inverted, which gives the negation of '=' for non-Null
        // values.
        return equals(node, value) == (node.op == Op::Equal);
    }
    case Op::Like: {
        const QVariant& value = row[node.field];
        // The stored value is matched through its string form; LIKE compiles only for String
        // fields.
        return !isNullValue(value) && likeMatches(value.toString(), node.text);
    }
    }
    // Reached only for an Op value outside the listed cases.
    return false;
}

bool FilterExpression::equals(const Node& node, const QVariant& value) const
{
    switch (node.operand) {
    case Operand::Number:
        // Integer and float values are both compared as doubles, with exact equality.
        return value.toDouble() == node.number;
    case Operand::Text:
        // An exact comparison of UTF-16 units, sensitive to case; the Prefix test compares the
        // same way.
        return value.toString() == node.text;
    case Operand::Prefix:
        return value.toString().startsWith(node.text);
    }
    return false;
}

// Greedy match with a single backtrack point. When a literal fails, the last '%' takes one more
// value code point and matching resumes just after that '%'; earlier '%'s are never revisited.
// Example: value "abcbd" against pattern "a%bd". After 'a' the '%' starts out empty and "b"
// matches, then 'c' fails against 'd'. The '%' then takes "b", then "bc", and "bd" matches the
// rest.
bool likeMatches(QStringView value, QStringView pattern)
{
    qsizetype v = 0;
    qsizetype p = 0;
    qsizetype resumePattern = -1;  // just after the last '%' seen
    qsizetype resumeValue = 0;     // where that '%' currently ends in the value
    while (v < value.size()) {
        if (p < pattern.size() && pattern[p] == u'%') {
            resumePattern = ++p;
            resumeValue = v;
            continue;
        }
        const qsizetype valueLength = codePointLength(value, v);
        if (p < pattern.size() && pattern[p] == u'_') {
            v += valueLength;
            ++p;
            continue;
        }
        // At the end of the pattern the length is 0, which never equals a value code point's
        // length, so leftover value text counts as a mismatch.
        const qsizetype patternLength = p < pattern.size() ? codePointLength(pattern, p) : 0;
        if (patternLength == valueLength && pattern.sliced(p, patternLength) == value.sliced(v, valueLength)) {
            v += valueLength;
            p += patternLength;
            continue;
        }
        if (resumePattern < 0)
            return false;
        resumeValue += codePointLength(value, resumeValue);  // let the last '%' take one more character
        v = resumeValue;
        p = resumePattern;
    }
    // Once the value is used up, only trailing '%'s may remain: "abc" matches "abc%%" but not
    // "abc_".
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

}  // namespace qarn::dataset
