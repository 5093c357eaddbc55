#include "TempDatabase.h"

#include "windows/ConsultaContas.h"

#include <gtest/gtest.h>

using namespace qarn;
using windows::ConsultaContas;
using windows::FiltrosConsulta;

namespace {

class ConsultaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        con.execute(QStringLiteral("INSERT INTO TABCATEC VALUES ('3.3.90.30', 'Material de Consumo')"));
        con.execute(QStringLiteral("INSERT INTO DESDIS (FICHA, FUNCAO, SUBFUNCAO, CATEC, MODALIDADE) VALUES "
                                   "(1, '10', '301', '3.3.90.30', '90')"));
        con.execute(QStringLiteral("INSERT INTO DESPES (PKEMP, CFPRO_ANT, CATEC) VALUES (7, '12.361.0001', '3.3.90.39')"));
        lanca(QDate(2023, 1, 10), QStringLiteral("622130100"), 0, 100, QStringLiteral("01"), 1, {});
        lanca(QDate(2023, 1, 10), QStringLiteral("622130100"), 0, 50, QStringLiteral("01"), 1, {});
        lanca(QDate(2023, 2, 15), QStringLiteral("622130300"), 30, 0, QStringLiteral("02"), 1, {});
        lanca(QDate(2023, 3, 20), QStringLiteral("522110100"), 1000, 0, QStringLiteral("01"), {}, 7);
        lanca(QDate(2023, 3, 21), QString(), 0, 999, QStringLiteral("01"), {}, {});  // no account: never summed
    }

    // An empty balco is stored as NULL rather than as an empty string.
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
    Resultado busca(const FiltrosConsulta& f)
    {
        ConsultaContas c(con, f);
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
        FiltrosConsulta f;
        qint64 n;
        double total;
    };
    // empenhado is credit minus debit, and rows on the same account and day merge. So 100 + 50 on
    // 622130100 gives 150, and the other two accounts give -30 and -1000, for 3 rows and -880. A
    // start date on its own gives the unfiltered result. "31" matches as a prefix of 310. Function
    // and subfunction come from the budget record or from the commitment.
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
    FiltrosConsulta f;
    f.subfuncaoDe = QStringLiteral("301");
    // An empty second box takes the first box's value, while a typed second value is kept. The
    // range 301–301 still matches the two account groups under budget record 1.
    f.subfuncaoAte = windows::subfuncaoAteAoSair(f.subfuncaoDe, QString());
    EXPECT_EQ(f.subfuncaoAte, QStringLiteral("301"));
    EXPECT_EQ(windows::subfuncaoAteAoSair(QStringLiteral("301"), QStringLiteral("305")), QStringLiteral("305"));
    EXPECT_EQ(busca(f).n, 2);
}

TEST_F(ConsultaTest, TypedTextIsAPrefixNeverPartOfTheQuery)
{
    // Quotes, the LIKE wildcards % and _, and SQL operators are matched as literal prefixes, so no
    // row matches any of them.
    for (const QString& ataque : {QStringLiteral("5' OR '1'='1"), QStringLiteral("%"), QStringLiteral("_"),
                                  QStringLiteral("') OR (1=1) --")}) {
        for (QString FiltrosConsulta::*campo : {&FiltrosConsulta::conta, &FiltrosConsulta::catec,
                                                 &FiltrosConsulta::fongrupo, &FiltrosConsulta::vingrupo,
                                                 &FiltrosConsulta::vincodigo}) {
            FiltrosConsulta f;
            f.*campo = ataque;
            EXPECT_EQ(busca(f).n, 0) << ataque.toStdString();
        }
    }
    FiltrosConsulta f;
    f.funcao = QStringLiteral("10 OR 1=1");
    try {
        ConsultaContas c(con, f);
        FAIL() << "accepted";
    } catch (const windows::ErroFiltro& e) {
        // The function must parse as a number, and the rejected text is quoted in the message.
        EXPECT_EQ(e.texto(), QStringLiteral("A função deve ser um número: \"10 OR 1=1\"."));
    }
    f = {};
    f.subfuncaoDe = QStringLiteral("301");
    f.subfuncaoAte = QStringLiteral("x");
    // A second subfunction that is not a number also throws.
    EXPECT_THROW(ConsultaContas(con, f), windows::ErroFiltro);
}

TEST_F(ConsultaTest, RowsComeInAccountAndDateOrder)
{
    ConsultaContas c(con, {});
    // textoRegistros puts two spaces on each side of the count.
    EXPECT_EQ(windows::textoRegistros(c.quantidade()), QStringLiteral("  3  Registros Encontrados..."));
    ASSERT_EQ(c.quantidade(), 3);
    // 522110100 sorts first. Its function 12 and subfunction 361 come from the commitment's
    // program code.
    EXPECT_EQ(c.linha(0).balco, QStringLiteral("522110100"));
    EXPECT_EQ(c.linha(0).funcao, QStringLiteral("12"));
    EXPECT_EQ(c.linha(0).subfuncao, QStringLiteral("361"));
    EXPECT_EQ(c.linha(1).balco, QStringLiteral("622130100"));
    // The name comes from TABCATEC through the budget record's category. The two rows of 10
    // January merge into 150.
    EXPECT_EQ(c.linha(1).nome, QStringLiteral("Material de Consumo"));
    EXPECT_DOUBLE_EQ(c.linha(1).empenhado, 150);
    EXPECT_EQ(c.linha(2).balco, QStringLiteral("622130300"));
}
