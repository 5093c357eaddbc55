#pragma once

#include "statements/RastroQuadro.h"
#include "statements/ResultadoColuna.h"
#include "statements/TextosDoDiario.h"

#include <QtGlobal>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qarn::statements {

// The amounts of one posting, in cents; a NULL amount is left out of a sum, as SUM does.
struct ValoresLancamento {
    std::optional<qint64> debito;
    std::optional<qint64> credito;
};

// How the rows of one family of column queries come out: the names of the grouped result
// columns (in key order) and the ORDER BY positions among them.
struct FormaResultado {
    QStringList colunas;
    std::vector<int> ordem;
};

// The row groups of one section of a statement, each with the sums of every column query of
// the section that one of its postings met.
class AgrupamentoDiario {
public:
    static constexpr int kMaxColunas = 5;

    // Adds a posting to the group `chave` of every column in `colunas` (bit i: column i);
    // `lancamento` is its position in the pass, kept when origins are traced.
    void soma(const ChaveGrupo& chave, unsigned colunas, const ValoresLancamento& valores, qint32 lancamento = -1);
    // From now on each group keeps the postings it sums, and each result row carries them.
    void registraOrigens(std::shared_ptr<const LancamentosLidos> lidos) { lidos_ = std::move(lidos); }

    // The rows the column query returns: one per group the column met, its balance debit minus
    // credit (or the reverse), NULL when either sum is NULL (read as 0); ordered by `forma.ordem`,
    // ties in the order of the whole key, as the groups come out of the grouping sort.
    ResultadoColuna resultado(int coluna, bool saldoDevedor, const FormaResultado& forma, const TextosDoDiario& textos,
                              const db::Connection& conexao) const;

private:
    struct Soma {
        qint64 debito = 0;
        qint64 credito = 0;
        bool temDebito = false;
        bool temCredito = false;
        bool presente = false;
    };
    using Somas = std::array<Soma, kMaxColunas>;
    std::unordered_map<ChaveGrupo, Somas, HashChaveGrupo> grupos_;

    using Origens = std::array<std::vector<std::pair<qint32, ValoresLancamento>>, kMaxColunas>;
    std::shared_ptr<const LancamentosLidos> lidos_;
    std::unordered_map<ChaveGrupo, Origens, HashChaveGrupo> origens_;
    std::shared_ptr<const OrigensDaLinha> origensDoGrupo(const ChaveGrupo& chave, int coluna, bool saldoDevedor,
                                                         bool somaNula) const;
};

}  // namespace qarn::statements
