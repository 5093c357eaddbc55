#pragma once

#include "platform/db/Connection.h"
#include "statements/ExportaQuadro.h"
#include "statements/GeracaoQuadros.h"
#include "statements/RastroQuadro.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <vector>

namespace qarn::statements {

// One posting of a figure's composition with the amount, in R$, it adds to the figure.
struct LancamentoComposto {
    LancamentoDiario lancamento;
    double valor = 0;
};

// The postings whose sum is a figure of a statement, or why the figure is not such a sum.
struct Composicao {
    QString motivo;  // empty when the figure is a sum of postings
    std::vector<LancamentoComposto> lancamentos;
    // The figure rebuilt from the postings in the statement's unit, rounded as the statement
    // rounds it: each row of a column query divided and rounded, the rows then added.
    double total = 0;
    int divisor = 1;

    bool ehSoma() const { return motivo.isEmpty(); }
};

// A period's statements generated in one snapshot from one pass over the journal, recording
// which postings make each amount, so that any of their figures can be taken apart.
class ComposicaoDoPeriodo {
public:
    ComposicaoDoPeriodo(db::Connection& conexao, const QDate& dataFim, int grUnidIndex, bool novoLayout,
                        const QList<int>& quadros);
    ComposicaoDoPeriodo(const ComposicaoDoPeriodo&) = delete;
    ComposicaoDoPeriodo& operator=(const ComposicaoDoPeriodo&) = delete;

    // Whether the statements were generated (they decline as `geraQuadros` does).
    const Geracao& geracao() const { return geracao_; }
    // The generated tables of every statement asked for, named as `saude quadro N --json` names them.
    TabelasGeradas tabelas();
    // The figure under `coluna` (a field name) of the 1-based row `linha` of table `tabela` ("Q3",
    // "Q5C" …). A table, row or field that does not exist raises ErroQuadro.
    Composicao composicao(const QString& tabela, int linha, const QString& coluna);

private:
    Composicao somaDaCelula(const Celula& celula) const;

    QList<int> quadros_;
    int divisor_;
    TabelasDosQuadros tabelas_;
    RastroQuadro rastro_;
    Geracao geracao_;
};

// The composition as CSV for a spreadsheet (UTF-8 with BOM, ';', decimal comma), its last line the
// TOTAL.
QByteArray composicaoEmCsv(const Composicao& composicao);

// The composition as text for a terminal: one line per posting, then the TOTAL line.
QString composicaoEmTexto(const Composicao& composicao);

}  // namespace qarn::statements
