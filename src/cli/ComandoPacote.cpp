/*
 * Implements the pacote command, which reads an XML data packet into a ClientDataSet and prints it
 * as JSON through tabelaComoJson. It needs no installation. It takes exactly one file argument,
 * throws Erro if the file cannot be opened, and returns Sucesso after printing.
 */
#include "Cli.h"

#include "platform/Erro.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetJson.h"

#include <QFile>

namespace qarn::cli {

Comando comandoPacote()
{
    return {
        QStringLiteral("pacote"), QStringLiteral("mostra os campos e as linhas de um pacote de dados XML em JSON"),
        QStringLiteral("Uso: saude pacote ARQUIVO\n"
                       "Lê um pacote de dados XML (DATAPACKET) e mostra em JSON os seus campos e as linhas atuais,\n"
                       "já com as alterações pendentes aplicadas:\n"
                       "  {\"campos\": [{\"nome\", \"tipo\", \"tamanho\"}...], \"linhas\": [{campo: valor}...]}\n"),
        [](QCommandLineParser& p) { p.addPositionalArgument(QStringLiteral("ARQUIVO"), QStringLiteral("pacote")); },
        [](const QCommandLineParser& p) {
            // Exactly one path is accepted; none or two are usage errors.
            if (p.positionalArguments().size() != 1)
                throw ErroUso(QStringLiteral("Informe um arquivo de pacote de dados."));
            QFile arquivo(p.positionalArguments().first());
            if (!arquivo.open(QIODevice::ReadOnly))
                throw Erro(
                    QStringLiteral("Não foi possível ler %1: %2").arg(arquivo.fileName(), arquivo.errorString()));
            dataset::ClientDataSet tabela;
            // The whole file is read at once and handed to loadFromXml.
            tabela.loadFromXml(arquivo.readAll());
            out() << tabelaComoJson(tabela) << '\n' << Qt::flush;
            return int(Sucesso);
        }};
}

}  // namespace qarn::cli
