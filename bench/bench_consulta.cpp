// Time to the first screen of the consultation with no filter: bench_consulta INSTALACAO.
#include "data/BaseDados.h"
#include "windows/ConsultaContas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

using namespace qarn;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "uso: bench_consulta INSTALACAO\n");
        return 2;
    }
    qputenv("QARN_HOME", QDir(app.arguments()[1]).absolutePath().toLocal8Bit());
    data::Tdm modulo;
    QElapsedTimer t;
    t.start();
    // One pass reads the rows, their count and the total: the first screen waits for all of it.
    const windows::ConsultaContas consulta(modulo.Conexao, {});
    std::printf("consulta sem filtro: %lld linhas, total %.2f; primeira tela em %.2f s\n",
                static_cast<long long>(consulta.quantidade()), consulta.total(), t.nsecsElapsed() / 1e9);
    return 0;
}
