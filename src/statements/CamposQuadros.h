#pragma once

#include "platform/dataset/FieldDef.h"

#include <QString>
#include <vector>

namespace qarn::statements {

// One field of a statement table: how the generator defines it and, when it goes to the
// spreadsheet, its heading there (the printed layout's) and its place among the sheet's columns.
struct DefinicaoCampo {
    QString nome;
    dataset::FieldType tipo;
    int tamanho = 0;
    QString titulo;          // empty: not a column of the spreadsheet
    int colunaPlanilha = 0;  // 1, 2, …: the column's place in the sheet
};

// The fields of each statement table, in the table's order: the one list the generator, the
// spreadsheet and the text exports read.
const std::vector<DefinicaoCampo>& camposQuadro1();
const std::vector<DefinicaoCampo>& camposQuadro2();
const std::vector<DefinicaoCampo>& camposQuadro3();
const std::vector<DefinicaoCampo>& camposQuadro5A();
const std::vector<DefinicaoCampo>& camposQuadro5B();
const std::vector<DefinicaoCampo>& camposQuadro5C();

}  // namespace qarn::statements
