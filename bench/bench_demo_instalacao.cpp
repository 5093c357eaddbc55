// Times the creation of a demo installation: bench_demo_instalacao [postings] [folder]
// Without a folder a temporary one is used and removed. Prints the time at each stage and the
// summary of the database.
#include "data/demo/DemoInstalacao.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace qarn;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    data::demo::DemoOpcoes opcoes;
    opcoes.lancamentos = args.size() > 1 ? args[1].toInt() : 200000;
    QTemporaryDir temporaria;
    const QString pasta = args.size() > 2 ? args[2] : temporaria.path();

    QElapsedTimer relogio;
    relogio.start();
    int etapa = -1;
    data::demo::criarInstalacaoDemo(pasta, opcoes, [&](int percentual) {
        // Stages: 3 DDL run, 8 journal generated, 12 lookup tables and commitments written,
        // 84 journal written and committed, 100 indexes rebuilt.
        if (percentual == 3 || percentual == 8 || percentual == 12 || percentual == 84 || percentual == 100) {
            std::printf("%3d%%  %8.2f s\n", percentual, relogio.elapsed() / 1000.0);
            etapa = percentual;
        }
    });
    std::printf("total %.2f s\n", relogio.elapsed() / 1000.0);

    db::Connection conexao;
    db::ConnectionParams p;
    p.database = data::demo::caminhoBancoDemo(pasta, opcoes.ano);
    p.embeddedOnly = true;
    conexao.open(p);
    relogio.restart();
    const data::demo::DemoResumo r = data::demo::resumirInstalacao(conexao);
    std::printf("resumo em %.2f s\n", relogio.elapsed() / 1000.0);
    std::printf("%s  CNPJ %s  exercício %s\n", qPrintable(r.cliente), qPrintable(r.cnpj), qPrintable(r.exercicio));
    std::printf("%lld lançamentos de %s a %s\n", r.lancamentos, qPrintable(r.primeiroLancamento.toString("dd/MM/yyyy")),
                qPrintable(r.ultimoLancamento.toString("dd/MM/yyyy")));
    for (const auto& t : r.totais)
        std::printf("  %-30s %20.2f\n", qPrintable(t.descricao), t.valor);
    return etapa == 100 ? 0 : 1;
}
