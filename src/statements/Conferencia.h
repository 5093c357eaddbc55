#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "statements/GeracaoQuadros.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace qarn::statements {

// The SUBGRUPO of statement 5's net expenditure row (part C), the one the 15% minimum is measured on.
inline const QString kDespesaLiquida = QStringLiteral("DESPESA LÍQUIDA");

// One cross-check of a period's statements: what the rule expects a cell to be and what the table
// holds. Amounts are compared to the cent; an absent share (a percentage of a zero base) is empty.
struct LinhaConferencia {
    QString verificacao;  // the rule and the cells it compares
    QString periodo;
    std::optional<double> esperado;
    std::optional<double> obtido;

    bool confere() const;
    QString situacao() const;  // "OK" or "DIVERGENTE"
};

// Every cross-check of one period's statements 1, 2, 3 and 5, generated together:
// - statement 5's revenue base (part A) equals statement 1's revenue totals;
// - statement 5's own-resource expenditure and deductions (part C) equal the matching rows of statement 3;
// - each percentage of part C equals its amount over the base, recomputed;
// - the 15% minimum (part B) equals 15% of the base;
// - each total row (statement 1's, statement 5's net expenditure) equals the sum of its rows.
std::vector<LinhaConferencia> confereQuadros(TabelasDosQuadros& tabelas, const QString& periodo);

bool tudoConfere(const std::vector<LinhaConferencia>& linhas);
// The exit code of an unattended package run: 0 when every check holds, 4 when one diverges.
int codigoDaConferencia(const std::vector<LinhaConferencia>& linhas);

// verificacao;periodo;esperado;obtido;situacao, UTF-8 with BOM, decimal comma, as the statements' CSV.
QByteArray conferenciaEmCsv(const std::vector<LinhaConferencia>& linhas);

// A cross-check's figure as the CSV and the printed list show it ("" when absent).
QString textoDoValor(const std::optional<double>& valor);

// The rows of a statement table in its current order, each as field name -> value.
std::vector<QVariantMap> linhasDaTabela(dataset::ClientDataSet& tabela);
// The first row whose `campo` is `valor`; empty when there is none.
QVariantMap linhaDaTabela(dataset::ClientDataSet& tabela, const QString& campo, const QString& valor);

}  // namespace qarn::statements
