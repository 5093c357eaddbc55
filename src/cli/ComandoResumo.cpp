/*
 * Implements the resumo command: it opens an installation and prints the client's registration
 * data, the database name, the journal's entry count and date range, and the named totals returned
 * by resumirInstalacao. imprimirResumo sits outside the anonymous namespace and so has external
 * linkage.
 */
#include "Cli.h"

#include "data/BaseDados.h"
#include "data/demo/DemoInstalacao.h"
#include "platform/db/Connection.h"
#include "platform/text/FormatosBr.h"

namespace qarn::cli {

void imprimirResumo(data::Tdm& modulo)
{
    data::TCadCli& cad = *modulo.CADCLI;
    const data::demo::DemoResumo diario = data::demo::resumirInstalacao(modulo.Conexao);
    out() << "Entidade:    " << cad.CLNT1() << '\n'
          << "CNPJ:        " << cad.CNPJ() << '\n'
          << "Endereço:    " << cad.ENDERECO() << '\n'
          << "Município:   " << cad.CIDADE() << " - " << cad.Estado() << '\n'
          << "Exercício:   " << cad.Exercicio() << '\n'
          << "Base:        " << modulo.Conexao.params().database << '\n'
          << "Lançamentos: " << diario.lancamentos;
    // The date range is printed only when the first entry date is valid; otherwise the count
    // stands alone.
    if (diario.primeiroLancamento.isValid())
        out() << " (" << text::formataData(diario.primeiroLancamento) << " a "
              << text::formataData(diario.ultimoLancamento) << ")";
    out() << '\n';
    // Each total takes one line: the description padded with dots to 40 characters, then the value
    // right-aligned in 18.
    for (const data::demo::TotalDemo& t : diario.totais)
        out() << "  " << t.descricao.leftJustified(40, QLatin1Char('.')) << ' '
              << text::formataValor(t.valor).rightJustified(18) << '\n';
    out() << Qt::flush;
}

Comando comandoResumo()
{
    return {QStringLiteral("resumo"),
            QStringLiteral("mostra o cadastro do cliente e o tamanho do diário de uma instalação"),
            QStringLiteral("Uso: saude resumo --instalacao DIR\n"
                           "Abre a base do exercício da instalação (QARN.INI em DIR) como o programa de mesa a abre\n"
                           "e mostra o cadastro do cliente e o número de lançamentos do diário.\n\n"
                           "  --instalacao DIR  pasta que contém o QARN.INI\n"),
            [](QCommandLineParser& p) {
                p.addOption({QStringLiteral("instalacao"), QStringLiteral("pasta"), QStringLiteral("DIR")});
            },
            [](const QCommandLineParser& p) {
                const std::unique_ptr<data::Tdm> modulo = abreInstalacao(p);
                imprimirResumo(*modulo);
                return int(Sucesso);
            }};
}

}  // namespace qarn::cli
