#include "reports/uDm_QuadroSaude5_2021.h"

namespace qarn::reports {

TdmQuadroSaude5_2021::TdmQuadroSaude5_2021(QObject* AOwner, const QString& strConn)
    : ModuloQuadroSaude(AOwner, strConn, QStringLiteral(":/layouts/QuadroSaude5_2021.json"))
{
    Relatorio->ligaDados(QStringLiteral("ppQ5A"), &cdsQ5A);
    Relatorio->ligaDados(QStringLiteral("ppQ5B"), &cdsQ5B);
    Relatorio->ligaDados(QStringLiteral("ppQ5C"), &cdsQ5C);
    subRelatorioA_ = item(QStringLiteral("ppSubRelatorioA"))->subRelatorio();
    banda(QStringLiteral("ppGroupHeaderBand1"))->BeforePrint = [this] { ppGroupHeaderBand1BeforePrint(); };
    banda(QStringLiteral("ppGroupFooterBand1"))->BeforePrint = [this] { ppGroupFooterBand1BeforePrint(); };
    banda(QStringLiteral("ppGroupHeaderBand5"))->BeforePrint = [this] { ppGroupHeaderBand5BeforePrint(); };
}

bool TdmQuadroSaude5_2021::Imprime(const QString& dataIniText, const QString& dataFimText, const QDate&,
                                   const QDate& dataFimDate, bool imprimir, bool NovoLayout)
{
    return imprimeGerado(dataIniText, dataFimText, imprimir, [&] {
        return statements::geraQuadro5(conexao(), dataFimDate, grUnidIndex, NovoLayout, cdsQ5A, cdsQ5B, cdsQ5C);
    });
}

// The rules apply to the GRUPO of the group of table A being printed.
bool TdmQuadroSaude5_2021::grupoDeAplicacoesMinimas() const
{
    return subRelatorioA_->valor(QStringLiteral("GRUPO")).toString() ==
           QStringLiteral("APLICAÇÕES MÍNIMAS OBRIGATÓRIAS");
}

void TdmQuadroSaude5_2021::ppGroupHeaderBand1BeforePrint()
{
    const bool mostra = !grupoDeAplicacoesMinimas();
    for (const char* nome : {"ppLblPrevAtualizada", "ppLblArrecadacao", "ppLblAtePeriodo", "ppLinhaTitulosA"})
        item(QString::fromLatin1(nome))->setVisivel(mostra);
}

void TdmQuadroSaude5_2021::ppGroupFooterBand1BeforePrint()
{
    banda(QStringLiteral("ppGroupFooterBand1"))->setVisivel(!grupoDeAplicacoesMinimas());
}

void TdmQuadroSaude5_2021::ppGroupHeaderBand5BeforePrint()
{
    banda(QStringLiteral("ppGroupHeaderBand5"))
        ->setVisivel(!Relatorio->valor(QStringLiteral("SUBGRUPO")).toString().trimmed().isEmpty());
}

std::vector<FolhaPlanilha> TdmQuadroSaude5_2021::folhas()
{
    const QString grupo = QStringLiteral("GRUPO");
    return {{QStringLiteral("Quadro 5 A"),
             &cdsQ5A,
             {{grupo, QStringLiteral("Grupo")},
              {QStringLiteral("SUBGRUPO"), QStringLiteral("Subgrupo")},
              {QStringLiteral("TITULO"), QStringLiteral("Receita")},
              {QStringLiteral("VALOR1"), QStringLiteral("Previsão Atualizada")},
              {QStringLiteral("VALOR2"), QStringLiteral("Arrecadação até o Período")}}},
            {QStringLiteral("Quadro 5 B"),
             &cdsQ5B,
             {{grupo, QStringLiteral("Grupo")},
              {QStringLiteral("COLUNA1"), QStringLiteral("Coluna 1")},
              {QStringLiteral("VALOR1"), QStringLiteral("Valor da Coluna 1")},
              {QStringLiteral("COLUNA2"), QStringLiteral("Coluna 2")},
              {QStringLiteral("VALOR2"), QStringLiteral("Valor da Coluna 2")}}},
            {QStringLiteral("Quadro 5 C"),
             &cdsQ5C,
             {{grupo, QStringLiteral("Grupo")},
              {QStringLiteral("SUBGRUPO"), QStringLiteral("Subgrupo")},
              {QStringLiteral("TITULO"), QStringLiteral("Despesa")},
              {QStringLiteral("DOTACAO"), QStringLiteral("Dotação Atualizada (para o Exercício) - Valor")},
              {QStringLiteral("DOTACAO_PER"), QStringLiteral("Dotação Atualizada (para o Exercício) - %")},
              {QStringLiteral("EMPENHADO"), QStringLiteral("Despesa Empenhada (até o Período) - Valor")},
              {QStringLiteral("EMPENHADO_PER"), QStringLiteral("Despesa Empenhada (até o Período) - %")},
              {QStringLiteral("LIQUIDADO"), QStringLiteral("Despesa Liquidada (até o Período) - Valor")},
              {QStringLiteral("LIQUIDADO_PER"), QStringLiteral("Despesa Liquidada (até o Período) - %")},
              {QStringLiteral("PAGO"), QStringLiteral("Despesa Paga (até o Período) - Valor")},
              {QStringLiteral("PAGO_PER"), QStringLiteral("Despesa Paga (até o Período) - %")}}}};
}

} // namespace qarn::reports
