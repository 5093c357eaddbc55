/*
 * Fills the dataset of statement 1 with title rows, revenue rows read for each group, and total
 * rows that add up other seqs. familia describes, once, the key, text and value columns every
 * group shares. For each column, colunasDaLeitura is given both the column's SQL filter and its
 * lookup in the aggregated journal. TEnsinoQ1's static fields must be set before GeraQuadro, since
 * the filters and the divisor read them.
 */
#include "statements/UClasseSaudeQuadro1_2022.h"

#include "platform/db/Connection.h"
#include "statements/CamposQuadros.h"
#include "statements/GeraLinhas.h"
#include "statements/LeituraUnica.h"
#include "statements/SqlQuadro1.h"

namespace qarn::statements {

using dataset::FieldType;
using q1::Coluna;
using q1::Grupo;

namespace {

const QString kPrefixoLinha = QStringLiteral("           ");  // eleven blanks: data rows print in regular type

const FamiliaColunas& familia()
{
    // Built on first use and shared by every call afterwards. Four columns are read but only three
    // value fields are named; Deducoes has none of its own.
    static const FamiliaColunas f = [] {
        FamiliaColunas r;
        r.camposChave = QStringLiteral("QUADRO;RECEITA");
        r.colunasChave = {QStringLiteral("CODRE")};
        r.colunasTexto = {QStringLiteral("CODRE"), QStringLiteral("NOMRE")};
        r.camposValor = {QStringLiteral("PREV_INICIAL"), QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADO")};
        r.aliasesValor = {q1::aliasValor(Coluna::PrevisaoInicial), q1::aliasValor(Coluna::PrevisaoAtual),
                          q1::aliasValor(Coluna::Arrecadado)};
        r.deducao = RegraDeducao::ValorAbsoluto;
        r.descritivos = [](dataset::ClientDataSet& cds, const LinhaLida& q, const QString& titulo) {
            const QString codigo = q.text(QStringLiteral("CODRE"));
            cds.setValue(QStringLiteral("RECEITA"), codigo);
            // TITULO is the title it is given, then the code, " - " and the name. Given
            // kPrefixoLinha, code "1" and name "X", it is eleven blanks followed by "1 - X".
            cds.setValue(QStringLiteral("TITULO"),
                         titulo + codigo + QStringLiteral(" - ") + q.text(QStringLiteral("NOMRE")));
        };
        r.cabecalho = [](int coluna) { return q1::cabecalho(Coluna(coluna)); };
        r.cauda = q1::cauda();
        return r;
    }();
    return f;
}

constexpr Coluna kColunas[] = {Coluna::PrevisaoInicial, Coluna::PrevisaoAtual, Coluna::Arrecadado, Coluna::Deducoes};

void titulo(dataset::ClientDataSet& cds, Leitura&, int seq, const QString& texto)
{
    GeraTitulo(1, seq, texto, cds);
}

std::vector<ResultadoColuna> colunas(Leitura& con, Grupo grupo)
{
    return colunasDaLeitura(
        con, familia(), kColunas, ParteQuadro1, TEnsinoQ1::DataFimSQL,
        [&](Coluna c) { return q1::clausula(grupo, c, TEnsinoQ1::DataFimSQL, TEnsinoQ1::NovoLayout); },
        [&](const DiarioAgregado& d, Coluna c) { return d.quadro1(grupo, c); });
}

void dados(dataset::ClientDataSet& cds, Leitura& con, int seq, Grupo grupo)
{
    // Data rows take the seq right after their title and use the global divisor and the reading's
    // trace.
    GeraLinhas(familia(), 1, seq, kPrefixoLinha, colunas(con, grupo), cds, TEnsinoQ1::Divisor, con.rastro);
}

void total(dataset::ClientDataSet& cds, Leitura& con, int seq, const QString& formula)
{
    TotalizaSeq(QStringLiteral("SEQ"), seq, formula, cds, con.rastro);
}

}  // namespace

void TEnsinoQ1::GeraQuadro(Leitura& Conexao, dataset::ClientDataSet& CDS)
{
    preparaTabela(CDS, camposQuadro1());

    titulo(CDS, Conexao, 1, QStringLiteral("A) RECEITAS TOTAIS DE IMPOSTOS E TRANSFERÊNCIAS"));
    titulo(CDS, Conexao, 2, QStringLiteral("    PROPRIOS"));
    titulo(CDS, Conexao, 3, QStringLiteral("       IMPOSTOS"));
    dados(CDS, Conexao, 4, Grupo::Impostos);
    // The formula lists the seqs to add, each followed by '+'. The total is set for seq 3, the
    // title above the data.
    total(CDS, Conexao, 3, QStringLiteral("4+"));

    titulo(CDS, Conexao, 10, QStringLiteral("       DÍVIDA ATIVA DE IMPOSTOS"));
    dados(CDS, Conexao, 11, Grupo::DividaAtiva);
    total(CDS, Conexao, 10, QStringLiteral("11+"));

    titulo(CDS, Conexao, 20, QStringLiteral("       JUROS E MULTAS DE IMPOSTOS E DE DÍVIDA ATIVA DE IMPOSTOS"));
    dados(CDS, Conexao, 21, Grupo::JurosMultas);
    total(CDS, Conexao, 20, QStringLiteral("21+"));

    // Adds the three subgroup totals, so it must come after them.
    total(CDS, Conexao, 2, QStringLiteral("3+10+20+"));

    titulo(CDS, Conexao, 30, QStringLiteral("    TRANSFERÊNCIAS"));
    titulo(CDS, Conexao, 31, QStringLiteral("       FEDERAIS"));
    dados(CDS, Conexao, 32, Grupo::Federais);
    total(CDS, Conexao, 31, QStringLiteral("32+"));

    titulo(CDS, Conexao, 40, QStringLiteral("       ESTADUAIS"));
    dados(CDS, Conexao, 41, Grupo::Estaduais);
    total(CDS, Conexao, 40, QStringLiteral("41+"));

    total(CDS, Conexao, 30, QStringLiteral("31+40+"));

    titulo(CDS, Conexao, 50, QStringLiteral("TOTAL DE RECEITAS"));
    // Statement 5 reads seqs 2, 31, 40 and 50 of this dataset.
    total(CDS, Conexao, 50, QStringLiteral("2+30+"));

    // The index orders rows by seq, whatever order they were appended in.
    CDS.setIndexFieldNames(QStringLiteral("QUADRO;SEQ;RECEITA"));
    CDS.open();
}

}  // namespace qarn::statements
