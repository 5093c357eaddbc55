/*
 * The demo command creates a demonstration installation in a folder and prints a summary of the
 * database it built. It checks the single folder argument and the numeric options. It calls
 * usarInstalacao on the new folder before asking for senhaBanco and before creation, and then
 * reports progress on stderr at each new tens digit. At the end it opens the data module on that
 * installation to print the summary.
 */
#include "Cli.h"

#include "data/BaseDados.h"
#include "data/demo/DemoInstalacao.h"

#include <QDir>

namespace qarn::cli {

void imprimirResumo(data::Tdm& modulo);

Comando comandoDemo()
{
    return {QStringLiteral("demo"), QStringLiteral("cria uma instalação de demonstração com a base de um exercício"),
            QStringLiteral("Uso: saude demo DIR [--ano AAAA] [--lancamentos N] [--semente S]\n"
                           "Cria DIR/QARN.INI (instalação local) e DIR/dados/ARQ<ano>/QARN<ano>.FDB com o\n"
                           "exercício completo de um município fictício, e mostra o resumo da base criada.\n"
                           "Uma base já existente não é substituída.\n\n"
                           "  --ano AAAA        exercício (padrão 2023)\n"
                           "  --lancamentos N   número aproximado de lançamentos do diário (padrão 50000)\n"
                           "  --semente S       semente dos dados gerados (padrão 2023); a mesma semente gera\n"
                           "                    os mesmos dados\n"),
            [](QCommandLineParser& p) {
                p.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("pasta da instalação"));
                p.addOption({QStringLiteral("ano"), QStringLiteral("exercício"), QStringLiteral("AAAA")});
                p.addOption({QStringLiteral("lancamentos"), QStringLiteral("lançamentos"), QStringLiteral("N")});
                p.addOption({QStringLiteral("semente"), QStringLiteral("semente"), QStringLiteral("S")});
            },
            [](const QCommandLineParser& p) {
                const QStringList pos = p.positionalArguments();
                if (pos.size() != 1)
                    throw ErroUso(QStringLiteral("Informe uma única pasta para a instalação de demonstração."));
                data::demo::DemoOpcoes opcoes;
                // Each default comes from DemoOpcoes, and inteiroPositivo returns it unchanged
                // when the option is absent.
                opcoes.ano = inteiroPositivo(p, QStringLiteral("ano"), opcoes.ano);
                // inteiroPositivo has already refused values of 0 or less; this check also bounds
                // the year to 1900 through 2999.
                if (opcoes.ano < 1900 || opcoes.ano > 2999)
                    throw ErroUso(QStringLiteral("Exercício inválido: %1").arg(opcoes.ano));
                opcoes.lancamentos = inteiroPositivo(p, QStringLiteral("lancamentos"), opcoes.lancamentos);
                // The seed passes through int because inteiroPositivo works in int, so the command
                // line can only give seeds from 1 up to INT_MAX.
                opcoes.semente = quint32(inteiroPositivo(p, QStringLiteral("semente"), int(opcoes.semente)));
                const QString pasta = QDir(pos.first()).absolutePath();
                // This runs first, so senhaBanco and the later abreModuloDeDados run with
                // QARN_HOME set to this folder.
                usarInstalacao(pasta);
                opcoes.senhaBanco = data::senhaBanco();
                int ultimo = -1;
                data::demo::criarInstalacaoDemo(pasta, opcoes, [&ultimo](int percentual) {
                    // A line is printed when the tens digit changes. ultimo starts at -1, and
                    // -1/10 is 0, so 0 to 9 print nothing, 10 prints, 15 does not, and 20 prints.
                    if (percentual / 10 != ultimo / 10) {
                        err() << QStringLiteral("Gerando a base de demonstração... %1%").arg(percentual) << Qt::endl;
                        ultimo = percentual;
                    }
                });
                // The module returned by abreModuloDeDados is a temporary, so it is destroyed as
                // soon as the summary has been printed.
                imprimirResumo(*abreModuloDeDados());
                return int(Sucesso);
            }};
}

}  // namespace qarn::cli
