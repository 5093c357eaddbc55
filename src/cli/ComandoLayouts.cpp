/*
 * Implements the layouts command, which manages the saved print layouts of statement 1, 2, 3 or 5
 * through TdmRelatorios. executar first validates everything on the command line: the statement
 * number, exactly one action, and a layout name where one is needed. Only then does it open the
 * installation, create the statement's report module on the installation's database and run that
 * one action. --padrao has two roles: it is a switch next to --importar and an action taking a
 * positional name otherwise, and acaoPedida tells them apart. Failures surface as ErroUso or Erro;
 * a completed action returns Sucesso.
 */
#include "Cli.h"

#include "data/BaseDados.h"
#include "platform/files/Gravacao.h"
#include "reports/ModuloQuadroSaude.h"
#include "reports/UdmRelatorios.h"

#include <QFile>
#include <algorithm>
#include <array>

namespace qarn::cli {

namespace {

using reports::LayoutGuardado;
using reports::ModuloQuadroSaude;
using reports::TdmRelatorios;

// A template is some kilobytes; this bounds what a wrong file costs to read.
constexpr qint64 kTamanhoMaximoLayout = 16 * 1024 * 1024;

// importar must come before padrao in this list, because with --importar --padrao the find_if in
// acaoPedida has to land on importar.
constexpr std::array<const char*, 5> kAcoes{"listar", "exportar", "importar", "padrao", "original"};

int numeroDoQuadro(const QCommandLineParser& p)
{
    if (!p.isSet(QStringLiteral("quadro")))
        throw ErroUso(QStringLiteral("Informe o demonstrativo com --quadro N (1, 2, 3 ou 5)."));
    bool ok = false;
    const int n = p.value(QStringLiteral("quadro")).toInt(&ok);
    // Only 1, 2, 3 and 5 exist; "4" and "abc" both fail with the given text echoed back.
    if (!ok || (n != 1 && n != 2 && n != 3 && n != 5))
        throw ErroUso(
            QStringLiteral("Demonstrativo inexistente: %1 (use 1, 2, 3 ou 5).").arg(p.value(QStringLiteral("quadro"))));
    return n;
}

// With --importar, --padrao is a switch; alone it names the layout, given after it.
QString acaoPedida(const QCommandLineParser& p)
{
    const bool importar = p.isSet(QStringLiteral("importar"));
    // Counts the actions set, leaving out --padrao when --importar is also given; e.g. --importar
    // f --padrao counts 1, while --listar --original counts 2 and is rejected.
    const auto pedidas = std::count_if(kAcoes.begin(), kAcoes.end(), [&](const char* a) {
        return p.isSet(QLatin1String(a)) && !(importar && QLatin1String(a) == QLatin1String("padrao"));
    });
    if (pedidas != 1)
        throw ErroUso(
            QStringLiteral("Use uma, e só uma, das opções --listar, --exportar, --importar, --padrao e --original."));
    // The count above guarantees one action is set, so find_if always finds it; with --importar
    // --padrao it returns importar because that comes first in kAcoes.
    const QString acao = QString::fromLatin1(
        *std::find_if(kAcoes.begin(), kAcoes.end(), [&](const char* a) { return p.isSet(QLatin1String(a)); }));
    if (acao == QLatin1String("importar") && !p.isSet(QStringLiteral("nome")))
        throw ErroUso(QStringLiteral("--importar pede o nome do layout: --nome NOME."));
    if (acao != QLatin1String("importar") && p.isSet(QStringLiteral("nome")))
        throw ErroUso(QStringLiteral("--nome só vale com --importar."));
    // Only the --padrao action takes a positional name; with any other action, the first stray
    // positional argument is named in the error.
    const qsizetype nomesSoltos = p.positionalArguments().size();
    if (acao == QLatin1String("padrao") && nomesSoltos != 1)
        throw ErroUso(QStringLiteral("--padrao pede o nome do layout: --padrao NOME."));
    if (acao != QLatin1String("padrao") && nomesSoltos > 0)
        throw ErroUso(QStringLiteral("Argumento inesperado: %1").arg(p.positionalArguments().first()));
    return acao;
}

// Takes the name from --nome when importing, or else from the positional argument that acaoPedida
// already required. An ErroLayout from confereNomeLayout is rethrown as ErroUso, so a bad name
// exits as an argument error.
QString nomeDoLayout(const QCommandLineParser& p)
{
    const QString nome =
        p.isSet(QStringLiteral("importar")) ? p.value(QStringLiteral("nome")) : p.positionalArguments().first();
    try {
        reports::confereNomeLayout(nome);
    } catch (const reports::ErroLayout& e) {
        throw ErroUso(e.texto());
    }
    return nome;
}

QByteArray lerLayout(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, f.errorString()));
    // The size is checked on the open file before readAll loads anything.
    if (f.size() > kTamanhoMaximoLayout)
        throw Erro(QStringLiteral("%1 tem mais de %2 MB, grande demais para um layout.")
                       .arg(caminho)
                       .arg(kTamanhoMaximoLayout / (1024 * 1024)));
    return f.readAll();
}

// Prints one tab-separated row per saved layout, with S/N for the padrao and protegido flags; when
// none are saved it says the original layout is printed.
void listar(TdmRelatorios& store, const ModuloQuadroSaude& relatorio, int n)
{
    const std::vector<LayoutGuardado> layouts = store.layouts(relatorio);
    if (layouts.empty()) {
        out() << "Nenhum layout guardado para o demonstrativo " << n << "; ele imprime o layout original." << Qt::endl;
        return;
    }
    out() << "Nome\tModificado\tPadrão\tProtegido\n";
    for (const LayoutGuardado& l : layouts)
        out() << l.nome << '\t' << l.modificado.toString(QStringLiteral("dd/MM/yyyy HH:mm")) << '\t'
              << (l.padrao ? "S" : "N") << '\t' << (l.protegido ? "S" : "N") << '\n';
    out() << Qt::flush;
}

int executar(const QCommandLineParser& p)
{
    // All argument checks run before abreInstalacao, so usage errors are reported without opening
    // the database.
    const int n = numeroDoQuadro(p);
    const QString acao = acaoPedida(p);
    const QString nome =
        acao == QLatin1String("importar") || acao == QLatin1String("padrao") ? nomeDoLayout(p) : QString();
    const std::unique_ptr<data::Tdm> modulo = abreInstalacao(p);
    // The report module is created with the database name from the installation's connection
    // parameters.
    const std::unique_ptr<ModuloQuadroSaude> relatorio =
        reports::criaModuloQuadro(n, modulo->Conexao.params().database);
    TdmRelatorios store(*modulo);
    if (acao == QLatin1String("listar")) {
        listar(store, *relatorio, n);
    } else if (acao == QLatin1String("exportar")) {
        QString exportado;
        // layoutEmUso returns the layout the statement would print now and fills exportado with
        // its name; an empty name means the original layout was exported.
        files::gravaArquivo(p.value(QStringLiteral("exportar")), store.layoutEmUso(*relatorio, &exportado));
        out() << (exportado.isEmpty() ? QStringLiteral("Exportado o layout original.")
                                      : QStringLiteral("Exportado o layout \"%1\".").arg(exportado))
              << Qt::endl;
    } else if (acao == QLatin1String("importar")) {
        // Here --padrao is the switch form, which makes the imported layout the default.
        const bool padrao = p.isSet(QStringLiteral("padrao"));
        store.importa(*relatorio, nome, lerLayout(p.value(QStringLiteral("importar"))), padrao);
        out() << QStringLiteral("Layout \"%1\" guardado%2.")
                     .arg(nome, padrao ? QStringLiteral(" como padrão") : QString())
              << Qt::endl;
    } else if (acao == QLatin1String("padrao")) {
        store.tornaPadrao(*relatorio, nome);
        out() << QStringLiteral("O demonstrativo %1 passa a imprimir o layout \"%2\".").arg(n).arg(nome) << Qt::endl;
    } else {
        // Leaves the statement's layouts without a default, so per the usage text it prints its
        // original layout.
        store.original(*relatorio);
        out() << QStringLiteral("O demonstrativo %1 volta a imprimir o layout original.").arg(n) << Qt::endl;
    }
    return Sucesso;
}

}  // namespace

Comando comandoLayouts()
{
    return {
        QStringLiteral("layouts"),
        QStringLiteral("lista, exporta, importa e escolhe os layouts guardados de um demonstrativo"),
        QStringLiteral(
            "Uso: saude layouts --instalacao DIR --quadro N\n"
            "                   (--listar | --exportar ARQUIVO | --importar ARQUIVO --nome NOME [--padrao] |\n"
            "                    --padrao NOME | --original)\n"
            "Trabalha com os layouts do demonstrativo N (1, 2, 3 ou 5) guardados na base do exercício, para\n"
            "a entidade em uso. O layout padrão é o que o demonstrativo imprime; sem padrão, imprime o\n"
            "layout original do programa.\n\n"
            "  --instalacao DIR    pasta que contém o QARN.INI\n"
            "  --quadro N          demonstrativo: 1, 2, 3 ou 5\n"
            "  --listar            lista os layouts: nome, data e hora, padrão (S/N), protegido (S/N)\n"
            "  --exportar ARQUIVO  grava em ARQUIVO o layout que o demonstrativo imprime agora\n"
            "  --importar ARQUIVO  guarda o layout de ARQUIVO com o nome de --nome (até 60 caracteres);\n"
            "                      com --padrao, ele passa a ser o único padrão\n"
            "  --padrao NOME       torna o layout NOME o único padrão\n"
            "  --original          deixa todos os layouts sem padrão: volta o layout original\n"),
        [](QCommandLineParser& p) {
            p.addOption({QStringLiteral("instalacao"), QStringLiteral("pasta"), QStringLiteral("DIR")});
            p.addOption({QStringLiteral("quadro"), QStringLiteral("demonstrativo"), QStringLiteral("N")});
            p.addOption({QStringLiteral("listar"), QStringLiteral("lista os layouts")});
            p.addOption({QStringLiteral("exportar"), QStringLiteral("arquivo de destino"), QStringLiteral("ARQUIVO")});
            p.addOption({QStringLiteral("importar"), QStringLiteral("arquivo de layout"), QStringLiteral("ARQUIVO")});
            p.addOption({QStringLiteral("nome"), QStringLiteral("nome do layout"), QStringLiteral("NOME")});
            p.addOption({QStringLiteral("padrao"), QStringLiteral("layout padrão")});
            p.addOption({QStringLiteral("original"), QStringLiteral("sem layout padrão")});
            // The parser accepts NOME with every action; acaoPedida rejects it unless the action
            // is --padrao.
            p.addPositionalArgument(QStringLiteral("NOME"), QStringLiteral("layout de --padrao"));
        },
        executar};
}

}  // namespace qarn::cli
