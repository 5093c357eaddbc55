// The composition of a figure: for every cell of a statement that sums journal postings, the
// postings it lists add up, rounded as the statement rounds, to the figure the statement prints;
// the other cells say why they are not such a sum.
#include "DiarioAleatorio.h"
#include "TempDatabase.h"

#include "data/demo/DemoInstalacao.h"
#include "statements/ComposicaoValor.h"
#include "statements/GeracaoQuadros.h"
#include "statements/ModuloQuadro.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace qarn;
using dataset::ClientDataSet;
using dataset::FieldType;
using statements::Composicao;
using statements::ComposicaoDoPeriodo;
using statements::TabelasDosQuadros;

namespace {

const QList<int> kQuadros{1, 2, 3, 5};

struct Celula {
    QString tabela;
    int linha;  // 1-based
    QString coluna;
    QVariant valor;
};

// Every amount cell of the statements as generated without any trace (what `saude quadro --json` shows).
std::vector<Celula> celulasDosQuadros(db::Connection& con, const QDate& fim, int unidade)
{
    TabelasDosQuadros t;
    EXPECT_TRUE(statements::geraQuadros(con, fim, unidade, false, kQuadros, t).gerado);
    std::vector<Celula> celulas;
    for (int n : kQuadros)
        for (const auto& [nome, cds] : statements::tabelasDoQuadro(n, t)) {
            int linha = 1;
            for (cds->first(); !cds->eof(); cds->next(), ++linha)
                for (const auto& def : cds->fieldDefs())
                    if (def.type == FieldType::Float)
                        celulas.push_back({nome, linha, def.name, cds->value(def.name)});
        }
    return celulas;
}

bool centavosIguais(double a, double b)
{
    return std::llround(a * 100) == std::llround(b * 100);
}

double somaDosLancamentos(const Composicao& c)
{
    qint64 centavos = 0;
    for (const auto& l : c.lancamentos)
        centavos += std::llround(l.valor * 100);
    return double(centavos) / 100;
}

// Cells that are not sums of postings must be those the statement computes otherwise.
bool podeNaoSerSoma(const Celula& c)
{
    return c.valor.isNull() || c.coluna.endsWith(QLatin1String("_PER")) || c.tabela == QLatin1String("Q5B");
}

struct Resumo {
    int somas = 0;
    int comLancamentos = 0;
};

// The composition of one cell against its printed value; `exata` when the unit is R$ 1, where the
// listed amounts themselves add up to the value.
void confere(ComposicaoDoPeriodo& periodo, const Celula& c, bool exata, Resumo& resumo)
{
    const QString onde = QStringLiteral("%1 linha %2 %3").arg(c.tabela).arg(c.linha).arg(c.coluna);
    const Composicao comp = periodo.composicao(c.tabela, c.linha, c.coluna);
    if (!comp.ehSoma()) {
        EXPECT_TRUE(podeNaoSerSoma(c)) << qPrintable(onde) << ": " << qPrintable(comp.motivo);
        EXPECT_FALSE(comp.motivo.isEmpty());
        return;
    }
    ++resumo.somas;
    resumo.comLancamentos += comp.lancamentos.empty() ? 0 : 1;
    EXPECT_FALSE(c.valor.isNull()) << qPrintable(onde);
    EXPECT_TRUE(centavosIguais(comp.total, c.valor.toDouble()))
        << qPrintable(onde) << ": TOTAL " << comp.total << " em vez de " << c.valor.toDouble();
    if (exata) {
        EXPECT_TRUE(centavosIguais(somaDosLancamentos(comp), c.valor.toDouble()))
            << qPrintable(onde) << ": lançamentos somam " << somaDosLancamentos(comp);
    }
}

// The postings of a row of statement 3 are of that row: health function, its subfunction and source.
void confereLinhasDoQuadro3(ComposicaoDoPeriodo& periodo, ClientDataSet& q3)
{
    int linha = 1;
    for (q3.first(); !q3.eof(); q3.next(), ++linha) {
        const Composicao c = periodo.composicao(QStringLiteral("Q3"), linha, QStringLiteral("EMPENHADO"));
        for (const auto& l : c.lancamentos) {
            EXPECT_EQ(l.lancamento.funcao.toInt(), 10);
            EXPECT_EQ(l.lancamento.subfuncao, q3.asString(QStringLiteral("SUBFUNCAO")));
            EXPECT_EQ(l.lancamento.fonte, q3.asString(QStringLiteral("FONGRUPO")));
            EXPECT_TRUE(l.lancamento.conta.startsWith(QLatin1String("6221")) ||
                        l.lancamento.conta.startsWith(QLatin1String("8532")))
                << qPrintable(l.lancamento.conta);
            EXPECT_GT(l.lancamento.numero, 0);
            EXPECT_TRUE(l.lancamento.data.isValid());
        }
    }
}

}  // namespace

TEST(ComposicaoValorDemo, EveryCellOfEveryStatementOfAPeriodAddsUpToItsValue)
{
    QTemporaryDir pasta;
    data::demo::DemoOpcoes opcoes;
    opcoes.lancamentos = 20000;
    data::demo::criarInstalacaoDemo(pasta.path(), opcoes);
    db::Connection con;
    con.open(test::embeddedParams(data::demo::caminhoBancoDemo(pasta.path(), opcoes.ano)));
    const QDate fim(opcoes.ano, 6, 30);
    for (int unidade : {0, 1}) {
        ComposicaoDoPeriodo periodo(con, fim, unidade, false, kQuadros);
        ASSERT_TRUE(periodo.geracao().gerado) << qPrintable(periodo.geracao().motivo);
        Resumo resumo;
        for (const Celula& c : celulasDosQuadros(con, fim, unidade))
            confere(periodo, c, unidade == 0, resumo);
        // The check must be over real sums of postings, not over empty cells.
        EXPECT_GT(resumo.comLancamentos, resumo.somas / 2);
    }
}

TEST(ComposicaoValorDemo, RowsOfStatement3ListOnlyTheirOwnPostings)
{
    QTemporaryDir pasta;
    data::demo::DemoOpcoes opcoes;
    opcoes.lancamentos = 5000;
    data::demo::criarInstalacaoDemo(pasta.path(), opcoes);
    db::Connection con;
    con.open(test::embeddedParams(data::demo::caminhoBancoDemo(pasta.path(), opcoes.ano)));
    ComposicaoDoPeriodo periodo(con, QDate(opcoes.ano, 12, 31), 0, false, {3});
    ASSERT_TRUE(periodo.geracao().gerado);
    confereLinhasDoQuadro3(periodo, *periodo.tabelas().front().second);
}

class ComposicaoValorAleatoria : public ::testing::TestWithParam<quint32> {};

// A sample of the cells of seeded random journals, over end dates, both units and both layouts.
TEST_P(ComposicaoValorAleatoria, SampledCellsAddUpToTheirValues)
{
    test::TempDatabase database;
    test::DiarioAleatorio(database.connection(), GetParam()).preenche(3000);
    db::Connection& con = database.connection();
    std::mt19937 sorteio(GetParam());
    Resumo resumo;
    for (const QDate& fim : {QDate(2023, 3, 31), QDate(2023, 8, 31), QDate(2023, 12, 31)})
        for (int unidade : {0, 1}) {
            ComposicaoDoPeriodo periodo(con, fim, unidade, false, kQuadros);
            ASSERT_TRUE(periodo.geracao().gerado) << qPrintable(periodo.geracao().motivo);
            const std::vector<Celula> celulas = celulasDosQuadros(con, fim, unidade);
            for (int i = 0; i < 150; ++i)
                confere(periodo, celulas[std::uniform_int_distribution<size_t>(0, celulas.size() - 1)(sorteio)],
                        unidade == 0, resumo);
        }
    EXPECT_GT(resumo.comLancamentos, 0);
}

INSTANTIATE_TEST_SUITE_P(Sementes, ComposicaoValorAleatoria, ::testing::Values(11u, 12u, 13u));

TEST(ComposicaoValor, ATableRowOrFieldThatDoesNotExistIsRefused)
{
    test::TempDatabase database;
    test::DiarioAleatorio(database.connection(), 5).preenche(200);
    ComposicaoDoPeriodo periodo(database.connection(), QDate(2023, 12, 31), 0, false, {3});
    ASSERT_TRUE(periodo.geracao().gerado);
    const struct {
        QString tabela;
        int linha;
        QString coluna;
    } casos[] = {{QStringLiteral("Q1"), 1, QStringLiteral("ACUMULADO")},
                 {QStringLiteral("Q3"), 0, QStringLiteral("EMPENHADO")},
                 {QStringLiteral("Q3"), 100000, QStringLiteral("EMPENHADO")},
                 {QStringLiteral("Q3"), 1, QStringLiteral("NADA")}};
    for (const auto& c : casos)
        EXPECT_THROW(periodo.composicao(c.tabela, c.linha, c.coluna), statements::ErroQuadro)
            << qPrintable(c.tabela) << ' ' << c.linha << ' ' << qPrintable(c.coluna);
    const Composicao texto = periodo.composicao(QStringLiteral("Q3"), 1, QStringLiteral("SUBFUNCAO"));
    EXPECT_FALSE(texto.ehSoma());
}
