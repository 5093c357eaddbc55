// The one pass over the journal against the reference reading (the specified column queries):
// both must give the same statement tables, row by row and cell by cell, on the demo database and
// on seeded random journals full of the rows that trip a classification up.
#include "DiarioAleatorio.h"
#include "TempDatabase.h"

#include "data/demo/DemoInstalacao.h"
#include "statements/ExportaQuadro.h"
#include "statements/GeracaoQuadros.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qarn;
using dataset::ClientDataSet;
using statements::ModoLeitura;
using statements::TabelasDosQuadros;

namespace {

struct Caso {
    int quadro;
    QDate fim;
    int unidade;
    bool novoLayout;
};

QString descricao(const Caso& c)
{
    return QStringLiteral("quadro %1 até %2, unidade %3%4")
        .arg(c.quadro)
        .arg(c.fim.toString(Qt::ISODate))
        .arg(c.unidade)
        .arg(c.novoLayout ? QStringLiteral(", novo leiaute") : QString());
}

// Every statement, several end dates (rows after each are left out), both units, and both revenue
// layouts where statement 1 is read.
std::vector<Caso> casos(int ano)
{
    std::vector<Caso> r;
    for (int quadro : {1, 2, 3, 5})
        for (const QDate& fim : {QDate(ano, 1, 31), QDate(ano, 6, 30), QDate(ano, 12, 31)})
            for (int unidade : {0, 1})
                for (bool novoLayout : {false, true})
                    if (!novoLayout || quadro == 1 || quadro == 5)
                        r.push_back({quadro, fim, unidade, novoLayout});
    return r;
}

statements::Geracao gera(db::Connection& con, const Caso& c, TabelasDosQuadros& t, ModoLeitura modo)
{
    switch (c.quadro) {
    case 1:
        return statements::geraQuadro1(con, c.fim, c.unidade, c.novoLayout, t.cdsQ1, modo);
    case 2:
        return statements::geraQuadro2(con, c.fim, c.unidade, t.cdsQ2, modo);
    case 3:
        return statements::geraQuadro3(con, c.fim, c.unidade, t.cdsQ3, modo);
    default:
        return statements::geraQuadro5(con, c.fim, c.unidade, c.novoLayout, t.cdsQ5A, t.cdsQ5B, t.cdsQ5C, modo);
    }
}

// Same rows in the same order, same fields, same values and the same Nulls.
void esperaIguais(ClientDataSet& obtida, ClientDataSet& esperada, const QString& onde)
{
    ASSERT_EQ(obtida.recordCount(), esperada.recordCount()) << qPrintable(onde);
    int linha = 0;
    for (obtida.first(), esperada.first(); !esperada.eof(); obtida.next(), esperada.next(), ++linha) {
        for (const auto& def : esperada.fieldDefs()) {
            const QVariant a = obtida.value(def.name);
            const QVariant b = esperada.value(def.name);
            ASSERT_TRUE(a.isNull() == b.isNull() && (b.isNull() || a == b))
                << qPrintable(onde) << ", linha " << linha << ", campo " << qPrintable(def.name) << ": "
                << qPrintable(a.toString()) << " em vez de " << qPrintable(b.toString());
        }
    }
}

// Both readings of one case; returns the number of rows of the reference tables.
int comparaLeituras(db::Connection& con, const Caso& c)
{
    TabelasDosQuadros passagem, referencia;
    const auto g1 = gera(con, c, passagem, ModoLeitura::UmaPassagem);
    const auto g2 = gera(con, c, referencia, ModoLeitura::Referencia);
    EXPECT_EQ(g1.gerado, g2.gerado) << qPrintable(descricao(c));
    EXPECT_EQ(g1.motivo, g2.motivo) << qPrintable(descricao(c));
    int linhas = 0;
    const auto obtidas = statements::tabelasDoQuadro(c.quadro, passagem);
    const auto esperadas = statements::tabelasDoQuadro(c.quadro, referencia);
    for (size_t i = 0; i < esperadas.size(); ++i) {
        esperaIguais(*obtidas[i].second, *esperadas[i].second,
                     descricao(c) + QStringLiteral(", ") + esperadas[i].first);
        linhas += esperadas[i].second->recordCount();
    }
    return linhas;
}

class LeituraUnicaAleatoria : public ::testing::TestWithParam<quint32> {};

}  // namespace

TEST_P(LeituraUnicaAleatoria, GivesTheReferenceTablesForEveryStatementDateUnitAndLayout)
{
    test::TempDatabase database;
    test::DiarioAleatorio(database.connection(), GetParam()).preenche(3000);
    int linhas = 0;
    for (const Caso& c : casos(2023))
        linhas += comparaLeituras(database.connection(), c);
    // The comparison must be over real rows, not over tables of titles and zeros.
    EXPECT_GT(linhas, 1500);
}

INSTANTIATE_TEST_SUITE_P(Sementes, LeituraUnicaAleatoria, ::testing::Values(1u, 2u, 3u));

TEST(LeituraUnicaDemo, GivesTheReferenceTablesOnTheDemoDatabase)
{
    QTemporaryDir pasta;
    data::demo::DemoOpcoes opcoes;
    opcoes.lancamentos = 20000;
    data::demo::criarInstalacaoDemo(pasta.path(), opcoes);
    db::Connection con;
    con.open(test::embeddedParams(data::demo::caminhoBancoDemo(pasta.path(), opcoes.ano)));
    for (const Caso& c : casos(opcoes.ano))
        comparaLeituras(con, c);
}

// A period's statements generated together, in one snapshot and one pass, are the statements
// generated one by one.
TEST(LeituraUnicaLista, SeveralStatementsInOneGenerationMatchEachGeneratedAlone)
{
    test::TempDatabase database;
    test::DiarioAleatorio(database.connection(), 7).preenche(2000);
    db::Connection& con = database.connection();
    const QDate fim(2023, 9, 30);
    TabelasDosQuadros juntos;
    ASSERT_TRUE(statements::geraQuadros(con, fim, 1, true, {1, 2, 3, 5}, juntos).gerado);
    for (int quadro : {1, 2, 3, 5}) {
        TabelasDosQuadros sozinho;
        ASSERT_TRUE(gera(con, {quadro, fim, 1, true}, sozinho, ModoLeitura::Referencia).gerado);
        const auto obtidas = statements::tabelasDoQuadro(quadro, juntos);
        const auto esperadas = statements::tabelasDoQuadro(quadro, sozinho);
        for (size_t i = 0; i < esperadas.size(); ++i)
            esperaIguais(*obtidas[i].second, *esperadas[i].second, esperadas[i].first);
    }
}
