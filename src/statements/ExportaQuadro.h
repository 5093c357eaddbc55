#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "statements/GeracaoQuadros.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace qarn::statements {

// A generated statement as its tables, named as the exports name them (Q1, Q2, Q3, Q5A …).
using TabelasGeradas = std::vector<std::pair<QString, dataset::ClientDataSet*>>;

// {"quadro": N, "tabelas": {"Q1": [{field: value, …}, …]}}: rows in the table's order, fields in
// layout order, Null as null, numbers as JSON numbers.
QByteArray quadroEmJson(int quadro, const TabelasGeradas& tabelas);

// Statement `quadro`'s tables among those of a generation of several.
TabelasGeradas tabelasDoQuadro(int quadro, TabelasDosQuadros& tabelas);

// One table for a spreadsheet: UTF-8 with BOM, ';' between fields, decimal comma, a header row.
QByteArray tabelaEmCsv(dataset::ClientDataSet& tabela);

// Rows of texts in aligned columns two blanks apart, the columns `aDireita` says to the right.
QString textoEmColunas(const std::vector<QStringList>& linhas, const std::function<bool(qsizetype coluna)>& aDireita);

// A plain-text listing for the terminal, amounts in the Brazilian format.
QString tabelaEmTexto(dataset::ClientDataSet& tabela);

}  // namespace qarn::statements
