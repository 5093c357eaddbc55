#include "reports/uDm_QuadroSaude2_2021.h"

namespace qarn::reports {

TdmQuadroSaude2_2021::TdmQuadroSaude2_2021(QObject* AOwner, const QString& strConn)
    : ModuloQuadroSaude(AOwner, strConn, QStringLiteral(":/layouts/QuadroSaude2_2021.json"))
{
    Relatorio->ligaDados(QStringLiteral("ppDados"), &cdsQ2);
    banda(QStringLiteral("ppGroupHeaderBand1"))->BeforePrint = [this] { ppGroupHeaderBand1BeforePrint(); };
}

bool TdmQuadroSaude2_2021::Imprime(const QString& dataIniText, const QString& dataFimText, const QDate&,
                                   const QDate& dataFimDate, bool imprimir)
{
    return imprimeGerado(dataIniText, dataFimText, imprimir,
                         [&] { return statements::geraQuadro2(conexao(), dataFimDate, grUnidIndex, cdsQ2); });
}

void TdmQuadroSaude2_2021::ppGroupHeaderBand1BeforePrint()
{
    if (Relatorio->valor(QStringLiteral("QUADRO")).toInt() == 1)
        item(QStringLiteral("ppLblTitulo"))->setTexto(QStringLiteral("RECEITAS VINCULADAS"));
}

std::vector<FolhaPlanilha> TdmQuadroSaude2_2021::folhas()
{
    return {{QStringLiteral("Quadro 2"),
             &cdsQ2,
             {{QStringLiteral("TITULO"), QStringLiteral("Seção")},
              {QStringLiteral("FONGRUPO"), QStringLiteral("Fonte Recurso")},
              {QStringLiteral("FONGRUPODESC"), QStringLiteral("Descrição da Fonte")},
              {QStringLiteral("VINGRUPO"), QStringLiteral("Cód. Aplic. (Grupo)")},
              {QStringLiteral("VINCODIGO"), QStringLiteral("Cód. Aplic.")},
              {QStringLiteral("VINCODIGONOME"), QStringLiteral("Descrição da Aplicação")},
              {QStringLiteral("CODRE"), QStringLiteral("Classificação Econômica da Receita")},
              {QStringLiteral("NOMRE"), QStringLiteral("Descrição da Receita")},
              {QStringLiteral("PREV_INICIAL"), QStringLiteral("Previsão Inicial do Exercício")},
              {QStringLiteral("PREV_ATUAL"), QStringLiteral("Previsão Atualizada do Exercício")},
              {QStringLiteral("ACUMULADO"), QStringLiteral("Arrecadação até o Período")}}}};
}

} // namespace qarn::reports
