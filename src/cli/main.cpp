/*
 * Entry point of the saude command-line tool. main installs signal handling, executaPrograma sets
 * up a Qt application without a display and dispatches the first argument to a registered command,
 * and executarComando parses that command's options, runs it and maps each kind of exception to an
 * exit code. Help and version requests are answered before any option parsing. When a signal
 * arrives, its exit code, 128 plus the signal number, replaces whatever the command returned.
 */
#include "Cli.h"

#include "audit/uAppException.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/process/Encerramento.h"
#include "platform/process/PastaDeExecucao.h"
#include "platform/ui/Interface.h"

#include <QGuiApplication>
#include <vector>

using namespace qarn::cli;

namespace {

// The registered commands, in the order the general help lists them; the list is built afresh on
// each call.
std::vector<Comando> comandos()
{
    return {comandoDemo(),   comandoResumo(),   comandoQuadro(),  comandoComposicao(), comandoConsulta(),
            comandoPacote(), comandoArquivos(), comandoLayouts(), comandoExercicio()};
}

QString ajudaGeral()
{
    QString texto =
        QStringLiteral("Uso: saude COMANDO [opções]\n"
                       "Demonstrativos de saúde do exercício a partir da base de dados da contabilidade.\n\n"
                       "Comandos:\n");
    for (const Comando& c : comandos())
        texto += QStringLiteral("  %1%2\n").arg(c.nome.leftJustified(12), c.resumo);
    texto +=
        QStringLiteral("\nOpções gerais:\n"
                       "  -h, --help     mostra esta ajuda (ou a de um comando: saude COMANDO --help)\n"
                       "  -v, --version  mostra a versão\n\n"
                       "Códigos de saída: 0 sucesso, 1 erro de banco de dados ou de arquivo, 2 argumentos inválidos,\n"
                       "3 demonstrativo recusado, 4 conferência do pacote do exercício com divergência.\n");
    return texto;
}

// Database errors in the program's own words, the engine's text kept for whoever supports it;
// the program's other errors already speak Portuguese.
QString textoParaTerminal(const std::exception& e)
{
    const QString original = QString::fromUtf8(e.what());
    // Errors that are not database errors are returned unchanged.
    if (!dynamic_cast<const qarn::db::DbError*>(&e))
        return original;
    const auto traduzido = qarn::audit::traduzErro(e);
    // Without a translation, or when the translation already contains the engine's text, only one
    // text is shown; otherwise the engine's text is appended in parentheses.
    if (!traduzido || traduzido->texto.contains(original))
        return traduzido ? traduzido->texto : original;
    return traduzido->texto + QStringLiteral("\r(Firebird: ") + original + u')';
}

bool pedeAjuda(const QStringList& args)
{
    // Works on the raw arguments, so help is given even when other options would fail to parse.
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

int executarComando(const Comando& comando, const QStringList& argumentos)
{
    // Help is answered before a parser is built, so "saude quadro --help" needs none of the
    // required options.
    if (pedeAjuda(argumentos)) {
        out() << comando.uso << Qt::flush;
        return Sucesso;
    }
    try {
        QCommandLineParser parser;
        comando.opcoes(parser);
        analisar(parser, argumentos);
        return comando.executar(parser);
    } catch (const ErroUso& e) {
        err() << e.texto() << QStringLiteral("\nUse saude %1 --help para ver as opções.").arg(comando.nome) << Qt::endl;
        return ErroArgumentos;
    } catch (const qarn::ui::Fatal& e) {
        qarn::ui::atual().mensagem(e.texto(), e.titulo(), qarn::ui::Icone::Erro);
        if (!e.causa().isEmpty())
            err() << QStringLiteral("Causa: ") << e.causa() << Qt::endl;
        return ErroDados;
    } catch (const std::exception& e) {
        // Work cut short by a signal fails with the engine's shutdown; the signal is the cause.
        if (qarn::processo::Encerramento::sinal())
            return ErroDados;
        err() << qarn::ui::comQuebrasDeLinha(textoParaTerminal(e)) << Qt::endl;
        return ErroDados;
    }
}

int executaPrograma(int argc, char** argv)
{
    // Statements are drawn to PDF, which needs fonts but no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qarn::processo::preparaPastaDeExecucao();
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("saude"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QARN_VERSION));
    // The program name is dropped; the first remaining argument selects the command, and the rest
    // are passed on to it.
    QStringList args = QCoreApplication::arguments().mid(1);

    // With no arguments, the general help goes to stderr and the run counts as an argument error.
    if (args.isEmpty()) {
        err() << ajudaGeral() << Qt::flush;
        return ErroArgumentos;
    }
    const QString primeiro = args.takeFirst();
    if (primeiro == QLatin1String("--help") || primeiro == QLatin1String("-h") || primeiro == QLatin1String("ajuda")) {
        out() << ajudaGeral() << Qt::flush;
        return Sucesso;
    }
    if (primeiro == QLatin1String("--version") || primeiro == QLatin1String("-v")) {
        out() << "saude " << QStringLiteral(QARN_VERSION) << Qt::endl;
        return Sucesso;
    }
    // Commands are looked up by exact name, case included.
    for (const Comando& c : comandos())
        if (c.nome == primeiro)
            return executarComando(c, args);
    err() << QStringLiteral("Comando desconhecido: %1\nUse saude --help para ver os comandos.").arg(primeiro)
          << Qt::endl;
    return ErroArgumentos;
}

}  // namespace

// A signal stops the database work under way (the engine is shut down, which rolls back and
// detaches), and the command ends with 128 + the signal's number.
int main(int argc, char** argv)
{
    // The Encerramento object is created before executaPrograma and lives until main returns, so
    // its handling covers the whole run.
    const qarn::processo::Encerramento encerramento(qarn::db::shutdownEngine, qarn::db::shutdownEngine,
                                                    std::chrono::milliseconds(1500));
    const int codigo = executaPrograma(argc, argv);
    // The signal is checked after the command returns, so an interrupted run ends with 128 + the
    // signal number; e.g. signal 2 gives 130.
    if (const int sinal = qarn::processo::Encerramento::sinal()) {
        err() << QStringLiteral("Interrompido pelo sinal %1.").arg(sinal) << Qt::endl;
        return 128 + sinal;
    }
    return codigo;
}
