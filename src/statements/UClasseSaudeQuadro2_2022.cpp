/*
 * Fills the dataset of statement 2 with one block of revenue rows per section, keyed by resource
 * group, earmark and revenue code. Both sections use the same family; only the SQL filter and the
 * journal lookup change with the section. TEnsinoQ2's static fields must be set before GeraQuadro.
 */
#include "statements/UClasseSaudeQuadro2_2022.h"

#include "platform/db/Connection.h"
#include "statements/CamposQuadros.h"
#include "statements/GeraLinhas.h"
#include "statements/LeituraUnica.h"
#include "statements/SqlQuadro2.h"

namespace qarn::statements {

using dataset::FieldType;
using q2::Coluna;
using q2::Secao;

namespace {

// These are both the text columns read and the fields that descritivosPorNome copies into each
// row.
const QStringList kDescritivos = {QStringLiteral("FONGRUPO"),      QStringLiteral("FONGRUPODESC"),
                                  QStringLiteral("VINGRUPO"),      QStringLiteral("VINCODIGO"),
                                  QStringLiteral("VINCODIGONOME"), QStringLiteral("CODRE"),
                                  QStringLiteral("NOMRE")};

const FamiliaColunas& familia()
{
    static const FamiliaColunas f = [] {
        FamiliaColunas r;
        r.camposChave = QStringLiteral("QUADRO;FONGRUPO;VINGRUPO;VINCODIGO;CODRE");
        r.colunasChave = {QStringLiteral("FONGRUPO"), QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO"),
                          QStringLiteral("CODRE")};
        r.camposValor = {QStringLiteral("PREV_INICIAL"), QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADO")};
        r.aliasesValor = {q2::aliasValor(Coluna::PrevisaoInicial), q2::aliasValor(Coluna::PrevisaoAtual),
                          q2::aliasValor(Coluna::Arrecadado)};
        // Uses RegraDeducao::ComSinal, where statement 1 uses ValorAbsoluto.
        r.deducao = RegraDeducao::ComSinal;
        r.colunasTexto = kDescritivos;
        r.descritivos = descritivosPorNome(kDescritivos);
        r.cabecalho = [](int coluna) { return q2::cabecalho(Coluna(coluna)); };
        r.cauda = q2::cauda();
        return r;
    }();
    return f;
}

// Four columns, one more than the value fields; Deducoes has no field of its own.
constexpr Coluna kColunas[] = {Coluna::PrevisaoInicial, Coluna::PrevisaoAtual, Coluna::Arrecadado, Coluna::Deducoes};

std::vector<ResultadoColuna> colunas(Leitura& con, Secao s)
{
    return colunasDaLeitura(
        con, familia(), kColunas, ParteQuadro2, TEnsinoQ2::DataFimSQL,
        [&](Coluna c) { return q2::clausula(s, c, TEnsinoQ2::DataFimSQL); },
        [&](const DiarioAgregado& d, Coluna c) { return d.quadro2(s, c); });
}

void secao(dataset::ClientDataSet& cds, Leitura& con, Secao s, const QString& titulo)
{
    // The section number doubles as the seq, so receitas vinculadas sort before aplicações
    // financeiras in the index. The section title takes the place of statement 1's line prefix.
    GeraLinhas(familia(), 1, int(s), titulo, colunas(con, s), cds, TEnsinoQ2::Divisor, con.rastro);
}

}  // namespace

void TEnsinoQ2::GeraQuadro(Leitura& Conexao, dataset::ClientDataSet& CDS, const QString&)
{
    preparaTabela(CDS, camposQuadro2());
    secao(CDS, Conexao, Secao::ReceitasVinculadas, QStringLiteral("RECEITAS VINCULADAS"));
    secao(CDS, Conexao, Secao::AplicacoesFinanceiras, QStringLiteral("APLICAÇÕES FINANCEIRAS"));
    CDS.setIndexFieldNames(QStringLiteral("QUADRO;SEQ;FONGRUPO;VINGRUPO;VINCODIGO;CODRE"));
    CDS.open();
}

}  // namespace qarn::statements
