// The composition of the largest cell of statement 3 (the one made of the most postings) for the
// whole year: bench_composicao INSTALACAO [repetições]
// Prints "composicao quadro 3 (linha K, CAMPO): gerar=<s> gerar_rastreado=<s> celula=<s> total=<s> lancamentos=<n>":
// the statement generated alone, generated while tracing the postings of every cell, the
// composition of the cell once traced, the trace and the composition together (what
// `saude composicao` does after opening the database), and the postings listed.
#include "data/BaseDados.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "statements/ComposicaoValor.h"
#include "statements/GeracaoQuadros.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace qarn;
using namespace qarn::statements;

namespace {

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

struct CelulaDoQuadro {
    int linha = 0;
    QString coluna;
};

// The cell of statement 3 made of the most postings: the heaviest composition to answer.
CelulaDoQuadro maiorCelula(ComposicaoDoPeriodo& periodo, dataset::ClientDataSet& q3)
{
    CelulaDoQuadro maior;
    size_t lancamentos = 0;
    for (int linha = 1; linha <= q3.recordCount(); ++linha)
        for (const auto& def : q3.fieldDefs()) {
            if (def.type != dataset::FieldType::Float)
                continue;
            const size_t n = periodo.composicao(QStringLiteral("Q3"), linha, def.name).lancamentos.size();
            if (n > lancamentos) {
                lancamentos = n;
                maior = {linha, def.name};
            }
        }
    return maior;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "uso: bench_composicao INSTALACAO [repetições]\n");
        return 2;
    }
    qputenv("QARN_HOME", QDir(args[1]).absolutePath().toLocal8Bit());
    const int repeticoes = args.size() > 2 ? args[2].toInt() : 3;
    data::Tdm modulo;
    db::Connection con;
    con.open(modulo.Conexao.params());
    const QDate fim(modulo.CADCLI->Exercicio().toInt(), 12, 31);

    TabelasDosQuadros t;
    const double gerar = melhorDe(repeticoes, [&] { geraQuadros(con, fim, 0, false, {3}, t); });
    const CelulaDoQuadro celula = [&] {
        ComposicaoDoPeriodo periodo(con, fim, 0, false, {3});
        return maiorCelula(periodo, *periodo.tabelas().front().second);
    }();

    size_t lancamentos = 0;
    double gerarRastreado = 0;
    double composicao = 1e300;
    double total = 1e300;
    for (int i = 0; i < repeticoes; ++i) {
        QElapsedTimer relogio;
        relogio.start();
        ComposicaoDoPeriodo periodo(con, fim, 0, false, {3});
        const double rastreado = relogio.nsecsElapsed() / 1e9;
        QElapsedTimer so;
        so.start();
        const Composicao c = periodo.composicao(QStringLiteral("Q3"), celula.linha, celula.coluna);
        composicao = std::min(composicao, so.nsecsElapsed() / 1e9);
        total = std::min(total, relogio.nsecsElapsed() / 1e9);
        gerarRastreado = i == 0 ? rastreado : std::min(gerarRastreado, rastreado);
        lancamentos = c.lancamentos.size();
    }
    std::printf("composicao quadro 3 (linha %d, %s): gerar=%.3f gerar_rastreado=%.3f celula=%.3f total=%.3f "
                "lancamentos=%zu\n",
                celula.linha, qPrintable(celula.coluna), gerar, gerarRastreado, composicao, total, lancamentos);
    return 0;
}
