#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "statements/CamposQuadros.h"
#include "statements/LeituraQuadro.h"
#include "statements/RastroQuadro.h"
#include "statements/ResultadoColuna.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace qarn::statements {

// How a deduction column lowers the collection of the row it meets.
enum class RegraDeducao {
    Nenhuma,
    ValorAbsoluto,  // every deduction lowers the collection by its absolute value
    ComSinal,       // the deduction is subtracted with the sign it has
};

// What sets one member of the column-merge family apart from the others.
struct FamiliaColunas {
    QString camposChave;                           // "QUADRO;…": QUADRO, then fields read from the result row
    QStringList colunasChave;                      // result columns holding the key fields after QUADRO
    QStringList colunasTexto;                      // result columns the merge and `descritivos` read
    QStringList camposValor;                       // field written by each column
    QStringList aliasesValor;                      // result column holding each column's amount
    RegraDeducao deducao = RegraDeducao::Nenhuma;  // applies to the column after the valued ones
    // Sets TITULO and the descriptive fields of a new row from the result row.
    std::function<void(dataset::ClientDataSet&, const LinhaLida&, const QString& titulo)> descritivos;
    std::function<QString(int coluna)> cabecalho;  // SELECT head of column 1…n
    QString cauda;                                 // GROUP BY (and ORDER BY) tail
};

// Descriptive fields copied as text from the result columns of the same names, TITULO from the
// section's title (statements 2 and 3).
std::function<void(dataset::ClientDataSet&, const LinhaLida&, const QString&)> descritivosPorNome(QStringList campos);

// The reference reading of a row group: each column's specified query (head, clause, tail) run
// in the reading's transaction, its rows as it returns them.
std::vector<ResultadoColuna> leColunasSql(const FamiliaColunas& familia, const QStringList& clausulas,
                                          Leitura& conexao);

// The merge: the first column appends one row per result row, each later column replaces its
// amount in the row with the same key, or appends a row of its own. Amounts are divided by
// `divisor` and rounded to two decimals. With `rastro`, records the postings each amount is made of.
void GeraLinhas(const FamiliaColunas& familia, int quadro, int seq, const QString& titulo,
                const std::vector<ResultadoColuna>& colunas, dataset::ClientDataSet& cds, int divisor,
                RastroQuadro* rastro = nullptr);

// A row that holds only a title.
void GeraTitulo(int quadro, int seq, const QString& titulo, dataset::ClientDataSet& cds);

// Sums the three amounts of the SEQ groups a formula such as "3+10+20+" names into the row
// whose SEQ is `valorChave`; with `rastro`, the total is made of the postings of the rows it adds.
void TotalizaSeq(const QString& campoChave, int valorChave, const QString& formula, dataset::ClientDataSet& cds,
                 RastroQuadro* rastro = nullptr);

// Readies a statement table for a generation: closed, its fields defined once, opened.
void preparaTabela(dataset::ClientDataSet& cds, const std::vector<DefinicaoCampo>& campos);

// Sums a float field over the rows a filter lets through (Null counts as 0); the filter is
// switched off afterwards. With `rastro`, `origens` gathers the postings of the cells it adds.
double somaFiltrada(dataset::ClientDataSet& cds, const QString& filtro, const QString& campo,
                    const RastroQuadro* rastro = nullptr, Celula* origens = nullptr);

}  // namespace qarn::statements
