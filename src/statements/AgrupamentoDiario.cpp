/*
 * Accumulates journal postings into groups keyed by ChaveGrupo, with one running debit and credit
 * sum in cents for each column named in a bitmask. When lidos_ is set, soma also records each
 * posting's number and values per column, so resultado can attach the postings behind a line.
 * resultado keeps the groups present in a column and sorts them by the form's ordering fields,
 * then by each field. It turns each key into texts through TextosDoDiario and computes the balance
 * on the requested side.
 */
#include "statements/AgrupamentoDiario.h"

#include <algorithm>

namespace qarn::statements {

void AgrupamentoDiario::soma(const ChaveGrupo& chave, unsigned colunas, const ValoresLancamento& valores,
                             qint32 lancamento)
{
    // An empty mask adds nothing, not even an empty group.
    if (colunas == 0)
        return;
    // Postings with a negative number are summed but not traced.
    if (lidos_ && lancamento >= 0) {
        Origens& origens = origens_[chave];
        for (int c = 0; c < kMaxColunas; ++c)
            if (colunas & (1u << c))
                origens[size_t(c)].emplace_back(lancamento, valores);
    }
    Somas& somas = grupos_[chave];
    for (int c = 0; c < kMaxColunas; ++c) {
        if (!(colunas & (1u << c)))
            continue;
        Soma& s = somas[size_t(c)];
        s.presente = true;
        // A posting without a debit leaves temDebito as it was. A column that only ever got
        // credits therefore has no value in resultado.
        if (valores.debito) {
            s.debito += *valores.debito;
            s.temDebito = true;
        }
        if (valores.credito) {
            s.credito += *valores.credito;
            s.temCredito = true;
        }
    }
}

// A NULL sum reads as 0: no posting makes it.
std::shared_ptr<const OrigensDaLinha> AgrupamentoDiario::origensDoGrupo(const ChaveGrupo& chave, int coluna,
                                                                        bool saldoDevedor, bool somaNula) const
{
    auto r = std::make_shared<OrigensDaLinha>();
    r->lidos = lidos_;
    const auto it = origens_.find(chave);
    // With no value or no traced postings, the result still carries lidos and an empty list.
    if (somaNula || it == origens_.end())
        return r;
    for (const auto& [lancamento, valores] : it->second[size_t(coluna)]) {
        // A missing side counts as zero, and the sign follows the column's balance side. For
        // example, debit 500 and no credit with saldoDevedor false gives -500.
        const qint64 saldo = valores.debito.value_or(0) - valores.credito.value_or(0);
        r->lancamentos.emplace_back(lancamento, saldoDevedor ? saldo : -saldo);
    }
    return r;
}

ResultadoColuna AgrupamentoDiario::resultado(int coluna, bool saldoDevedor, const FormaResultado& forma,
                                             const TextosDoDiario& textos, const db::Connection& conexao) const
{
    std::vector<std::pair<const ChaveGrupo*, const Soma*>> linhas;
    for (const auto& [chave, somas] : grupos_)
        if (somas[size_t(coluna)].presente)
            linhas.emplace_back(&chave, &somas[size_t(coluna)]);

    const auto campos = forma.colunas.size();
    const auto antes = [&](const auto& a, const auto& b) {
        for (int i : forma.ordem)
            if (const int c = comparaTextos(textos, (*a.first)[size_t(i)], (*b.first)[size_t(i)]); c != 0)
                return c < 0;
        // Ties on the ordering fields fall back to each field in order.
        for (qsizetype i = 0; i < campos; ++i)
            if (const int c = comparaTextos(textos, (*a.first)[size_t(i)], (*b.first)[size_t(i)]); c != 0)
                return c < 0;
        return false;
    };
    std::sort(linhas.begin(), linhas.end(), antes);

    ResultadoColuna r;
    r.colunas = forma.colunas;
    r.linhas.reserve(linhas.size());
    for (const auto& [chave, soma] : linhas) {
        LinhaResultado linha;
        linha.textos.reserve(size_t(campos));
        for (qsizetype i = 0; i < campos; ++i)
            linha.textos.push_back(textos.texto((*chave)[size_t(i)], conexao));
        if (soma->temDebito && soma->temCredito) {
            // Both sides must have appeared. For example, debits of 1500 and credits of 200 cents
            // with saldoDevedor give 13.00. A column with credits only leaves valor unset.
            const qint64 centavos = saldoDevedor ? soma->debito - soma->credito : soma->credito - soma->debito;
            // As the query's NUMERIC(14,2) reads as a double.
            linha.valor = double(centavos) / 100.0;
        }
        if (lidos_)
            linha.origens = origensDoGrupo(*chave, coluna, saldoDevedor, !(soma->temDebito && soma->temCredito));
        r.linhas.push_back(std::move(linha));
    }
    return r;
}

}  // namespace qarn::statements
