// Generation time of each statement against the time Firebird takes to run the same queries
// alone: bench_quadros INSTALACAO [repetições]
// Prints "quadro N: gerar=<s> sql=<s> ratio=<gerar/sql>" per statement, then how statement 5
// compares with statements 1 and 3 generated separately.
#include "data/BaseDados.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "statements/UClasseSaudeQuadro1_2022.h"
#include "statements/UClasseSaudeQuadro2_2022.h"
#include "statements/UClasseSaudeQuadro3_2021.h"
#include "statements/UClasseSaudeQuadro5_2021.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace qarn;
using namespace qarn::statements;
using dataset::ClientDataSet;

namespace {

using Gerador = std::function<void(Leitura&)>;

// The best of several runs, each in a snapshot of its own as a printing has.
double melhorTempo(db::Connection& con, int repeticoes, const Gerador& gera, QStringList* registro = nullptr)
{
    double melhor = 1e300;
    for (int i = 0; i < repeticoes; ++i) {
        db::Transaction tx = con.begin(db::Isolation::ReadOnlySnapshot);
        Leitura leitura(con, tx);
        leitura.registro = registro;
        QElapsedTimer t;
        t.start();
        gera(leitura);
        melhor = std::min(melhor, t.nsecsElapsed() / 1e9);
        tx.commit();
        registro = nullptr;
    }
    return melhor;
}

// The same query texts, fetched to the end and nothing else.
double tempoSql(db::Connection& con, int repeticoes, const QStringList& consultas)
{
    return melhorTempo(con, repeticoes, [&](Leitura& l) {
        for (const QString& sql : consultas) {
            db::Query q(l.conexao, l.transacao);
            q.open(sql);
            while (q.next()) {
            }
        }
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "uso: bench_quadros INSTALACAO [repetições]\n");
        return 2;
    }
    qputenv("QARN_HOME", QDir(args[1]).absolutePath().toLocal8Bit());
    const int repeticoes = args.size() > 2 ? args[2].toInt() : 3;
    data::Tdm modulo;
    db::Connection con;
    con.open(modulo.Conexao.params());

    const QString fim = QStringLiteral("'31.12.%1'").arg(modulo.CADCLI->Exercicio());
    TEnsinoQ1::DataFimSQL = TEnsinoQ2::DataFimSQL = TEnsinoQ3::DataFimSQL = TEnsinoQ5::DataFimSQL = fim;

    ClientDataSet q1, q2, q3, q5a, q5b, q5c;
    const std::pair<int, Gerador> quadros[] = {
        {1, [&](Leitura& l) { TEnsinoQ1::GeraQuadro(l, q1); }},
        {2, [&](Leitura& l) { TEnsinoQ2::GeraQuadro(l, q2); }},
        {3, [&](Leitura& l) { TEnsinoQ3::GeraQuadro(l, q3); }},
        {5,
         [&](Leitura& l) {
             TEnsinoQ5::GeraQuadroA(l, q5a);
             TEnsinoQ5::GeraQuadroB(l, q5b);
             TEnsinoQ5::GeraQuadroC(l, q5c);
         }},
    };
    double gerar[6] = {};
    for (const auto& [n, gera] : quadros) {
        QStringList consultas;
        melhorTempo(con, 1, gera, &consultas);  // warms the cache and records the queries
        gerar[n] = melhorTempo(con, repeticoes, gera);
        const double sql = tempoSql(con, repeticoes, consultas);
        std::printf("quadro %d: gerar=%.3f sql=%.3f ratio=%.3f (%lld consultas)\n", n, gerar[n], sql, gerar[n] / sql,
                    static_cast<long long>(consultas.size()));
        std::fflush(stdout);
    }
    std::printf("quadro 5 vs 1+3: ratio=%.3f\n", gerar[5] / (gerar[1] + gerar[3]));
    return 0;
}
