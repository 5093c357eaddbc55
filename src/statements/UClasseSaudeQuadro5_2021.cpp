/*
 * Builds the three parts of statement 5 from statements 1 and 3. Part A takes the own and
 * transferred revenues, part B the 15 percent minimum over total revenue, and part C the
 * own-resource expenditure less retirement and pension deductions, with shares of revenue. A and B
 * share the statement 1 dataset kept on the reading, while C builds statement 3 anew on each call.
 * GeraQuadroB sets TotPrevAtual and TotArrecadado, which C divides by, so B must run before C.
 * When the reading carries a trace, each value is recorded with the cells it was summed from.
 */
#include "statements/UClasseSaudeQuadro5_2021.h"

#include "platform/text/Arredonda.h"
#include "statements/CamposQuadros.h"
#include "statements/GeraLinhas.h"
#include "statements/UClasseSaudeQuadro1_2022.h"
#include "statements/UClasseSaudeQuadro3_2021.h"

#include <QStringList>
#include <memory>
#include <optional>

namespace qarn::statements {

using text::Arredonda;

using dataset::ClientDataSet;
using dataset::FieldType;

namespace q5 {
namespace {

// These filters are dataset filter texts over statement 3's fields, passed to somaFiltrada.
const QString kRecursosProprios = QStringLiteral("(FONGRUPO='01' OR FONGRUPO='03' OR FONGRUPO ='04')");
const QString kVinculosExcluidos = QStringLiteral(
    " AND (VINGRUPO LIKE '3%') AND NOT(VINGRUPO = '311')  AND NOT(VINGRUPO = '320') AND "
    "NOT(VINGRUPO = '330') AND NOT(VINGRUPO = '340') AND NOT(VINGRUPO = '351') AND NOT(VINGRUPO = '361')");
const QString kModalidadesExcluidas =
    QStringLiteral("((NOT CATEC LIKE '_._.71%') AND (NOT CATEC LIKE '_._.73%') AND (NOT CATEC LIKE '_._.74%') AND "
                   "((NOT CATEC LIKE '_._.91%') OR (CATEC LIKE '3.1.91.13%')))");

// Applies own resources and the earmark test, then accepts the prefix, the first category or any
// of the others. The modalidade exclusions are not applied here.
QString listaDeCategorias(const QString& prefixo, const QString& primeira, const QStringList& demais)
{
    QStringList testes;
    for (const QString& c : demais)
        testes << QStringLiteral("(CATEC = '%1')").arg(c);
    return QStringLiteral("   (") + kRecursosProprios + kVinculosExcluidos + QStringLiteral(" AND ((CATEC = '") +
           prefixo + QStringLiteral("*') OR      (CATEC = '") + primeira + QStringLiteral("') OR ") +
           testes.join(QStringLiteral(" OR ")) + QStringLiteral("))  ");
}

}  // namespace

QString filtroDotacao()
{
    return QLatin1Char(' ') + kRecursosProprios + QStringLiteral("  AND ") + kModalidadesExcluidas +
           QStringLiteral("  AND ((NOT CATEC LIKE '3.1.90.01%') AND (NOT CATEC LIKE '3.1.90.03%')) ");
}

QString filtroDespesa()
{
    return kRecursosProprios + kVinculosExcluidos + QStringLiteral(" AND ") + kModalidadesExcluidas + QLatin1Char(' ');
}

QString filtroAposentadorias()
{
    return listaDeCategorias(QStringLiteral("3.1.90.01"), QStringLiteral("3.1.90.91.09"),
                             {"3.1.90.91.15", "3.1.90.91.23", "3.1.90.91.28", "3.1.90.91.45", "3.1.90.91.53",
                              "3.1.90.91.56", "3.1.90.91.58", "3.1.90.92.31", "3.1.90.94.03", "3.1.91.13.10",
                              "3.1.91.13.12", "3.1.91.13.21", "3.1.91.13.23", "3.1.91.92.06", "3.1.91.92.10",
                              "3.1.91.92.18", "3.1.91.92.22"});
}

QString filtroPensoes()
{
    return listaDeCategorias(QStringLiteral("3.1.90.03"), QStringLiteral("3.1.90.91.10"),
                             {"3.1.90.91.16", "3.1.90.91.30", "3.1.90.91.36", "3.1.90.91.47", "3.1.90.91.54",
                              "3.1.90.91.57", "3.1.90.91.59", "3.1.90.91.31", "3.1.90.92.03", "3.1.90.92.59",
                              "3.1.90.94.13", "3.3.90.59.00", "3.3.90.92.59"});
}

}  // namespace q5

namespace {

const QString kGrupoReceitas = QStringLiteral("RECEITAS DE IMPOSTOS");
const QString kGrupoApuracao = QStringLiteral("APURAÇÃO DA APLICAÇÃO");

// Statement 1 for parts A and B of statement 5, generated once per reading.
ClientDataSet& quadro1(Leitura& con)
{
    // These are set on every call, but the dataset is built only on the first call for this
    // reading, so it keeps the date and divisor in force at that time.
    TEnsinoQ1::DataFimSQL = TEnsinoQ5::DataFimSQL;
    TEnsinoQ1::Divisor = TEnsinoQ5::Divisor;
    if (!con.quadro1) {
        con.quadro1 = std::make_unique<ClientDataSet>();
        TEnsinoQ1::GeraQuadro(con, *con.quadro1);
    }
    return *con.quadro1;
}

void linhaA(ClientDataSet& q1, ClientDataSet& cds, const QString& filtro, int ordem, const QString& titulo,
            RastroQuadro* rastro)
{
    Celula origemU, origemC;
    // Both amounts come from the rows of the filtered seq, the subtotals statement 1 computed.
    // Each is rounded to two places on its own.
    const double u = somaFiltrada(q1, filtro, QStringLiteral("PREV_ATUAL"), rastro, &origemU);
    const double c = somaFiltrada(q1, filtro, QStringLiteral("ACUMULADO"), rastro, &origemC);
    cds.append();
    cds.setValue(QStringLiteral("ORDEM"), ordem);
    cds.setValue(QStringLiteral("GRUPO"), kGrupoReceitas);
    cds.setValue(QStringLiteral("SUBGRUPO"), QStringLiteral("RECEITAS"));
    cds.setValue(QStringLiteral("TITULO"), titulo);
    cds.setValue(QStringLiteral("VALOR1"), Arredonda(2, u));
    cds.setValue(QStringLiteral("VALOR2"), Arredonda(2, c));
    cds.post();
    // Traces are attached after post, to the row just written.
    if (rastro) {
        rastro->define(cds, QStringLiteral("VALOR1"), std::move(origemU));
        rastro->define(cds, QStringLiteral("VALOR2"), std::move(origemC));
    }
}

const QString kCamposDespesa[] = {QStringLiteral("EMPENHADO"), QStringLiteral("LIQUIDADO"), QStringLiteral("PAGO")};

struct Despesa {
    double empenhado = 0, liquidado = 0, pago = 0;
    Celula origens[3];  // of each amount, in the order of kCamposDespesa, when traced
};

Despesa despesaFiltrada(ClientDataSet& q3, const QString& filtro, const RastroQuadro* rastro)
{
    Despesa d;
    d.empenhado = somaFiltrada(q3, filtro, kCamposDespesa[0], rastro, &d.origens[0]);
    d.liquidado = somaFiltrada(q3, filtro, kCamposDespesa[1], rastro, &d.origens[1]);
    d.pago = somaFiltrada(q3, filtro, kCamposDespesa[2], rastro, &d.origens[2]);
    return d;
}

// Despesa líquida: the total less the deductions, each cell the union of theirs.
Despesa liquida(const Despesa& total, const Despesa& aposentadorias, const Despesa& pensoes)
{
    // Rounds at each step: the total, then the total less retirements, then less pensions. For
    // example, 1000 - 100.25 - 50.10 gives 849.65.
    Despesa d{Arredonda(2, Arredonda(2, Arredonda(2, total.empenhado) - aposentadorias.empenhado) - pensoes.empenhado),
              Arredonda(2, Arredonda(2, Arredonda(2, total.liquidado) - aposentadorias.liquidado) - pensoes.liquidado),
              Arredonda(2, Arredonda(2, Arredonda(2, total.pago) - aposentadorias.pago) - pensoes.pago),
              {}};
    for (int i = 0; i < 3; ++i) {
        d.origens[i] = total.origens[i];
        for (const Despesa* deducao : {&aposentadorias, &pensoes})
            for (const Parcela& p : deducao->origens[i])
                d.origens[i].push_back({p.origens, -p.sinal});
    }
    return d;
}

QVariant percentual(double valor, double base)
{
    // A zero base gives a null cell instead of a division by zero; 150 over 1000 gives 15.
    return base != 0 ? QVariant(Arredonda(2, valor / base * 100)) : QVariant();
}

// One row of part C: the amounts given rounded, their shares of the collection from `brutos`.
void linhaC(ClientDataSet& cds, int ordem, const QString& subgrupo, const QString& titulo, const QVariant& dotacao,
            const QVariant& dotacaoPer, const Despesa& brutos, RastroQuadro* rastro, Celula origemDotacao = {})
{
    cds.append();
    cds.setValue(QStringLiteral("QUADRO"), 5);
    cds.setValue(QStringLiteral("ORDEM"), ordem);
    cds.setValue(QStringLiteral("GRUPO"), kGrupoApuracao);
    cds.setValue(QStringLiteral("SUBGRUPO"), subgrupo);
    cds.setValue(QStringLiteral("TITULO"), titulo);
    cds.setValue(QStringLiteral("DOTACAO"), dotacao);
    cds.setValue(QStringLiteral("DOTACAO_PER"), dotacaoPer);
    cds.setValue(QStringLiteral("EMPENHADO"), Arredonda(2, brutos.empenhado));
    // Shares of the executed amounts are always taken over TotArrecadado, as GeraQuadroB left it.
    cds.setValue(QStringLiteral("EMPENHADO_PER"), percentual(brutos.empenhado, TEnsinoQ5::TotArrecadado));
    cds.setValue(QStringLiteral("LIQUIDADO"), Arredonda(2, brutos.liquidado));
    cds.setValue(QStringLiteral("LIQUIDADO_PER"), percentual(brutos.liquidado, TEnsinoQ5::TotArrecadado));
    cds.setValue(QStringLiteral("PAGO"), Arredonda(2, brutos.pago));
    cds.setValue(QStringLiteral("PAGO_PER"), percentual(brutos.pago, TEnsinoQ5::TotArrecadado));
    cds.post();
    if (!rastro)
        return;
    for (int i = 0; i < 3; ++i)
        rastro->define(cds, kCamposDespesa[i], brutos.origens[i]);
    // Deduction and net rows pass a null dotação and get no trace for it.
    if (!dotacao.isNull())
        rastro->define(cds, QStringLiteral("DOTACAO"), std::move(origemDotacao));
}

}  // namespace

void TEnsinoQ5::GeraQuadroA(Leitura& Conexao, ClientDataSet& CDS)
{
    preparaTabela(CDS, camposQuadro5A());
    ClientDataSet& q1 = quadro1(Conexao);
    linhaA(q1, CDS, QStringLiteral("SEQ = 0002"), 1, QStringLiteral("Próprias"), Conexao.rastro);
    linhaA(q1, CDS, QStringLiteral("SEQ = 0031"), 2, QStringLiteral("Transferências da União"), Conexao.rastro);
    linhaA(q1, CDS, QStringLiteral("SEQ = 0040"), 2, QStringLiteral("Transferências do Estado"), Conexao.rastro);
}

void TEnsinoQ5::GeraQuadroB(Leitura& Conexao, ClientDataSet& CDS)
{
    preparaTabela(CDS, camposQuadro5B());
    ClientDataSet& q1 = quadro1(Conexao);
    const double u = somaFiltrada(q1, QStringLiteral("SEQ = 0050"), QStringLiteral("PREV_ATUAL"));
    const double c = somaFiltrada(q1, QStringLiteral("SEQ = 0050"), QStringLiteral("ACUMULADO"));
    // Both totals are kept rounded, since they are the bases of part C's shares.
    TotPrevAtual = Arredonda(2, u);
    TotArrecadado = Arredonda(2, c);
    CDS.append();
    CDS.setValue(QStringLiteral("ORDEM"), 1);
    CDS.setValue(QStringLiteral("GRUPO"), QStringLiteral("APLICAÇÃO MÍNIMA CONSTITUCIONAL"));
    CDS.setValue(QStringLiteral("COLUNA1"), QStringLiteral("Para o Exercício (Prev. Atualizada)"));
    CDS.setValue(QStringLiteral("COLUNA2"), QStringLiteral("Até o Período (Arrecadação)"));
    // Takes 15 percent of each total, rounded; a zero total gives 0. With 200000 collected, VALOR2
    // is 30000.
    CDS.setValue(QStringLiteral("VALOR1"), u != 0 ? Arredonda(2, u * 15 / 100) : 0.0);
    CDS.setValue(QStringLiteral("VALOR2"), c != 0 ? Arredonda(2, c * 15 / 100) : 0.0);
    CDS.post();
}

void TEnsinoQ5::GeraQuadroC(Leitura& Conexao, ClientDataSet& CDS)
{
    preparaTabela(CDS, camposQuadro5C());
    TEnsinoQ3::DataFimSQL = DataFimSQL;
    TEnsinoQ3::Divisor = Divisor;
    // Built on each call into a local dataset, with statement 5's date and divisor copied in just
    // before.
    ClientDataSet q3;
    TEnsinoQ3::GeraQuadro(Conexao, q3);

    RastroQuadro* rastro = Conexao.rastro;
    Celula origemDotacao;
    const double d = somaFiltrada(q3, q5::filtroDotacao(), QStringLiteral("ATUALIZADO"), rastro, &origemDotacao);
    const Despesa total = despesaFiltrada(q3, q5::filtroDespesa(), rastro);
    linhaC(CDS, 1, QStringLiteral("DESPESAS"), QStringLiteral("DESP. TOTAL C/ REC. PRÓPRIOS"), Arredonda(2, d),
           percentual(d, TotPrevAtual), total, rastro, std::move(origemDotacao));
    const Despesa aposentadorias = despesaFiltrada(q3, q5::filtroAposentadorias(), rastro);
    linhaC(CDS, 2, QStringLiteral("DEDUÇÕES"), QStringLiteral("(-) Despesas com Aposentadoras - (3190.01)"), QVariant(),
           QVariant(), aposentadorias, rastro);
    const Despesa pensoes = despesaFiltrada(q3, q5::filtroPensoes(), rastro);
    linhaC(CDS, 2, QStringLiteral("DEDUÇÕES"), QStringLiteral("(-) Despesas com Pensões - (3190.03)"), QVariant(),
           QVariant(), pensoes, rastro);
    // The net row passes the rounded differences and their combined traces through linhaC, so its
    // shares are of the net amounts.
    linhaC(CDS, 2, QStringLiteral("DESPESA LÍQUIDA"), QStringLiteral("DESPESA LÍQUIDA DA SAÚDE"), QVariant(),
           QVariant(), liquida(total, aposentadorias, pensoes), rastro);
    // The trace is told to forget q3 before this local dataset is destroyed at the end of the
    // function.
    if (rastro)
        rastro->esquece(q3);
}

}  // namespace qarn::statements
