/*
 * Helpers shared by the command-line commands: the two standard streams, parsing of a command's
 * arguments, reading of the installation folder, dates and positive integers from options, and
 * opening of the main data module. Every bad use is raised as ErroUso. abreInstalacao calls
 * exigirInstalacao, then usarInstalacao, then abreModuloDeDados, so QARN_HOME is already set when
 * the data module is constructed.
 */
#include "Cli.h"

#include "data/BaseDados.h"
#include "platform/text/FormatosBr.h"

#include <QDir>
#include <QFileInfo>

namespace qarn::cli {

QTextStream& out()
{
    // A function-local static, so every caller writes to the same stdout stream, created on first
    // use; QTextStream buffers, which is why callers end with Qt::flush or Qt::endl.
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

void analisar(QCommandLineParser& parser, const QStringList& argumentos)
{
    // Single-dash words such as -instalacao are read as long options, not as a bundle of
    // one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    QStringList comPrograma = argumentos;
    // parse() takes the first item as the program name and skips it, so a placeholder goes in
    // front; without it the command's first real argument would be dropped.
    comPrograma.prepend(QStringLiteral("saude"));
    if (!parser.parse(comPrograma)) {
        // Only the first unknown option is named; any other failure, such as an option missing its
        // value, uses the parser's own error text.
        if (!parser.unknownOptionNames().isEmpty())
            throw ErroUso(QStringLiteral("Opção desconhecida: %1").arg(parser.unknownOptionNames().first()));
        throw ErroUso(QStringLiteral("Argumentos inválidos (%1).").arg(parser.errorText()));
    }
}

QString exigirInstalacao(const QCommandLineParser& parser)
{
    const QString pasta = parser.value(QStringLiteral("instalacao"));
    // An empty value covers both the option being absent and the option given with an empty value.
    if (pasta.isEmpty())
        throw ErroUso(QStringLiteral("Informe a pasta da instalação com --instalacao DIR."));
    if (!QFileInfo(pasta).isDir())
        throw ErroUso(QStringLiteral("A pasta da instalação não existe: %1").arg(pasta));
    return QDir(pasta).absolutePath();
}

QDate dataDaOpcao(const QCommandLineParser& parser, const QString& opcao)
{
    if (!parser.isSet(opcao))
        return QDate();
    const QDate d = text::leData(parser.value(opcao));
    if (!d.isValid())
        throw ErroUso(QStringLiteral("Data inválida em --%1: %2 (use DD/MM/AAAA).").arg(opcao, parser.value(opcao)));
    return d;
}

int inteiroPositivo(const QCommandLineParser& parser, const QString& opcao, int padrao)
{
    if (!parser.isSet(opcao))
        return padrao;
    bool ok = false;
    // For example "10" gives 10, while "0", "-3" and "abc" all raise ErroUso; an option that is
    // not given returns padrao unchecked.
    const int valor = parser.value(opcao).toInt(&ok);
    if (!ok || valor <= 0)
        throw ErroUso(QStringLiteral("Valor inválido para --%1: %2").arg(opcao, parser.value(opcao)));
    return valor;
}

void usarInstalacao(const QString& pasta)
{
    qputenv("QARN_HOME", QDir(pasta).absolutePath().toLocal8Bit());
}

std::unique_ptr<data::Tdm> abreModuloDeDados()
{
    // The client library check runs before Tdm is constructed.
    data::verificarBibliotecaCliente();
    return std::make_unique<data::Tdm>();
}

std::unique_ptr<data::Tdm> abreInstalacao(const QCommandLineParser& parser)
{
    usarInstalacao(exigirInstalacao(parser));
    return abreModuloDeDados();
}

}  // namespace qarn::cli
