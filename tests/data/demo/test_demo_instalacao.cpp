/*
 * Integration tests of the demo installation generator. The suite builds one installation with a
 * fixed seed and about 3000 postings, in a temporary folder whose name has accents. Each test then
 * opens its database and checks it with SQL. The checks cover the Windows-1252 settings file, the
 * progress callback, the entity records, revenue codes, month coverage, posting count, expenditure
 * stage order at each month end, the health minimum, and data for every inclusion and exclusion
 * path of the statements. Extra installations show that the seed fixes the data and that the size
 * changes only the number of postings. Existing files or bad options make the generator refuse
 * without writing anything.
 */
#include "TempDatabase.h"

#include "data/demo/DemoCatalogo.h"
#include "data/demo/DemoInstalacao.h"
#include "data/demo/DocumentosFiscais.h"
#include "platform/db/Connection.h"
#include "platform/db/Win1252.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace qarn;
using data::demo::DemoOpcoes;
using db::Query;

namespace {

// The year doubles as the suite's seed, so outraInstalacao(anoDoTeste, lancamentosDoTeste)
// rebuilds the shared installation.
constexpr int anoDoTeste = 2023;
constexpr int lancamentosDoTeste = 3000;

// Only year, seed and posting count are set; every other option keeps its DemoOpcoes default.
DemoOpcoes opcoes(quint32 semente, int lancamentos)
{
    DemoOpcoes o;
    o.ano = anoDoTeste;
    o.semente = semente;
    o.lancamentos = lancamentos;
    return o;
}

QVariant primeiroValor(db::Connection& c, const QString& sql)
{
    Query q(c);
    q.open(sql);
    return q.next() ? q.value(0) : QVariant();
}

// Rows of a query as text, one line per row, columns separated by "|", amounts with two decimals.
QStringList linhas(db::Connection& c, const QString& sql)
{
    Query q(c);
    q.open(sql);
    QStringList resultado;
    while (q.next()) {
        QStringList colunas;
        for (int i = 0; i < q.columnCount(); ++i) {
            const QVariant v = q.value(i);
            // Doubles are fixed to two decimals, so two databases compare equal despite
            // floating-point noise below a cent.
            colunas << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString());
        }
        resultado << colunas.join(u'|');
    }
    return resultado;
}

// Builds an OR of prefix tests. Column CODRE with prefixes {"12", "34"} gives (CODRE LIKE '12%' OR
// CODRE LIKE '34%'). The prefixes go into the SQL as they are, and here they are plain digit
// strings.
QString ouPrefixos(const QString& coluna, const QStringList& prefixos)
{
    QStringList testes;
    for (const QString& p : prefixos)
        testes << QStringLiteral("%1 LIKE '%2%'").arg(coluna, p);
    return u'(' + testes.join(QStringLiteral(" OR ")) + u')';
}

// Joins a posting to its appropriation line and commitment, as the expenditure queries do.
const QString diarioClassificado = QStringLiteral(
    "FROM CONDIA_TCE P LEFT JOIN DESDIS D ON D.FICHA = P.FICHA_DES LEFT JOIN DESPES E ON E.PKEMP = P.PKEMP ");
// Each classification takes the posting's own field first, then the appropriation line's, then the
// commitment's. Function and subfunction fall back to characters 1-2 and 4-6 of E.CFPRO_ANT. All
// four need the P, D and E aliases of diarioClassificado.
const QString funcao = QStringLiteral("COALESCE(P.CDFUNCAO, D.FUNCAO, SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2))");
const QString subfuncao = QStringLiteral("COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3))");
// Category tries the commitment before the line, with E.CATEC_ANT as the last resort.
const QString categoria = QStringLiteral("COALESCE(P.CDCATEC, E.CATEC, D.CATEC, E.CATEC_ANT)");
// Modality takes characters 5-6 of the posting's own category before the commitment's and the
// line's.
const QString modalidade = QStringLiteral("COALESCE(SUBSTRING(P.CDCATEC FROM 5 FOR 2), E.MODALIDADE, D.MODALIDADE)");

// A named list of revenue-code prefixes, matched through ouPrefixos.
struct GrupoDeReceitas {
    const char* nome;
    QStringList prefixos;
};

// The revenue groups of the tax base, the codes added by the new layout listed apart.
const GrupoDeReceitas gruposDaBase[] = {
    {"impostos", {"11130311", "11130341", "11125001", "11125301", "11145111"}},
    {"dívida ativa", {"11130313", "11130343", "11125003", "11125303", "11145113"}},
    {"juros e multas", {"11130312", "11130314", "11130315", "11130316", "11130317", "11130318", "11130342", "11130344",
                        "11130345", "11130346", "11130347", "11130348", "11125002", "11125004", "11125005", "11125006",
                        "11125007", "11125008", "11125302", "11125304", "11125305", "11125306", "11125307", "11125308",
                        "11145112", "11145114", "11145115", "11145116", "11145117", "11145118"}},
    {"transferências federais", {"17115111", "17115201", "171951"}},
    {"transferências estaduais", {"17215001", "17215101", "17215201"}},
    {"impostos, novo leiaute", {"11120111"}},
    {"dívida ativa, novo leiaute", {"11120113"}},
    {"juros e multas, novo leiaute",
     {"11120112", "11120114", "11120115", "11120116", "11120117", "11120118", "11120122", "11120124", "11120125",
      "11120126", "11120127", "11120128"}},
};

// Flattens all groups, in table order, into one prefix list for the whole base.
QStringList todosOsPrefixosDaBase()
{
    QStringList todos;
    for (const GrupoDeReceitas& g : gruposDaBase)
        todos << g.prefixos;
    return todos;
}

// One demo installation for the whole suite, in a folder whose name has accents.
class DemoInstalacao : public ::testing::Test {
protected:
    // Runs once before every test of the suite. The current LC_CTYPE is saved so TearDownTestSuite
    // can restore it for later suites.
    static void SetUpTestSuite()
    {
        // The program's QCoreApplication takes the character type from the environment; the
        // embedded engine needs a UTF-8 one to open a database in a folder with accents.
        localeAnterior_ = setlocale(LC_CTYPE, nullptr);
        ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
        // The root is static, so the installation lives for the whole suite and is removed only in
        // TearDownTestSuite.
        raiz_ = std::make_unique<QTemporaryDir>();
        pasta_ = raiz_->filePath(QStringLiteral("Instalação São João"));
        // The lambda captures nothing; it appends to the static progresso_, which
        // ProgressoSobeAteCem checks later.
        data::demo::criarInstalacaoDemo(pasta_, opcoes(anoDoTeste, lancamentosDoTeste), [](int p) { progresso_ << p; });
    }
    static void TearDownTestSuite()
    {
        // The accented folder is removed before the locale is restored, so it is deleted under the
        // same locale it was created with.
        raiz_.reset();
        setlocale(LC_CTYPE, localeAnterior_.c_str());
    }

    // Each test opens its own connection to the year's database of the shared installation.
    void SetUp() override { conexao.open(test::embeddedParams(data::demo::caminhoBancoDemo(pasta_, anoDoTeste))); }

    // A second installation in a folder of its own, removed with the test.
    QString outraInstalacao(quint32 semente, int lancamentos)
    {
        // The folder is named after seed and size, for example 7_3000, inside outras_. Calling
        // twice with the same arguments in one test would meet the generator's refusal to
        // overwrite an existing database.
        const QString pasta = outras_.filePath(QString::number(semente) + u'_' + QString::number(lancamentos));
        data::demo::criarInstalacaoDemo(pasta, opcoes(semente, lancamentos));
        return data::demo::caminhoBancoDemo(pasta, anoDoTeste);
    }

    // Both helpers read an empty result as 0.
    double soma(const QString& sql) { return primeiroValor(conexao, sql).toDouble(); }
    qlonglong contagem(const QString& sql) { return primeiroValor(conexao, sql).toLongLong(); }

    static inline std::unique_ptr<QTemporaryDir> raiz_;
    static inline QString pasta_;
    static inline QList<int> progresso_;
    static inline std::string localeAnterior_;
    // Per-test folder for extra installations; it is deleted together with the fixture.
    QTemporaryDir outras_;
    db::Connection conexao;
};

// Every amount and count of the journal and the commitments, by account and kind of posting.
QStringList impressaoDigital(const QString& banco)
{
    db::Connection c;
    c.open(test::embeddedParams(banco));
    // Groups by account and IE and includes date ranges. The seed changes its values, while the
    // set of accounts keeps its number of rows.
    return linhas(c, QStringLiteral("SELECT BALCO, IE, COUNT(*), SUM(DEBIT), SUM(CREDI), MIN(DATAE), MAX(DATAE) "
                                    "FROM CONDIA_TCE GROUP BY BALCO, IE ORDER BY BALCO, IE")) +
           linhas(c, QStringLiteral("SELECT COUNT(*), SUM(VALOR), MIN(DATAEMP), MAX(DATAEMP) FROM DESPES"));
}

// Yearly amounts: collections per revenue and entity, appropriations and commitments per line.
QStringList valoresAnuais(const QString& banco)
{
    db::Connection c;
    c.open(test::embeddedParams(banco));
    // These totals are compared between installations of different sizes, so they must not depend
    // on the number of postings.
    return linhas(c, QStringLiteral("SELECT DB, CODRE, SUM(CREDI - DEBIT) FROM CONDIA_TCE WHERE BALCO LIKE '6212%' "
                                    "AND IE <= 32 GROUP BY DB, CODRE ORDER BY DB, CODRE")) +
           linhas(c, QStringLiteral("SELECT FICHA_DES, SUM(DEBIT - CREDI) FROM CONDIA_TCE WHERE BALCO LIKE '5221%' "
                                    "AND IE <> 34 GROUP BY FICHA_DES ORDER BY FICHA_DES")) +
           linhas(c, QStringLiteral("SELECT FICHA_DES, SUM(CREDI - DEBIT) FROM CONDIA_TCE WHERE BALCO LIKE '62213%' "
                                    "AND IE <> 34 GROUP BY FICHA_DES ORDER BY FICHA_DES"));
}

TEST_F(DemoInstalacao, IniDeclaraInstalacaoLocalEmWindows1252ComCrLf)
{
    QFile arquivo(data::demo::caminhoIniDemo(pasta_));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = arquivo.readAll();
    // Every line feed must belong to a CRLF pair.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    // The accented folder name must be in Windows-1252 bytes, never in UTF-8.
    EXPECT_TRUE(bytes.contains(db::toWin1252(QStringLiteral("Instalação São João"))));
    EXPECT_FALSE(bytes.contains(QStringLiteral("Instalação").toUtf8()));

    // Expected data folder: the installation's absolute path plus dados/, in native separators
    // with a trailing separator.
    const QString pastaDosDados = QDir::toNativeSeparators(QDir(pasta_).absolutePath() + QStringLiteral("/dados/"));
    const QStringList esperado{QStringLiteral("[QARN]"),
                               QStringLiteral("Ano=%1").arg(anoDoTeste),
                               QStringLiteral("Servidor="),
                               QStringLiteral("Caminho_Base_Dados=") + pastaDosDados,
                               QStringLiteral("TERMINAL_SERVICES=N"),
                               QString(),
                               QStringLiteral("[LUMARIS]"),
                               QStringLiteral("QUADRO2=O"),
                               QString(),
                               QStringLiteral("[analytics]"),
                               QStringLiteral("ativo=N"),
                               QString()};
    // Splitting on CRLF leaves an empty element after each section and after the final line break,
    // hence the empty QStrings.
    EXPECT_EQ(db::fromWin1252(bytes).split(QStringLiteral("\r\n")), esperado);
    // The database is where the settings say a local installation keeps the year's data.
    EXPECT_TRUE(QFile::exists(pastaDosDados + QStringLiteral("ARQ%1/QARN%1.FDB").arg(anoDoTeste)));
}

TEST_F(DemoInstalacao, ProgressoSobeAteCem)
{
    // Progress starts at 0 and ends at 100. is_sorted rules out any drop, and adjacent_find on
    // equal neighbours rules out a value reported twice in a row.
    ASSERT_FALSE(progresso_.isEmpty());
    EXPECT_EQ(progresso_.first(), 0);
    EXPECT_EQ(progresso_.last(), 100);
    EXPECT_TRUE(std::is_sorted(progresso_.begin(), progresso_.end()));
    EXPECT_EQ(std::adjacent_find(progresso_.begin(), progresso_.end()), progresso_.end());
}

TEST_F(DemoInstalacao, CadastroDoClienteTemUmaLinhaPorEntidadeComAcentos)
{
    EXPECT_EQ(contagem(QStringLiteral("SELECT NROSCRIPT FROM VERSAO")), 15400);
    Query q(conexao);
    // Rows ordered by DB must match entidades() one to one and in the same order; the final next()
    // rules out extra rows.
    q.open(QStringLiteral(
        "SELECT DB, EMPRESA, CLNT1, CID, ESTADO, CGC, MEXER, PCASP, CIDADE_IBGE FROM CADCLI ORDER BY DB"));
    for (const auto& e : data::demo::entidades()) {
        ASSERT_TRUE(q.next()) << e.nome;
        EXPECT_EQ(q.value(QStringLiteral("DB")).toInt(), e.codigo);
        EXPECT_EQ(q.value(QStringLiteral("EMPRESA")).toInt(), e.codigo);
        EXPECT_EQ(q.text(QStringLiteral("CLNT1")), QString::fromUtf8(e.nome));
        EXPECT_EQ(q.text(QStringLiteral("CID")), QString::fromUtf8(data::demo::municipio().nome));
        EXPECT_EQ(q.text(QStringLiteral("ESTADO")), QStringLiteral("GOIÁS"));
        // The stored CNPJ must equal what completarCnpj rebuilds from its first 15 characters.
        EXPECT_EQ(q.text(QStringLiteral("CGC")), data::demo::completarCnpj(q.text(QStringLiteral("CGC")).left(15)));
        EXPECT_EQ(q.text(QStringLiteral("MEXER")), QString::number(anoDoTeste));
        EXPECT_EQ(q.text(QStringLiteral("PCASP")), QStringLiteral("S"));
        EXPECT_EQ(q.text(QStringLiteral("CIDADE_IBGE")).size(), 7);
    }
    EXPECT_FALSE(q.next());
}

TEST_F(DemoInstalacao, ResponsaveisDeCadaEntidadeComAcentosECpfValido)
{
    struct Papel {
        const char* nome;
        const char* cargo;
        const char* cpf;
        // Pointer to member: it selects which Responsavel of an Entidade each column triple is
        // compared with.
        const data::demo::Responsavel data::demo::Entidade::*responsavel;
    };
    const Papel papeis[] = {
        {"NOME_AUTORID", "CARGO_AUTORID", "CPF_AUTORID", &data::demo::Entidade::autoridade},
        {"NOME_CONT", "CARGO_CONTADOR", "CPF_CONT", &data::demo::Entidade::contador},
        {"NOME_TESOU", "CARGO_TESOU", "CPF_TESOU", &data::demo::Entidade::tesoureiro},
        {"NOME_ORDENA", "CARGO_ORDENA", "CPF_ORDENA", &data::demo::Entidade::ordenador},
        {"NOME_FINAN", "CARGO_FINAN", "CPF_FINAN", &data::demo::Entidade::financas},
    };
    for (const auto& e : data::demo::entidades()) {
        Query q(conexao);
        q.open(QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = ?"), {e.codigo});
        ASSERT_TRUE(q.next()) << e.nome;
        EXPECT_EQ(q.text(QStringLiteral("NOME")), QString::fromUtf8(e.nome));
        for (const Papel& p : papeis) {
            // e.*p.responsavel picks that role's person for this entity.
            const auto& pessoa = e.*p.responsavel;
            EXPECT_EQ(q.text(QString::fromLatin1(p.nome)), QString::fromUtf8(pessoa.nome)) << p.nome;
            EXPECT_EQ(q.text(QString::fromLatin1(p.cargo)), QString::fromUtf8(pessoa.cargo)) << p.cargo;
            const QString cpf = q.text(QString::fromLatin1(p.cpf));
            // The stored CPF must equal what completarCpf rebuilds from its first 11 characters.
            EXPECT_EQ(cpf, data::demo::completarCpf(cpf.left(11))) << p.cpf << " " << qPrintable(cpf);
        }
    }
    EXPECT_GT(contagem(QStringLiteral("SELECT COUNT(*) FROM SENHA WHERE NOME LIKE '%CONCEIÇÃO%'")), 0);
    // Exactly one shown logo per entity.
    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) FROM LOGO WHERE MOSTRA = 'S'")),
              qlonglong(data::demo::entidades().size()));
}

TEST_F(DemoInstalacao, CadaGrupoDaBaseTemPrevisaoEArrecadacao)
{
    for (const GrupoDeReceitas& g : gruposDaBase) {
        const QString receitas = ouPrefixos(QStringLiteral("CODRE"), g.prefixos);
        // Net collection: credit less debit on 6212 accounts. IE up to 32 leaves out the closing
        // entries, IE 33 and 34 as named in DadosPassamPorTodasAsInclusoesEExclusoes.
        EXPECT_GT(soma(QStringLiteral("SELECT SUM(CREDI - DEBIT) FROM CONDIA_TCE WHERE BALCO LIKE '6212%' "
                                      "AND IE <= 32 AND ") +
                       receitas),
                  0)
            << g.nome;
        // Net forecast: debit less credit on 5211 accounts, leaving out the 521120101 subaccounts.
        // It too must be positive for every group.
        EXPECT_GT(soma(QStringLiteral("SELECT SUM(DEBIT - CREDI) FROM CONDIA_TCE WHERE BALCO LIKE '5211%' "
                                      "AND BALCO NOT LIKE '521120101%' AND IE <= 32 AND ") +
                       receitas),
                  0)
            << g.nome;
    }
}

TEST_F(DemoInstalacao, CodigosDeReceitaDoDiarioTemNomeNaTabelaDeReceitas)
{
    const QStringList codigos =
        linhas(conexao, QStringLiteral("SELECT DISTINCT CODRE FROM CONDIA_TCE WHERE CODRE IS NOT NULL"));
    ASSERT_FALSE(codigos.isEmpty());
    for (const QString& codigo : codigos) {
        EXPECT_EQ(codigo.size(), 8) << qPrintable(codigo);
        // RECTAB keeps the code right-padded with zeros to 10 characters: 11130311 is looked up as
        // 1113031100, and must appear exactly once.
        EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) FROM RECTAB WHERE CODRENUMERO = '%1'")
                               .arg(codigo.leftJustified(10, u'0'))),
                  1)
            << qPrintable(codigo);
    }
    // The digits of the formatted code (characters 1-4, 6-7, 9-10 and 12-13) are the numeric code.
    Query q(conexao);
    q.open(QStringLiteral("SELECT CODRE, CODRENUMERO, NOMRE FROM RECTAB"));
    while (q.next()) {
        const QString formatado = q.text(QStringLiteral("CODRE"));
        // For example, a formatted 1234.56.78.90 must give the numeric 1234567890.
        EXPECT_EQ(formatado.mid(0, 4) + formatado.mid(5, 2) + formatado.mid(8, 2) + formatado.mid(11, 2),
                  q.text(QStringLiteral("CODRENUMERO")));
        EXPECT_FALSE(q.text(QStringLiteral("NOMRE")).isEmpty()) << qPrintable(formatado);
    }
}

TEST_F(DemoInstalacao, TabelaDeReceitasCobreOsCodigosDasReceitasVinculadasDaSaude)
{
    // Besides the base groups, each extra prefix needs at least one matching code. The literal %
    // after %1 makes every test a prefix match.
    const QStringList prefixos =
        todosOsPrefixosDaBase() + QStringList{"163",      "171350",   "171351",   "17175001", "17235001", "17245001",
                                              "17315001", "17320101", "17415001", "21125101", "21225101", "24115031",
                                              "241151",   "24145001", "24215001", "24225001", "24325001", "24415001",
                                              "24615001", "24915001", "1321"};
    for (const QString& p : prefixos)
        EXPECT_GT(contagem(QStringLiteral("SELECT COUNT(*) FROM RECTAB WHERE CODRENUMERO LIKE '%1%'").arg(p)), 0)
            << qPrintable(p);
}

TEST_F(DemoInstalacao, DiarioCobreOsDozeMesesDoExercicio)
{
    // All twelve months appear in the journal as a whole, and also in collections, commitments and
    // account 622130400 once closing entries are left out.
    EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(DISTINCT EXTRACT(MONTH FROM DATAE)) FROM CONDIA_TCE")), 12);
    for (const char* conta : {"6212%", "62213%", "622130400"})
        EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(DISTINCT EXTRACT(MONTH FROM DATAE)) FROM CONDIA_TCE "
                                          "WHERE BALCO LIKE '%1' AND IE <= 32")
                               .arg(QString::fromLatin1(conta))),
                  12)
            << conta;
    // No posting may fall outside the year.
    EXPECT_EQ(
        contagem(
            QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE WHERE EXTRACT(YEAR FROM DATAE) <> %1").arg(anoDoTeste)),
        0);
}

TEST_F(DemoInstalacao, NumeroDeLancamentosAcompanhaOPedido)
{
    const qlonglong n = contagem(QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE"));
    // The generator may miss the requested count by up to 15% either way.
    EXPECT_GT(n, lancamentosDoTeste * 0.85);
    EXPECT_LT(n, lancamentosDoTeste * 1.15);
    // With distinct positive keys, MAX equal to COUNT means the keys are exactly 1 to n.
    EXPECT_EQ(contagem(QStringLiteral("SELECT MAX(PK_CONDIA_TCE) FROM CONDIA_TCE")), n);
    // New postings take keys after the demo's.
    EXPECT_EQ(contagem(QStringLiteral("SELECT GEN_ID(PGE_CONDIA_TCE, 1) FROM RDB$DATABASE")), n + 1);
}

// At every month end, per appropriation line: paid <= liquidated <= committed <= updated
// appropriation; and per commitment carried over: paid <= liquidated <= carried.
TEST_F(DemoInstalacao, EstagiosDaDespesaNuncaSeUltrapassamEmFimDeMes)
{
    for (int mes = 1; mes <= 12; ++mes) {
        // Month end is the first day plus one month minus one day: 1 Feb 2023 gives 28 Feb 2023,
        // quoted as dd.MM.yyyy for the SQL literal.
        const QString fimDoMes = QStringLiteral("'%1'").arg(
            QDate(anoDoTeste, mes, 1).addMonths(1).addDays(-1).toString(QStringLiteral("dd.MM.yyyy")));
        Query linhasDaDotacao(conexao);
        // Per appropriation line, summed up to that date: updated appropriation (5221 without the
        // 52213 credits), committed (62213), liquidated (622130300 plus 622130400) and paid
        // (622130400). IE 34 closing entries are left out.
        linhasDaDotacao.open(
            QStringLiteral(
                "SELECT FICHA_DES, "
                "SUM(CASE WHEN BALCO LIKE '5221%' AND BALCO NOT LIKE '52213%' THEN DEBIT - CREDI ELSE 0 END), "
                "SUM(CASE WHEN BALCO LIKE '62213%' THEN CREDI - DEBIT ELSE 0 END), "
                "SUM(CASE WHEN BALCO IN ('622130300', '622130400') THEN CREDI - DEBIT ELSE 0 END), "
                "SUM(CASE WHEN BALCO = '622130400' THEN CREDI - DEBIT ELSE 0 END) "
                "FROM CONDIA_TCE WHERE FICHA_DES IS NOT NULL AND IE <> 34 AND DATAE <= %1 "
                "GROUP BY FICHA_DES")
                .arg(fimDoMes));
        while (linhasDaDotacao.next()) {
            const int ficha = linhasDaDotacao.value(0).toInt();
            const double atualizada = linhasDaDotacao.value(1).toDouble(),
                         empenhado = linhasDaDotacao.value(2).toDouble(),
                         liquidado = linhasDaDotacao.value(3).toDouble(), pago = linhasDaDotacao.value(4).toDouble();
            // A half-cent tolerance absorbs rounding in the summed doubles.
            EXPECT_LE(empenhado, atualizada + 0.005) << "ficha " << ficha << " mês " << mes;
            EXPECT_LE(liquidado, empenhado + 0.005) << "ficha " << ficha << " mês " << mes;
            EXPECT_LE(pago, liquidado + 0.005) << "ficha " << ficha << " mês " << mes;
            // Paid must never be negative.
            EXPECT_GE(pago, -0.005) << "ficha " << ficha << " mês " << mes;
        }
        Query restos(conexao);
        // Per carried-over commitment up to that date: carried (all 8532), liquidated (85323 and
        // 85324) and paid (85324).
        restos.open(
            QStringLiteral("SELECT PKEMP, SUM(CREDI - DEBIT), "
                           "SUM(CASE WHEN BALCO LIKE '85323%' OR BALCO LIKE '85324%' THEN CREDI - DEBIT ELSE 0 END), "
                           "SUM(CASE WHEN BALCO LIKE '85324%' THEN CREDI - DEBIT ELSE 0 END) "
                           "FROM CONDIA_TCE WHERE BALCO LIKE '8532%' AND DATAE <= %1 GROUP BY PKEMP")
                .arg(fimDoMes));
        while (restos.next()) {
            EXPECT_LE(restos.value(2).toDouble(), restos.value(1).toDouble() + 0.005) << "mês " << mes;
            EXPECT_LE(restos.value(3).toDouble(), restos.value(2).toDouble() + 0.005) << "mês " << mes;
        }
    }
}

// Own-resource health expenditure, selected as the summary of the health minimum selects it,
// against the tax base (collected revenue of the base groups less deductions).
TEST_F(DemoInstalacao, GastoComRecursosPropriosEmSaudeAtingeOMinimo)
{
    // One OR over every base prefix, so collections and deductions are limited to the tax base.
    const QString base = ouPrefixos(QStringLiteral("CODRE"), todosOsPrefixosDaBase());
    const double arrecadado = soma(QStringLiteral("SELECT SUM(CREDI - DEBIT) FROM CONDIA_TCE WHERE BALCO LIKE '6212%' "
                                                  "AND IE <= 32 AND ") +
                                   base);
    // Deductions are the 62132 and 62139 accounts within the same base.
    const double deducoes = soma(QStringLiteral("SELECT SUM(CREDI - DEBIT) FROM CONDIA_TCE WHERE (BALCO LIKE '62132%' "
                                                "OR BALCO LIKE '62139%') AND IE <= 32 AND ") +
                                 base);
    // Function 10 with subfunction outside 361-368, and fund groups 01, 03 and 04. Binding groups
    // start with 3, except those listed. Modalities 71, 73 and 74 are left out, as is
    // 3.3.90.47.12. A category whose third part is 91 is left out unless it is 3.1.91.13.
    const QString saudePropria =
        QStringLiteral(
            "WHERE P.IE <> 34 AND %1 = 10 AND NOT (%2 BETWEEN 361 AND 368) AND P.FONGRUPO IN ('01','03','04') "
            "AND P.VINGRUPO LIKE '3%' AND P.VINGRUPO NOT IN ('311','320','330','340','351','361') "
            "AND %3 NOT IN ('71','73','74') AND %4 NOT LIKE '3.3.90.47.12%' "
            "AND (%4 NOT LIKE '_._.91%' OR %4 LIKE '3.1.91.13%') ")
            .arg(funcao, subfuncao, modalidade, categoria);
    // Commitments of the year (62213) plus carried-over ones (8532), netted as credit less debit.
    const QString empenhado = QStringLiteral("SELECT SUM(P.CREDI - P.DEBIT) ") + diarioClassificado + saudePropria +
                              QStringLiteral("AND (P.BALCO LIKE '62213%' OR P.BALCO LIKE '8532%') ");
    const double total = soma(empenhado);
    const double aposentadorias = soma(empenhado + QStringLiteral("AND %1 LIKE '3.1.90.01%'").arg(categoria));
    const double pensoes = soma(empenhado + QStringLiteral("AND %1 LIKE '3.1.90.03%'").arg(categoria));

    ASSERT_GT(arrecadado, 0);
    EXPECT_GT(deducoes, 0);
    EXPECT_GT(aposentadorias, 0);
    EXPECT_GT(pensoes, 0);
    // Retirements and pensions come off the total, and the rest must reach 15% of collected base
    // less deductions. A base of 1000 with 100 of deductions needs at least 135.
    EXPECT_GE(total - aposentadorias - pensoes, 0.15 * (arrecadado - deducoes));
}

struct Caminho {
    const char* descricao;
    const char* condicao;  // over P (journal), D (appropriation line) and E (commitment)
};

// Every case that the statements include or leave out occurs in the data.
TEST_F(DemoInstalacao, DadosPassamPorTodasAsInclusoesEExclusoes)
{
    const QString saude = funcao + QStringLiteral(" = 10 AND ");
    // Each condition is counted over the same joins as the statements, so a zero count means the
    // demo never uses that path.
    const Caminho caminhos[] = {
        {"encerramento da receita (IE 33)", "P.IE = 33 AND P.BALCO LIKE '6212%'"},
        {"encerramento da despesa (IE 34)", "P.IE = 34 AND P.BALCO LIKE '6221304%'"},
        {"dedução do FUNDEB na previsão", "P.BALCO LIKE '521120101%'"},
        {"ajuste fora da previsão atualizada", "P.BALCO LIKE '521210301%'"},
        {"crédito fora da dotação atualizada", "P.BALCO LIKE '52213%'"},
        {"suplementação", "P.BALCO LIKE '52212%'"},
        {"anulação de dotação", "P.BALCO LIKE '52219%'"},
        {"restituição de receita", "P.BALCO LIKE '62132%'"},
        {"outras deduções", "P.BALCO LIKE '62139%'"},
        {"estorno de dedução", "(P.BALCO LIKE '62132%' OR P.BALCO LIKE '62139%') AND P.DEBIT > 0"},
        {"estorno de arrecadação", "P.BALCO LIKE '6212%' AND P.DEBIT > 0 AND P.IE <= 32"},
        {"anulação de empenho", "P.BALCO LIKE '62213%' AND P.IE = 25"},
        {"arrecadação do mínimo da saúde (vínculo 310)", "P.BALCO LIKE '6212%' AND P.VINGRUPO = '310'"},
        {"rendimentos vinculados à saúde", "P.BALCO LIKE '6212%' AND P.CODRE LIKE '1321%' AND P.VINGRUPO LIKE '3%'"},
        {"receita vinculada de operação de crédito", "P.BALCO LIKE '6212%' AND P.FONGRUPO = '06'"},
        {"classificação no próprio lançamento", "P.CDFUNCAO IS NOT NULL AND P.PKEMP IS NOT NULL"},
        {"classificação pela ficha", "P.CDFUNCAO IS NULL AND P.FICHA_DES IS NOT NULL AND P.PKEMP IS NOT NULL"},
        {"classificação pelo programa anterior do empenho",
         "P.CDFUNCAO IS NULL AND P.FICHA_DES IS NULL AND E.CFPRO_ANT STARTING WITH '10.'"},
        {"categoria só no campo anterior do empenho", "E.CATEC IS NULL AND E.CATEC_ANT IS NOT NULL"},
        {"categoria do empenho diferente da ficha", "E.CATEC <> D.CATEC"},
        {"restos em liquidação", "P.BALCO LIKE '85322%'"},
        {"restos pagos", "P.BALCO LIKE '85324%'"},
    };
    for (const Caminho& c : caminhos)
        EXPECT_GT(contagem(QStringLiteral("SELECT COUNT(*) ") + diarioClassificado + QStringLiteral("WHERE ") +
                           QString::fromLatin1(c.condicao)),
                  0)
            << c.descricao;

    // Health commitments, current or carried over; each condition below is appended to this one.
    const QString empenhos = QStringLiteral("(P.BALCO LIKE '62213%' OR P.BALCO LIKE '8532%') AND ") + saude;
    const Caminho despesasDaSaude[] = {
        {"modalidade 71", "%MOD = '71'"},
        {"modalidade 73", "%MOD = '73'"},
        {"modalidade 74", "%MOD = '74'"},
        {"modalidade 91 fora de 3.1.91.13", "%CAT LIKE '_._.91%' AND %CAT NOT LIKE '3.1.91.13%'"},
        {"obrigações patronais intraorçamentárias", "%CAT LIKE '3.1.91.13%'"},
        {"PIS/PASEP", "%CAT LIKE '3.3.90.47.12%'"},
        {"subfunção 122", "%SUB = '122'"},
        {"subfunção atípica",
         "%SUB NOT IN ('122','301','302','303','304','305','306') AND %SUB NOT BETWEEN 361 AND 368"},
        {"subfunção de 361 a 368", "%SUB BETWEEN 361 AND 368"},
        {"vínculo nulo", "P.VINGRUPO IS NULL"},
        {"vínculo 311", "P.VINGRUPO = '311'"},
        {"fonte 03", "P.FONGRUPO = '03'"},
        {"aposentadorias", "%CAT LIKE '3.1.90.01%'"},
        {"pensões", "%CAT LIKE '3.1.90.03%'"},
    };
    for (const Caminho& c : despesasDaSaude) {
        // %MOD, %CAT and %SUB are plain placeholders swapped for the classification expressions
        // with replace, not QString::arg markers.
        QString condicao = QString::fromLatin1(c.condicao);
        condicao.replace(QStringLiteral("%MOD"), modalidade)
            .replace(QStringLiteral("%CAT"), categoria)
            .replace(QStringLiteral("%SUB"), subfuncao);
        EXPECT_GT(contagem(QStringLiteral("SELECT COUNT(*) ") + diarioClassificado + QStringLiteral("WHERE ") +
                           empenhos + condicao),
                  0)
            << c.descricao;
    }
    // At least one posting must be outside health, so the function filter has something to
    // exclude.
    EXPECT_GT(contagem(QStringLiteral("SELECT COUNT(*) ") + diarioClassificado + QStringLiteral("WHERE ") + funcao +
                       QStringLiteral(" <> 10")),
              0);
}

TEST_F(DemoInstalacao, MesmaSementeRepeteOsDadosEOutraSementeMuda)
{
    const QStringList deste = impressaoDigital(data::demo::caminhoBancoDemo(pasta_, anoDoTeste));
    // Seed equal to anoDoTeste rebuilds the suite's installation, and it must match row for row.
    EXPECT_EQ(impressaoDigital(outraInstalacao(anoDoTeste, lancamentosDoTeste)), deste);
    const QStringList deOutra = impressaoDigital(outraInstalacao(7, lancamentosDoTeste));
    // Seed 7 must change the values but keep the same account groups.
    EXPECT_NE(deOutra, deste);
    EXPECT_EQ(deOutra.size(), deste.size()) << "a semente muda os valores, não as contas";
}

TEST_F(DemoInstalacao, TamanhoMudaOsLancamentosNaoOsValoresDoAno)
{
    // At three times the size, the yearly totals per entity, revenue and appropriation line must
    // equal those of the shared installation.
    const QString maior = outraInstalacao(anoDoTeste, 3 * lancamentosDoTeste);
    EXPECT_EQ(valoresAnuais(maior), valoresAnuais(data::demo::caminhoBancoDemo(pasta_, anoDoTeste)));
    db::Connection c;
    c.open(test::embeddedParams(maior));
    const qlonglong n = primeiroValor(c, QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE")).toLongLong();
    // Only the number of postings grows, within 10% of the tripled request.
    EXPECT_GT(n, 3 * lancamentosDoTeste * 0.9);
    EXPECT_LT(n, 3 * lancamentosDoTeste * 1.1);
}

TEST_F(DemoInstalacao, ResumoMostraClienteExercicioEDiario)
{
    const data::demo::DemoResumo r = data::demo::resumirInstalacao(conexao);
    // The first entity is the client whose name and CNPJ the summary shows.
    const auto& prefeitura = data::demo::entidades().front();
    EXPECT_EQ(r.cliente, QString::fromUtf8(prefeitura.nome));
    EXPECT_EQ(r.cnpj, data::demo::completarCnpj(QString::fromLatin1(prefeitura.cnpjBase)));
    EXPECT_EQ(r.exercicio, QString::number(anoDoTeste));
    EXPECT_EQ(r.lancamentos, contagem(QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE")));
    EXPECT_EQ(r.primeiroLancamento,
              primeiroValor(conexao, QStringLiteral("SELECT MIN(DATAE) FROM CONDIA_TCE")).toDate());
    // The journal always runs to 31 December of the year.
    EXPECT_EQ(r.ultimoLancamento, QDate(anoDoTeste, 12, 31));
    QMap<QString, double> totais;
    // Totals are keyed by their descriptions for lookup.
    for (const auto& t : r.totais)
        totais.insert(t.descricao, t.valor);
    EXPECT_DOUBLE_EQ(
        totais.value(QStringLiteral("Receita arrecadada")),
        soma(QStringLiteral("SELECT SUM(CREDI - DEBIT) FROM CONDIA_TCE WHERE BALCO LIKE '6212%' AND IE <= 32")));
    EXPECT_DOUBLE_EQ(
        totais.value(QStringLiteral("Despesa paga")),
        soma(QStringLiteral("SELECT SUM(CREDI - DEBIT) FROM CONDIA_TCE WHERE BALCO = '622130400' AND IE <> 34")));
    // The summary's totals keep the stage order: committed ≥ liquidated ≥ paid.
    EXPECT_GE(totais.value(QStringLiteral("Despesa empenhada")), totais.value(QStringLiteral("Despesa liquidada")));
    EXPECT_GE(totais.value(QStringLiteral("Despesa liquidada")), totais.value(QStringLiteral("Despesa paga")));
}

// ----- refusals -----------------------------------------------------------------------------------

struct ArquivoExistente {
    const char* descricao;
    // Gives the path, under an installation folder, of a file the generator must not overwrite.
    QString (*caminho)(const QString& pasta);
};

// Adapter with the caminho signature for the year's database path.
QString bancoDoAno(const QString& pasta)
{
    return data::demo::caminhoBancoDemo(pasta, anoDoTeste);
}

TEST(DemoInstalacaoRecusa, NaoSubstituiBancoNemConfiguracaoExistentes)
{
    // Each case first creates one of the two files, filled with known bytes.
    const ArquivoExistente casos[] = {{"banco de dados", bancoDoAno}, {"QARN.INI", data::demo::caminhoIniDemo}};
    for (const ArquivoExistente& caso : casos) {
        QTemporaryDir pasta;
        const QString existente = caso.caminho(pasta.path());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(existente).path()));
        QFile arquivo(existente);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("conteúdo anterior");
        arquivo.close();

        try {
            data::demo::criarInstalacaoDemo(pasta.path(), opcoes(anoDoTeste, 100));
            // Reached only if nothing was thrown; ADD_FAILURE records it and lets the remaining
            // checks run.
            ADD_FAILURE() << "não recusou: " << caso.descricao;
        } catch (const data::demo::ErroDemo& e) {
            // The message must name the existing path in native separators and say it already
            // exists.
            EXPECT_TRUE(e.texto().contains(QDir::toNativeSeparators(existente))) << qPrintable(e.texto());
            EXPECT_TRUE(e.texto().contains(QStringLiteral("já existe"))) << qPrintable(e.texto());
        }
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        // The file's bytes must be as they were before the run.
        EXPECT_EQ(arquivo.readAll(), QByteArray("conteúdo anterior")) << caso.descricao;
        // The other file must not have been created either.
        for (const QString& outro : {bancoDoAno(pasta.path()), data::demo::caminhoIniDemo(pasta.path())}) {
            if (outro != existente) {
                EXPECT_FALSE(QFile::exists(outro)) << caso.descricao;
            }
        }
    }
}

TEST(DemoInstalacaoRecusa, OpcoesInvalidasNaoCriamNada)
{
    // A negative posting count, and year 0 with otherwise valid options.
    const DemoOpcoes casos[] = {opcoes(anoDoTeste, -1), [] {
                                    DemoOpcoes o = opcoes(anoDoTeste, 100);
                                    o.ano = 0;
                                    return o;
                                }()};
    for (const DemoOpcoes& o : casos) {
        QTemporaryDir pasta;
        EXPECT_THROW(data::demo::criarInstalacaoDemo(pasta.path(), o), data::demo::ErroDemo);
        // The folder must stay empty, so the refusal comes before anything is written.
        EXPECT_TRUE(QDir(pasta.path()).isEmpty());
    }
}

}  // namespace
