// Times what usage analytics costs the program when the collector does not answer:
// bench_analytics [hits]
// Prints the time of a page-view call with analytics off, with a collector that accepts and never
// answers, and with a collector that is down, and how long the end of the client takes in each case.
#include "analytics/GoogleAnalytics.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <cstdio>

using namespace qarn;

namespace {

struct Medida {
    double microssegundosPorChamada;
    double milissegundosEncerramento;
};

void escreveIni(const QString& pasta, const QString& chaves)
{
    QFile ini(pasta + QStringLiteral("/QARN.INI"));
    ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
    ini.write(QStringLiteral("[analytics]\r\nfirst_open=N\r\n%1").arg(chaves).toUtf8());
}

Medida mede(int hits)
{
    auto cliente = analytics::TGoogleAnalytics::New(QStringLiteral("G-BENCH000001"), QStringLiteral("bench"));
    QElapsedTimer relogio;
    relogio.start();
    for (int i = 0; i < hits; ++i)
        cliente->PageView(QStringLiteral("TFrmPrincipalKorvane"), QStringLiteral("TFrmPrincipalKorvane"));
    const double porChamada = relogio.nsecsElapsed() / 1000.0 / hits;
    relogio.restart();
    cliente.reset();
    return {porChamada, relogio.nsecsElapsed() / 1e6};
}

void imprime(const char* caso, const Medida& medida, double base)
{
    std::printf("%-28s %9.1f us/call  %6.1fx   end %7.1f ms\n", caso, medida.microssegundosPorChamada,
                medida.microssegundosPorChamada / base, medida.milissegundosEncerramento);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int hits = app.arguments().size() > 1 ? app.arguments()[1].toInt() : 40;
    QTemporaryDir pasta;
    qputenv("QARN_HOME", pasta.path().toUtf8());

    escreveIni(pasta.path(), QStringLiteral("ativo=N\r\n"));
    const Medida desligado = mede(hits);

    // Listening without an event loop: the kernel accepts the connections and nobody answers.
    QTcpServer mudo;
    mudo.listen(QHostAddress::LocalHost, 0);
    escreveIni(pasta.path(), QStringLiteral("url=http://127.0.0.1:%1/g/collect\r\n").arg(mudo.serverPort()));
    const Medida semResposta = mede(hits);

    QTcpServer fechado;
    fechado.listen(QHostAddress::LocalHost, 0);
    const quint16 portaFechada = fechado.serverPort();
    fechado.close();
    escreveIni(pasta.path(), QStringLiteral("url=http://127.0.0.1:%1/g/collect\r\n").arg(portaFechada));
    const Medida foraDoAr = mede(hits);

    std::printf("%d page views per case\n", hits);
    imprime("analytics off", desligado, desligado.microssegundosPorChamada);
    imprime("collector never answers", semResposta, desligado.microssegundosPorChamada);
    imprime("collector down", foraDoAr, desligado.microssegundosPorChamada);
    return 0;
}
