/*
 * Report module for statement 2. It binds ppDados to cdsQ2, generates the table through
 * geraQuadro2 and retitles the group header when group 1 starts.
 */
#include "reports/uDm_QuadroSaude2_2021.h"

namespace qarn::reports {

TdmQuadroSaude2_2021::TdmQuadroSaude2_2021(QObject* AOwner, const QString& strConn)
    : ModuloQuadroSaude(AOwner, strConn, QStringLiteral(":/layouts/QuadroSaude2_2021.json"))
{
    usaModeloOriginal();
}

ModuloQuadroSaude::PecasDoModelo TdmQuadroSaude2_2021::pecasExigidas() const
{
    return {{"ppGroupHeaderBand1"}, {"ppLblTitulo"}, {}, {"ppDados"}};
}

void TdmQuadroSaude2_2021::ligaModelo()
{
    Relatorio->ligaDados(QStringLiteral("ppDados"), &cdsQ2);
    banda(QStringLiteral("ppGroupHeaderBand1"))->BeforePrint = [this] { ppGroupHeaderBand1BeforePrint(); };
}

bool TdmQuadroSaude2_2021::Imprime(const QString& dataIniText, const QString& dataFimText, const QDate&,
                                   const QDate& dataFimDate, bool imprimir, bool)
{
    // Neither the start date nor NovoLayout is passed on; geraQuadro2 takes only the end date.
    return imprimeGerado(dataIniText, dataFimText, imprimir,
                         [&] { return statements::geraQuadro2(conexao(), dataFimDate, grUnidIndex, cdsQ2, leitura); });
}

void TdmQuadroSaude2_2021::ppGroupHeaderBand1BeforePrint()
{
    // Only QUADRO 1 sets this text. For any other value the handler leaves the label as it stands.
    if (Relatorio->valor(QStringLiteral("QUADRO")).toInt() == 1)
        item(QStringLiteral("ppLblTitulo"))->setTexto(QStringLiteral("RECEITAS VINCULADAS"));
}

void TdmQuadroSaude2_2021::recebeTabelas(statements::TabelasDosQuadros& tabelas)
{
    copiaTabela(tabelas.cdsQ2, cdsQ2);
}

std::vector<FolhaPlanilha> TdmQuadroSaude2_2021::folhas()
{
    return {{QStringLiteral("Quadro 2"), &cdsQ2, colunasPlanilha(statements::camposQuadro2())}};
}

}  // namespace qarn::reports
