/*
 * Writes the year's package. The periods the journal reaches are grouped by their end date, and
 * each group gets one generation pass off the interface thread. That pass fills the shared tables,
 * from which a fresh report module per statement writes JSON, PDF and XLSX into every folder of
 * the group. The cross-check and follow-up files then go to the package root. Andamento announces
 * every step and stops the run when told to. resumoDoPacote turns the resulting Pacote into the
 * closing message.
 */
#include "reports/PacoteExercicio.h"

#include "data/BaseDados.h"
#include "platform/Erro.h"
#include "platform/files/Gravacao.h"
#include "platform/report/Renderizador.h"
#include "platform/text/FormatosBr.h"
#include "platform/ui/Aguarde.h"
#include "reports/ModuloQuadroSaude.h"
#include "reports/PaginasDoExercicio.h"
#include "reports/PlanilhaQuadro.h"
#include "statements/ExportaQuadro.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <map>
#include <memory>

namespace qarn::reports {

namespace {

// The order here is the order statements are written and announced, and its size enters the step
// count.
constexpr int kQuadros[] = {1, 2, 3, 5};
constexpr double kResolucaoPng = 150;

report::MetadadosPdf metadados(const QString& titulo, const QString& entidade)
{
    // Producer field: application name and version, the same on every PDF of the package.
    return {titulo, entidade, QCoreApplication::applicationName() + QLatin1Char(' ') + QStringLiteral(QARN_VERSION)};
}

QString pastaDoPeriodo(const PedidoPacote& pedido, const statements::PeriodoExercicio& periodo)
{
    // One folder per period, named after the period, under the requested folder; mkpath also
    // succeeds when the folder already exists.
    const QString pasta = QDir(pedido.pasta).filePath(periodo.nome);
    if (!QDir().mkpath(pasta))
        throw Erro(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(pasta)));
    return pasta;
}

// Steps and their announcement; false once the person asked to stop.
class Andamento {
public:
    // Holds the callback by reference, so the callback must outlive this object; here it is the
    // caller's parameter.
    Andamento(const ProgressoPacote& progresso, int total) : progresso_(progresso), total_(total) {}
    bool proximo(const QString& etapa)
    {
        // With no callback every step goes on. A step reports the steps done before it, so the
        // first call says 0 of total.
        const bool segue = !progresso_ || progresso_(feitos_, total_, etapa);
        ++feitos_;
        return segue;
    }
    void fim() const
    {
        if (progresso_)
            progresso_(total_, total_, QStringLiteral("Pacote concluído."));
    }

private:
    const ProgressoPacote& progresso_;
    int total_;
    int feitos_ = 0;
};

// The periods grouped by their end, each end read once.
std::map<QDate, std::vector<statements::PeriodoExercicio>> porFim(const std::vector<statements::PeriodoExercicio>& ps)
{
    // std::map keeps the ends sorted, so groups are generated from the earliest end to the latest.
    std::map<QDate, std::vector<statements::PeriodoExercicio>> grupos;
    for (const auto& p : ps)
        grupos[p.fim].push_back(p);
    return grupos;
}

void gravaQuadro(data::Tdm& modulo, const PedidoPacote& pedido, int n, const QDate& fim,
                 statements::TabelasDosQuadros& tabelas, const std::vector<QString>& pastas)
{
    // A new module per statement, on the main module's database; kQuadros holds only numbers for
    // which criaModuloQuadro returns a module.
    const std::unique_ptr<ModuloQuadroSaude> relatorio = criaModuloQuadro(n, modulo.Conexao.params().database);
    relatorio->grUnidIndex = pedido.unidade;
    relatorio->completaRotuloVersao(data::sufixoVersao(modulo.CADCLI->Exercicio()));
    // The printed period runs from 1 January of the end's year to the end, e.g. 01/01 to 31/08 for
    // an end of 31 August.
    relatorio->imprimeTabelas(text::formataData(QDate(fim.year(), 1, 1)), text::formataData(fim), tabelas);
    const QByteArray json = statements::quadroEmJson(n, statements::tabelasDoQuadro(n, tabelas));
    // Periods sharing an end get identical files, one set in each of their folders.
    for (const QString& pasta : pastas) {
        const QString base = QDir(pasta).filePath(QStringLiteral("quadro%1").arg(n));
        files::gravaArquivo(base + QStringLiteral(".json"), json);
        relatorio->gravaPdf(base + QStringLiteral(".pdf"));
        gravaPlanilha(base + QStringLiteral(".xlsx"), relatorio->folhas());
    }
}

void gravaConferencia(const Pacote& pacote, const PedidoPacote& pedido, const QString& entidade)
{
    // These files go to the package root, not to a period folder.
    const QDir pasta(pedido.pasta);
    files::gravaArquivo(pasta.filePath(QStringLiteral("conferencia.csv")),
                        statements::conferenciaEmCsv(pacote.conferencia));
    report::gravaPdf(paginasDaConferencia(pacote.conferencia, entidade, pedido.ano),
                     pasta.filePath(QStringLiteral("conferencia.pdf")),
                     metadados(QStringLiteral("Conferência dos demonstrativos da saúde"), entidade));
}

}  // namespace

void gravaAcompanhamento(const std::vector<statements::FigurasAcompanhamento>& figuras, const QString& entidade,
                         int ano, int unidade, const QString& arquivoPdf, const QString& arquivoPng)
{
    const report::Pagina pagina = paginaDoAcompanhamento(figuras, entidade, ano, unidade);
    report::gravaPdf({pagina}, arquivoPdf, metadados(QStringLiteral("Acompanhamento da aplicação mínima"), entidade));
    QByteArray png;
    QBuffer buffer(&png);
    // The PNG is encoded in memory first, then written whole by gravaArquivo.
    buffer.open(QIODevice::WriteOnly);
    if (!report::imagemDaPagina(pagina, kResolucaoPng).save(&buffer, "PNG"))
        throw Erro(QStringLiteral("Não foi possível desenhar o gráfico de %1.").arg(arquivoPng));
    files::gravaArquivo(arquivoPng, png);
}

Pacote geraPacoteExercicio(data::Tdm& modulo, const PedidoPacote& pedido, const ProgressoPacote& progresso)
{
    Pacote pacote;
    const std::vector<statements::PeriodoExercicio> periodos =
        statements::periodosAlcancados(modulo.Conexao, pedido.ano);
    if (periodos.empty()) {
        // With no period reached, nothing is created and no step is announced; the reason is read
        // as of 31 March of the requested year.
        pacote.motivoRecusa = statements::motivoDaRecusaDoDiario(modulo.Conexao, QDate(pedido.ano, 3, 31));
        return pacote;
    }
    const auto grupos = porFim(periodos);
    // One generation step plus one per statement for each group, plus the final step; e.g. 3
    // groups give 3 × (1 + 4) + 1 = 16.
    Andamento andamento(progresso, int(grupos.size()) * (1 + int(std::size(kQuadros))) + 1);
    const QString entidade = modulo.CADCLI->CLNT1();
    for (const auto& [fim, doFim] : grupos) {
        QStringList nomes;
        std::vector<QString> pastas;
        for (const auto& p : doFim) {
            nomes << p.nome;
            // Every folder of the group is made before the group's first step is announced.
            pastas.push_back(pastaDoPeriodo(pedido, p));
        }
        // Names of the periods sharing this end, e.g. "T4, Q3".
        const QString rotulo = nomes.join(QStringLiteral(", "));
        if (!andamento.proximo(
                QStringLiteral("Gerando os demonstrativos de %1 (até %2)...").arg(rotulo, text::formataData(fim)))) {
            pacote.cancelado = true;
            return pacote;
        }
        statements::TabelasDosQuadros tabelas;
        statements::Geracao g;
        // The one pass over the journal is the long part: the windows keep painting meanwhile.
        ui::executaForaDaInterface([&] {
            g = statements::geraQuadros(modulo.Conexao, fim, pedido.unidade, false, {1, 2, 3, 5}, tabelas);
        });
        // A declined generation aborts the whole package with an exception. Files of earlier
        // groups stay on disk, and no Pacote is returned.
        if (!g.gerado)
            throw Erro(g.motivo);
        for (int n : kQuadros) {
            // A stop between statements leaves the ones already written complete.
            if (!andamento.proximo(QStringLiteral("Gravando o demonstrativo %1 de %2...").arg(n).arg(rotulo))) {
                pacote.cancelado = true;
                return pacote;
            }
            gravaQuadro(modulo, pedido, n, fim, tabelas, pastas);
        }
        // Periods are recorded only once all their statements are written, so pacote.periodos
        // lists just those. Checks and figures come from the same tables.
        for (const auto& p : doFim) {
            pacote.periodos.push_back(p);
            const auto linhas = statements::confereQuadros(tabelas, p.nome);
            pacote.conferencia.insert(pacote.conferencia.end(), linhas.begin(), linhas.end());
            pacote.figuras.push_back(statements::figurasDoPeriodo(p, tabelas));
        }
    }
    // Stopping here leaves every statement written but no cross-check or follow-up.
    if (!andamento.proximo(QStringLiteral("Gravando a conferência e o acompanhamento..."))) {
        pacote.cancelado = true;
        return pacote;
    }
    gravaConferencia(pacote, pedido, entidade);
    const QDir pasta(pedido.pasta);
    gravaAcompanhamento(pacote.figuras, entidade, pedido.ano, pedido.unidade,
                        pasta.filePath(QStringLiteral("acompanhamento.pdf")),
                        pasta.filePath(QStringLiteral("acompanhamento.png")));
    andamento.fim();
    return pacote;
}

QString resumoDoPacote(const Pacote& pacote, const QString& pasta)
{
    // A refusal outranks everything else, since nothing was written.
    if (!pacote.motivoRecusa.isEmpty())
        return pacote.motivoRecusa;
    QStringList periodos;
    for (const auto& p : pacote.periodos)
        periodos << p.nome;
    const QString onde = QDir::toNativeSeparators(pasta);
    if (pacote.cancelado)
        return QStringLiteral("Pacote interrompido: os arquivos já gravados em %1 estão completos; a conferência e o "
                              "acompanhamento não foram gravados.")
            .arg(onde);
    // "\r" separates message lines. The first arg fills %1 and %2, the second fills %3 with the
    // check count.
    QString texto = QStringLiteral("Pacote gravado em %1 (%2).\r%3 verificações: ")
                        .arg(onde, periodos.join(QStringLiteral(", ")))
                        .arg(pacote.conferencia.size());
    if (statements::tudoConfere(pacote.conferencia))
        return texto + QStringLiteral("todas OK.");
    texto += QStringLiteral("DIVERGENTE (veja conferencia.pdf):");
    // A message box holds a few lines; the whole list is in the package.
    constexpr int kMostradas = 10;
    int divergentes = 0;
    for (const auto& l : pacote.conferencia)
        if (!l.confere() && ++divergentes <= kMostradas)
            texto += QStringLiteral("\r%1: %2 (esperado %3, obtido %4)")
                         .arg(l.periodo, l.verificacao, statements::textoDoValor(l.esperado),
                              statements::textoDoValor(l.obtido));
    if (divergentes > kMostradas)
        texto += QStringLiteral("\r... e mais %1.").arg(divergentes - kMostradas);
    return texto;
}

std::vector<statements::FigurasAcompanhamento> acompanhamentoDoAno(data::Tdm& modulo, int unidade)
{
    std::vector<statements::FigurasAcompanhamento> figuras;
    // The wait window is held for the whole reading, until the function returns.
    const ui::Aguarde aguarde;
    ui::executaForaDaInterface(
        [&] { figuras = statements::figurasDoAno(modulo.Conexao, modulo.CADCLI->Exercicio().toInt(), unidade); });
    return figuras;
}

}  // namespace qarn::reports
