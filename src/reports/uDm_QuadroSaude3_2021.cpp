/*
 * Report module for statement 3. It binds ppDados to cdsQ3, generates the table through
 * geraQuadro3, and stripes the detail lines by toggling a shape before each one prints.
 */
#include "reports/uDm_QuadroSaude3_2021.h"

namespace qarn::reports {

TdmQuadroSaude3_2021::TdmQuadroSaude3_2021(QObject* AOwner, const QString& strConn)
    : ModuloQuadroSaude(AOwner, strConn, QStringLiteral(":/layouts/QuadroSaude3_2021.json"))
{
    usaModeloOriginal();
}

ModuloQuadroSaude::PecasDoModelo TdmQuadroSaude3_2021::pecasExigidas() const
{
    return {{"ppDetailBand1"}, {"ppShape1"}, {}, {"ppDados"}};
}

void TdmQuadroSaude3_2021::ligaModelo()
{
    Relatorio->ligaDados(QStringLiteral("ppDados"), &cdsQ3);
    banda(QStringLiteral("ppDetailBand1"))->BeforePrint = [this] { ppDetailBand1BeforePrint(); };
}

bool TdmQuadroSaude3_2021::Imprime(const QString& dataIniText, const QString& dataFimText, const QDate&,
                                   const QDate& dataFimDate, bool imprimir, bool)
{
    // Only the end date reaches geraQuadro3. The start date and NovoLayout are not used.
    return imprimeGerado(dataIniText, dataFimText, imprimir,
                         [&] { return statements::geraQuadro3(conexao(), dataFimDate, grUnidIndex, cdsQ3, leitura); });
}

// Consecutive lines alternate between shaded and plain.
void TdmQuadroSaude3_2021::ppDetailBand1BeforePrint()
{
    report::ItemRelatorio* faixa = item(QStringLiteral("ppShape1"));
    // This works because the handler runs once per line, in order. Starting from the layout's
    // stored visibility, line one gets the opposite state, line two the stored state, and so on.
    faixa->setVisivel(!faixa->visivel());
}

void TdmQuadroSaude3_2021::recebeTabelas(statements::TabelasDosQuadros& tabelas)
{
    copiaTabela(tabelas.cdsQ3, cdsQ3);
}

std::vector<FolhaPlanilha> TdmQuadroSaude3_2021::folhas()
{
    return {{QStringLiteral("Quadro 3"), &cdsQ3, colunasPlanilha(statements::camposQuadro3())}};
}

}  // namespace qarn::reports
