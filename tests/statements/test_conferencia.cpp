// The cross-checks of the year's package over real statement tables: all hold on the demo journal
// (several seeds, both units), each rule turns DIVERGENTE and names the cell when its table is
// broken, and the follow-up figures are statement 5's.
#include "TempDatabase.h"

#include "data/demo/DemoInstalacao.h"
#include "platform/text/Arredonda.h"
#include "statements/Conferencia.h"
#include "statements/Exercicio.h"
#include "statements/GeraLinhas.h"
#include "statements/UClasseSaudeQuadro5_2021.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace qarn;
using dataset::ClientDataSet;
using statements::LinhaConferencia;
using statements::TabelasDosQuadros;

namespace {

// Builds a demo installation with 3000 postings for the given seed in a temporary folder and opens
// its database. `pasta` is declared before `con`, so the connection closes before the folder is
// removed.
struct Demo {
    explicit Demo(quint32 semente)
    {
        data::demo::DemoOpcoes opcoes;
        opcoes.lancamentos = 3000;
        opcoes.semente = semente;
        data::demo::criarInstalacaoDemo(pasta.path(), opcoes);
        con.open(test::embeddedParams(data::demo::caminhoBancoDemo(pasta.path(), opcoes.ano)));
    }
    QTemporaryDir pasta;
    db::Connection con;
};

class ConferenciaTest : public ::testing::Test {
protected:
    // One demo for seed 2023 is built once and shared by every ConferenciaTest; each test
    // generates fresh tables from it.
    static void SetUpTestSuite() { demo_ = new Demo(2023); }
    static void TearDownTestSuite()
    {
        delete demo_;
        demo_ = nullptr;
    }
    static db::Connection& con() { return demo_->con; }

    // A failing ASSERT inside this void helper returns only from the helper, and the calling test
    // goes on with whatever tables it has.
    static void gera(const QDate& fim, int unidade, TabelasDosQuadros& t)
    {
        ASSERT_TRUE(statements::geraQuadros(con(), fim, unidade, false, {1, 2, 3, 5}, t).gerado);
    }

    static inline Demo* demo_ = nullptr;
};

// The pointers point into `linhas` and are valid only while that vector lives and is not resized.
std::vector<const LinhaConferencia*> divergentes(const std::vector<LinhaConferencia>& linhas)
{
    std::vector<const LinhaConferencia*> r;
    for (const auto& l : linhas)
        if (!l.confere())
            r.push_back(&l);
    return r;
}

// Gives one "verificacao (esperado / obtido)" line per check, used in failure messages.
QString emTexto(const std::vector<const LinhaConferencia*>& linhas)
{
    QStringList t;
    for (const auto* l : linhas)
        t << l->verificacao + QStringLiteral(" (") + statements::textoDoValor(l->esperado) + QStringLiteral(" / ") +
                 statements::textoDoValor(l->obtido) + u')';
    return t.join(u'\n');
}

// Moves to the first row a filter lets through and changes a field there.
void alteraLinha(ClientDataSet& t, const QString& filtro, const QString& campo,
                 const std::function<QVariant(const QVariant&)>& novo)
{
    t.setFilter(filtro);
    t.setFiltered(true);
    t.first();
    // If the filter matches no row, the helper returns here without editing and leaves the filter
    // on.
    ASSERT_FALSE(t.eof()) << qPrintable(filtro);
    t.edit();
    t.setValue(campo, novo(t.value(campo)));
    t.post();
    // The filter is cleared so that confereQuadros later sees every row of the table.
    t.setFiltered(false);
    t.setFilter(QString());
}

// Shifts a figure by one cent, e.g. 1500.50 becomes 1500.51, which the cent comparison counts as a
// divergence.
QVariant umCentavoAMais(const QVariant& v)
{
    return text::Arredonda(2, v.toDouble() + 0.01);
}

}  // namespace

TEST(LinhaConferencia, ComparesToTheCentAndAnAbsentShareOnlyWithAnother)
{
    struct Caso {
        std::optional<double> esperado, obtido;
        bool confere;
    };
    const Caso casos[] = {{1234.56, 1234.56, true},
                          {1234.56, 1234.57, false},
                          {0.1 + 0.2, 0.3, true},
                          {1234.5600000001, 1234.56, true},
                          {std::nullopt, std::nullopt, true},
                          {std::nullopt, 0.0, false},
                          {0.0, std::nullopt, false},
                          {-0.004, 0.0, true}};
    for (const Caso& c : casos) {
        const LinhaConferencia l{QStringLiteral("regra"), QStringLiteral("T1"), c.esperado, c.obtido};
        EXPECT_EQ(l.confere(), c.confere) << statements::textoDoValor(c.esperado).toStdString() << " / "
                                          << statements::textoDoValor(c.obtido).toStdString();
        EXPECT_EQ(l.situacao(), c.confere ? QStringLiteral("OK") : QStringLiteral("DIVERGENTE"));
    }
}

TEST(LinhaConferencia, CsvHasTheHeaderAndOneLinePerCheckWithDecimalComma)
{
    const std::vector<LinhaConferencia> linhas{
        {QStringLiteral("Mínimo; parte B"), QStringLiteral("T2"), 1500.5, 1500.5},
        {QStringLiteral("Percentual"), QStringLiteral("Q3"), 12.34, std::nullopt}};
    const QByteArray csv = statements::conferenciaEmCsv(linhas);
    // The output starts with the UTF-8 byte order mark, which is stripped before splitting.
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList texto = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    // Four parts: a header, two rows and the empty text after the final CRLF.
    ASSERT_EQ(texto.size(), 4);
    EXPECT_EQ(texto[0], QStringLiteral("verificacao;periodo;esperado;obtido;situacao"));
    // The check name holds a ';', so it is quoted. Amounts are written with two decimals and a
    // comma, e.g. 1500.5 as "1500,50".
    EXPECT_EQ(texto[1], QStringLiteral("\"Mínimo; parte B\";T2;1500,50;1500,50;OK"));
    // An absent value is written as an empty field.
    EXPECT_EQ(texto[2], QStringLiteral("Percentual;Q3;12,34;;DIVERGENTE"));
    EXPECT_TRUE(texto[3].isEmpty());
}

TEST_F(ConferenciaTest, EveryRuleHoldsOnEachReachedPeriodInBothUnits)
{
    const std::vector<statements::PeriodoExercicio> periodos = statements::periodosAlcancados(con(), 2023);
    // The demo journal reaches every period of 2023: four quarters and three four-month periods.
    ASSERT_EQ(periodos.size(), 7u);
    for (const auto& p : periodos) {
        for (int unidade : {0, 1}) {
            SCOPED_TRACE(qPrintable(p.nome + QStringLiteral(" unidade %1").arg(unidade)));
            TabelasDosQuadros t;
            gera(p.fim, unidade, t);
            const auto linhas = statements::confereQuadros(t, p.nome);
            EXPECT_TRUE(divergentes(linhas).empty()) << qPrintable(emTexto(divergentes(linhas)));
            // A result code of 0 when every check holds, against 4 when any check diverges in the
            // broken-table test.
            EXPECT_EQ(statements::codigoDaConferencia(linhas), 0);
            // Each of the five rule families must produce at least one line.
            for (const char* regra :
                 {"Base de receitas:", "Despesa com recursos próprios:", "Percentual:", "Mínimo de 15%:", "Total:"})
                EXPECT_TRUE(std::any_of(linhas.begin(), linhas.end(), [&](const auto& l) {
                    return l.verificacao.startsWith(QString::fromUtf8(regra));
                })) << regra;
            for (const auto& l : linhas)
                EXPECT_EQ(l.periodo, p.nome);
        }
    }
}

TEST(ConferenciaAleatoria, EveryRuleHoldsOnDemoJournalsOfOtherSeeds)
{
    // A new demo is built for each seed, with unit 0 only.
    for (quint32 semente : {7u, 91u}) {
        SCOPED_TRACE(semente);
        Demo demo(semente);
        for (const auto& p : statements::periodosAlcancados(demo.con, 2023)) {
            TabelasDosQuadros t;
            ASSERT_TRUE(statements::geraQuadros(demo.con, p.fim, 0, false, {1, 2, 3, 5}, t).gerado);
            const auto linhas = statements::confereQuadros(t, p.nome);
            EXPECT_TRUE(divergentes(linhas).empty()) << qPrintable(p.nome + u'\n' + emTexto(divergentes(linhas)));
        }
    }
}

TEST_F(ConferenciaTest, EachRuleBrokenInItsTableIsDivergentAndNamesTheCell)
{
    struct Caso {
        const char* descricao;
        std::function<void(TabelasDosQuadros&)> quebra;
        const char* linha;  // the start of the divergent line that names what differs
    };
    const Caso casos[] = {
        {"receita própria do quadro 5",
         [](TabelasDosQuadros& t) {
             alteraLinha(t.cdsQ5A, QStringLiteral("TITULO = 'Próprias'"), QStringLiteral("VALOR2"), umCentavoAMais);
         },
         "Base de receitas: Q5A Próprias VALOR2 = Q1 SEQ 2 ACUMULADO"},
        {"linha da base ausente",
         [](TabelasDosQuadros& t) {
             t.cdsQ5A.setFilter(QStringLiteral("TITULO = 'Transferências do Estado'"));
             t.cdsQ5A.setFiltered(true);
             t.cdsQ5A.first();
             t.cdsQ5A.deleteRecord();
             t.cdsQ5A.setFiltered(false);
         },
         "Base de receitas: Q5A Transferências do Estado VALOR1"},
        {"total de receitas do quadro 1",
         [](TabelasDosQuadros& t) {
             alteraLinha(t.cdsQ1, QStringLiteral("SEQ = 50"), QStringLiteral("ACUMULADO"), umCentavoAMais);
         },
         "Base de receitas: soma do Q5A VALOR2 = Q1 SEQ 50 ACUMULADO"},
        {"despesa própria do quadro 5",
         [](TabelasDosQuadros& t) {
             alteraLinha(t.cdsQ5C, QStringLiteral("SUBGRUPO = 'DESPESAS'"), QStringLiteral("LIQUIDADO"),
                         umCentavoAMais);
         },
         "Despesa com recursos próprios: Q5C DESP. TOTAL C/ REC. PRÓPRIOS LIQUIDADO"},
        {"linha do quadro 3 que o quadro 5 soma",
         [](TabelasDosQuadros& t) {
             // Breaking a statement-3 row that statement 5's filter picks up makes Q5C's EMPENHADO
             // differ from the sum of those rows.
             alteraLinha(t.cdsQ3, statements::q5::filtroDespesa(), QStringLiteral("EMPENHADO"), umCentavoAMais);
         },
         "Despesa com recursos próprios: Q5C DESP. TOTAL C/ REC. PRÓPRIOS EMPENHADO"},
        {"dotação do quadro 5",
         [](TabelasDosQuadros& t) {
             alteraLinha(t.cdsQ5C, QStringLiteral("SUBGRUPO = 'DESPESAS'"), QStringLiteral("DOTACAO"), umCentavoAMais);
         },
         "Despesa com recursos próprios: Q5C DESP. TOTAL C/ REC. PRÓPRIOS DOTACAO"},
        {"percentual pago",
         [](TabelasDosQuadros& t) {
             alteraLinha(t.cdsQ5C, QStringLiteral("SUBGRUPO = 'DESPESA LÍQUIDA'"), QStringLiteral("PAGO_PER"),
                         umCentavoAMais);
         },
         "Percentual: Q5C DESPESA LÍQUIDA DA SAÚDE PAGO_PER"},
        {"percentual da dotação apagado",
         [](TabelasDosQuadros& t) {
             // Clearing a percentage makes it absent, which never matches a present expected
             // value.
             alteraLinha(t.cdsQ5C, QStringLiteral("SUBGRUPO = 'DESPESAS'"), QStringLiteral("DOTACAO_PER"),
                         [](const QVariant&) { return QVariant(); });
         },
         "Percentual: Q5C DESP. TOTAL C/ REC. PRÓPRIOS DOTACAO_PER"},
        {"mínimo de 15%",
         [](TabelasDosQuadros& t) {
             alteraLinha(t.cdsQ5B, QStringLiteral("ORDEM = 1"), QStringLiteral("VALOR1"), umCentavoAMais);
         },
         "Mínimo de 15%: Q5B VALOR1"},
        {"linha de imposto sob o total",
         [](TabelasDosQuadros& t) {
             // Changing SEQ 4 breaks the SEQ 3 total, because SEQ 3 is checked against the sum of
             // the rows under it.
             alteraLinha(t.cdsQ1, QStringLiteral("SEQ = 4"), QStringLiteral("PREV_INICIAL"), umCentavoAMais);
         },
         "Total: Q1 SEQ 3 PREV_INICIAL = soma das SEQ 4"},
        {"despesa líquida",
         [](TabelasDosQuadros& t) {
             alteraLinha(t.cdsQ5C, QStringLiteral("SUBGRUPO = 'DESPESA LÍQUIDA'"), QStringLiteral("EMPENHADO"),
                         umCentavoAMais);
         },
         "Total: Q5C DESPESA LÍQUIDA DA SAÚDE EMPENHADO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        TabelasDosQuadros t;
        // Fresh tables for each case keep one case's break out of the next.
        gera(QDate(2023, 6, 30), 0, t);
        c.quebra(t);
        // The period name is only a label copied into each line and into the CSV.
        const auto linhas = statements::confereQuadros(t, QStringLiteral("T2"));
        const auto falhas = divergentes(linhas);
        ASSERT_FALSE(statements::tudoConfere(linhas));
        EXPECT_EQ(statements::codigoDaConferencia(linhas), 4);
        // One break can make more than one rule diverge, so the test looks for the line that
        // starts with the expected text rather than the first failure.
        const auto nomeada = std::find_if(falhas.begin(), falhas.end(), [&](const LinhaConferencia* l) {
            return l->verificacao.startsWith(QString::fromUtf8(c.linha));
        });
        ASSERT_NE(nomeada, falhas.end()) << qPrintable(emTexto(falhas));
        EXPECT_EQ((*nomeada)->periodo, QStringLiteral("T2"));
        EXPECT_NE(statements::textoDoValor((*nomeada)->esperado), statements::textoDoValor((*nomeada)->obtido));
        // The CSV must carry the same expected and obtained texts for that line, followed by
        // DIVERGENTE.
        EXPECT_TRUE(QString::fromUtf8(statements::conferenciaEmCsv(linhas))
                        .contains(QStringLiteral(";T2;") + statements::textoDoValor((*nomeada)->esperado) + u';' +
                                  statements::textoDoValor((*nomeada)->obtido) + QStringLiteral(";DIVERGENTE")));
    }
}

TEST_F(ConferenciaTest, FollowUpFiguresAreStatement5sOfEachPeriod)
{
    for (const auto& p : statements::periodosAlcancados(con(), 2023)) {
        SCOPED_TRACE(qPrintable(p.nome));
        TabelasDosQuadros juntos;
        gera(p.fim, 0, juntos);
        const statements::FigurasAcompanhamento f = statements::figurasDoPeriodo(p, juntos);
        // Statement 5 and statement 1 generated on their own, as the window of each would.
        TabelasDosQuadros s;
        // Statements 5 and 1 are generated again on their own, so the figures taken from the joint
        // generation are compared with independent tables.
        ASSERT_TRUE(statements::geraQuadro5(con(), p.fim, 0, false, s.cdsQ5A, s.cdsQ5B, s.cdsQ5C).gerado);
        ASSERT_TRUE(statements::geraQuadro1(con(), p.fim, 0, false, s.cdsQ1).gerado);
        const QVariantMap liquida =
            statements::linhaDaTabela(s.cdsQ5C, QStringLiteral("TITULO"), QStringLiteral("DESPESA LÍQUIDA DA SAÚDE"));
        ASSERT_FALSE(liquida.isEmpty());
        EXPECT_EQ(f.periodo, p.nome);
        EXPECT_EQ(f.fim, p.fim);
        // The revenue is Q1 SEQ 50's ACUMULADO, and the minimum is VALOR2 of the first Q5B row.
        EXPECT_DOUBLE_EQ(f.receita, statements::linhaDaTabela(s.cdsQ1, QStringLiteral("SEQ"), QStringLiteral("50"))
                                        .value(QStringLiteral("ACUMULADO"))
                                        .toDouble());
        EXPECT_DOUBLE_EQ(f.minimo,
                         statements::linhasDaTabela(s.cdsQ5B).front().value(QStringLiteral("VALOR2")).toDouble());
        EXPECT_GT(f.receita, 0);
        EXPECT_DOUBLE_EQ(f.empenhado, liquida.value(QStringLiteral("EMPENHADO")).toDouble());
        EXPECT_DOUBLE_EQ(f.liquidado, liquida.value(QStringLiteral("LIQUIDADO")).toDouble());
        EXPECT_DOUBLE_EQ(f.pago, liquida.value(QStringLiteral("PAGO")).toDouble());
        // Compared as QVariant, so null and non-null percentages must also match.
        EXPECT_EQ(f.empenhadoPer, liquida.value(QStringLiteral("EMPENHADO_PER")));
        EXPECT_EQ(f.liquidadoPer, liquida.value(QStringLiteral("LIQUIDADO_PER")));
        EXPECT_EQ(f.pagoPer, liquida.value(QStringLiteral("PAGO_PER")));
        EXPECT_TRUE(f.empenhadoPer.isValid() && !f.empenhadoPer.isNull());
    }
}

TEST(PeriodosExercicio, AreTheQuartersAndFourMonthPeriodsThatTheJournalReaches)
{
    test::TempDatabase database;
    db::Connection& con = database.connection();
    // An empty journal reaches no period.
    EXPECT_TRUE(statements::periodosAlcancados(con, 2023).empty());
    // One posting in May: T1 and Q1 end before it, so they are reached; June is not.
    con.execute(QStringLiteral("INSERT INTO CONDIA_TCE (DATAE, IE) VALUES ('2023-05-10', 1)"));
    QStringList nomes;
    for (const auto& p : statements::periodosAlcancados(con, 2023))
        nomes << p.nome + u'@' + p.fim.toString(Qt::ISODate);
    // Each period is written as name@end date and joined by spaces.
    EXPECT_EQ(nomes.join(u' '), QStringLiteral("T1@2023-03-31 Q1@2023-04-30"));
}
