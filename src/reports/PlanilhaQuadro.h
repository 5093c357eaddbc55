#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "statements/CamposQuadros.h"

#include <QString>
#include <vector>

namespace qarn::reports {

struct ColunaPlanilha {
    QString campo;
    QString titulo;  // the column heading of the printed layout
};

// One statement table as one worksheet.
struct FolhaPlanilha {
    QString nome;
    dataset::ClientDataSet* tabela = nullptr;
    std::vector<ColunaPlanilha> colunas;
};

// The spreadsheet columns of a statement table: its fields that have a heading, in their sheet order.
std::vector<ColunaPlanilha> colunasPlanilha(const std::vector<statements::DefinicaoCampo>& campos);

// Writes the tables as an XLSX workbook, one sheet each: a bold heading row, then the rows in the
// table's order; amounts are numbers shown with two decimals, Null is an empty cell, texts stay
// texts (codes keep their leading zeros). Raises std::runtime_error when the file cannot be written.
void gravaPlanilha(const QString& arquivo, const std::vector<FolhaPlanilha>& folhas);

}  // namespace qarn::reports
