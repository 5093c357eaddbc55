// Generation time of each statement, and of the four together, against what the engine spends on
// the specified column queries alone and on the one pass over the journal rows the statements
// need: bench_quadros INSTALACAO [repetições]
// Prints per statement "quadro N: gerar=<s> sql=<s> leitura=<s> gerar/sql=<r> gerar/leitura=<r>",
// then the same for "quadros 1,2,3,5" together, with its time against the pass of the largest.
#include "data/BaseDados.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "statements/GeracaoQuadros.h"
#include "statements/LeituraUnica.h"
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

// The best of several runs of `medir`.
double melhorDe(int repeticoes, const std::function<void()>& medir)
{
    double melhor = 1e300;
    for (int i = 0; i < repeticoes; ++i) {
        QElapsedTimer t;
        t.start();
        medir();
        melhor = std::min(melhor, t.nsecsElapsed() / 1e9);
    }
    return melhor;
}

// The query texts the reference reading of a statement runs, recorded in one snapshot.
QStringList consultasDaReferencia(db::Connection& con, const QString& fimSql, const Gerador& gera)
{
    // A generation puts the class-wide parameters back to their defaults when it ends.
    TEnsinoQ1::DataFimSQL = TEnsinoQ2::DataFimSQL = TEnsinoQ3::DataFimSQL = TEnsinoQ5::DataFimSQL = fimSql;
    QStringList consultas;
    db::Transaction tx = con.begin(db::Isolation::ReadOnlySnapshot);
    Leitura leitura(con, tx);
    leitura.modo = ModoLeitura::Referencia;
    leitura.registro = &consultas;
    gera(leitura);
    tx.commit();
    return consultas;
}

// The query texts fetched to the end and nothing else, in one snapshot as a printing has. Rows are
// read raw, as the pass reads them.
double tempoSql(db::Connection& con, int repeticoes, const QStringList& consultas)
{
    return melhorDe(repeticoes, [&] {
        db::Transaction tx = con.begin(db::Isolation::ReadOnlySnapshot);
        for (const QString& sql : consultas) {
            db::Query q(con, tx);
            q.setDecodeRows(false);
            q.open(sql);
            while (q.next()) {
            }
        }
        tx.commit();
    });
}

unsigned partesDo(int quadro)
{
    switch (quadro) {
    case 1:
        return ParteQuadro1;
    case 2:
        return ParteQuadro2;
    case 3:
        return ParteQuadro3;
    default:
        return ParteQuadro1 | ParteQuadro3;
    }
}

void imprime(const char* nome, double gerar, double sql, double leitura)
{
    std::printf("%s: gerar=%.3f sql=%.3f leitura=%.3f gerar/sql=%.3f gerar/leitura=%.3f\n", nome, gerar, sql, leitura,
                gerar / sql, gerar / leitura);
    std::fflush(stdout);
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

    const QDate fim(modulo.CADCLI->Exercicio().toInt(), 12, 31);
    const QString fimSql = QStringLiteral("'31.12.%1'").arg(fim.year());
    TabelasDosQuadros t;
    const Gerador geradores[] = {
        [&](Leitura& l) { TEnsinoQ1::GeraQuadro(l, t.cdsQ1); },
        [&](Leitura& l) { TEnsinoQ2::GeraQuadro(l, t.cdsQ2); },
        [&](Leitura& l) { TEnsinoQ3::GeraQuadro(l, t.cdsQ3); },
        [&](Leitura& l) {
            TEnsinoQ5::GeraQuadroA(l, t.cdsQ5A);
            TEnsinoQ5::GeraQuadroB(l, t.cdsQ5B);
            TEnsinoQ5::GeraQuadroC(l, t.cdsQ5C);
        },
    };
    const int numeros[] = {1, 2, 3, 5};

    QStringList todas;
    double maiorLeitura = 0;
    for (int i = 0; i < 4; ++i) {
        const int n = numeros[i];
        const QStringList consultas = consultasDaReferencia(con, fimSql, geradores[i]);  // also warms the cache
        todas += consultas;
        const double gerar = melhorDe(repeticoes, [&] { geraQuadros(con, fim, 0, false, {n}, t); });
        const double sql = tempoSql(con, repeticoes, consultas);
        const double leitura = tempoSql(con, repeticoes, {sqlDaPassagem({partesDo(n), fimSql, false})});
        maiorLeitura = std::max(maiorLeitura, leitura);
        imprime(qPrintable(QStringLiteral("quadro %1").arg(n)), gerar, sql, leitura);
    }
    const double juntos = melhorDe(repeticoes, [&] { geraQuadros(con, fim, 0, false, {1, 2, 3, 5}, t); });
    const double sql = tempoSql(con, repeticoes, todas);
    const double leitura =
        tempoSql(con, repeticoes, {sqlDaPassagem({ParteQuadro1 | ParteQuadro2 | ParteQuadro3, fimSql, false})});
    imprime("quadros 1,2,3,5", juntos, sql, leitura);
    std::printf("quadros 1,2,3,5 / leitura do maior: ratio=%.3f\n", juntos / maiorLeitura);
    return 0;
}
