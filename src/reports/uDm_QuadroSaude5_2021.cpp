/*
 * Report module for statement 5. It binds three pipelines: A and B feed the sub-reports and C
 * feeds the report itself, and one geraQuadro5 call fills all three. Table A's headings and group
 * footer are hidden for the minimum-application group. ligaModelo stores the sub-report A pointer
 * that the group handlers read, so it must run before anything prints. folhas gives one worksheet
 * per table, in A, B, C order.
 */
#include "reports/uDm_QuadroSaude5_2021.h"

#include <array>

namespace qarn::reports {

namespace {

// The headings of table A that the minimum-application group does without.
constexpr std::array<const char*, 4> kTitulosDeA{"ppLblPrevAtualizada", "ppLblArrecadacao", "ppLblAtePeriodo",
                                                 "ppLinhaTitulosA"};

}  // namespace

TdmQuadroSaude5_2021::TdmQuadroSaude5_2021(QObject* AOwner, const QString& strConn)
    : ModuloQuadroSaude(AOwner, strConn, QStringLiteral(":/layouts/QuadroSaude5_2021.json"))
{
    usaModeloOriginal();
}

ModuloQuadroSaude::PecasDoModelo TdmQuadroSaude5_2021::pecasExigidas() const
{
    return {{"ppGroupHeaderBand1", "ppGroupFooterBand1", "ppGroupHeaderBand5"},
            {kTitulosDeA.begin(), kTitulosDeA.end()},
            {"ppSubRelatorioA"},
            {"ppQ5A", "ppQ5B", "ppQ5C"}};
}

void TdmQuadroSaude5_2021::ligaModelo()
{
    Relatorio->ligaDados(QStringLiteral("ppQ5A"), &cdsQ5A);
    Relatorio->ligaDados(QStringLiteral("ppQ5B"), &cdsQ5B);
    Relatorio->ligaDados(QStringLiteral("ppQ5C"), &cdsQ5C);
    // Kept so the handlers read GRUPO from sub-report A's current row, not from the main report's.
    subRelatorioA_ = item(QStringLiteral("ppSubRelatorioA"))->subRelatorio();
    banda(QStringLiteral("ppGroupHeaderBand1"))->BeforePrint = [this] { ppGroupHeaderBand1BeforePrint(); };
    banda(QStringLiteral("ppGroupFooterBand1"))->BeforePrint = [this] { ppGroupFooterBand1BeforePrint(); };
    banda(QStringLiteral("ppGroupHeaderBand5"))->BeforePrint = [this] { ppGroupHeaderBand5BeforePrint(); };
}

bool TdmQuadroSaude5_2021::Imprime(const QString& dataIniText, const QString& dataFimText, const QDate&,
                                   const QDate& dataFimDate, bool imprimir, bool NovoLayout)
{
    return imprimeGerado(dataIniText, dataFimText, imprimir, [&] {
        return statements::geraQuadro5(conexao(), dataFimDate, grUnidIndex, NovoLayout, cdsQ5A, cdsQ5B, cdsQ5C,
                                       leitura);
    });
}

// The rules apply to the GRUPO of the group of table A being printed.
bool TdmQuadroSaude5_2021::grupoDeAplicacoesMinimas() const
{
    // An exact comparison, accents and case included. Any other text, including a padded one,
    // counts as another group and shows the headings.
    return subRelatorioA_->valor(QStringLiteral("GRUPO")).toString() ==
           QStringLiteral("APLICAÇÕES MÍNIMAS OBRIGATÓRIAS");
}

void TdmQuadroSaude5_2021::ppGroupHeaderBand1BeforePrint()
{
    const bool mostra = !grupoDeAplicacoesMinimas();
    // Visibility is set again for every group, so a group that follows the minimum-application one
    // shows the headings again.
    for (const char* nome : kTitulosDeA)
        item(QString::fromLatin1(nome))->setVisivel(mostra);
}

void TdmQuadroSaude5_2021::ppGroupFooterBand1BeforePrint()
{
    // Table A's group footer follows the same rule as its headings.
    banda(QStringLiteral("ppGroupFooterBand1"))->setVisivel(!grupoDeAplicacoesMinimas());
}

void TdmQuadroSaude5_2021::ppGroupHeaderBand5BeforePrint()
{
    // A blank or spaces-only SUBGRUPO hides the subgroup header for that row.
    banda(QStringLiteral("ppGroupHeaderBand5"))
        ->setVisivel(!Relatorio->valor(QStringLiteral("SUBGRUPO")).toString().trimmed().isEmpty());
}

void TdmQuadroSaude5_2021::recebeTabelas(statements::TabelasDosQuadros& tabelas)
{
    // Each table is copied into its own pipeline dataset from the set generated together with the
    // other statements.
    copiaTabela(tabelas.cdsQ5A, cdsQ5A);
    copiaTabela(tabelas.cdsQ5B, cdsQ5B);
    copiaTabela(tabelas.cdsQ5C, cdsQ5C);
}

std::vector<FolhaPlanilha> TdmQuadroSaude5_2021::folhas()
{
    return {{QStringLiteral("Quadro 5 A"), &cdsQ5A, colunasPlanilha(statements::camposQuadro5A())},
            {QStringLiteral("Quadro 5 B"), &cdsQ5B, colunasPlanilha(statements::camposQuadro5B())},
            {QStringLiteral("Quadro 5 C"), &cdsQ5C, colunasPlanilha(statements::camposQuadro5C())}};
}

}  // namespace qarn::reports
