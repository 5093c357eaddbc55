/*
 * Holds the statement window's decisions apart from its widgets: the period items and titles, the
 * dates an item stands for, each statement's caption and title, and the checks before generating.
 * imprimeQuadro and abreLayouts share geraQuadro, which checks the dates, then the fiscal year,
 * then the module, sets the unit and calls Imprime. abreLayouts opens the installed layout manager
 * only after a successful generation.
 */
#include "statements/QuadroGeral.h"

#include "platform/text/FormatosBr.h"
#include "platform/ui/Interface.h"

namespace qarn::statements {

namespace {

struct Periodo {
    int primeiroMes;
    int ultimoMes;
};

// Indexed by period number minus one, so the order must match the items itensDoPeriodo lists: "2 -
// Abril…" as a quarter maps to kTrimestres[1], 1 April to 30 June.
const Periodo kTrimestres[] = {{1, 3}, {4, 6}, {7, 9}, {10, 12}};
const Periodo kQuadrimestres[] = {{1, 4}, {5, 8}, {9, 12}};

}  // namespace

QStringList itensDoPeriodo(TipoPeriodo tipo)
{
    // The first character of each item is its number, which datasDoPeriodo reads back, so an item
    // must keep its leading digit.
    if (tipo == TipoPeriodo::Trimestre)
        return {QStringLiteral("1 - Janeiro - Fevereiro - Março"), QStringLiteral("2 - Abril - Maio - Junho"),
                QStringLiteral("3 - Julho -  Agosto - Setembro"), QStringLiteral("4 - Outubro - Novembro - Dezembro")};
    return {QStringLiteral("1 - Janeiro - Fevereiro - Março - Abril"),
            QStringLiteral("2 - Maio - Junho - Julho -  Agosto"),
            QStringLiteral("3 - Setembro - Outubro - Novembro - Dezembro")};
}

QString tituloDoPeriodo(TipoPeriodo tipo)
{
    return tipo == TipoPeriodo::Trimestre ? QStringLiteral("Trimestre de Referência")
                                          : QStringLiteral("Quadrimestre de Referência");
}

QDate ultimoDiaDoMes(int ano, int mes)
{
    // December rolls over into 1 January of the next year; ultimoDiaDoMes(2024, 2) is 1 March 2024
    // minus one day, 29 February.
    return mes == 12 ? QDate(ano + 1, 1, 1).addDays(-1) : QDate(ano, mes + 1, 1).addDays(-1);
}

std::optional<Intervalo> datasDoPeriodo(TipoPeriodo tipo, const QString& item, int ano)
{
    if (item.isEmpty())
        return std::nullopt;
    // digitValue gives -1 for a non-digit, which the range check rejects; "4 - …" read as a
    // quadrimester also fails, since only three exist.
    const int numero = item.at(0).digitValue();
    const Periodo* periodos = tipo == TipoPeriodo::Trimestre ? kTrimestres : kQuadrimestres;
    const int quantos = tipo == TipoPeriodo::Trimestre ? 4 : 3;
    if (numero < 1 || numero > quantos)
        return std::nullopt;
    const Periodo& p = periodos[numero - 1];
    return Intervalo{QDate(ano, p.primeiroMes, 1), ultimoDiaDoMes(ano, p.ultimoMes)};
}

std::optional<ConfiguracaoQuadro> configuracaoDoQuadro(int tag)
{
    switch (tag) {
    case 1:
        return ConfiguracaoQuadro{QStringLiteral("QUADRO 1"),
                                  QStringLiteral("Receitas de Impostos \r\nBase de Cálculo para Aplicação em Saúde"),
                                  true};
    case 2:
        return ConfiguracaoQuadro{QStringLiteral("QUADRO 2"),
                                  QStringLiteral("Relatório das Receitas Vinculadas da Saúde"), false};
    case 3:
        return ConfiguracaoQuadro{QStringLiteral("QUADRO 3"),
                                  QStringLiteral("Despesas Orçamentárias com Recursos Próprios e Vinculados do "
                                                 "Exercício e de Exercícios Anteriores"),
                                  false};
    case 5:
        return ConfiguracaoQuadro{QStringLiteral("QUADRO 5"),
                                  QStringLiteral("Aplicação dos Recursos Próprios em Saúde"), true};
    default:
        return std::nullopt;
    }
}

QString periodoForaDoExercicio(const QDate& inicio, const QDate& fim, int exercicio)
{
    // A year of zero or less means unknown, so nothing is checked; otherwise both ends must fall
    // in it, e.g. 15.12.2022 to 31.01.2023 against 2023 is refused.
    if (exercicio <= 0 || (inicio.year() == exercicio && fim.year() == exercicio))
        return QString();
    return QStringLiteral("O período de %1 a %2 está fora do exercício de %3, o desta base de dados.")
        .arg(text::formataData(inicio), text::formataData(fim))
        .arg(exercicio);
}

namespace {

ResultadoImpressao geraQuadro(ModuloQuadro* modulo, const PedidoImpressao& pedido, bool imprimir)
{
    if (!pedido.dataIni.isValid() || !pedido.dataFim.isValid()) {
        ui::atual().mensagem(QStringLiteral("É Necessário Informar um intervalo Válido!"), QStringLiteral("Atenção"),
                             ui::Icone::Aviso);
        return ResultadoImpressao::FaltaData;
    }
    if (const QString fora = periodoForaDoExercicio(pedido.dataIni, pedido.dataFim, pedido.exercicio);
        !fora.isEmpty()) {
        ui::atual().mensagem(fora, QStringLiteral("Atenção"), ui::Icone::Aviso);
        return ResultadoImpressao::ForaDoExercicio;
    }
    // The date checks run first, so a bad period is reported to the user before a missing module
    // raises ErroQuadro.
    if (!modulo)
        throw ErroQuadro(QStringLiteral("Data Module do quadro não instanciado!"));
    modulo->grUnidIndex = pedido.grUnidIndex;
    if (modulo->Imprime(pedido.dataIniTexto, pedido.dataFimTexto, pedido.dataIni, pedido.dataFim, imprimir,
                        pedido.novoLayout))
        return ResultadoImpressao::Impresso;
    const QString motivo = modulo->motivoRecusa();
    // A refusal with an empty reason still returns Recusado but shows no message.
    if (!motivo.isEmpty())
        ui::atual().mensagem(motivo, QStringLiteral("Atenção"), ui::Icone::Informacao);
    return ResultadoImpressao::Recusado;
}

}  // namespace

ResultadoImpressao imprimeQuadro(ModuloQuadro* modulo, const PedidoImpressao& pedido)
{
    return geraQuadro(modulo, pedido, true);
}

ResultadoImpressao abreLayouts(ModuloQuadro* modulo, const PedidoImpressao& pedido)
{
    // Generated with imprimir false. The manager gets *modulo only after Impresso; modulo is
    // non-null there because geraQuadro throws otherwise.
    const ResultadoImpressao resultado = geraQuadro(modulo, pedido, false);
    if (resultado == ResultadoImpressao::Impresso && gerenciadorLayouts())
        gerenciadorLayouts()(*modulo);
    return resultado;
}

}  // namespace qarn::statements
