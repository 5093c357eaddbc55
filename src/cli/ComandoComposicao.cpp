/*
 * The composicao command lists the diary entries whose sum makes one cell of a statement, chosen
 * by statement number, table, line position and column, and prints them as text or writes them as
 * CSV. executar checks every argument before opening the installation. It then refuses a period
 * outside the year of CADCLI->Exercicio, builds ComposicaoDoPeriodo for the requested statement
 * alone and asks it for that cell. Exit codes: 3 (Recusado) when the statement is not generated, 2
 * when the cell is not a sum, 0 on success.
 */
#include "Cli.h"

#include "data/BaseDados.h"
#include "platform/files/Gravacao.h"
#include "statements/ComposicaoValor.h"
#include "statements/ModuloQuadro.h"
#include "statements/QuadroGeral.h"

namespace qarn::cli {

namespace {

int numeroDoQuadro(const QCommandLineParser& p)
{
    const QStringList pos = p.positionalArguments();
    // Exactly one positional argument, the statement number, is accepted.
    if (pos.size() != 1)
        throw ErroUso(QStringLiteral("Informe o número do demonstrativo: 1, 2, 3 ou 5."));
    bool ok = false;
    const int n = pos.first().toInt(&ok);
    // Only 1, 2, 3 and 5 pass: "4" parses but is refused, and "x" fails toInt.
    if (!ok || (n != 1 && n != 2 && n != 3 && n != 5))
        throw ErroUso(QStringLiteral("Demonstrativo inexistente: %1 (use 1, 2, 3 ou 5).").arg(pos.first()));
    return n;
}

QString opcaoExigida(const QCommandLineParser& p, const QString& opcao, const QString& oQue)
{
    // Unlike a bare value(), this rejects both an absent option and one given an empty value.
    if (!p.isSet(opcao) || p.value(opcao).isEmpty())
        throw ErroUso(QStringLiteral("Informe %1 com --%2.").arg(oQue, opcao));
    return p.value(opcao);
}

int executar(const QCommandLineParser& p)
{
    const int n = numeroDoQuadro(p);
    // dataDaOpcao returns an invalid date for an absent option instead of failing, so presence is
    // checked here; an unparsable date still raises ErroUso inside dataDaOpcao.
    if (!p.isSet(QStringLiteral("fim")))
        throw ErroUso(QStringLiteral("Informe a data final do período com --fim DD/MM/AAAA."));
    const QDate fim = dataDaOpcao(p, QStringLiteral("fim"));
    const QString tabela = opcaoExigida(p, QStringLiteral("tabela"), QStringLiteral("a tabela (como Q3 ou Q5C)"));
    const int linha = inteiroPositivo(p, QStringLiteral("linha"), 0);
    // inteiroPositivo refuses 0 from the user, so the default 0 can only mean that --linha was not
    // given.
    if (linha == 0)
        throw ErroUso(QStringLiteral("Informe a posição da linha na tabela (1, 2, …) com --linha."));
    const QString coluna = opcaoExigida(p, QStringLiteral("coluna"), QStringLiteral("a coluna (como EMPENHADO)"));
    const std::unique_ptr<data::Tdm> modulo = abreInstalacao(p);
    // The period runs from 1 January of the final date's year up to the final date. For example,
    // --fim 30/06/2023 checks 01/01/2023 to 30/06/2023 against the exercise year. A non-empty text
    // is the refusal, shown as a usage error.
    if (const QString fora =
            statements::periodoForaDoExercicio(QDate(fim.year(), 1, 1), fim, modulo->CADCLI->Exercicio().toInt());
        !fora.isEmpty())
        throw ErroUso(fora);

    // The third argument is 1 with --milhares and 0 without it; the braced {n} asks for generation
    // of the requested statement only.
    statements::ComposicaoDoPeriodo periodo(modulo->Conexao, fim, p.isSet(QStringLiteral("milhares")) ? 1 : 0,
                                            p.isSet(QStringLiteral("novo-layout")), {n});
    // A statement that was not generated is not an exception: its reason goes to stderr and the
    // exit code is Recusado (3).
    if (!periodo.geracao().gerado) {
        err() << periodo.geracao().motivo << Qt::endl;
        return Recusado;
    }
    statements::Composicao c;
    // ErroQuadro from the cell lookup is raised again as ErroUso with the same text, so it is
    // reported as bad usage.
    try {
        c = periodo.composicao(tabela, linha, coluna);
    } catch (const statements::ErroQuadro& e) {
        throw ErroUso(e.texto());
    }
    // A cell that is not a sum of entries prints its motivo and exits with ErroArgumentos (2), the
    // same code as bad usage.
    if (!c.ehSoma()) {
        err() << c.motivo << Qt::endl;
        return ErroArgumentos;
    }
    // With --csv the entries go only to the file and stdout stays empty; without it the text goes
    // to stdout.
    if (p.isSet(QStringLiteral("csv")))
        files::gravaArquivo(p.value(QStringLiteral("csv")), statements::composicaoEmCsv(c));
    else
        out() << statements::composicaoEmTexto(c) << Qt::flush;
    return Sucesso;
}

}  // namespace

Comando comandoComposicao()
{
    return {
        QStringLiteral("composicao"), QStringLiteral("lista os lançamentos que somam um valor de um demonstrativo"),
        QStringLiteral("Uso: saude composicao N --instalacao DIR --fim DD/MM/AAAA [--milhares] [--novo-layout]\n"
                       "                        --tabela T --linha K --coluna C [--csv ARQUIVO]\n"
                       "Lista os lançamentos do diário cuja soma é o valor da coluna C da linha K da tabela T do\n"
                       "demonstrativo N (como saude quadro N --json os nomeia: T é o nome da tabela, K a posição da\n"
                       "linha na lista, a partir de 1, e C o nome do campo). Cada lançamento sai com data, conta,\n"
                       "número, ficha, empenho, receita, função, subfunção, fonte, vínculo, categoria, histórico e o\n"
                       "valor com que entra no total (em R$); a última linha, TOTAL, é a soma, igual ao valor do\n"
                       "demonstrativo, também em R$ 1000 depois do arredondamento do próprio demonstrativo.\n"
                       "Totais e subtotais somam os lançamentos das linhas que somam. Um valor que não é soma de\n"
                       "lançamentos (percentual, a aplicação mínima de 15%, texto) sai com o motivo e o código 2.\n\n"
                       "  --instalacao DIR    pasta que contém o QARN.INI\n"
                       "  --fim DD/MM/AAAA    data final do período\n"
                       "  --milhares          valores do demonstrativo em R$ 1000\n"
                       "  --novo-layout       códigos de receita do novo leiaute (demonstrativos 1 e 5)\n"
                       "  --tabela T          Q1, Q2, Q3, Q5A, Q5B ou Q5C\n"
                       "  --linha K           posição da linha na tabela, a partir de 1\n"
                       "  --coluna C          nome do campo, como ACUMULADO ou EMPENHADO\n"
                       "  --csv ARQUIVO       grava os lançamentos para planilha (';' e vírgula decimal)\n"),
        [](QCommandLineParser& p) {
            p.addPositionalArgument(QStringLiteral("N"), QStringLiteral("demonstrativo"));
            p.addOption({QStringLiteral("instalacao"), QStringLiteral("pasta"), QStringLiteral("DIR")});
            p.addOption({QStringLiteral("fim"), QStringLiteral("data final"), QStringLiteral("DATA")});
            p.addOption({QStringLiteral("milhares"), QStringLiteral("R$ 1000")});
            p.addOption({QStringLiteral("novo-layout"), QStringLiteral("novo leiaute")});
            p.addOption({QStringLiteral("tabela"), QStringLiteral("tabela"), QStringLiteral("T")});
            p.addOption({QStringLiteral("linha"), QStringLiteral("linha"), QStringLiteral("K")});
            p.addOption({QStringLiteral("coluna"), QStringLiteral("coluna"), QStringLiteral("C")});
            p.addOption({QStringLiteral("csv"), QStringLiteral("arquivo CSV"), QStringLiteral("ARQUIVO")});
        },
        executar};
}

}  // namespace qarn::cli
