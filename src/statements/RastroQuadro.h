#pragma once

#include "platform/dataset/ClientDataSet.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qarn::statements {

// A journal posting as the composition of a figure lists it. Function, subfunction and category
// are those the statement classified the posting by (its own, else the appropriation's or the
// commitment's) when it reads them.
struct LancamentoDiario {
    qint64 numero = 0;  // PK_CONDIA_TCE
    QDate data;
    QString conta, receita, ficha, empenho, funcao, subfuncao, fonte, vinculo, categoria, historico;
};

// A posting as a tracing pass keeps it, small: its texts are numbers into the pass's texts.
struct LancamentoGuardado {
    qint64 numero = 0;
    QDate data;
    int conta = 0, historico = 0, codre = 0, fonte = 0, vinGrupo = 0, vinCodigo = 0, funcao = 0, subfuncao = 0,
        catec = 0;
    std::optional<qint64> ficha, empenho;
};

// The postings one tracing pass over the journal read, by their position in the pass, and the
// decoded text of every number they use (0 stands for NULL).
struct LancamentosLidos {
    std::vector<LancamentoGuardado> guardados;
    QHash<int, QString> textos;

    LancamentoDiario detalhe(qint32 lancamento) const;
};

// The postings one result row of a column query sums: the position of each in its pass and its
// amount in cents with the sign of the column's balance. Empty when the row's sum is NULL (read 0).
struct OrigensDaLinha {
    std::shared_ptr<const LancamentosLidos> lidos;
    std::vector<std::pair<qint32, qint64>> lancamentos;
};

// The postings of one result row with the sign the statement adds that row with.
struct Parcela {
    std::shared_ptr<const OrigensDaLinha> origens;
    int sinal = 1;

    qint64 centavos() const;
};

using Celula = std::vector<Parcela>;

// Which postings make each amount of the statement tables a generation fills, recorded while it
// fills them: by table, row (its stable id) and field. A field it has no cell for was not summed
// from postings (a percentage, a share, a text).
class RastroQuadro {
public:
    // The cell `campo` of the current row of `cds` is `celula`, whatever it was before.
    void define(const dataset::ClientDataSet& cds, const QString& campo, Celula celula);
    // The cell `campo` of the current row also adds `parcelas`, each with its sign times `sinal`.
    void acrescenta(const dataset::ClientDataSet& cds, const QString& campo, const Celula& parcelas, int sinal);
    // The cell of the current row, or null when the generation did not sum it from postings.
    const Celula* celula(const dataset::ClientDataSet& cds, const QString& campo) const;
    // Forgets a table about to go (its ids could come back in another table at the same place).
    void esquece(const dataset::ClientDataSet& cds);

private:
    using Linha = QPair<const dataset::ClientDataSet*, quint64>;
    QHash<Linha, QHash<QString, Celula>> celulas_;
};

}  // namespace qarn::statements
