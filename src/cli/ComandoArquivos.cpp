/*
 * The arquivos command lists, exports or imports the files that the data module's TArquivosBanco
 * keeps in the database. executar checks the option combination before it opens the installation
 * and then takes one of three paths. Export writes the bytes stored under a name to the file given
 * as the positional argument. Import stores a local file under the key chaveArquivo derives from
 * its path and prints that key. With neither option, it lists each name and size.
 */
#include "Cli.h"

#include "data/ArquivosBanco.h"
#include "data/BaseDados.h"
#include "platform/Erro.h"
#include "platform/files/Gravacao.h"

#include <QFile>

namespace qarn::cli {

namespace {

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    // A read failure is a plain Erro, not ErroUso, and carries the path and Qt's error text.
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, f.errorString()));
    return f.readAll();
}

void listar(data::TArquivosBanco& arquivos)
{
    for (const data::ArquivoGuardado& a : arquivos.lista())
        out() << a.nome << '\t' << a.tamanho << '\n';
    // The lines are only queued with '\n', so the stream is flushed once after the loop.
    out() << Qt::flush;
}

int executar(const QCommandLineParser& p)
{
    const bool exportar = p.isSet(QStringLiteral("exportar"));
    const bool importar = p.isSet(QStringLiteral("importar"));
    if (exportar && importar)
        throw ErroUso(QStringLiteral("Use --exportar ou --importar, não os dois."));
    // --exportar needs exactly one positional argument, and every other use needs none. For
    // example, --exportar X with no file gives true != false and fails; --importar A with one file
    // gives false != true and fails; any two positionals fail through the size check.
    if (exportar != (p.positionalArguments().size() == 1) || p.positionalArguments().size() > 1)
        throw ErroUso(QStringLiteral("--exportar NOME pede o arquivo de destino: --exportar NOME ARQUIVO."));
    // The installation is opened only after the argument checks, so bad usage fails before any
    // installation is touched.
    const std::unique_ptr<data::Tdm> modulo = abreInstalacao(p);
    data::TArquivosBanco& arquivos = modulo->arquivos();
    if (exportar) {
        const QString nome = p.value(QStringLiteral("exportar"));
        const std::optional<QByteArray> bytes = arquivos.conteudo(nome);
        // The message names the key chaveArquivo derives from NOME, which can differ from NOME as
        // it was typed.
        if (!bytes)
            throw Erro(QStringLiteral("Arquivo não encontrado no banco de dados: %1").arg(data::chaveArquivo(nome)));
        files::gravaArquivo(p.positionalArguments().first(), *bytes);
    } else if (importar) {
        const QString caminho = p.value(QStringLiteral("importar"));
        // The whole file is read into memory before it is stored, so a read error leaves nothing
        // written; the printed key is derived again from the same path.
        arquivos.grava(data::chaveArquivo(caminho), lerArquivo(caminho));
        out() << data::chaveArquivo(caminho) << Qt::endl;
    } else {
        listar(arquivos);
    }
    return int(Sucesso);
}

}  // namespace

Comando comandoArquivos()
{
    return {QStringLiteral("arquivos"),
            QStringLiteral("lista, exporta ou importa os arquivos guardados no banco (XMLFORFILES)"),
            QStringLiteral("Uso: saude arquivos --instalacao DIR [--exportar NOME ARQUIVO | --importar ARQUIVO]\n"
                           "Sem opções, lista os arquivos guardados na base do exercício (nome e tamanho em bytes).\n\n"
                           "  --instalacao DIR        pasta que contém o QARN.INI\n"
                           "  --exportar NOME ARQUIVO grava em ARQUIVO o conteúdo guardado sob NOME\n"
                           "  --importar ARQUIVO      guarda ARQUIVO sob o seu nome em maiúsculas, sem a pasta\n"),
            [](QCommandLineParser& p) {
                p.addOption({QStringLiteral("instalacao"), QStringLiteral("pasta"), QStringLiteral("DIR")});
                p.addOption({QStringLiteral("exportar"), QStringLiteral("nome guardado"), QStringLiteral("NOME")});
                p.addOption({QStringLiteral("importar"), QStringLiteral("arquivo"), QStringLiteral("ARQUIVO")});
                // The only positional argument is the export destination; the installation folder
                // is always an option.
                p.addPositionalArgument(QStringLiteral("ARQUIVO"), QStringLiteral("destino de --exportar"));
            },
            executar};
}

}  // namespace qarn::cli
