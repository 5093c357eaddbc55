/*
 * Implements the exercicio command: it opens the installation, checks the requested year and the
 * output folder, and asks geraPacoteExercicio for the year's package. It then prints the periods
 * produced and lists the reconciliation lines that disagree. The year is checked after the
 * installation opens because it is compared with the installation's Exercicio. Progress goes to
 * stderr and results to stdout. The exit code comes from the reconciliation, unless the package
 * was refused, in which case it is Recusado.
 */
#include "Cli.h"

#include "data/BaseDados.h"
#include "reports/PacoteExercicio.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace qarn::cli {

namespace {

// Requires --ano and rejects any year other than the installation's exercise; e.g. --ano 2023
// against Exercicio "2024" throws ErroUso quoting both numbers.
int anoPedido(const QCommandLineParser& p, const data::Tdm& modulo)
{
    if (!p.isSet(QStringLiteral("ano")))
        throw ErroUso(QStringLiteral("Informe o ano do exercício com --ano AAAA."));
    const int ano = inteiroPositivo(p, QStringLiteral("ano"), 0);
    // Exercicio() is text, and toInt() turns a non-numeric value into 0 here.
    const int exercicio = modulo.CADCLI->Exercicio().toInt();
    if (ano != exercicio)
        throw ErroUso(QStringLiteral("O ano %1 não é o exercício desta instalação (%2).").arg(ano).arg(exercicio));
    return ano;
}

QString pastaDeSaida(const QCommandLineParser& p)
{
    if (!p.isSet(QStringLiteral("saida")))
        throw ErroUso(QStringLiteral("Informe a pasta do pacote com --saida PASTA."));
    // Relative paths are resolved against the current directory, so the messages and the final
    // summary show the absolute folder.
    const QString pasta = QDir(p.value(QStringLiteral("saida"))).absolutePath();
    // mkpath also returns true when the folder already exists, so the writability check is what
    // catches an existing folder this process cannot write to.
    if (!QDir().mkpath(pasta) || !QFileInfo(pasta).isWritable())
        throw Erro(QStringLiteral("Não foi possível gravar na pasta %1.").arg(QDir::toNativeSeparators(pasta)));
    return pasta;
}

int executar(const QCommandLineParser& p)
{
    // The installation must be open before anoPedido, which reads the exercise from it.
    const std::unique_ptr<data::Tdm> modulo = abreInstalacao(p);
    reports::PedidoPacote pedido;
    pedido.ano = anoPedido(p, *modulo);
    pedido.pasta = pastaDeSaida(p);
    // unidade 1 means values in thousands (--milhares) and 0 means reais, the same encoding the
    // quadro command uses.
    pedido.unidade = p.isSet(QStringLiteral("milhares")) ? 1 : 0;
    const reports::Pacote pacote =
        reports::geraPacoteExercicio(*modulo, pedido, [](int feitos, int total, const QString& etapa) {
            err() << QStringLiteral("[%1/%2] ").arg(feitos).arg(total) << etapa << Qt::endl;
            return true;
        });
    // A non-empty motivoRecusa ends the command with Recusado before any summary is printed.
    if (!pacote.motivoRecusa.isEmpty()) {
        err() << pacote.motivoRecusa << Qt::endl;
        return Recusado;
    }
    QStringList periodos;
    for (const auto& periodo : pacote.periodos)
        periodos << periodo.nome;
    // Counts the reconciliation lines whose confere() is false; e.g. 28 checks with 2 mismatches
    // print "28 verificações, 2 divergente(s)".
    const auto divergentes = std::count_if(pacote.conferencia.begin(), pacote.conferencia.end(),
                                           [](const statements::LinhaConferencia& l) { return !l.confere(); });
    out() << "Pacote de " << pedido.ano << " em " << QDir::toNativeSeparators(pedido.pasta) << ": "
          << periodos.join(QStringLiteral(", ")) << '\n'
          << "Conferência: " << pacote.conferencia.size() << " verificações, " << divergentes << " divergente(s)\n";
    // Only mismatching lines are listed, each with its situation, period, check, and expected and
    // obtained values.
    for (const statements::LinhaConferencia& l : pacote.conferencia)
        if (!l.confere())
            out() << l.situacao() << ": " << l.periodo << ": " << l.verificacao << " (esperado "
                  << statements::textoDoValor(l.esperado) << ", obtido " << statements::textoDoValor(l.obtido) << ")\n";
    out() << Qt::flush;
    // The exit code comes from codigoDaConferencia over all the lines, not from the count printed
    // above.
    return statements::codigoDaConferencia(pacote.conferencia);
}

}  // namespace

// Bundles the name, summary, usage text, the option setup applied to the parser, and executar into
// one Comando.
Comando comandoExercicio()
{
    return {QStringLiteral("exercicio"),
            QStringLiteral("gera o pacote do exercício: demonstrativos por período, conferência e acompanhamento"),
            QStringLiteral(
                "Uso: saude exercicio --instalacao DIR --ano AAAA --saida PASTA [--milhares]\n"
                "Para cada trimestre (T1 a T4) e quadrimestre (Q1 a Q3) do ano a que o diário chega, grava os\n"
                "demonstrativos 1, 2, 3 e 5 em PDF, XLSX e JSON em PASTA/<período>/ (quadro1.pdf ...), cada período\n"
                "de uma só leitura do diário; depois PASTA/conferencia.csv e conferencia.pdf (uma linha por\n"
                "verificação e período: verificacao;periodo;esperado;obtido;situacao) e PASTA/acompanhamento.pdf\n"
                "e .png (a aplicação em saúde sobre a receita própria, período a período, contra a linha de 15%).\n"
                "Código de saída 0 quando todas as verificações dão OK; 4 quando alguma diverge (as linhas\n"
                "divergentes são mostradas); 3 quando o diário não chega ao fim de nenhum período do ano.\n\n"
                "  --instalacao DIR    pasta que contém o QARN.INI\n"
                "  --ano AAAA          o exercício da instalação\n"
                "  --saida PASTA       pasta do pacote (criada se não existir)\n"
                "  --milhares          valores em R$ 1000\n"),
            [](QCommandLineParser& p) {
                p.addOption({QStringLiteral("instalacao"), QStringLiteral("pasta"), QStringLiteral("DIR")});
                p.addOption({QStringLiteral("ano"), QStringLiteral("ano"), QStringLiteral("AAAA")});
                p.addOption({QStringLiteral("saida"), QStringLiteral("pasta do pacote"), QStringLiteral("PASTA")});
                p.addOption({QStringLiteral("milhares"), QStringLiteral("R$ 1000")});
            },
            executar};
}

}  // namespace qarn::cli
