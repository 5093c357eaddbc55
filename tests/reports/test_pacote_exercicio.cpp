// The year's package writer: the follow-up page draws the figures it is given, the package prints
// each statement from the tables of its period's one generation, and a stop leaves only whole files.
#include "DemoDaSuite.h"

#include "data/BaseDados.h"
#include "data/demo/DemoInstalacao.h"
#include "platform/text/FormatosBr.h"
#include "reports/PacoteExercicio.h"
#include "reports/PaginasDoExercicio.h"
#include "reports/uDm_QuadroSaude5_2021.h"
#include "statements/ExportaQuadro.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qarn;
using report::Elemento;
using report::TipoElemento;
using statements::FigurasAcompanhamento;

namespace {

// Collects pointers into p.elementos, in page order, so they stay valid only while that page
// object lives unchanged.
std::vector<const Elemento*> elementos(const report::Pagina& p, TipoElemento tipo)
{
    std::vector<const Elemento*> r;
    for (const Elemento& e : p.elementos)
        if (e.tipo == tipo)
            r.push_back(&e);
    return r;
}

// Matches only a text element whose whole text equals the one given; a label inside a longer text
// is not found.
bool temTexto(const report::Pagina& p, const QString& texto)
{
    for (const Elemento* e : elementos(p, TipoElemento::Texto))
        if (e->texto == texto)
            return true;
    return false;
}

// Lists every file, hidden ones included, anywhere under the folder, as sorted paths relative to
// it. Folders themselves are not listed, so an empty period folder leaves no trace.
QStringList arquivosDe(const QString& pasta)
{
    QStringList r;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(pasta).relativeFilePath(it.next());
    r.sort();
    return r;
}

}  // namespace

// T1 gives three shares (18, 12 and 9); Q1 gives 30, a zero and an empty QVariant. So the page
// must draw a zero-height bar for the zero and no bar at all for the empty value.
TEST(AcompanhamentoMinimo, PageShowsEachPeriodsSharesAgainstTheLineAndTheAmountsBelow)
{
    const std::vector<FigurasAcompanhamento> figuras{
        {QStringLiteral("T1"), QDate(2023, 3, 31), 1000000, 150000, 180000, 120000, 90000, 18.0, 12.0, 9.0},
        {QStringLiteral("Q1"), QDate(2023, 4, 30), 1300000, 195000, 390000, 0, 0, 30.0, 0.0, QVariant()}};
    const report::Pagina p = reports::paginaDoAcompanhamento(figuras, QStringLiteral("MUNICÍPIO"), 2023, 0);
    // Each text must appear alone or after "Valores em ", so the unit label "R$ 1" can match
    // inside a caption while percentages and amounts such as 1.000.000,00 match whole.
    for (const char* t : {"T1 (até 31/03)", "Q1 (até 30/04)", "18,00%", "12,00%", "9,00%", "30,00%", "1.000.000,00",
                          "150.000,00", "390.000,00", "R$ 1"})
        EXPECT_TRUE(temTexto(p, QString::fromUtf8(t)) ||
                    temTexto(p, QStringLiteral("Valores em ") + QString::fromUtf8(t)))
            << t;
    // A bar per share given (Q1's paid share is absent), each as tall as its share.
    std::vector<double> alturas;
    // Only rectangles lying between 30 and 140 down the page count as bars, which leaves out
    // frames elsewhere. The checks below take them in page order: T1's three shares, then Q1's
    // two.
    for (const Elemento* e : elementos(p, TipoElemento::Retangulo))
        if (e->area.top() > 30 && e->area.bottom() < 140)
            alturas.push_back(e->area.height());
    ASSERT_EQ(alturas.size(), 5u);
    // Ratios instead of absolute heights keep the checks free of the chart's scale: 18/12 is 1.5,
    // 9/18 is 0.5 and 30/18 about 1.667.
    EXPECT_NEAR(alturas[0] / alturas[1], 18.0 / 12.0, 1e-9);
    EXPECT_NEAR(alturas[2] / alturas[0], 9.0 / 18.0, 1e-9);
    EXPECT_NEAR(alturas[3] / alturas[0], 30.0 / 18.0, 1e-9);
    EXPECT_NEAR(alturas[4], 0.0, 1e-9);
    // The 15% line sits where a 15% bar would end.
    const double base = 38 + 92;
    const double por1 = alturas[0] / 18.0;
    bool linha15 = false;
    for (const Elemento* e : elementos(p, TipoElemento::Linha))
        linha15 = linha15 || (e->espessura == 0.5 && std::abs(e->area.top() - (base - 15 * por1)) < 1e-6);
    EXPECT_TRUE(linha15);
}

namespace {

class PacoteTest : public test::DemoDaSuite {
protected:
};

}  // namespace

// geraQuadros fills t with one generation's tables for statements 1, 2, 3 and 5 up to 30/06/2023.
// The JSON of the module's three datasets must then equal the JSON built straight from t, so the
// module prints those tables with unchanged rows and values.
TEST_F(PacoteTest, ModulePrintsTheTablesOfAGenerationOfSeveralAsTheyAre)
{
    statements::TabelasDosQuadros t;
    ASSERT_TRUE(statements::geraQuadros(modulo_->Conexao, QDate(2023, 6, 30), 1, false, {1, 2, 3, 5}, t).gerado);
    reports::TdmQuadroSaude5_2021 m(nullptr, modulo_->Conexao.params().database);
    m.imprimeTabelas(QStringLiteral("01/01/2023"), QStringLiteral("30/06/2023"), t);
    const statements::TabelasGeradas doModulo{
        {QStringLiteral("Q5A"), &m.cdsQ5A}, {QStringLiteral("Q5B"), &m.cdsQ5B}, {QStringLiteral("Q5C"), &m.cdsQ5C}};
    EXPECT_EQ(statements::quadroEmJson(5, doModulo), statements::quadroEmJson(5, statements::tabelasDoQuadro(5, t)));
    EXPECT_TRUE(m.motivoRecusa().isEmpty());
    bool periodo = false;
    for (const report::Pagina& p : m.paginas())
        for (const Elemento& e : p.elementos)
            periodo = periodo || e.texto.contains(QStringLiteral("30/06/2023"));
    EXPECT_TRUE(periodo);
}

// Runs the whole year with a callback that always answers true, recording each count of steps done
// and checking it never passes the total.
TEST_F(PacoteTest, WritesEveryReachedPeriodThenTheChecksAndTheChart)
{
    QTemporaryDir saida;
    std::vector<int> passos;
    const reports::Pacote pacote =
        reports::geraPacoteExercicio(*modulo_, {saida.path(), 2023, 0}, [&](int feitos, int total, const QString&) {
            passos.push_back(feitos);
            EXPECT_LE(feitos, total);
            return true;
        });
    ASSERT_FALSE(pacote.cancelado);
    // Four files sit at the top of the folder, and each period gets a folder of its own name
    // holding statements 1, 2, 3 and 5 as json, pdf and xlsx.
    QStringList esperados{QStringLiteral("acompanhamento.pdf"), QStringLiteral("acompanhamento.png"),
                          QStringLiteral("conferencia.csv"), QStringLiteral("conferencia.pdf")};
    QStringList nomes;
    for (const auto& p : pacote.periodos) {
        nomes << p.nome;
        for (int n : {1, 2, 3, 5})
            for (const char* ext : {"json", "pdf", "xlsx"})
                esperados << QStringLiteral("%1/quadro%2.%3").arg(p.nome).arg(n).arg(QLatin1String(ext));
    }
    esperados.sort();
    EXPECT_EQ(nomes.join(u' '), QStringLiteral("T1 Q1 T2 Q2 T3 T4 Q3"));
    EXPECT_EQ(arquivosDe(saida.path()), esperados);
    EXPECT_TRUE(statements::tudoConfere(pacote.conferencia));
    // The charted figures must match, period by period and in order, those that figurasDoAno reads
    // for the same year.
    ASSERT_EQ(pacote.figuras.size(), 7u);
    const auto figuras = statements::figurasDoAno(modulo_->Conexao, 2023, 0);
    ASSERT_EQ(figuras.size(), pacote.figuras.size());
    for (size_t i = 0; i < figuras.size(); ++i) {
        EXPECT_EQ(figuras[i].periodo, pacote.figuras[i].periodo);
        EXPECT_EQ(figuras[i].empenhadoPer, pacote.figuras[i].empenhadoPer);
        EXPECT_EQ(figuras[i].pagoPer, pacote.figuras[i].pagoPer);
        EXPECT_DOUBLE_EQ(figuras[i].minimo, pacote.figuras[i].minimo);
    }
    // Steps counted in order, one generation for the two periods that end on 31/12.
    ASSERT_FALSE(passos.empty());
    EXPECT_TRUE(std::is_sorted(passos.begin(), passos.end()));
    // Taking one step per generation and one per statement, as the stop test below shows, six
    // generations give 6 × 5 = 30 steps, and one more makes 31.
    EXPECT_EQ(passos.back(), 6 * 5 + 1);
    // The checks file on disk must equal, byte for byte, the CSV built from the returned checks.
    const QByteArray csv = [&] {
        QFile f(QDir(saida.path()).filePath(QStringLiteral("conferencia.csv")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }();
    EXPECT_EQ(csv, statements::conferenciaEmCsv(pacote.conferencia));
}

TEST_F(PacoteTest, StoppedBetweenStepsItLeavesOnlyWholeFiles)
{
    QTemporaryDir saida;
    // Stops before the third step: after the first period's generation and its statement 1.
    const reports::Pacote pacote = reports::geraPacoteExercicio(
        *modulo_, {saida.path(), 2023, 0}, [](int feitos, int, const QString&) { return feitos < 2; });
    // Only the first statement's three files may exist: nothing of statement 2 and none of the
    // top-level files.
    EXPECT_TRUE(pacote.cancelado);
    EXPECT_EQ(arquivosDe(saida.path()),
              QStringList({QStringLiteral("T1/quadro1.json"), QStringLiteral("T1/quadro1.pdf"),
                           QStringLiteral("T1/quadro1.xlsx")}));
}

// Two periods and two checks whose expected and obtained values agree; only the summary text is
// examined.
TEST(ResumoDoPacote, SaysWhereItWentAndNamesEachDivergentCheck)
{
    reports::Pacote pacote;
    pacote.periodos = {{QStringLiteral("T1"), QDate(2023, 3, 31)}, {QStringLiteral("Q1"), QDate(2023, 4, 30)}};
    pacote.conferencia = {{QStringLiteral("Mínimo de 15%: Q5B VALOR2"), QStringLiteral("T1"), 10.0, 10.0},
                          {QStringLiteral("Total: Q1 SEQ 50 ACUMULADO"), QStringLiteral("Q1"), 20.0, 20.0}};
    const QString ok = reports::resumoDoPacote(pacote, QStringLiteral("/tmp/pacote"));
    EXPECT_TRUE(ok.contains(QStringLiteral("/tmp/pacote (T1, Q1)"))) << ok.toStdString();
    EXPECT_TRUE(ok.contains(QStringLiteral("2 verificações: todas OK."))) << ok.toStdString();

    // A difference of 0.01 already makes a check divergent. The summary then names only that
    // check, after its period and with both values in Brazilian form, and leaves out the agreeing
    // one.
    pacote.conferencia[1].obtido = 20.01;
    const QString divergente = reports::resumoDoPacote(pacote, QStringLiteral("/tmp/pacote"));
    EXPECT_TRUE(divergente.contains(QStringLiteral("DIVERGENTE"))) << divergente.toStdString();
    EXPECT_TRUE(divergente.contains(QStringLiteral("Q1: Total: Q1 SEQ 50 ACUMULADO (esperado 20,00, obtido 20,01)")))
        << divergente.toStdString();
    EXPECT_FALSE(divergente.contains(QStringLiteral("Mínimo de 15%")));

    // A stopped package's summary opens with the interruption notice. A refusal reason, once set,
    // replaces the whole summary even though the package is also marked stopped.
    pacote.cancelado = true;
    EXPECT_TRUE(reports::resumoDoPacote(pacote, QStringLiteral("/tmp/pacote"))
                    .startsWith(QStringLiteral("Pacote interrompido")));
    pacote.motivoRecusa = QStringLiteral("O diário contábil não tem lançamentos.");
    EXPECT_EQ(reports::resumoDoPacote(pacote, QStringLiteral("/tmp/pacote")), pacote.motivoRecusa);
}
