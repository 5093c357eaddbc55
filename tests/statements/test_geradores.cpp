/*
 * Tests the statement generators `geraQuadro1`, `geraQuadro2`, `geraQuadro3` and `geraQuadro5`,
 * and the journal check `motivoDaRecusa`, on a temporary database. Each test inserts postings into
 * CONDIA_TCE through `lanca`, plus any lookup rows the statement reads, then generates into
 * `ClientDataSet` tables. It reads the rows back keyed by `linhas`. The expected numbers pin down
 * which accounts, kinds, resource groups and dates each statement counts, how units and layouts
 * change values, and when a generator declines with `gerado` false and a `motivo`.
 */
#include "TempDatabase.h"

#include "statements/GeracaoQuadros.h"
#include "statements/UClasseSaudeQuadro1_2022.h"
#include "statements/UClasseSaudeQuadro5_2021.h"

#include <QDate>
#include <gtest/gtest.h>
#include <map>

using namespace qarn;
using dataset::ClientDataSet;
using statements::geraQuadro1;

namespace {

// One journal posting; what a test leaves out takes a neutral default.
struct Lancamento {
    // This date lies in March 2023, before the fixture's end date of 2023-03-31, so a posting
    // counts unless a test moves it past that date.
    QDate data = QDate(2023, 3, 10);
    QString balco{};
    QString codre{};
    double debito = 0;
    double credito = 0;
    // The tests show postings with IE 1, fund group "01" and link group "300" being counted, while
    // other kinds such as 33 or 34 are left out.
    int ie = 1;
    QString fongrupo = QStringLiteral("01");
    QVariant vingrupo = QStringLiteral("300");
    QVariant vincodigo = QStringLiteral("001");
    QVariant funcao{};
    QVariant subfuncao{};
    QVariant catec{};
    QVariant ficha{};
    QVariant pkemp{};
};

class GeradoresTest : public ::testing::Test {
protected:
    // The values are bound in the column order of the INSERT. An empty `codre` is stored as SQL
    // NULL, so expense postings that give no revenue code have a null CODRE.
    void lanca(const Lancamento& l)
    {
        con.execute(QStringLiteral("INSERT INTO CONDIA_TCE (DATAE, IE, BALCO, CODRE, DEBIT, CREDI, FONGRUPO, VINGRUPO, "
                                   "VINCODIGO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FICHA_DES, PKEMP) VALUES "
                                   "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {l.data, l.ie, l.balco, l.codre.isEmpty() ? QVariant() : QVariant(l.codre), l.debito, l.credito,
                     l.fongrupo, l.vingrupo, l.vincodigo, l.funcao, l.subfuncao, l.catec, l.ficha, l.pkemp});
    }
    // The revenue name is stored under the dotted code. Statement 1 shows it against the plain
    // code, so "1113.03.11.00" names the row for 11130311.
    void receita(const QString& formatado, const QString& nome)
    {
        con.execute(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES (?, ?)"), {formatado, nome});
    }

    // The rows of a table in its current order, keyed by `chave` (the first row of a key wins).
    static std::map<QString, std::map<QString, QVariant>> linhas(ClientDataSet& cds, const QStringList& chave)
    {
        std::map<QString, std::map<QString, QVariant>> r;
        for (cds.first(); !cds.eof(); cds.next()) {
            QStringList k;
            for (const QString& c : chave)
                k << cds.asString(c);
            // The key joins the chosen fields with '|'. For example, SEQ 4 and RECEITA 11130311
            // give "4|11130311", and a total row with no RECEITA is looked up as "3|".
            auto& linha = r[k.join(QLatin1Char('|'))];
            if (!linha.empty())
                continue;
            for (const auto& def : cds.fieldDefs())
                linha[def.name] = cds.value(def.name);
        }
        return r;
    }

    // `database` is declared before `con` so it is constructed first; `con` is only a reference
    // into it.
    test::TempDatabase database;
    db::Connection& con = database.connection();
    const QDate fim = QDate(2023, 3, 31);
};

// `at()` throws on a missing field, so a misspelled name fails the test instead of reading as 0.
double num(const std::map<QString, QVariant>& linha, const char* campo)
{
    return linha.at(QString::fromLatin1(campo)).toDouble();
}

}  // namespace

// With no postings, statement 1 is still generated with its fixed rows. The title row, SEQ 1, has
// null value columns, and every other row has 0.0 in each.
TEST_F(GeradoresTest, EmptyJournalGivesTitleAndZeroTotalRowsInStatement1)
{
    ClientDataSet q1;
    ASSERT_TRUE(geraQuadro1(con, fim, 0, false, q1).gerado);
    std::vector<int> seqs;
    for (q1.first(); !q1.eof(); q1.next()) {
        seqs.push_back(q1.asInteger(QStringLiteral("SEQ")));
        EXPECT_TRUE(q1.isNull(QStringLiteral("RECEITA")));
        for (const char* campo : {"PREV_INICIAL", "PREV_ATUAL", "ACUMULADO"}) {
            // SEQ 1 is the only row whose value columns are expected to be null rather than zero.
            if (seqs.back() == 1)
                EXPECT_TRUE(q1.isNull(QString::fromLatin1(campo)));
            else
                EXPECT_EQ(q1.value(QString::fromLatin1(campo)), QVariant(0.0)) << seqs.back() << campo;
        }
    }
    EXPECT_EQ(seqs, (std::vector<int>{1, 2, 3, 10, 20, 30, 31, 40, 50}));
}

// IPTU worked: initial forecast 1000 from 521110101, updated 1000 + 200 = 1200, and account
// 521120101 is ignored. Collected is 800 + (30 − 50) = 780; the IE 33 and April postings are not
// counted.
TEST_F(GeradoresTest, Statement1MergesColumnsAppliesDeductionsAndTotals)
{
    receita(QStringLiteral("1113.03.11.00"), QStringLiteral("IPTU - Principal"));
    receita(QStringLiteral("1112.50.01.00"), QStringLiteral("ISS - Principal"));
    receita(QStringLiteral("1711.51.11.00"), QStringLiteral("Cota-Parte do FPM"));
    const QString iptu = QStringLiteral("11130311");
    lanca({.balco = "521110101", .codre = iptu, .debito = 1000});                           // initial forecast
    lanca({.balco = "521210101", .codre = iptu, .debito = 200});                            // forecast update
    lanca({.balco = "521120101", .codre = iptu, .debito = 999});                            // excluded account
    lanca({.balco = "621200000", .codre = iptu, .credito = 800});                           // collected
    lanca({.balco = "621320000", .codre = iptu, .debito = 50});                             // deduction of -50
    lanca({.balco = "621390000", .codre = iptu, .credito = 30});                            // deduction of 30
    lanca({.balco = "621200000", .codre = iptu, .credito = 7, .ie = 33});                   // kind left out
    lanca({.data = QDate(2023, 4, 1), .balco = "621200000", .codre = iptu, .credito = 9});  // after the end
    lanca({.balco = "621200000", .codre = "11125001", .credito = 1234567.89});              // collected, no forecast
    lanca({.balco = "621320000", .codre = "11125301", .credito = 500});                     // deductions only
    lanca({.balco = "621200000", .codre = "17115111", .credito = 100});                     // federal
    lanca({.balco = "621200000", .codre = "17215001", .credito = 100});                     // state, no name
    lanca({.balco = "621200000", .codre = "11120111", .credito = 70});                      // only in the new layout

    ClientDataSet q1;
    geraQuadro1(con, fim, 0, false, q1);
    auto r = linhas(q1, {"SEQ", "RECEITA"});
    // Revenue rows sit under SEQ 4, so their key is "4|" followed by the plain code.
    const auto& linhaIptu = r.at(QStringLiteral("4|11130311"));
    EXPECT_EQ(linhaIptu.at("TITULO").toString(), QStringLiteral("           11130311 - IPTU - Principal"));
    EXPECT_DOUBLE_EQ(num(linhaIptu, "PREV_INICIAL"), 1000);
    EXPECT_DOUBLE_EQ(num(linhaIptu, "PREV_ATUAL"), 1200);
    // Both deduction accounts of a code are summed first: 30 - 50 = -20 lowers it by 20.
    EXPECT_DOUBLE_EQ(num(linhaIptu, "ACUMULADO"), 780);
    const auto& iss = r.at(QStringLiteral("4|11125001"));
    EXPECT_EQ(iss.at("TITULO").toString(), QStringLiteral("           11125001 - ISS - Principal"));
    EXPECT_DOUBLE_EQ(num(iss, "PREV_INICIAL"), 0);
    EXPECT_DOUBLE_EQ(num(iss, "ACUMULADO"), 1234567.89);
    EXPECT_DOUBLE_EQ(num(r.at(QStringLiteral("4|11125301")), "ACUMULADO"), -500);
    EXPECT_EQ(r.at(QStringLiteral("32|17115111")).at("TITULO").toString(),
              QStringLiteral("           17115111 - Cota-Parte do FPM"));
    // A code with no RECTAB row keeps the " - " separator with an empty name.
    EXPECT_EQ(r.at(QStringLiteral("41|17215001")).at("TITULO").toString(), QStringLiteral("           17215001 - "));
    // 11120111 appears only with the new layout, so the old layout has no row for it.
    EXPECT_EQ(r.count(QStringLiteral("4|11120111")), 0u);

    // SEQ 3 = 780 + 1234567.89 − 500 = 1234847.89. The federal row 17115111 (SEQ 32) and the state
    // row 17215001 (SEQ 41) are outside it.
    EXPECT_DOUBLE_EQ(num(r.at(QStringLiteral("3|")), "ACUMULADO"), 1234847.89);
    EXPECT_DOUBLE_EQ(num(r.at(QStringLiteral("2|")), "PREV_ATUAL"), 1200);
    // SEQ 30 adds the two transfers, 100 + 100, and SEQ 50 is 1234847.89 + 200 = 1235047.89.
    EXPECT_DOUBLE_EQ(num(r.at(QStringLiteral("30|")), "ACUMULADO"), 200);
    EXPECT_DOUBLE_EQ(num(r.at(QStringLiteral("50|")), "ACUMULADO"), 1235047.89);

    geraQuadro1(con, fim, 1, true, q1);  // thousands, new layout: a fresh table, nothing accumulates
    r = linhas(q1, {"SEQ", "RECEITA"});
    // Unit 1 divides by 1000 and rounds to two places: 1234567.89 becomes 1234.57, 70 becomes 0.07
    // and 780 becomes 0.78.
    EXPECT_DOUBLE_EQ(num(r.at(QStringLiteral("4|11125001")), "ACUMULADO"), 1234.57);
    EXPECT_DOUBLE_EQ(num(r.at(QStringLiteral("4|11120111")), "ACUMULADO"), 0.07);
    EXPECT_DOUBLE_EQ(num(r.at(QStringLiteral("4|11130311")), "ACUMULADO"), 0.78);
    // 1234.57 + 0.07 + 0.78 − 0.50 = 1234.92, whereas rounding the unrounded total 1234847.89 /
    // 1000 would give 1234.85.
    EXPECT_DOUBLE_EQ(num(r.at(QStringLiteral("3|")), "ACUMULADO"), 1234.92) << "totals add the rounded rows";
}

TEST_F(GeradoresTest, Statement2KeepsItsSelectionsAndDeductionSigns)
{
    // These lookups fill FONGRUPODESC and VINCODIGONOME. The VINCODIGO row is keyed by group 312
    // and the default code "001".
    con.execute(QStringLiteral("INSERT INTO FONGRUPO VALUES ('02', 'Transferências e convênios')"));
    con.execute(QStringLiteral("INSERT INTO VINCODIGO VALUES ('312', '001', 'Atenção Básica')"));
    const QString sus = QStringLiteral("17135001");
    lanca({.balco = "521110101", .codre = sus, .debito = 5000, .fongrupo = "02", .vingrupo = "312"});
    lanca({.balco = "621200000", .codre = sus, .credito = 1000, .fongrupo = "02", .vingrupo = "312"});
    lanca({.balco = "621320000", .codre = sus, .debito = 200, .fongrupo = "02", .vingrupo = "312"});
    // A debit on the 621390000 deduction account shows as −200, the same sign that 621320000 gives
    // the main row.
    lanca({.balco = "621390000", .codre = "19999999", .debito = 200, .fongrupo = "02", .vingrupo = "312"});
    lanca({.balco = "621200000", .codre = "19999998", .credito = 40, .fongrupo = "01", .vingrupo = "330"});
    lanca({.balco = "621200000", .codre = sus, .credito = 33, .fongrupo = "02", .vingrupo = "310"});  // group left out
    lanca(
        {.balco = "621200000", .codre = sus, .credito = 44, .fongrupo = "06", .vingrupo = "312"});  // resource left out
    lanca({.balco = "521110101", .codre = "13210011", .debito = 90, .fongrupo = "05", .vingrupo = "312"});
    lanca({.balco = "621200000", .codre = "13210011", .credito = 12, .fongrupo = "05", .vingrupo = "312"});

    ClientDataSet q2;
    // Rows are keyed by SEQ, fund group, link group and code. Groups 310 and fund 06 are left out,
    // leaving three SEQ 1 rows and one SEQ 2 row.
    ASSERT_TRUE(statements::geraQuadro2(con, fim, 0, q2).gerado);
    auto r = linhas(q2, {"SEQ", "FONGRUPO", "VINGRUPO", "CODRE"});
    ASSERT_EQ(r.size(), 4u);
    const auto& principal = r.at(QStringLiteral("1|02|312|17135001"));
    EXPECT_EQ(principal.at("TITULO").toString(), QStringLiteral("RECEITAS VINCULADAS"));
    EXPECT_EQ(principal.at("VINCODIGONOME").toString(), QStringLiteral("Atenção Básica"));
    EXPECT_EQ(principal.at("FONGRUPODESC").toString(), QStringLiteral("Transferências e convênios"));
    EXPECT_DOUBLE_EQ(num(principal, "PREV_INICIAL"), 5000);
    // The 200 debit on 621320000 is taken as −200 and subtracted, so 1000 − (−200) = 1200.
    EXPECT_DOUBLE_EQ(num(principal, "ACUMULADO"), 1000 - (-200)) << "a deduction keeps its sign";
    EXPECT_DOUBLE_EQ(num(r.at(QStringLiteral("1|02|312|19999999")), "ACUMULADO"), -200);
    EXPECT_DOUBLE_EQ(num(r.at(QStringLiteral("1|01|330|19999998")), "PREV_INICIAL"), 0);
    const auto& aplicacao = r.at(QStringLiteral("2|05|312|13210011"));
    EXPECT_EQ(aplicacao.at("TITULO").toString(), QStringLiteral("APLICAÇÕES FINANCEIRAS"));
    EXPECT_DOUBLE_EQ(num(aplicacao, "PREV_INICIAL"), 90);
    EXPECT_DOUBLE_EQ(num(aplicacao, "ACUMULADO"), 12);
}

TEST_F(GeradoresTest, Statement3ClassifiesInheritsAndExcludes)
{
    // The TABSUBFUNCAO name for 301 becomes FUNCAONOME, and DESDIS gives appropriation 10 its
    // function, subfunction, category and modality.
    con.execute(QStringLiteral("INSERT INTO TABSUBFUNCAO VALUES ('301', 'Atenção Básica')"));
    con.execute(QStringLiteral("INSERT INTO DESDIS (FICHA, FUNCAO, SUBFUNCAO, CATEC, MODALIDADE) VALUES "
                               "(10, '10', '301', '3.3.90.30', '90')"));
    con.execute(QStringLiteral("INSERT INTO DESPES (PKEMP, CFPRO_ANT, CATEC, MODALIDADE) VALUES "
                               "(20, '10.302.0010', '3.3.90.39', '90')"));
    con.execute(QStringLiteral("INSERT INTO DESPES (PKEMP, CFPRO_ANT, CATEC, MODALIDADE) VALUES "
                               "(21, '10.301.0010', '3.3.71.70', '71')"));
    // Postings that name only a FICHA take their classification from DESDIS; those that name only
    // a PKEMP take it from DESPES, where CFPRO_ANT supplies function and subfunction.
    lanca({.balco = "522110100", .debito = 1000, .ficha = 10});  // inherits 10.301
    lanca({.balco = "522120100", .debito = 500, .ficha = 10});
    lanca({.balco = "622130100", .credito = 300, .ficha = 10});
    // Account 622130400 counts as committed, liquidated and paid, while 622130100 counts only as
    // committed.
    lanca({.balco = "622130400", .credito = 250, .ficha = 10});  // paid = liquidated
    // With a null link group, the row is keyed under VINGRUPO "000".
    lanca({.balco = "622130100", .credito = 70, .vingrupo = QVariant(), .vincodigo = QVariant(), .pkemp = 20});
    // Commitment 21 has modality 71, and its row is expected to be absent.
    lanca({.balco = "622130100", .credito = 99, .pkemp = 21});            // modality 71
    lanca({.balco = "622130100", .credito = 11, .ie = 34, .ficha = 10});  // kind left out
    // Postings carrying their own function and subfunction are placed by subfunction: 122 goes in
    // section 1, 331 in section 2, and 365 and 361 in neither.
    lanca({.balco = "622130100", .credito = 40, .funcao = "10", .subfuncao = "122", .catec = "3.1.90.11"});
    lanca({.balco = "622130100", .credito = 60, .funcao = "10", .subfuncao = "331", .catec = "3.3.90.39"});
    lanca({.balco = "622130100", .credito = 80, .funcao = "10", .subfuncao = "365", .catec = "3.3.90.39"});
    lanca({.balco = "622130100", .credito = 90, .funcao = "12", .subfuncao = "361", .catec = "3.3.90.39"});

    ClientDataSet q3;
    ASSERT_TRUE(statements::geraQuadro3(con, fim, 0, q3).gerado);
    // Rows are keyed by section (QUADRO), subfunction, link group and economic category.
    auto r = linhas(q3, {"QUADRO", "SUBFUNCAO", "VINGRUPO", "CATEC"});
    const auto& ficha = r.at(QStringLiteral("1|301|300|3.3.90.30"));
    EXPECT_EQ(ficha.at("FUNCAONOME").toString(), QStringLiteral("Atenção Básica"));
    EXPECT_EQ(ficha.at("MODALIDADE").toString(), QStringLiteral("90"));
    // Initial 1000 comes from 522110100, and updated is 1000 + 500 = 1500 once 522120100 is added.
    EXPECT_DOUBLE_EQ(num(ficha, "INICIAL"), 1000);
    EXPECT_DOUBLE_EQ(num(ficha, "ATUALIZADO"), 1500);
    EXPECT_DOUBLE_EQ(num(ficha, "EMPENHADO"), 300 + 250);
    EXPECT_DOUBLE_EQ(num(ficha, "LIQUIDADO"), 250);
    EXPECT_DOUBLE_EQ(num(ficha, "PAGO"), 250);
    const auto& herdado = r.at(QStringLiteral("1|302|000|3.3.90.39"));
    EXPECT_EQ(herdado.at("FUNCAO").toString(), QStringLiteral("10"));
    EXPECT_EQ(herdado.at("MODALIDADE").toString(), QString()) << "modality comes from the appropriation only";
    EXPECT_DOUBLE_EQ(num(herdado, "EMPENHADO"), 70);
    EXPECT_DOUBLE_EQ(num(r.at(QStringLiteral("1|122|300|3.1.90.11")), "EMPENHADO"), 40);
    EXPECT_DOUBLE_EQ(num(r.at(QStringLiteral("2|331|300|3.3.90.39")), "EMPENHADO"), 60);
    EXPECT_EQ(r.count(QStringLiteral("1|301|300|3.3.71.70")), 0u);
    EXPECT_EQ(r.count(QStringLiteral("2|365|300|3.3.90.39")), 0u) << "361 to 368 belong to neither section";
    EXPECT_EQ(r.size(), 4u);
}

TEST_F(GeradoresTest, Statement5SummarisesTheMinimumAgainstOwnResourceSpending)
{
    // Only the updated forecast is posted, yet summary table `a` reports it as VALOR1.
    lanca({.balco = "521210101", .codre = "11130311", .debito = 1000000});  // updated forecast only
    lanca({.balco = "621200000", .codre = "11130311", .credito = 800000});
    lanca({.balco = "522120100", .debito = 400000, .funcao = "10", .subfuncao = "301", .catec = "3.3.90.39.00"});
    lanca({.balco = "522120100", .debito = 900, .funcao = "10", .subfuncao = "301", .catec = "3.1.90.01.01"});
    lanca({.balco = "622130100",
           .credito = 130000,
           .vingrupo = "310",
           .funcao = "10",
           .subfuncao = "301",
           .catec = "3.3.90.39.00"});
    lanca({.balco = "622130100",
           .credito = 5000,
           .vingrupo = "310",
           .funcao = "10",
           .subfuncao = "301",
           .catec = "3.1.90.01.01"});
    lanca({.balco = "622130100",
           .credito = 2000,
           .vingrupo = "310",
           .funcao = "10",
           .subfuncao = "301",
           .catec = "3.1.90.03.01"});
    lanca({.balco = "622130100",
           .credito = 777,
           .vingrupo = "311",
           .funcao = "10",
           .subfuncao = "301",
           .catec = "3.1.90.01.01"});  // outside both
    // Fund group "02" is not own resources, so this 555 is expected to stay out of every total.
    lanca({.balco = "622130100",
           .credito = 555,
           .fongrupo = "02",
           .vingrupo = "310",
           .funcao = "10",
           .subfuncao = "301",
           .catec = "3.3.90.39.00"});  // not own resources

    ClientDataSet a, b, c;
    // `a` summarises revenue, `b` holds the minimum, and `c` compares spending from own resources
    // against it.
    ASSERT_TRUE(statements::geraQuadro5(con, fim, 0, false, a, b, c).gerado);
    a.first();
    EXPECT_EQ(a.asString(QStringLiteral("TITULO")), QStringLiteral("Próprias"));
    EXPECT_DOUBLE_EQ(a.asFloat(QStringLiteral("VALOR1")), 1000000);
    EXPECT_DOUBLE_EQ(a.asFloat(QStringLiteral("VALOR2")), 800000);
    EXPECT_EQ(a.recordCount(), 3);
    b.first();
    // The minimum is 15% of each revenue figure: 0.15 × 1000000 = 150000 and 0.15 × 800000 =
    // 120000.
    EXPECT_DOUBLE_EQ(b.asFloat(QStringLiteral("VALOR1")), 150000);
    EXPECT_DOUBLE_EQ(b.asFloat(QStringLiteral("VALOR2")), 120000);

    struct Esperado {
        const char* titulo;
        double empenhado;
        QVariant empenhadoPer;
    };
    // Committed in link group 310 is 130000 + 5000 + 2000 = 137000, and 137000 / 800000 = 17.125%
    // rounds to 17.13. The net figure is 137000 − 5000 − 2000 = 130000, giving 16.25%. The 777 in
    // group 311 and the 555 in fund 02 are left out.
    const Esperado esperado[] = {
        {"DESP. TOTAL C/ REC. PRÓPRIOS", 137000, 17.13},
        {"(-) Despesas com Aposentadoras - (3190.01)", 5000, 0.63},
        {"(-) Despesas com Pensões - (3190.03)", 2000, 0.25},
        {"DESPESA LÍQUIDA DA SAÚDE", 130000, 16.25},
    };
    c.first();
    for (const Esperado& e : esperado) {
        ASSERT_FALSE(c.eof());
        EXPECT_EQ(c.asString(QStringLiteral("TITULO")), QString::fromUtf8(e.titulo));
        EXPECT_DOUBLE_EQ(c.asFloat(QStringLiteral("EMPENHADO")), e.empenhado) << e.titulo;
        EXPECT_DOUBLE_EQ(c.asFloat(QStringLiteral("EMPENHADO_PER")), e.empenhadoPer.toDouble()) << e.titulo;
        c.next();
    }
    c.first();
    // The 900 appropriation under 3.1.90.01.01 is excluded, leaving 400000, and 400000 / 1000000
    // updated forecast gives 40%.
    EXPECT_DOUBLE_EQ(c.asFloat(QStringLiteral("DOTACAO")), 400000) << "retirement appropriations never count";
    EXPECT_DOUBLE_EQ(c.asFloat(QStringLiteral("DOTACAO_PER")), 40);
    c.next();
    // Only the first row of `c` carries an appropriation; the deduction rows have none.
    EXPECT_TRUE(c.isNull(QStringLiteral("DOTACAO")));
}

// The new layout's revenue codes reach statement 5 only when its own print asks for them: a statement 1
// printed before with the new layout leaves nothing behind.
TEST_F(GeradoresTest, Statement5TakesTheNewLayoutFromItsOwnPrintOnly)
{
    lanca({.balco = "621200000", .codre = "11130311", .credito = 800000});
    lanca({.balco = "621200000", .codre = "11120111", .credito = 70000});  // only in the new layout
    // Each call generates statement 5 into fresh tables and returns the collected own revenue from
    // the first row of `a`.
    const auto base = [&](bool novoLayout) {
        ClientDataSet a, b, c;
        EXPECT_TRUE(statements::geraQuadro5(con, fim, 0, novoLayout, a, b, c).gerado);
        a.first();
        return a.asFloat(QStringLiteral("VALOR2"));
    };
    const double fresco = base(false);
    EXPECT_DOUBLE_EQ(fresco, 800000);

    ClientDataSet q1;
    geraQuadro1(con, fim, 1, true, q1);
    EXPECT_DOUBLE_EQ(base(false), fresco) << "statement 1's choice outlived its print";
    // 800000 + 70000 = 870000 once the new layout adds 11120111.
    EXPECT_DOUBLE_EQ(base(true), 870000);
    EXPECT_DOUBLE_EQ(base(false), fresco);
    // After these generations, the static `TEnsinoQ1::NovoLayout` and `TEnsinoQ5::Divisor` read
    // false and 1 again.
    EXPECT_FALSE(statements::TEnsinoQ1::NovoLayout);
    EXPECT_EQ(statements::TEnsinoQ5::Divisor, 1);
}

// A posting to an account that no column counts lets the journal check pass while every sum stays
// zero.
TEST_F(GeradoresTest, Statement5WithoutPostingsLeavesPercentagesNull)
{
    lanca({.data = QDate(2023, 3, 1), .balco = "111110000", .debito = 1});  // reaches the end month
    ClientDataSet a, b, c;
    ASSERT_TRUE(statements::geraQuadro5(con, fim, 0, false, a, b, c).gerado);
    b.first();
    EXPECT_EQ(b.value(QStringLiteral("VALOR1")), QVariant(0.0));
    for (c.first(); !c.eof(); c.next()) {
        EXPECT_EQ(c.value(QStringLiteral("EMPENHADO")), QVariant(0.0));
        // With zero revenue, the percentage columns stay null while EMPENHADO is 0.0.
        EXPECT_TRUE(c.isNull(QStringLiteral("EMPENHADO_PER")));
        EXPECT_TRUE(c.isNull(QStringLiteral("DOTACAO_PER")));
    }
    EXPECT_EQ(c.recordCount(), 4);
}

TEST_F(GeradoresTest, JournalCheckComparesYearAndMonth)
{
    struct Case {
        QDate ultimo;
        QDate fim;
        bool gera;
    };
    // Only the year and month of the last posting are compared with the end date. A missing last
    // date declines, March against June declines, and a later day or a later year is generated.
    for (const Case& k :
         {Case{QDate(), QDate(2023, 3, 31), false}, Case{QDate(2023, 3, 15), QDate(2023, 6, 30), false},
          Case{QDate(2023, 6, 1), QDate(2023, 6, 15), true}, Case{QDate(2024, 1, 5), QDate(2023, 12, 31), true},
          Case{QDate(2022, 12, 31), QDate(2023, 3, 31), false}})
        EXPECT_EQ(statements::motivoDaRecusa(k.ultimo, k.fim).isEmpty(), k.gera) << k.ultimo.toString().toStdString();
    // The refusal names the month the journal reaches, the last posting date and the statement's
    // end date, all in Portuguese.
    EXPECT_EQ(statements::motivoDaRecusa(QDate(2023, 3, 15), QDate(2023, 6, 30)),
              QStringLiteral("O diário contábil só chega a março de 2023 (último lançamento em 15/03/2023): o "
                             "demonstrativo até 30/06/2023 não pode ser gerado."));

    // The journal reaches only 15 March, so statements 2, 3 and 5 ending on 30 June decline, while
    // statement 1 is generated anyway.
    lanca({.data = QDate(2023, 3, 15), .balco = "621200000", .codre = "11130311", .credito = 10});
    ClientDataSet t, a, b;
    const auto recusa = statements::geraQuadro3(con, QDate(2023, 6, 30), 0, t);
    EXPECT_FALSE(recusa.gerado);
    EXPECT_FALSE(recusa.motivo.isEmpty());
    EXPECT_FALSE(statements::geraQuadro2(con, QDate(2023, 6, 30), 0, t).gerado);
    EXPECT_FALSE(statements::geraQuadro5(con, QDate(2023, 6, 30), 0, false, t, a, b).gerado);
    ClientDataSet q1;
    EXPECT_TRUE(geraQuadro1(con, QDate(2023, 6, 30), 0, false, q1).gerado) << "statement 1 never declines";
}
