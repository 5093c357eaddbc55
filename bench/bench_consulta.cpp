// Time to the first screen of the consultation with no filter: bench_consulta INSTALACAO
// (the count and total of the whole search, then the first page of rows the grid shows).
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
    windows::ConsultaContas consulta(modulo.Conexao, {});
    const double resumo = t.nsecsElapsed() / 1e9;
    const auto pagina = consulta.proximas(100);
    const double primeira = t.nsecsElapsed() / 1e9;
    std::size_t resto = 0;
    for (auto p = consulta.proximas(5000); !p.empty(); p = consulta.proximas(5000))
        resto += p.size();
    std::printf("consulta sem filtro: %lld linhas, total %.2f; contagem e total %.2f s, primeira página %.2f s, "
                "todas as linhas %.2f s\n",
                static_cast<long long>(consulta.quantidade()), consulta.total(), resumo, primeira,
                t.nsecsElapsed() / 1e9);
    return pagina.size() + resto == std::size_t(consulta.quantidade()) ? 0 : 1;
}
