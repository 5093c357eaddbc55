/*
 * Fills the dataset of statement 3 with the expenditure rows of the typical and the atypical
 * subfunctions. The family keys rows by function, subfunction, resource, earmark, category and
 * modalidade, and names each of the five value fields after its query column. TEnsinoQ3's static
 * fields must be set before GeraQuadro; statement 5 sets them before building this dataset.
 */
#include "statements/UClasseSaudeQuadro3_2021.h"

#include "platform/db/Connection.h"
#include "statements/CamposQuadros.h"
#include "statements/GeraLinhas.h"
#include "statements/LeituraUnica.h"
#include "statements/SqlQuadro3.h"

namespace qarn::statements {

using dataset::FieldType;
using q3::Coluna;
using q3::Secao;

namespace {

const QStringList kDescritivos = {
    QStringLiteral("FUNCAO"),     QStringLiteral("SUBFUNCAO"),     QStringLiteral("FUNCAONOME"),
    QStringLiteral("FONGRUPO"),   QStringLiteral("FONGRUPODESC"),  QStringLiteral("VINGRUPO"),
    QStringLiteral("VINCODIGO"),  QStringLiteral("VINCODIGONOME"), QStringLiteral("CATEC"),
    QStringLiteral("MODALIDADE"), QStringLiteral("NOME")};

const FamiliaColunas& familia()
{
    static const FamiliaColunas f = [] {
        FamiliaColunas r;
        r.camposChave = QStringLiteral("QUADRO;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC;MODALIDADE");
        r.colunasChave = {QStringLiteral("FUNCAO"),    QStringLiteral("SUBFUNCAO"), QStringLiteral("FONGRUPO"),
                          QStringLiteral("VINGRUPO"),  QStringLiteral("VINCODIGO"), QStringLiteral("CATEC"),
                          QStringLiteral("MODALIDADE")};
        // Field and alias share the name from aliasValor, so the fields are INICIAL to PAGO, the
        // names statement 5 sums.
        for (Coluna c : {Coluna::Inicial, Coluna::Atualizado, Coluna::Empenhado, Coluna::Liquidado, Coluna::Pago}) {
            r.camposValor << q3::aliasValor(c);
            r.aliasesValor << q3::aliasValor(c);
        }
        r.colunasTexto = kDescritivos;
        r.descritivos = descritivosPorNome(kDescritivos);
        r.cabecalho = [](int coluna) { return q3::cabecalho(Coluna(coluna)); };
        r.cauda = q3::cauda();
        return r;
    }();
    return f;
}

constexpr Coluna kColunas[] = {Coluna::Inicial, Coluna::Atualizado, Coluna::Empenhado, Coluna::Liquidado, Coluna::Pago};

std::vector<ResultadoColuna> colunas(Leitura& con, Secao s)
{
    return colunasDaLeitura(
        con, familia(), kColunas, ParteQuadro3, TEnsinoQ3::DataFimSQL,
        [&](Coluna c) { return q3::clausula(s, c, TEnsinoQ3::DataFimSQL); },
        [&](const DiarioAgregado& d, Coluna c) { return d.quadro3(s, c); });
}

void secao(dataset::ClientDataSet& cds, Leitura& con, Secao s, int seq, const QString& titulo)
{
    // Unlike statements 1 and 2, the section goes in the first number passed to GeraLinhas, and
    // the seq is given separately.
    GeraLinhas(familia(), int(s), seq, titulo, colunas(con, s), cds, TEnsinoQ3::Divisor, con.rastro);
}

}  // namespace

void TEnsinoQ3::GeraQuadro(Leitura& Conexao, dataset::ClientDataSet& CDS)
{
    preparaTabela(CDS, camposQuadro3());
    secao(CDS, Conexao, Secao::Tipicas, 1, QStringLiteral("FUNÇÃO: 10 - SAÚDE / SUBFUNÇÕES TÍPICAS DA SAÚDE"));
    secao(CDS, Conexao, Secao::Atipicas, 3, QStringLiteral("FUNÇÃO: 10 - SAÚDE / SUBFUNÇÕES ATÍPICAS DA SAÚDE"));
    // The index has no SEQ, so rows sort by their key fields from QUADRO on.
    CDS.setIndexFieldNames(QStringLiteral("QUADRO;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC;MODALIDADE"));
    CDS.open();
}

}  // namespace qarn::statements
