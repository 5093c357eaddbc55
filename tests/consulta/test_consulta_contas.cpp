/*
 * Tests ConsultaContas, which groups journal rows by account and returns the amount committed for
 * each group. ConsultaTest seeds a few journal entries linked to an appropriation and a
 * commitment, and checks the count and the total for each filter, the row order, input that is
 * rejected, and pesquisaPorConta, which hands over the rows in batches, one account at a time.
 * ConsultaAgrupamentoTest fills the journal with 600 pseudo-random rows and requires the in-memory
 * grouping to match a GROUP BY that the database engine runs on the same filter, row by row.
 */
#include "TempDatabase.h"

#include "consulta/ConsultaContas.h"

#include <gtest/gtest.h>

using namespace qarn;
using consulta::ConsultaContas;
using consulta::FiltrosConsulta;

namespace {

class ConsultaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        con.execute(QStringLiteral("INSERT INTO TABCATEC VALUES ('3.3.90.30', 'Material de Consumo')"));
        con.execute(QStringLiteral("INSERT INTO DESDIS (FICHA, FUNCAO, SUBFUNCAO, CATEC, MODALIDADE) VALUES "
                                   "(1, '10', '301', '3.3.90.30', '90')"));
        con.execute(
            QStringLiteral("INSERT INTO DESPES (PKEMP, CFPRO_ANT, CATEC) VALUES (7, '12.361.0001', '3.3.90.39')"));
        // Two credits on the same account and date are summed into one row of 150, because the
        // amount committed is credits minus debits.
        lanca(QDate(2023, 1, 10), QStringLiteral("622130100"), 0, 100, QStringLiteral("01"), 1, {});
        lanca(QDate(2023, 1, 10), QStringLiteral("622130100"), 0, 50, QStringLiteral("01"), 1, {});
        lanca(QDate(2023, 2, 15), QStringLiteral("622130300"), 30, 0, QStringLiteral("02"), 1, {});
        // This debit of 1000 is linked only to commitment 7, so its function 12 and subfunction
        // 361 come from the commitment's program code.
        lanca(QDate(2023, 3, 20), QStringLiteral("522110100"), 1000, 0, QStringLiteral("01"), {}, 7);
        lanca(QDate(2023, 3, 21), QString(), 0, 999, QStringLiteral("01"), {}, {});  // no account: never summed
    }

    // An empty account is stored as NULL. IE, VINGRUPO and VINCODIGO are fixed at 1, '310' and
    // '001' for every entry.
    void lanca(const QDate& d, const QString& balco, double debito, double credito, const QString& fon,
               const QVariant& ficha, const QVariant& pkemp)
    {
        con.execute(QStringLiteral("INSERT INTO CONDIA_TCE (DATAE, IE, BALCO, DEBIT, CREDI, FONGRUPO, VINGRUPO, "
                                   "VINCODIGO, FICHA_DES, PKEMP) VALUES (?, 1, ?, ?, ?, ?, '310', '001', ?, ?)"),
                    {d, balco.isEmpty() ? QVariant() : QVariant(balco), debito, credito, fon, ficha, pkemp});
    }

    struct Resultado {
        qint64 n;
        double total;
    };
    // Sums the committed amount of every row and checks that sum against total() before returning,
    // so each filter case also checks that the rows and the total agree.
    Resultado busca(const consulta::FiltrosConsulta& f)
    {
        consulta::ConsultaContas c(con, f);
        double soma = 0;
        for (qint64 i = 0; i < c.quantidade(); ++i)
            soma += c.linha(i).empenhado;
        EXPECT_DOUBLE_EQ(soma, c.total());
        return {c.quantidade(), c.total()};
    }

    test::TempDatabase database;
    db::Connection& con = database.connection();
};

}  // namespace

TEST_F(ConsultaTest, EachFilterAloneNarrowsTheSum)
{
    struct Case {
        const char* what;
        consulta::FiltrosConsulta f;
        qint64 n;
        double total;
    };
    // With no filter, the total is 150 - 30 - 1000 = -880 over three rows. From 1 Feb to 31 Mar,
    // -30 - 1000 = -1030. A first date on its own still gives all three rows. The subfunction
    // range 300–302 keeps only the appropriation-1 rows: 150 - 30 = 120. "31" is a prefix of
    // '310', so every row matches it. Function " 12 " is trimmed before it is compared.
    const Case cases[] = {
        {"nothing", {}, 3, 150 - 30 - 1000},
        {"account prefix 5", {.conta = "5"}, 1, -1000},
        {"account prefix 6221303", {.conta = "6221303"}, 1, -30},
        {"category of the commitment", {.catec = "3.3.90.39"}, 1, -1000},
        {"both dates", {.de = QDate(2023, 2, 1), .ate = QDate(2023, 3, 31)}, 2, -1030},
        {"first date only", {.de = QDate(2023, 2, 1)}, 3, -880},
        {"function 12 from the commitment", {.funcao = " 12 "}, 1, -1000},
        {"subfunction range", {.subfuncaoDe = "300", .subfuncaoAte = "302"}, 2, 120},
        {"resource group", {.fongrupo = "02"}, 1, -30},
        {"earmarking group", {.vingrupo = "31"}, 3, -880},
        {"earmarking code", {.vincodigo = "002"}, 0, 0},
    };
    for (const Case& c : cases) {
        const auto r = busca(c.f);
        EXPECT_EQ(r.n, c.n) << c.what;
        EXPECT_DOUBLE_EQ(r.total, c.total) << c.what;
    }
}

TEST_F(ConsultaTest, SingleSubfunctionIsCopiedIntoTheSecondBox)
{
    consulta::FiltrosConsulta f;
    f.subfuncaoDe = QStringLiteral("301");
    // subfuncaoAteAoSair copies the first subfunction into an empty second box, and a second box
    // that already holds a value is kept.
    f.subfuncaoAte = consulta::subfuncaoAteAoSair(f.subfuncaoDe, QString());
    EXPECT_EQ(f.subfuncaoAte, QStringLiteral("301"));
    EXPECT_EQ(consulta::subfuncaoAteAoSair(QStringLiteral("301"), QStringLiteral("305")), QStringLiteral("305"));
    EXPECT_EQ(busca(f).n, 2);
}

TEST_F(ConsultaTest, TypedTextIsAPrefixNeverPartOfTheQuery)
{
    // Quotes, SQL operators and the LIKE wildcards % and _ are tried as typed text in each of the
    // five text filters in turn. Every one must match no rows, so the text is only ever compared
    // as a literal prefix.
    for (const QString& ataque :
         {QStringLiteral("5' OR '1'='1"), QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("') OR (1=1) --")}) {
        for (QString consulta::FiltrosConsulta::*campo :
             {&consulta::FiltrosConsulta::conta, &consulta::FiltrosConsulta::catec,
              &consulta::FiltrosConsulta::fongrupo, &consulta::FiltrosConsulta::vingrupo,
              &consulta::FiltrosConsulta::vincodigo}) {
            consulta::FiltrosConsulta f;
            f.*campo = ataque;
            EXPECT_EQ(busca(f).n, 0) << ataque.toStdString();
        }
    }
    consulta::FiltrosConsulta f;
    f.funcao = QStringLiteral("10 OR 1=1");
    // A non-numeric function is rejected in the constructor with ErroFiltro, whose text quotes the
    // input.
    try {
        consulta::ConsultaContas c(con, f);
        FAIL() << "accepted";
    } catch (const consulta::ErroFiltro& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("A função deve ser um número: \"10 OR 1=1\"."));
    }
    f = {};
    f.subfuncaoDe = QStringLiteral("301");
    f.subfuncaoAte = QStringLiteral("x");
    // A subfunction bound that is not a number is rejected the same way.
    EXPECT_THROW(consulta::ConsultaContas(con, f), consulta::ErroFiltro);
}

TEST_F(ConsultaTest, RowsComeInAccountAndDateOrder)
{
    consulta::ConsultaContas c(con, {});
    // textoRegistros pads the count, for example 3 becomes "  3  Registros Encontrados...".
    EXPECT_EQ(consulta::textoRegistros(c.quantidade()), QStringLiteral("  3  Registros Encontrados..."));
    ASSERT_EQ(c.quantidade(), 3);
    // Rows are sorted by account first: 522110100 comes before the 6221… accounts.
    EXPECT_EQ(c.linha(0).balco, QStringLiteral("522110100"));
    EXPECT_EQ(c.linha(0).funcao, QStringLiteral("12"));
    EXPECT_EQ(c.linha(0).subfuncao, QStringLiteral("361"));
    EXPECT_EQ(c.linha(1).balco, QStringLiteral("622130100"));
    EXPECT_EQ(c.linha(1).nome, QStringLiteral("Material de Consumo"));
    EXPECT_DOUBLE_EQ(c.linha(1).empenhado, 150);
    EXPECT_EQ(c.linha(2).balco, QStringLiteral("622130300"));
}

TEST_F(ConsultaTest, RowsComeAccountByAccountAndTheSearchCanBeAbandoned)
{
    QStringList contas;
    // pesquisaPorConta calls the callback once per account with every row of that account, and
    // returns true when every batch has been handed over.
    EXPECT_TRUE(consulta::pesquisaPorConta(con, {}, [&](std::vector<consulta::LinhaConsulta>&& lote) {
        for (const consulta::LinhaConsulta& l : lote)
            EXPECT_EQ(l.balco, lote.front().balco);
        contas << lote.front().balco;
        return true;
    }));
    EXPECT_EQ(contas, (QStringList{"522110100", "622130100", "622130300"}));

    int lotes = 0;
    // The callback returns 1 < 2, which is true, and then 2 < 2, which is false. The search stops
    // after the second batch and returns false.
    EXPECT_FALSE(
        consulta::pesquisaPorConta(con, {}, [&](std::vector<consulta::LinhaConsulta>&&) { return ++lotes < 2; }));
    EXPECT_EQ(lotes, 2);
    std::atomic_bool abandonada{true};
    lotes = 0;
    // A search already marked as abandoned hands over no batch and returns false.
    EXPECT_FALSE(consulta::pesquisaPorConta(
        con, {}, [&](std::vector<consulta::LinhaConsulta>&&) { return ++lotes > 0; }, &abandonada));
    EXPECT_EQ(lotes, 0);
}

namespace {

// The same search as one grouped query, answered by the engine: the reference the in-memory
// grouping is held to, row by row and in the same order.
QString agrupamentoDoBanco(const consulta::FiltroSql& filtro)
{
    // Each code is taken from the journal column first, then from the appropriation found through
    // FICHA_DES, then from the commitment found through PKEMP. The function is characters 1–2 of
    // CFPRO_ANT and the subfunction is characters 4–6. A group where one of the sums is NULL gives
    // 0: credits all NULL with debits of 100 give 0, not -100. The filter text is appended after
    // the WHERE condition, so it is either empty or continues that condition. The sort is account,
    // date, function, resource group, earmarking group, category, subfunction, then earmarking
    // code.
    return QStringLiteral(
               "SELECT P.BALCO, P.DATAE, "
               "COALESCE(P.CDFUNCAO, D.FUNCAO, SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2)) AS FUNCAO, "
               "COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) AS SUBFUNCAO, "
               "P.FONGRUPO, COALESCE(P.VINGRUPO,'000') AS VINGRUPO, COALESCE(P.VINCODIGO,'000') AS VINCODIGO, "
               "COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT) AS CATEC, T.NOME, "
               "CAST(COALESCE(SUM(P.CREDI)-SUM(P.DEBIT),0) AS NUMERIC(14,2)) AS EMPENHADO "
               "FROM CONDIA_TCE P "
               "LEFT JOIN FONGRUPO F ON F.FONGRUPO = P.FONGRUPO "
               "LEFT JOIN VINCODIGO V ON V.VINGRUPO = P.VINGRUPO AND V.VINCODIGO = P.VINCODIGO "
               "LEFT JOIN DESDIS D ON D.FICHA = P.FICHA_DES "
               "LEFT JOIN DESPES E ON E.PKEMP = P.PKEMP "
               "LEFT JOIN TABCATEC T ON T.CATEC = COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT) "
               "LEFT JOIN TABSUBFUNCAO S ON S.SUBFUNCAO = "
               "COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3)) "
               "WHERE (NOT P.BALCO IS NULL) ") +
           filtro.texto + QStringLiteral(" GROUP BY 1,2,3,4,5,6,7,8,9 ORDER BY 1,2,3,5,6,8,4,7");
}

// A journal where every code is sometimes missing, so each column's fallback, a missing
// appropriation or commitment, a category without a name, codes differing by a trailing blank
// or by a character below the blank, and NULL amounts all occur.
class ConsultaAgrupamentoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        con.execute(QStringLiteral("INSERT INTO TABCATEC VALUES ('3.3.90.30', 'Material de Consumo')"));
        con.execute(QStringLiteral("INSERT INTO TABCATEC VALUES ('A', 'Ação básica')"));
        con.execute(QStringLiteral("INSERT INTO DESDIS (FICHA, FUNCAO, SUBFUNCAO, CATEC) VALUES (1, '10', '301', "
                                   "'3.3.90.30')"));
        con.execute(QStringLiteral("INSERT INTO DESDIS (FICHA) VALUES (2)"));
        con.execute(QStringLiteral("INSERT INTO DESPES (PKEMP, CFPRO_ANT, CATEC) VALUES (7, '12.361.0001', "
                                   "'3.3.90.39')"));
        con.execute(QStringLiteral("INSERT INTO DESPES (PKEMP, CFPRO_ANT, CATEC_ANT) VALUES (8, '10.3', 'A')"));
        con.execute(QStringLiteral("INSERT INTO DESPES (PKEMP) VALUES (9)"));

        const QVariant nulo;
        const QVariantList contas{QStringLiteral("522110100"), QStringLiteral("622130100"), QStringLiteral("6221303"),
                                  nulo};
        // "10" and "10 " differ only by a trailing blank. "A\t" and "A " are distinct categories
        // that differ by a character below the blank.
        const QVariantList funcoes{nulo, nulo, QStringLiteral("10"), QStringLiteral("10 "), QStringLiteral("04")};
        const QVariantList subfuncoes{nulo, nulo, QStringLiteral("301"), QStringLiteral("122")};
        const QVariantList fontes{nulo, QStringLiteral("01"), QStringLiteral("02")};
        const QVariantList grupos{nulo, QStringLiteral("310"), QStringLiteral("000")};
        const QVariantList categorias{
            nulo, nulo, QStringLiteral("3.3.90.30"), QStringLiteral("A"), QStringLiteral("A\t"), QStringLiteral("A ")};
        // Appropriation 99 and commitment 77 do not exist, so both links find nothing.
        const QVariantList fichas{nulo, 1, 2, 99};
        const QVariantList empenhos{nulo, 7, 8, 9, 77};
        const QVariantList valores{nulo, 0, 12.34, 100, 0.01};
        // A fixed-seed linear congruential generator picks the values, so every run builds the
        // same 600 rows. The high bits (>> 16) index the list.
        quint32 semente = 12345;
        auto sorteia = [&](const QVariantList& opcoes) {
            semente = semente * 1103515245u + 12345u;
            return opcoes.at(int((semente >> 16) % quint32(opcoes.size())));
        };
        // All 600 inserts go in one transaction, committed after the loop. i % 3 spreads the dates
        // over 1–3 January.
        db::Transaction tx = con.begin();
        for (int i = 0; i < 600; ++i) {
            con.execute(tx,
                        QStringLiteral("INSERT INTO CONDIA_TCE (DATAE, IE, BALCO, DEBIT, CREDI, FONGRUPO, VINGRUPO, "
                                       "VINCODIGO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FICHA_DES, PKEMP) "
                                       "VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {QDate(2023, 1, 1).addDays(i % 3), sorteia(contas), sorteia(valores), sorteia(valores),
                         sorteia(fontes), sorteia(grupos), sorteia(grupos), sorteia(funcoes), sorteia(subfuncoes),
                         sorteia(categorias), sorteia(fichas), sorteia(empenhos)});
        }
        tx.commit();
    }

    void comparaComOBanco(const consulta::FiltrosConsulta& f, const char* caso)
    {
        SCOPED_TRACE(caso);
        const consulta::ConsultaContas consulta(con, f);
        db::Query q(con);
        // The engine query receives the same filter text and parameters that montaFiltro produces
        // for ConsultaContas.
        q.open(agrupamentoDoBanco(consulta::montaFiltro(f)), consulta::montaFiltro(f).parametros);
        qint64 i = 0;
        double total = 0;
        for (; q.next(); ++i) {
            // ASSERT stops the comparison before linha(i) would be read past the end of the rows.
            ASSERT_LT(i, consulta.quantidade());
            const consulta::LinhaConsulta& l = consulta.linha(i);
            const QStringList esperado{q.text("BALCO"),     q.text("DATAE"),    q.text("FUNCAO"),
                                       q.text("SUBFUNCAO"), q.text("FONGRUPO"), q.text("VINGRUPO"),
                                       q.text("VINCODIGO"), q.text("CATEC"),    q.text("NOME")};
            const QStringList obtido{l.balco,     l.datae.toString(QStringLiteral("dd/MM/yyyy")),
                                     l.funcao,    l.subfuncao,
                                     l.fongrupo,  l.vingrupo,
                                     l.vincodigo, l.catec,
                                     l.nome};
            // The engine keeps one of the texts that differ by trailing blanks; either is the group.
            auto semBrancoFinal = [](QStringList t) {
                for (QString& s : t)
                    while (s.endsWith(QLatin1Char(' ')))
                        s.chop(1);
                return t.join(QLatin1Char('|')).toStdString();
            };
            EXPECT_EQ(semBrancoFinal(obtido), semBrancoFinal(esperado)) << "row " << i;
            // Amounts are compared in whole cents through qRound64(x * 100), so floating-point
            // noise below a cent is ignored.
            EXPECT_EQ(qRound64(l.empenhado * 100), qRound64(q.number("EMPENHADO") * 100)) << "row " << i;
            total += q.number("EMPENHADO");
        }
        // Requiring equal counts catches in-memory rows that the engine did not return.
        EXPECT_EQ(i, consulta.quantidade());
        EXPECT_EQ(qRound64(consulta.total() * 100), qRound64(total * 100));
    }

    test::TempDatabase database;
    db::Connection& con = database.connection();
};

}  // namespace

TEST_F(ConsultaAgrupamentoTest, SameRowsInTheSameOrderAsTheEngineGroupingThem)
{
    // Each filter is checked on its own against the engine's grouping, and the last case combines
    // three of them.
    comparaComOBanco({}, "no filter");
    comparaComOBanco({.conta = "6"}, "account");
    comparaComOBanco({.catec = "3.3"}, "category of the commitment");
    comparaComOBanco({.de = QDate(2023, 1, 2), .ate = QDate(2023, 1, 3)}, "dates");
    comparaComOBanco({.funcao = "10"}, "function");
    comparaComOBanco({.subfuncaoDe = "3", .subfuncaoAte = "301"}, "subfunction range");
    comparaComOBanco({.fongrupo = "0", .vingrupo = "3", .vincodigo = "00"}, "groups and code");
}
