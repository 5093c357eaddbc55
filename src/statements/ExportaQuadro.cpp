/*
 * Turns generated statement tables into three outputs: one JSON document holding several tables, a
 * semicolon CSV of one table for spreadsheets, and an aligned plain-text listing for the terminal.
 * Each output walks a table from first() to eof(), so it leaves that table's cursor at the end.
 * The field types in the layout decide two things: whether a value becomes a JSON number or a
 * string, and whether a text column is right-aligned. tabelasDoQuadro picks one statement's tables
 * out of a shared TabelasDosQuadros, so its result can be passed to quadroEmJson.
 */
#include "statements/ExportaQuadro.h"

#include "platform/dataset/DataSetJson.h"
#include "platform/text/FormatosBr.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace qarn::statements {

using dataset::ClientDataSet;
using dataset::FieldType;

namespace {

QByteArray jsonDeValor(const QVariant& v, FieldType tipo)
{
    // Invalid and Null values both become null, whatever the field type.
    if (!v.isValid() || v.isNull())
        return "null";
    switch (tipo) {
    case FieldType::Integer:
        return QByteArray::number(v.toLongLong());
    case FieldType::Float: {
        const double d = v.toDouble();
        // JSON has no NaN or infinity, so those become null; 15 significant digits keep cent
        // amounts exact, e.g. 1234.5 is written as 1234.5.
        return std::isfinite(d) ? QByteArray::number(d, 'g', 15) : QByteArray("null");
    }
    case FieldType::Boolean:
        return v.toBool() ? "true" : "false";
    default:
        // Any type other than integer, float and boolean is written as a JSON string of its text.
        return dataset::jsonText(v.toString());
    }
}

QString textoDoCampo(const ClientDataSet& t, const dataset::FieldDef& def, bool planilha)
{
    const QVariant v = t.value(def.name);
    if (!v.isValid() || v.isNull())
        return QString();
    // Only floats are formatted, for a spreadsheet or for display as `planilha` chooses; a Null of
    // any type gives an empty text.
    if (def.type == FieldType::Float)
        return planilha ? text::valorParaPlanilha(v.toDouble()) : text::formataValor(v.toDouble());
    return v.toString();
}

}  // namespace

QByteArray quadroEmJson(int quadro, const TabelasGeradas& tabelas)
{
    QByteArray out = "{\"quadro\": " + QByteArray::number(quadro) + ", \"tabelas\": {";
    bool primeiraTabela = true;
    for (const auto& [nome, tabela] : tabelas) {
        // The separator comes before every table but the first, so no trailing comma is left
        // before the closing brace.
        out += (primeiraTabela ? "\n  " : ",\n  ") + dataset::jsonText(nome) + ": [";
        primeiraTabela = false;
        bool primeiraLinha = true;
        for (tabela->first(); !tabela->eof(); tabela->next()) {
            out += primeiraLinha ? "\n    {" : ",\n    {";
            primeiraLinha = false;
            bool primeiroCampo = true;
            for (const auto& def : tabela->fieldDefs()) {
                if (!primeiroCampo)
                    out += ", ";
                primeiroCampo = false;
                out += dataset::jsonText(def.name) + ": " + jsonDeValor(tabela->value(def.name), def.type);
            }
            out += "}";
        }
        // A table with no rows closes as "[]" on the same line; otherwise its bracket goes on a
        // line of its own.
        out += primeiraLinha ? "]" : "\n  ]";
    }
    out += "\n}}\n";
    return out;
}

QByteArray tabelaEmCsv(ClientDataSet& tabela)
{
    QStringList linhas;
    QStringList cabecalho;
    for (const auto& def : tabela.fieldDefs())
        cabecalho << text::campoPlanilha(def.name);
    linhas << cabecalho.join(QLatin1Char(';'));
    for (tabela.first(); !tabela.eof(); tabela.next()) {
        QStringList campos;
        for (const auto& def : tabela.fieldDefs())
            campos << text::campoPlanilha(textoDoCampo(tabela, def, true));
        linhas << campos.join(QLatin1Char(';'));
    }
    // The UTF-8 BOM comes first. CRLF separates the lines and also ends the last one.
    return QByteArray("\xEF\xBB\xBF") + linhas.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

QString textoEmColunas(const std::vector<QStringList>& linhas, const std::function<bool(qsizetype coluna)>& aDireita)
{
    std::vector<qsizetype> larguras;
    for (const QStringList& l : linhas)
        for (qsizetype i = 0; i < l.size(); ++i) {
            larguras.resize(std::max(larguras.size(), size_t(i) + 1), 0);
            larguras[size_t(i)] = std::max(larguras[size_t(i)], l[i].size());
        }
    QString out;
    for (const QStringList& l : linhas) {
        QStringList celulas;
        for (qsizetype i = 0; i < l.size(); ++i)
            celulas << (aDireita(i) ? l[i].rightJustified(larguras[size_t(i)])
                                    : l[i].leftJustified(larguras[size_t(i)]));
        QString linha = celulas.join(QStringLiteral("  "));
        // Trailing blanks are dropped, so a left-aligned last column does not pad its lines.
        while (linha.endsWith(QLatin1Char(' ')))
            linha.chop(1);
        out += linha + QLatin1Char('\n');
    }
    return out;
}

QString tabelaEmTexto(ClientDataSet& tabela)
{
    const auto& defs = tabela.fieldDefs();
    std::vector<QStringList> linhas;
    QStringList cabecalho;
    for (const auto& def : defs)
        cabecalho << def.name;
    linhas.push_back(cabecalho);
    for (tabela.first(); !tabela.eof(); tabela.next()) {
        QStringList campos;
        for (const auto& def : defs)
            campos << textoDoCampo(tabela, def, false).left(70);
        linhas.push_back(campos);
    }
    return textoEmColunas(linhas, [&](qsizetype i) {
        // Integer and float columns are right-aligned; all the others are left-aligned.
        return defs[size_t(i)].type == FieldType::Float || defs[size_t(i)].type == FieldType::Integer;
    });
}

TabelasGeradas tabelasDoQuadro(int quadro, TabelasDosQuadros& t)
{
    switch (quadro) {
    case 1:
        return {{QStringLiteral("Q1"), &t.cdsQ1}};
    case 2:
        return {{QStringLiteral("Q2"), &t.cdsQ2}};
    case 3:
        return {{QStringLiteral("Q3"), &t.cdsQ3}};
    // Any number other than 1, 2 and 3 gives statement 5's three tables, in the order A, B, C.
    default:
        return {
            {QStringLiteral("Q5A"), &t.cdsQ5A}, {QStringLiteral("Q5B"), &t.cdsQ5B}, {QStringLiteral("Q5C"), &t.cdsQ5C}};
    }
}

}  // namespace qarn::statements
