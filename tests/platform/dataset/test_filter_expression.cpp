/*
 * Tests FilterExpression, which compiles a filter text against a list of field definitions once
 * and then tests rows of values with matches(), together with the free likeMatches() pattern
 * function. Each case builds a Row whose values() follow the order of fields(), so a value is
 * paired with its field by position. The cases cover numeric and text comparison, the
 * trailing-star prefix rule, LIKE, NOT/AND/OR precedence, Null values, real summary filters, the
 * DataSetError text for malformed input, and the nesting limit. compile() throws on bad input, so
 * a case expected to match that fails to compile also fails the test.
 */
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/FilterExpression.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace qarn::dataset;

namespace {

// Fields of a statement-3 style table, enough for every filter the statements use.
const QVector<FieldDef>& fields()
{
    // Static, so the reference returned by fields() stays valid for every compile. The order here
    // must stay in step with Row::values(), since rows carry no names.
    static const QVector<FieldDef> defs = {
        {QStringLiteral("SEQ"), FieldType::Integer, 0},     {QStringLiteral("VALOR"), FieldType::Float, 0},
        {QStringLiteral("FONGRUPO"), FieldType::String, 3}, {QStringLiteral("VINGRUPO"), FieldType::String, 3},
        {QStringLiteral("CATEC"), FieldType::String, 13},   {QStringLiteral("TITULO"), FieldType::String, 60},
    };
    return defs;
}

// One QVariant per field. A default-constructed member is a Null value, which is how the Null
// cases are built.
struct Row {
    QVariant seq;
    QVariant valor;
    QVariant fongrupo;
    QVariant vingrupo;
    QVariant catec;
    QVariant titulo;

    // Same order as fields(). For example, {1, 2.5, ...} puts 2.5 in VALOR, the second field.
    QVector<QVariant> values() const { return {seq, valor, fongrupo, vingrupo, catec, titulo}; }
};

// Goes through UTF-8 so accented literals such as "D'Ávila" or "Ação" reach the filter as the same
// characters the expression holds.
QVariant text(const char* s)
{
    return QString::fromUtf8(s);
}

Row seqRow(int seq)
{
    // Only SEQ varies. The other fields get fixed non-null values so that a SEQ test is not
    // affected by Null handling.
    return {seq, 0.0, text("01"), text("310"), text("3.3.90.39"), text("")};
}

Row catecRow(const char* catec)
{
    // Only CATEC varies, so prefix and LIKE cases differ in that one field.
    return {1, 0.0, text("01"), text("310"), text(catec), text("")};
}

Row nullRow()
{
    // All six fields are Null.
    return {};
}

bool matches(const QString& expression, const Row& row)
{
    // Compiles on every call, so each case starts from a fresh FilterExpression.
    return FilterExpression::compile(expression, fields()).matches(row.values());
}

struct Case {
    const char* expression;
    Row row;
    bool expected;
};

}  // namespace

TEST(FilterExpression, EvaluatesEveryFormOnRows)
{
    const Case cases[] = {
        // numeric equality, leading zeros, float fields
        {"SEQ = 0031", seqRow(31), true},
        {"SEQ = 31", seqRow(31), true},
        {"SEQ=0002", seqRow(2), true},
        {"SEQ = 3", seqRow(31), false},
        {"SEQ = 310", seqRow(31), false},
        {"SEQ = -4", seqRow(-4), true},
        {"SEQ <> 0031", seqRow(31), false},
        {"SEQ <> 5", seqRow(31), true},
        {"VALOR = 2.5", {1, 2.5, {}, {}, {}, {}}, true},
        {"VALOR = 2", {1, 2.5, {}, {}, {}, {}}, false},
        {"SEQ = '0031'", seqRow(31), true},
        // text equality and the trailing-star prefix rule
        {"CATEC = '3.1.90.01*'", catecRow("3.1.90.01"), true},
        {"CATEC = '3.1.90.01*'", catecRow("3.1.90.01.07"), true},
        {"CATEC = '3.1.90.01*'", catecRow("3.1.90.10"), false},
        {"CATEC = '3.1.90.01*'", catecRow("3.1.90.0"), false},
        {"CATEC = '3.1.90.01'", catecRow("3.1.90.01.07"), false},
        {"CATEC = '3.1.90.01'", catecRow("3.1.90.01"), true},
        {"CATEC = '3.1.90.01'", catecRow("3.1.90.01 "), false},
        {"CATEC = '3.1*.01'", catecRow("3.1*.01"), true},
        {"CATEC = '3.1*.01'", catecRow("3.1.90.01"), false},
        {"CATEC <> '3.1.90.01*'", catecRow("3.1.90.01.07"), false},
        {"CATEC <> '3.1.90.01*'", catecRow("3.1.90.10"), true},
        {"CATEC = ''", catecRow(""), true},
        {"TITULO = 'D''Ávila'", {1, 0.0, {}, {}, {}, text("D'Ávila")}, true},
        // LIKE over the whole value
        {"CATEC LIKE '_._.71%'", catecRow("3.3.71.70"), true},
        {"CATEC LIKE '_._.71%'", catecRow("3.3.90.71"), false},
        {"CATEC LIKE '_._.71'", catecRow("3.3.71.70"), false},
        {"CATEC LIKE '3%'", catecRow("3"), true},
        {"CATEC LIKE '%.01'", catecRow("3.1.90.01"), true},
        {"CATEC LIKE '%.01'", catecRow("3.1.90.01.07"), false},
        {"VINGRUPO LIKE '3%'", {1, 0.0, {}, text("311"), {}, {}}, true},
        {"VINGRUPO LIKE '3%'", {1, 0.0, {}, text("431"), {}, {}}, false},
        // NOT, AND, OR, parentheses, precedence, blanks and keyword case
        {"NOT SEQ = 1", seqRow(1), false},
        {"NOT(SEQ = 1)", seqRow(2), true},
        {"NOT NOT SEQ = 1", seqRow(1), true},
        {"not SEQ = 1 and SEQ = 2", seqRow(2), true},
        {"NOT SEQ = 1 AND SEQ = 2", seqRow(3), false},
        {"SEQ = 1 OR SEQ = 2 AND VALOR = 9", seqRow(1), true},
        {"(SEQ = 1 OR SEQ = 2) AND VALOR = 9", seqRow(1), false},
        {"NOT (SEQ = 1 OR SEQ = 2)", seqRow(2), false},
        {"  ( ( SEQ=1 ) )  \r\n", seqRow(1), true},
        {"(NOT CATEC LIKE '_._.71%')", catecRow("3.3.71.70"), false},
        {"(NOT CATEC LIKE '_._.71%')", catecRow("3.3.90.71"), true},
        // a comparison with Null is false, so its negation holds
        {"CATEC = 'x'", nullRow(), false},
        {"CATEC <> 'x'", nullRow(), false},
        {"NOT CATEC = 'x'", nullRow(), true},
        {"CATEC LIKE '%'", nullRow(), false},
        {"SEQ = 0", nullRow(), false},
        {"CATEC LIKE '%'", catecRow(""), true},
        // a blank expression keeps every row
        {"", nullRow(), true},
        {"   ", seqRow(7), true},
    };
    // The message names SEQ and CATEC because those two fields are what differ between the rows
    // built above.
    for (const Case& c : cases) {
        EXPECT_EQ(matches(QString::fromUtf8(c.expression), c.row), c.expected)
            << c.expression << " on SEQ=" << c.row.seq.toString().toStdString()
            << " CATEC=" << c.row.catec.toString().toStdString();
    }
}

TEST(FilterExpression, FieldNamesAndKeywordsIgnoreCase)
{
    EXPECT_TRUE(matches(QStringLiteral("seq = 4 Or Catec like '9%'"), seqRow(4)));
}

namespace {

QString ownResourceOpening()
{
    // Shared opening of F3 and F4. It leaves one parenthesis open and ends in "AND ", so the
    // category group that follows is the last conjunct.
    return QStringLiteral(
        "   ((FONGRUPO='01' OR FONGRUPO='03' OR FONGRUPO ='04') AND (VINGRUPO LIKE '3%') AND NOT(VINGRUPO = '311')  "
        "AND NOT(VINGRUPO = '320') AND NOT(VINGRUPO = '330') AND NOT(VINGRUPO = '340') AND NOT(VINGRUPO = '351') "
        "AND NOT(VINGRUPO = '361') AND ");
}

// Exact tests of further categories joined by OR, closing the category group and the whole filter.
QString categoryTail(const QStringList& categories)
{
    // Each category becomes an exact test, with no star, so it matches that whole value only.
    QStringList tests;
    for (const QString& c : categories)
        tests << QStringLiteral("(CATEC = '%1')").arg(c);
    // The leading blank keeps the first test apart from the "OR" that ends the preceding literal.
    // The "))" closes the category group opened in F3/F4 and the parenthesis left open by
    // ownResourceOpening(); together they balance the whole filter.
    return QStringLiteral(" ") + tests.join(QStringLiteral(" OR ")) + QStringLiteral("))  ");
}

const QString F1 = QStringLiteral(
    " (FONGRUPO='01' OR FONGRUPO='03' OR FONGRUPO ='04')  AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE "
    "'_._.73%') AND (NOT CATEC LIKE '_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%')))  AND "
    "((NOT CATEC LIKE '3.1.90.01%') AND (NOT CATEC LIKE '3.1.90.03%')) ");

const QString F2 = QStringLiteral(
    "(FONGRUPO='01' OR FONGRUPO='03' OR FONGRUPO ='04') AND (VINGRUPO LIKE '3%') AND NOT(VINGRUPO = '311')  AND "
    "NOT(VINGRUPO = '320') AND NOT(VINGRUPO = '330') AND NOT(VINGRUPO = '340') AND NOT(VINGRUPO = '351') AND "
    "NOT(VINGRUPO = '361') AND ((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE "
    "'_._.74%') AND ((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%'))) ");

const QString F3 =
    ownResourceOpening() + QStringLiteral("((CATEC = '3.1.90.01*') OR      (CATEC = '3.1.90.91.09') OR") +
    categoryTail({"3.1.90.91.15", "3.1.90.91.23", "3.1.90.91.28", "3.1.90.91.45", "3.1.90.91.53", "3.1.90.91.56",
                  "3.1.90.91.58", "3.1.90.92.31", "3.1.90.94.03", "3.1.91.13.10", "3.1.91.13.12", "3.1.91.13.21",
                  "3.1.91.13.23", "3.1.91.92.06", "3.1.91.92.10", "3.1.91.92.18", "3.1.91.92.22"});

const QString F4 = ownResourceOpening() +
                   QStringLiteral("((CATEC = '3.1.90.03*') OR      (CATEC = '3.1.90.91.10') OR") +
                   categoryTail({"3.1.90.91.16", "3.1.90.91.30", "3.1.90.91.36", "3.1.90.91.47", "3.1.90.91.54",
                                 "3.1.90.91.57", "3.1.90.91.59", "3.1.90.91.31", "3.1.90.92.03", "3.1.90.92.59",
                                 "3.1.90.94.13", "3.3.90.59.00", "3.3.90.92.59"});

// One hand-made row and the expected result of each of F1 to F4 on it.
struct HealthRow {
    const char* fongrupo;
    const char* vingrupo;
    const char* catec;
    bool f1, f2, f3, f4;
};

}  // namespace

// The own-resource filters of the health summary, on hand-made resource/earmarking/category rows.
TEST(FilterExpression, OwnResourceFiltersOfTheHealthSummary)
{
    // Traced example: 01/362/3.1.91.92.22 passes F3, because 362 starts with 3, is not in the
    // excluded list, and 3.1.91.92.22 is an exact F3 category. It fails F1 and F2, whose modality
    // 91 rule keeps only 3.1.91.13.
    const HealthRow rows[] = {
        // resource group / earmarking group / category           F1     F2     F3     F4
        {"01", "310", "3.3.90.39.00", true, true, false, false},
        {"02", "310", "3.3.90.39.00", false, false, false, false},  // resource group outside 01/03/04
        {"04", "310", "3.3.71.70.00", false, false, false, false},  // modality 71
        {"03", "310", "3.3.73.39.00", false, false, false, false},  // modality 73
        {"01", "310", "4.4.74.51.00", false, false, false, false},  // modality 74
        {"01", "310", "3.1.90.01.07", false, true, true, false},    // retirement: not in F1, in F2 and F3
        {"01", "311", "3.1.90.01.07", false, false, false, false},  // earmarking 311 left out
        {"01", "310", "3.1.90.01", false, true, true, false},
        {"03", "320", "3.3.90.39.00", true, false, false, false},   // F1 takes every earmarking group
        {"01", "300", "3.1.91.13.10", true, true, true, false},     // modality 91 kept for 3.1.91.13
        {"01", "300", "3.1.91.04.00", false, false, false, false},  // other modality 91 left out
        {"01", "310", "3.1.90.03.01", false, true, false, true},    // pension
        {"01", "351", "3.1.90.03.01", false, false, false, false},
        {"04", "410", "3.3.90.39.00", true, false, false, false},  // earmarking group not 3%
        {"01", "310", "3.3.90.92.59", true, true, false, true},
        {"01", "310", "3.1.90.91.09", true, true, true, false},
        {"01", "310", "3.1.90.91.10", true, true, false, true},
        {"01", "310", "3.1.90.91.099", true, true, false, false},  // exact tests are not prefixes
        {"01", "361", "3.1.91.92.22", false, false, false, false},
        {"01", "362", "3.1.91.92.22", false, false, true, false},  // modality 91 outside 3.1.91.13: not F1/F2
    };
    // Each filter is compiled once and evaluated against every row.
    const FilterExpression f1 = FilterExpression::compile(F1, fields());
    const FilterExpression f2 = FilterExpression::compile(F2, fields());
    const FilterExpression f3 = FilterExpression::compile(F3, fields());
    const FilterExpression f4 = FilterExpression::compile(F4, fields());
    for (const HealthRow& r : rows) {
        // SEQ, VALOR and TITULO are fixed; only the three tested fields come from the table.
        const Row row{1, 0.0, text(r.fongrupo), text(r.vingrupo), text(r.catec), text("")};
        const QVector<QVariant> values = row.values();
        // Labels failures as group/earmarking/category, the same order as the table columns.
        const std::string where = std::string(r.fongrupo) + "/" + r.vingrupo + "/" + r.catec;
        EXPECT_EQ(f1.matches(values), r.f1) << "F1 " << where;
        EXPECT_EQ(f2.matches(values), r.f2) << "F2 " << where;
        EXPECT_EQ(f3.matches(values), r.f3) << "F3 " << where;
        EXPECT_EQ(f4.matches(values), r.f4) << "F4 " << where;
    }
}

TEST(FilterExpression, MalformedExpressionsRaiseNamingTheExpression)
{
    // Each detail is a fragment that must appear in the Portuguese error text. For example, "SEQ
    // == 1" reads the second '=' where a value is expected, so it reports a missing number or text
    // rather than an unknown operator.
    const struct {
        const char* expression;
        const char* detail;
    } cases[] = {
        {"SEQ =", "esperado um número ou um texto"},
        {"SEQ = 1 AND", "fim inesperado"},
        {"(SEQ = 1", "esperado ')'"},
        {"SEQ = 1)", "símbolo inesperado ')'"},
        {"SEQ = 1 2", "símbolo inesperado '2'"},
        {"SEQ 1", "esperado '=', '<>' ou LIKE"},
        {"SEQ > 1", "caractere inesperado '>'"},
        {"SEQ == 1", "esperado um número ou um texto"},
        {"= 1", "esperado um nome de campo"},
        {"NOT", "fim inesperado"},
        {"SEQ = 1 OR OR SEQ = 2", "esperado um nome de campo"},
        {"CATEC = '3.1", "texto sem aspas de fechamento"},
        {"CATEC LIKE '%1%2", "texto sem aspas de fechamento"},
        {"FOO = 1", "campo desconhecido 'FOO'"},
        {"SEQ LIKE '1%'", "LIKE só se aplica a campos texto"},
        {"CATEC LIKE CATEC", "esperado um texto entre aspas após LIKE"},
        {"CATEC = 12", "só pode ser comparado com um texto entre aspas"},
        {"SEQ = 'doze'", "'doze' não é um número"},
        {"SEQ = 1; SEQ = 2", "caractere inesperado ';'"},
    };
    for (const auto& c : cases) {
        const QString expression = QString::fromUtf8(c.expression);
        // ADD_FAILURE rather than FAIL, so one expression that compiles does not stop the
        // remaining cases from being checked.
        try {
            FilterExpression::compile(expression, fields());
            ADD_FAILURE() << "no error for " << c.expression;
        } catch (const DataSetError& e) {
            // The message must quote the whole expression in double quotes and also contain the
            // detail, so both facts are checked separately.
            EXPECT_TRUE(e.texto().contains(QStringLiteral("\"%1\"").arg(expression))) << e.what();
            EXPECT_TRUE(e.texto().contains(QString::fromUtf8(c.detail))) << e.what();
        }
    }
}

TEST(FilterExpression, LikeMatchesWholeValuesByCharacter)
{
    // Wholly anchored matching: '%' takes any run, including an empty one, and '_' takes exactly
    // one character, with case significant. The four-byte UTF-8 emoji becomes a surrogate pair in
    // QString, yet counts as one character for '_'. With "abcabd" and "%abd", the '%' first stops
    // at the first "ab", fails at 'c', and must retry from a later start.
    const struct {
        const char* value;
        const char* pattern;
        bool expected;
    } cases[] = {
        {"", "", true},
        {"", "%", true},
        {"", "_", false},
        {"abc", "abc", true},
        {"abc", "ab", false},
        {"ab", "abc", false},
        {"abc", "a_c", true},
        {"abbc", "a_c", false},
        {"abc", "a%c", true},
        {"ac", "a%c", true},
        {"abcabd", "%abd", true},  // the '%' has to give back what it took first
        {"abcabc", "%abd", false},
        {"aXbXc", "%X%X%", true},
        {"aXb", "%X%X%", false},
        {"abc", "%%", true},
        {"ABC", "abc", false},
        {"Ação", "A_ão", true},
        {"a\xF0\x9F\x98\x80"
         "b",
         "a_b", true},  // a character outside the BMP is one character
        {"a\xF0\x9F\x98\x80"
         "b",
         "a__b", false},
        {"a\xF0\x9F\x98\x80"
         "b",
         "a\xF0\x9F\x98\x80%", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(likeMatches(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern)), c.expected)
            << c.value << " LIKE " << c.pattern;
    }
}

// Parsing and evaluation recurse only into parentheses and NOT, and those nest at most 64 deep:
// a filter a hundred thousand levels deep is refused instead of exhausting the stack, while a run
// of a hundred thousand ANDs or ORs is one node.
TEST(FilterExpression, NestingIsBoundedAndLongRunsOfAndOrStayFlat)
{
    // depth opening parentheses around one comparison, closed by as many.
    const auto parenthesised = [](int depth) {
        return QString(depth, u'(') + QStringLiteral("SEQ = 1") + QString(depth, u')');
    };
    // depth leading NOTs; an odd count negates SEQ = 1.
    const auto negated = [](int depth) { return QStringLiteral("NOT ").repeated(depth) + QStringLiteral("SEQ = 1"); };
    // 64 levels is the largest nesting that still compiles.
    EXPECT_TRUE(matches(parenthesised(64), seqRow(1)));
    // 63 NOTs is odd, so the row with SEQ 1 fails.
    EXPECT_FALSE(matches(negated(63), seqRow(1)));
    // 31 NOTs, one parenthesis and 31 NOTs make 63 levels when mixed. The 62 NOTs cancel, so the
    // row passes.
    EXPECT_TRUE(matches(QStringLiteral("NOT ").repeated(31) + QStringLiteral("(") + negated(31) + QStringLiteral(")"),
                        seqRow(1)));
    // Each of these goes past 64 levels; the last one has 40 NOTs and 40 parentheses, 80 levels in
    // all. Each must be refused with the nesting message rather than recursing.
    for (const QString& expression :
         {parenthesised(65), negated(65), parenthesised(100000), negated(100000),
          QStringLiteral("NOT (").repeated(40) + QStringLiteral("SEQ = 1") + QString(40, u')')}) {
        try {
            FilterExpression::compile(expression, fields());
            ADD_FAILURE() << "no error for " << expression.left(40).toStdString();
        } catch (const DataSetError& e) {
            EXPECT_TRUE(e.texto().contains(QStringLiteral("parênteses e NOT se aninham em mais de 64 níveis")))
                << e.texto().left(200).toStdString();
        }
    }

    QStringList ands;
    QStringList ors;
    // The terms use values 2 to 100001, so SEQ 1 satisfies every <> and none of the =.
    for (int i = 0; i < 100000; ++i) {
        ands << QStringLiteral("SEQ <> %1").arg(i + 2);
        ors << QStringLiteral("SEQ = %1").arg(i + 2);
    }
    EXPECT_TRUE(matches(ands.join(QStringLiteral(" AND ")), seqRow(1)));
    EXPECT_FALSE(matches(ors.join(QStringLiteral(" OR ")), seqRow(1)));
    // 100001 is the last of the 100000 OR terms, so the whole run must be scanned.
    EXPECT_TRUE(matches(ors.join(QStringLiteral(" OR ")), seqRow(100001)));
    // The parenthesised OR run is one operand of the AND. 99999 is in the run and is not 5, so the
    // row passes.
    EXPECT_TRUE(matches(QStringLiteral("(") + ors.join(QStringLiteral(" OR ")) + QStringLiteral(") AND NOT SEQ = 5"),
                        seqRow(99999)));
}
