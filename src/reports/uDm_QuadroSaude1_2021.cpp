/*
 * Report module for statement 1. It binds the ppDados pipeline to cdsQ1, hooks the detail band so
 * each line's type weight follows its label, and generates the table through geraQuadro1 when
 * printing. pecasExigidas lists the band, items and pipeline that ligaModelo and the band handler
 * look up by name.
 */
#include "reports/uDm_QuadroSaude1_2021.h"

#include <array>

namespace qarn::reports {

namespace {

// The detail line's items whose weight follows the line.
constexpr std::array<const char*, 4> kItensDaLinha{"ppTITULO", "ppPREV_INICIAL", "ppPREV_ATUAL", "ppACUMULADO"};

}  // namespace

TdmQuadroSaude1_2021::TdmQuadroSaude1_2021(QObject* AOwner, const QString& strConn)
    : ModuloQuadroSaude(AOwner, strConn, QStringLiteral(":/layouts/QuadroSaude1_2021.json"))
{
    usaModeloOriginal();
}

ModuloQuadroSaude::PecasDoModelo TdmQuadroSaude1_2021::pecasExigidas() const
{
    return {{"ppDetailBand1"}, {kItensDaLinha.begin(), kItensDaLinha.end()}, {}, {"ppDados"}};
}

void TdmQuadroSaude1_2021::ligaModelo()
{
    Relatorio->ligaDados(QStringLiteral("ppDados"), &cdsQ1);
    banda(QStringLiteral("ppDetailBand1"))->BeforePrint = [this] { ppDetailBand1BeforePrint(); };
}

bool TdmQuadroSaude1_2021::Imprime(const QString& dataIniText, const QString& dataFimText, const QDate&,
                                   const QDate& dataFimDate, bool imprimir, bool NovoLayout)
{
    // Only the end date reaches the generator. The start appears only as text handed to
    // imprimeGerado.
    return imprimeGerado(dataIniText, dataFimText, imprimir, [&] {
        return statements::geraQuadro1(conexao(), dataFimDate, grUnidIndex, NovoLayout, cdsQ1, leitura);
    });
}

// Lines whose label starts with ten blanks are the detail lines, in regular type; the others are
// titles and totals, in bold.
void TdmQuadroSaude1_2021::ppDetailBand1BeforePrint()
{
    // Example: a label beginning with ten blanks trims to empty, giving regular type, while
    // "RECEITA" starting at column one gives bold.
    const bool negrito = !Relatorio->valor(QStringLiteral("TITULO")).toString().left(10).trimmed().isEmpty();
    for (const char* nome : kItensDaLinha)
        item(QString::fromLatin1(nome))->fonte.negrito = negrito;
}

// Statement 1's table is taken from a set generated together with the other statements, instead of
// being generated here.
void TdmQuadroSaude1_2021::recebeTabelas(statements::TabelasDosQuadros& tabelas)
{
    copiaTabela(tabelas.cdsQ1, cdsQ1);
}

std::vector<FolhaPlanilha> TdmQuadroSaude1_2021::folhas()
{
    return {{QStringLiteral("Quadro 1"), &cdsQ1, colunasPlanilha(statements::camposQuadro1())}};
}

}  // namespace qarn::reports
