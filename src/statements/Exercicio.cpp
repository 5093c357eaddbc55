/*
 * Builds the year's follow-up of the 15% minimum. It lists the seven period ends and keeps those
 * the journal reaches. For each distinct end it generates statement 5 once, then reads the revenue
 * base, the minimum and the net expenditure row of its tables into one record per period. A period
 * that ends on the same date as the one before it reuses the tables already generated.
 */
#include "statements/Exercicio.h"

#include "platform/text/Arredonda.h"
#include "statements/Conferencia.h"
#include "statements/ModuloQuadro.h"

namespace qarn::statements {

std::vector<PeriodoExercicio> periodosDoAno(int ano)
{
    // Kept in order of their ends, so T4 and Q3, both ending 31 December, are adjacent, and
    // figurasDoAno generates only once for the pair.
    return {{QStringLiteral("T1"), QDate(ano, 3, 31)}, {QStringLiteral("Q1"), QDate(ano, 4, 30)},
            {QStringLiteral("T2"), QDate(ano, 6, 30)}, {QStringLiteral("Q2"), QDate(ano, 8, 31)},
            {QStringLiteral("T3"), QDate(ano, 9, 30)}, {QStringLiteral("T4"), QDate(ano, 12, 31)},
            {QStringLiteral("Q3"), QDate(ano, 12, 31)}};
}

std::vector<PeriodoExercicio> periodosAlcancados(db::Connection& conexao, int ano)
{
    std::vector<PeriodoExercicio> alcancados;
    // Each period is checked in a snapshot of its own; an empty reason means the journal reaches
    // that end month.
    for (const PeriodoExercicio& p : periodosDoAno(ano))
        if (motivoDaRecusaDoDiario(conexao, p.fim).isEmpty())
            alcancados.push_back(p);
    return alcancados;
}

FigurasAcompanhamento figurasDoPeriodo(const PeriodoExercicio& periodo, TabelasDosQuadros& tabelas)
{
    FigurasAcompanhamento f;
    f.periodo = periodo.nome;
    f.fim = periodo.fim;
    for (const QVariantMap& linha : linhasDaTabela(tabelas.cdsQ5A))
        f.receita += linha.value(QStringLiteral("VALOR2")).toDouble();
    // The base is the sum of VALOR2 over every row of part A, rounded to cents after the sum, so
    // per-row float drift does not show.
    f.receita = text::Arredonda(2, f.receita);
    const std::vector<QVariantMap> minimo = linhasDaTabela(tabelas.cdsQ5B);
    // With an empty part B the minimum stays 0.
    if (!minimo.empty())
        f.minimo = minimo.front().value(QStringLiteral("VALOR2")).toDouble();
    // With no net expenditure row the map is empty, so the amounts read 0 and the three shares
    // stay invalid QVariants.
    const QVariantMap liquida = linhaDaTabela(tabelas.cdsQ5C, QStringLiteral("SUBGRUPO"), kDespesaLiquida);
    f.empenhado = liquida.value(QStringLiteral("EMPENHADO")).toDouble();
    f.liquidado = liquida.value(QStringLiteral("LIQUIDADO")).toDouble();
    f.pago = liquida.value(QStringLiteral("PAGO")).toDouble();
    f.empenhadoPer = liquida.value(QStringLiteral("EMPENHADO_PER"));
    f.liquidadoPer = liquida.value(QStringLiteral("LIQUIDADO_PER"));
    f.pagoPer = liquida.value(QStringLiteral("PAGO_PER"));
    return f;
}

std::vector<FigurasAcompanhamento> figurasDoAno(db::Connection& conexao, int ano, int unidade)
{
    std::vector<FigurasAcompanhamento> figuras;
    TabelasDosQuadros tabelas;
    // Starts as an invalid date, which no period end equals, so the first period always generates.
    QDate gerado;
    for (const PeriodoExercicio& p : periodosAlcancados(conexao, ano)) {
        if (p.fim != gerado) {
            // Only statement 5 is generated, with the old layout; a refused or failed generation
            // ends the whole year by throwing its reason.
            const Geracao g = geraQuadros(conexao, p.fim, unidade, false, {5}, tabelas);
            if (!g.gerado)
                throw ErroQuadro(g.motivo);
            gerado = p.fim;
        }
        figuras.push_back(figurasDoPeriodo(p, tabelas));
    }
    return figuras;
}

}  // namespace qarn::statements
