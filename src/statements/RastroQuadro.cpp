/*
 * Turns tracing data into what a composition shows and records which postings make each cell.
 * detalhe expands a stored posting's text numbers through the pass's texts. centavos sums a part
 * with its sign. RastroQuadro keys cells by table address, the current row's id and the field
 * name.
 */
#include "statements/RastroQuadro.h"

namespace qarn::statements {

LancamentoDiario LancamentosLidos::detalhe(qint32 lancamento) const
{
    const LancamentoGuardado& g = guardados[size_t(lancamento)];
    const auto numero = [](const std::optional<qint64>& n) { return n ? QString::number(*n) : QString(); };
    // The bond reads group.code when either number is set, with the unset side left empty;
    // QHash::value yields an empty text for 0 or any number without text.
    const QString vinculo =
        g.vinGrupo || g.vinCodigo ? textos.value(g.vinGrupo) + QLatin1Char('.') + textos.value(g.vinCodigo) : QString();
    return {g.numero,
            g.data,
            textos.value(g.conta),
            textos.value(g.codre),
            numero(g.ficha),
            numero(g.empenho),
            textos.value(g.funcao),
            textos.value(g.subfuncao),
            textos.value(g.fonte),
            vinculo,
            textos.value(g.catec),
            textos.value(g.historico)};
}

qint64 Parcela::centavos() const
{
    qint64 soma = 0;
    // A part without origins, a row whose sum was NULL, counts as 0 cents.
    if (origens)
        for (const auto& [lancamento, valor] : origens->lancamentos)
            soma += valor;
    return sinal * soma;
}

void RastroQuadro::define(const dataset::ClientDataSet& cds, const QString& campo, Celula celula)
{
    celulas_[{&cds, cds.currentId()}][campo] = std::move(celula);
}

void RastroQuadro::acrescenta(const dataset::ClientDataSet& cds, const QString& campo, const Celula& parcelas,
                              int sinal)
{
    Celula& destino = celulas_[{&cds, cds.currentId()}][campo];
    for (const Parcela& p : parcelas)
        destino.push_back({p.origens, p.sinal * sinal});
}

const Celula* RastroQuadro::celula(const dataset::ClientDataSet& cds, const QString& campo) const
{
    const auto linha = celulas_.constFind({&cds, cds.currentId()});
    if (linha == celulas_.cend())
        return nullptr;
    const auto c = linha->constFind(campo);
    return c == linha->cend() ? nullptr : &*c;
}

void RastroQuadro::esquece(const dataset::ClientDataSet& cds)
{
    for (auto it = celulas_.begin(); it != celulas_.end();)
        it = it.key().first == &cds ? celulas_.erase(it) : std::next(it);
}

}  // namespace qarn::statements
