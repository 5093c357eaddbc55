// The year's package on an installation: bench_pacote INSTALACAO [--milhares]
// Prints the time of each step (one generation per period end, the four statements written as PDF,
// XLSX and JSON, the cross-checks and the chart) and the total, then "pacote: periodos=<n>
// leituras=<n> total=<s> geracao=<s> gravacao=<s> conferencia=<OK|DIVERGENTE>".
#include "data/BaseDados.h"
#include "reports/PacoteExercicio.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace qarn;

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "uso: bench_pacote INSTALACAO [--milhares]\n");
        return 2;
    }
    qputenv("QARN_HOME", args[1].toLocal8Bit());
    data::Tdm dm;
    QTemporaryDir saida;
    reports::PedidoPacote pedido{saida.path(), dm.CADCLI->Exercicio().toInt(),
                                 args.contains(QStringLiteral("--milhares")) ? 1 : 0};

    QElapsedTimer total, etapa;
    double geracao = 0, gravacao = 0;
    int leituras = 0;
    QString anterior;
    total.start();
    etapa.start();
    const auto fimDaEtapa = [&] {
        const double s = etapa.nsecsElapsed() / 1e9;
        if (anterior.startsWith(QStringLiteral("Gerando"))) {
            geracao += s;
            ++leituras;
        } else if (!anterior.isEmpty()) {
            gravacao += s;
        }
        if (!anterior.isEmpty())
            std::printf("  %6.2f s  %s\n", s, qPrintable(anterior));
        etapa.restart();
    };
    const reports::Pacote pacote = reports::geraPacoteExercicio(dm, pedido, [&](int, int, const QString& proxima) {
        fimDaEtapa();
        anterior = proxima;
        return true;
    });
    if (!pacote.motivoRecusa.isEmpty()) {
        std::printf("recusado: %s\n", qPrintable(pacote.motivoRecusa));
        return 1;
    }
    std::printf("pacote: periodos=%d leituras=%d total=%.2f geracao=%.2f gravacao=%.2f conferencia=%s\n",
                int(pacote.periodos.size()), leituras, total.nsecsElapsed() / 1e9, geracao, gravacao,
                statements::tudoConfere(pacote.conferencia) ? "OK" : "DIVERGENTE");
    return 0;
}
