#pragma once

#include "platform/dataset/FieldDef.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <vector>

namespace qarn::dataset {

// A row filter over the fields of an in-memory table, compiled once and evaluated per row.
//
// Forms:  FIELD = 12      numeric compare (integer and float fields; "0012" is 12)
//         FIELD = 'abc'   equal text; a final '*' makes it a prefix test ('3.1.90.01*')
//         FIELD LIKE 'p'  '_' is one character, '%' any run, matched against the whole value
//         FIELD <> ...    the negation of '='
//         NOT x, x AND y, x OR y, ( x )   (NOT binds tighter than AND, AND tighter than OR)
// Keywords ignore case; blanks between tokens are free; '' inside quotes is one quote.
// A comparison with a Null field is false (so NOT of it is true). A blank text keeps every row.
// Parentheses and NOT nest at most kMaxNesting deep: parsing and evaluation recurse only there
// (a run of ANDs or ORs is one node), so no expression can exhaust the stack.
class FilterExpression {
public:
    static constexpr int kMaxNesting = 64;

    FilterExpression() = default;

    // Raises DataSetError naming the expression when it is malformed or names an unknown field.
    static FilterExpression compile(const QString& text, const QVector<FieldDef>& fields);

    bool isEmpty() const { return nodes_.empty(); }
    bool matches(const QVector<QVariant>& row) const;

private:
    friend class FilterParser;

    enum class Op { Or, And, Not, Equal, NotEqual, Like };
    enum class Operand { Number, Text, Prefix };
    struct Node {
        Op op = Op::Equal;
        std::vector<int> operands;  // Or, And: two or more; Not: one
        int field = -1;             // comparisons
        Operand operand = Operand::Number;
        double number = 0;
        QString text;  // text, prefix or LIKE pattern
    };

    bool evaluate(int node, const QVector<QVariant>& row) const;
    bool equals(const Node& node, const QVariant& value) const;

    std::vector<Node> nodes_;
    int root_ = -1;
};

// LIKE matching of a whole value: '_' one code point, '%' any run of them; everything else literal.
bool likeMatches(QStringView value, QStringView pattern);

}  // namespace qarn::dataset
