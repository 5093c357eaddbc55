/*
 * Checks the audit text helpers against exact strings. FormataValor writes one value by its field
 * type, and textoSimples writes a statement parameter as plain text with a decimal comma and
 * dd/MM/yyyy dates. linhasDaAlteracao builds the lines that describe one change, and its first
 * line is always the key line. Each test runs a table of cases through one helper.
 */
#include "audit/TextoAlteracao.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace qarn;
using namespace qarn::audit;
using dataset::FieldType;

TEST(TextoAlteracao, ValuesAreWrittenByFieldType)
{
    struct Case {
        FieldType tipo;
        QVariant valor;
        const char* esperado;
    };
    const QDateTime momento(QDate(2023, 3, 31), QTime(14, 5, 9));
    // Integer 12.6 rounds to "13". 9007199254740993 is 2^53+1, which a double cannot hold exactly,
    // so that case only passes if integers never go through double. Floats get at least two
    // decimals, so 1234.5 becomes "1234.50", and keep more where the value needs them.
    for (const Case& c :
         {Case{FieldType::Integer, 42, "42"}, Case{FieldType::Integer, 12.6, "13"},
          Case{FieldType::Integer, qlonglong(9007199254740993), "9007199254740993"},
          Case{FieldType::Integer, QVariant(), "Em branco"}, Case{FieldType::String, QString(), "Em branco"},
          Case{FieldType::String, QStringLiteral(" a "), " a "}, Case{FieldType::Float, 1234.5, "1234.50"},
          Case{FieldType::Float, 0.123456, "0.12346"}, Case{FieldType::Float, -3.0, "-3.00"},
          Case{FieldType::Float, 1234567.125, "1234567.125"}, Case{FieldType::Boolean, false, "False"},
          Case{FieldType::Boolean, true, "True"}, Case{FieldType::Boolean, QVariant(), "Em branco"},
          Case{FieldType::Date, QDate(2023, 3, 31), "31/03/2023"},
          Case{FieldType::DateTime, momento, "31/03/2023 14:05:09"},
          Case{FieldType::Blob, QByteArray("linha"), "linha"}, Case{FieldType::Blob, QByteArray(), "Em branco"}}) {
        // The value's own text is streamed so that a failure names the case that broke.
        EXPECT_EQ(FormataValor(c.tipo, c.valor), QString::fromUtf8(c.esperado)) << c.valor.toString().toStdString();
    }
}

TEST(TextoAlteracao, StatementParametersArePlainBrazilianText)
{
    EXPECT_EQ(textoSimples(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(textoSimples(QDate(2023, 1, 2)), QStringLiteral("02/01/2023"));
    EXPECT_EQ(textoSimples(QVariant()), QString());
    EXPECT_EQ(textoSimples(QStringLiteral("São")), QStringLiteral("São"));
}

namespace {

// Builds a CampoDelta in the order name, type, old value, new value, changed flag.
CampoDelta campo(const char* nome, FieldType tipo, QVariant antigo, QVariant novo, bool alterado)
{
    return {QString::fromLatin1(nome), tipo, std::move(antigo), std::move(novo), alterado};
}

}  // namespace

TEST(TextoAlteracao, KeyColumnsTheRecordLacksAreWrittenAsMinusOne)
{
    // The key has two columns, EMPRESA then CODIGO, and leaves the second member of ChavesTabela
    // empty.
    const ChavesTabela chaves{{QStringLiteral("EMPRESA"), QStringLiteral("CODIGO")}, {}};
    struct Case {
        const char* oQue;
        TipoDelta tipo;
        Delta delta;
        const char* linhaDaChave;
    };
    const Delta semChave{campo("NOME", FieldType::String, QStringLiteral("a"), QStringLiteral("b"), true)};
    const Delta soPrimeira{campo("EMPRESA", FieldType::Integer, 1, 2, true)};
    const Delta soSegunda{campo("CODIGO", FieldType::Integer, 5, 6, true)};
    // Both key fields are present but unchanged and have null new values, so only the "Old PK"
    // part is written.
    const Delta chaveIntocada{campo("EMPRESA", FieldType::Integer, 1, QVariant(), false),
                              campo("CODIGO", FieldType::Integer, 5, QVariant(), false)};
    // An insert writes only the part starting " -> New PK", and a delete writes only the "Old PK"
    // part. When EMPRESA is absent, every new key column becomes -1, even CODIGO, which has 6.
    for (const Case& c :
         {Case{"no key field, update", TipoDelta::Alteracao, semChave,
               "Old PK: EMPRESA=-1 CODIGO=-1 -> New PK: EMPRESA=-1 CODIGO=-1"},
          Case{"no key field, insert", TipoDelta::Inclusao, semChave, " -> New PK: EMPRESA=-1 CODIGO=-1"},
          Case{"no key field, delete", TipoDelta::Exclusao, semChave, "Old PK: EMPRESA=-1 CODIGO=-1"},
          Case{"second column missing", TipoDelta::Alteracao, soPrimeira,
               "Old PK: EMPRESA=1 CODIGO=-1 -> New PK: EMPRESA=2 CODIGO=-1"},
          Case{"first column missing: the whole new part is -1", TipoDelta::Alteracao, soSegunda,
               "Old PK: EMPRESA=-1 CODIGO=5 -> New PK: EMPRESA=-1 CODIGO=-1"},
          Case{"key untouched", TipoDelta::Alteracao, chaveIntocada, "Old PK: EMPRESA=1 CODIGO=5"}}) {
        // value(0) takes the first line, or an empty string when no lines come back, so the key
        // line is compared on its own.
        EXPECT_EQ(linhasDaAlteracao(chaves, c.delta, c.tipo).value(0), QString::fromUtf8(c.linhaDaChave)) << c.oQue;
    }
}

TEST(TextoAlteracao, FieldSetToNullInAnUpdateIsErasedAndNullOldValueIsBlank)
{
    const Delta delta{campo("NOME", FieldType::String, QStringLiteral("Caneta"), QVariant(), true),
                      campo("VALOR", FieldType::Float, QVariant(), 2.1, true),
                      campo("ANO", FieldType::Integer, 2023, QVariant(), false)};
    // ID is not in the delta, so it is written as -1. NOME set to null in an update reads
    // "Apagou", and VALOR's null old value reads "Em branco". ANO has the changed flag false and
    // gets no line. A blank line, the header and another blank line come before the field lines.
    EXPECT_EQ(linhasDaAlteracao({{QStringLiteral("ID")}, {}}, delta, TipoDelta::Alteracao),
              (QStringList{QStringLiteral("Old PK: ID=-1 -> New PK: ID=-1"), QString(),
                           QStringLiteral("---[ Campo(s) Alterado(s) ]---"), QString(),
                           QStringLiteral("NOME -> Old=Caneta -> New=Apagou"),
                           QStringLiteral("VALOR -> Old=Em branco -> New=2.10")}));
}
