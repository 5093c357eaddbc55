#include "Cli.h"

#include "platform/ui/Interface.h"

#include <QGuiApplication>
#include <vector>

using namespace qarn::cli;

namespace {

std::vector<Comando> comandos()
{
    return {comandoDemo(), comandoResumo(), comandoQuadro(), comandoConsulta(), comandoPacote(), comandoArquivos()};
}

QString ajudaGeral()
{
    QString texto = QStringLiteral(
        "Uso: saude COMANDO [opções]\n"
        "Demonstrativos de saúde do exercício a partir da base de dados da contabilidade.\n\n"
        "Comandos:\n");
    for (const Comando& c : comandos())
        texto += QStringLiteral("  %1%2\n").arg(c.nome.leftJustified(12), c.resumo);
    texto += QStringLiteral(
        "\nOpções gerais:\n"
        "  -h, --help     mostra esta ajuda (ou a de um comando: saude COMANDO --help)\n"
        "  -v, --version  mostra a versão\n\n"
        "Códigos de saída: 0 sucesso, 1 erro de banco de dados ou de arquivo, 2 argumentos inválidos,\n"
        "3 demonstrativo recusado.\n");
    return texto;
}

bool pedeAjuda(const QStringList& args)
{
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

int executarComando(const Comando& comando, const QStringList& argumentos)
{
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
        err() << e.texto() << "\n\n" << comando.uso << Qt::flush;
        return ErroArgumentos;
    } catch (const qarn::ui::Fatal& e) {
        qarn::ui::atual().mensagem(e.texto(), e.titulo(), qarn::ui::Icone::Erro);
        return ErroDados;
    } catch (const std::exception& e) {
        err() << QString::fromStdString(e.what()) << Qt::endl;
        return ErroDados;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Statements are drawn to PDF, which needs fonts but no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("saude"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QARN_VERSION));
    QStringList args = QCoreApplication::arguments().mid(1);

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
    for (const Comando& c : comandos())
        if (c.nome == primeiro)
            return executarComando(c, args);
    err() << QStringLiteral("Comando desconhecido: %1\n\n").arg(primeiro) << ajudaGeral() << Qt::flush;
    return ErroArgumentos;
}
