/*
 * Defines the field list of each statement table: name, dataset type, size, spreadsheet heading
 * and place among the sheet's columns. Each list is a function-local static built on the first
 * call, so every caller gets a reference to the same vector and must not change it. Fields with an
 * empty heading and column 0 exist in the table but stay out of the sheet. A field's position in
 * the vector and its sheet column can differ, so code that lays out the sheet has to order by
 * colunaPlanilha, not by the vector.
 */
#include "statements/CamposQuadros.h"

namespace qarn::statements {

using dataset::FieldType;

// Statement 1: QUADRO, SEQ and the 13-character RECEITA code stay out of the sheet, while TITULO
// and the three amounts fill sheet columns 1 to 4 in declaration order.
const std::vector<DefinicaoCampo>& camposQuadro1()
{
    // Initialised once, on the first call, and thread-safe under C++11 static-local rules; later
    // calls return the same object.
    static const std::vector<DefinicaoCampo> campos{
        {QStringLiteral("QUADRO"), FieldType::Integer, 0, QString(), 0},
        {QStringLiteral("SEQ"), FieldType::Integer, 0, QString(), 0},
        {QStringLiteral("RECEITA"), FieldType::String, 13, QString(), 0},
        {QStringLiteral("TITULO"), FieldType::String, 255, QStringLiteral("Discriminação"), 1},
        {QStringLiteral("PREV_INICIAL"), FieldType::Float, 0, QStringLiteral("Previsão Inicial do Exercício"), 2},
        {QStringLiteral("PREV_ATUAL"), FieldType::Float, 0, QStringLiteral("Previsão Atualizada do Exercício"), 3},
        {QStringLiteral("ACUMULADO"), FieldType::Float, 0, QStringLiteral("Arrecadação até o Período"), 4},
    };
    return campos;
}

const std::vector<DefinicaoCampo>& camposQuadro2()
{
    // String fields carry their maximum length; Integer and Float fields give size 0.
    static const std::vector<DefinicaoCampo> campos{
        {QStringLiteral("QUADRO"), FieldType::Integer, 0, QString(), 0},
        {QStringLiteral("SEQ"), FieldType::Integer, 0, QString(), 0},
        {QStringLiteral("TITULO"), FieldType::String, 255, QStringLiteral("Seção"), 1},
        {QStringLiteral("FONGRUPO"), FieldType::String, 3, QStringLiteral("Fonte Recurso"), 2},
        {QStringLiteral("FONGRUPODESC"), FieldType::String, 70, QStringLiteral("Descrição da Fonte"), 3},
        {QStringLiteral("VINGRUPO"), FieldType::String, 3, QStringLiteral("Cód. Aplic. (Grupo)"), 4},
        {QStringLiteral("VINCODIGO"), FieldType::String, 3, QStringLiteral("Cód. Aplic."), 5},
        {QStringLiteral("VINCODIGONOME"), FieldType::String, 70, QStringLiteral("Descrição da Aplicação"), 6},
        {QStringLiteral("CODRE"), FieldType::String, 13, QStringLiteral("Classificação Econômica da Receita"), 7},
        {QStringLiteral("NOMRE"), FieldType::String, 60, QStringLiteral("Descrição da Receita"), 8},
        {QStringLiteral("PREV_INICIAL"), FieldType::Float, 0, QStringLiteral("Previsão Inicial do Exercício"), 9},
        {QStringLiteral("PREV_ATUAL"), FieldType::Float, 0, QStringLiteral("Previsão Atualizada do Exercício"), 10},
        {QStringLiteral("ACUMULADO"), FieldType::Float, 0, QStringLiteral("Arrecadação até o Período"), 11},
    };
    return campos;
}

// Statement 3's sheet order is not its table order: TITULO is declared sixth yet takes sheet
// column 1, and FUNCAO, SUBFUNCAO and FUNCAONOME take 2 to 4. MODALIDADE is a table field with no
// sheet column.
const std::vector<DefinicaoCampo>& camposQuadro3()
{
    static const std::vector<DefinicaoCampo> campos{
        {QStringLiteral("QUADRO"), FieldType::Integer, 0, QString(), 0},
        {QStringLiteral("SEQ"), FieldType::Integer, 0, QString(), 0},
        {QStringLiteral("FUNCAO"), FieldType::String, 3, QStringLiteral("Função"), 2},
        {QStringLiteral("SUBFUNCAO"), FieldType::String, 3, QStringLiteral("Sub Função"), 3},
        {QStringLiteral("FUNCAONOME"), FieldType::String, 70, QStringLiteral("Descrição da Subfunção"), 4},
        {QStringLiteral("TITULO"), FieldType::String, 255, QStringLiteral("Seção"), 1},
        {QStringLiteral("FONGRUPO"), FieldType::String, 3, QStringLiteral("Fonte Recurso"), 5},
        {QStringLiteral("FONGRUPODESC"), FieldType::String, 70, QStringLiteral("Descrição da Fonte"), 6},
        {QStringLiteral("VINGRUPO"), FieldType::String, 3, QStringLiteral("Aplic. (Grupo)"), 7},
        {QStringLiteral("VINCODIGO"), FieldType::String, 3, QStringLiteral("Aplic. Cód."), 8},
        {QStringLiteral("VINCODIGONOME"), FieldType::String, 70, QStringLiteral("Descrição da Aplicação"), 9},
        {QStringLiteral("CATEC"), FieldType::String, 13, QStringLiteral("Classificação Econômica"), 10},
        {QStringLiteral("MODALIDADE"), FieldType::String, 3, QString(), 0},
        {QStringLiteral("NOME"), FieldType::String, 60, QStringLiteral("Descrição da Classificação"), 11},
        {QStringLiteral("INICIAL"), FieldType::Float, 0, QStringLiteral("Dotação Inicial"), 12},
        {QStringLiteral("ATUALIZADO"), FieldType::Float, 0, QStringLiteral("Dotação Atualizada"), 13},
        {QStringLiteral("EMPENHADO"), FieldType::Float, 0, QStringLiteral("Despesa Empenhada"), 14},
        {QStringLiteral("LIQUIDADO"), FieldType::Float, 0, QStringLiteral("Despesa Liquidada"), 15},
        {QStringLiteral("PAGO"), FieldType::Float, 0, QStringLiteral("Despesa Paga"), 16},
    };
    return campos;
}

// Statement 5A: only ORDEM stays out of the sheet; the two amounts take sheet columns 4 and 5
// after the three 80-character texts.
const std::vector<DefinicaoCampo>& camposQuadro5A()
{
    static const std::vector<DefinicaoCampo> campos{
        {QStringLiteral("ORDEM"), FieldType::Integer, 0, QString(), 0},
        {QStringLiteral("GRUPO"), FieldType::String, 80, QStringLiteral("Grupo"), 1},
        {QStringLiteral("SUBGRUPO"), FieldType::String, 80, QStringLiteral("Subgrupo"), 2},
        {QStringLiteral("TITULO"), FieldType::String, 80, QStringLiteral("Receita"), 3},
        {QStringLiteral("VALOR1"), FieldType::Float, 0, QStringLiteral("Previsão Atualizada"), 4},
        {QStringLiteral("VALOR2"), FieldType::Float, 0, QStringLiteral("Arrecadação até o Período"), 5},
    };
    return campos;
}

// Statement 5B interleaves in the sheet what the table keeps apart: COLUNA1 is column 2, VALOR1
// column 3, COLUNA2 column 4 and VALOR2 column 5, so each label sits beside its value.
const std::vector<DefinicaoCampo>& camposQuadro5B()
{
    static const std::vector<DefinicaoCampo> campos{
        {QStringLiteral("ORDEM"), FieldType::Integer, 0, QString(), 0},
        {QStringLiteral("GRUPO"), FieldType::String, 80, QStringLiteral("Grupo"), 1},
        {QStringLiteral("COLUNA1"), FieldType::String, 80, QStringLiteral("Coluna 1"), 2},
        {QStringLiteral("COLUNA2"), FieldType::String, 80, QStringLiteral("Coluna 2"), 4},
        {QStringLiteral("VALOR1"), FieldType::Float, 0, QStringLiteral("Valor da Coluna 1"), 3},
        {QStringLiteral("VALOR2"), FieldType::Float, 0, QStringLiteral("Valor da Coluna 2"), 5},
    };
    return campos;
}

// Statement 5C: QUADRO and ORDEM stay out of the sheet, and each amount is followed by its _PER
// percentage, giving columns 4 to 11 in pairs. Its texts are 255 characters long, where 5A and 5B
// use 80.
const std::vector<DefinicaoCampo>& camposQuadro5C()
{
    static const std::vector<DefinicaoCampo> campos{
        {QStringLiteral("QUADRO"), FieldType::Integer, 0, QString(), 0},
        {QStringLiteral("ORDEM"), FieldType::Integer, 0, QString(), 0},
        {QStringLiteral("GRUPO"), FieldType::String, 255, QStringLiteral("Grupo"), 1},
        {QStringLiteral("SUBGRUPO"), FieldType::String, 255, QStringLiteral("Subgrupo"), 2},
        {QStringLiteral("TITULO"), FieldType::String, 255, QStringLiteral("Despesa"), 3},
        {QStringLiteral("DOTACAO"), FieldType::Float, 0,
         QStringLiteral("Dotação Atualizada (para o Exercício) - Valor"), 4},
        {QStringLiteral("DOTACAO_PER"), FieldType::Float, 0,
         QStringLiteral("Dotação Atualizada (para o Exercício) - %"), 5},
        {QStringLiteral("EMPENHADO"), FieldType::Float, 0, QStringLiteral("Despesa Empenhada (até o Período) - Valor"),
         6},
        {QStringLiteral("EMPENHADO_PER"), FieldType::Float, 0, QStringLiteral("Despesa Empenhada (até o Período) - %"),
         7},
        {QStringLiteral("LIQUIDADO"), FieldType::Float, 0, QStringLiteral("Despesa Liquidada (até o Período) - Valor"),
         8},
        {QStringLiteral("LIQUIDADO_PER"), FieldType::Float, 0, QStringLiteral("Despesa Liquidada (até o Período) - %"),
         9},
        {QStringLiteral("PAGO"), FieldType::Float, 0, QStringLiteral("Despesa Paga (até o Período) - Valor"), 10},
        {QStringLiteral("PAGO_PER"), FieldType::Float, 0, QStringLiteral("Despesa Paga (até o Período) - %"), 11},
    };
    // A reference to the static list, valid for the rest of the program.
    return campos;
}

}  // namespace qarn::statements
