// The consultation with no filter: bench_consulta INSTALACAO. Reports when the grid has its first
// page of rows (the search hands rows over account by account) and when the search is complete.
#include "consulta/ConsultaContas.h"
#include "data/BaseDados.h"
#include "windows/ModeloConsulta.h"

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
    consulta::ConsultaContas consulta;
    double primeiraPagina = -1;
    consulta::pesquisaPorConta(modulo.Conexao, {}, [&](std::vector<consulta::LinhaConsulta>&& lote) {
        consulta.acrescenta(std::move(lote));
        if (primeiraPagina < 0 && consulta.quantidade() >= windows::ModeloConsulta::kPagina)
            primeiraPagina = t.nsecsElapsed() / 1e9;
        return true;
    });
    const double completa = t.nsecsElapsed() / 1e9;
    std::printf("consulta sem filtro: %lld linhas, total %.2f; primeira página em %.2f s, completa em %.2f s\n",
                static_cast<long long>(consulta.quantidade()), consulta.total(),
                primeiraPagina < 0 ? completa : primeiraPagina, completa);
    return 0;
}
