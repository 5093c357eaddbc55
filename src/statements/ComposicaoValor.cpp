/*
 * Generates a period's statements in one pass over the journal while recording which postings make
 * up each cell, then takes a chosen cell apart into those postings and writes the result as CSV or
 * column text. The constructor runs geraQuadros in UmaPassagem mode with rastro_ collecting the
 * trace; tabelas and composicao only read what it produced. composicao moves the chosen dataset's
 * cursor to the requested row before asking rastro_ for the cell. Text fields, null cells and
 * cells with no trace come back with a motivo instead of postings.
 */
#include "statements/ComposicaoValor.h"

#include "platform/text/Arredonda.h"
#include "platform/text/FormatosBr.h"
#include "statements/ExportaQuadro.h"
#include "statements/ModuloQuadro.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace qarn::statements {

using dataset::ClientDataSet;
using dataset::FieldType;
using text::Arredonda;

namespace {

// Why a number of a statement that no posting sums is what it is.
QString motivoSemSoma(const QString& tabela, const QString& coluna)
{
    // The _PER suffix is tested first, whatever the table; then any column of Q5B; every other
    // column gets the generic reason.
    if (coluna.endsWith(QLatin1String("_PER")))
        return QStringLiteral("O valor é um percentual calculado sobre outros valores do demonstrativo, não uma soma "
                              "de lançamentos.");
    if (tabela == QLatin1String("Q5B"))
        return QStringLiteral("O valor é a aplicação mínima de 15% da receita de impostos e transferências, não uma "
                              "soma de lançamentos.");
    return QStringLiteral("O valor não é uma soma de lançamentos do diário.");
}

qint64 emCentavos(double valor)
{
    // Rounds to the nearest whole cent, e.g. 1.234 becomes 123.
    return std::llround(valor * 100);
}

// Thirteen headings: the twelve fields camposDoLancamento returns, in the same order, then the
// amount, which must stay last.
const QStringList kCabecalho{QStringLiteral("Data"),      QStringLiteral("Conta"),     QStringLiteral("Lançamento"),
                             QStringLiteral("Ficha"),     QStringLiteral("Empenho"),   QStringLiteral("Receita"),
                             QStringLiteral("Função"),    QStringLiteral("Subfunção"), QStringLiteral("Fonte"),
                             QStringLiteral("Vínculo"),   QStringLiteral("Categoria"), QStringLiteral("Histórico"),
                             QStringLiteral("Valor (R$)")};

QStringList camposDoLancamento(const LancamentoDiario& l)
{
    return {text::formataData(l.data),
            l.conta,
            QString::number(l.numero),
            l.ficha,
            l.empenho,
            l.receita,
            l.funcao,
            l.subfuncao,
            l.fonte,
            l.vinculo,
            l.categoria,
            l.historico};
}

}  // namespace

// divisor_ comes from the unit index before generation, and geraQuadros fills tabelas_ and
// rastro_.
ComposicaoDoPeriodo::ComposicaoDoPeriodo(db::Connection& conexao, const QDate& dataFim, int grUnidIndex,
                                         bool novoLayout, const QList<int>& quadros)
    : quadros_(quadros), divisor_(divisorDaUnidade(grUnidIndex))
{
    geracao_ =
        geraQuadros(conexao, dataFim, grUnidIndex, novoLayout, quadros, tabelas_, ModoLeitura::UmaPassagem, &rastro_);
}

TabelasGeradas ComposicaoDoPeriodo::tabelas()
{
    TabelasGeradas todas;
    // When generation declined, the list is empty, so composicao reports any table as missing.
    if (!geracao_.gerado)
        return todas;
    for (int n : quadros_)
        for (const auto& t : tabelasDoQuadro(n, tabelas_))
            todas.push_back(t);
    return todas;
}

Composicao ComposicaoDoPeriodo::composicao(const QString& tabela, int linha, const QString& coluna)
{
    // The list is rebuilt on each call, and the first table with that name is used.
    const TabelasGeradas todas = tabelas();
    const auto achada = std::find_if(todas.begin(), todas.end(), [&](const auto& t) { return t.first == tabela; });
    if (achada == todas.end())
        throw ErroQuadro(QStringLiteral("O demonstrativo não tem a tabela %1.").arg(tabela));
    ClientDataSet& cds = *achada->second;
    const int campo = cds.fieldIndex(coluna);
    if (campo < 0)
        throw ErroQuadro(QStringLiteral("A tabela %1 não tem a coluna %2.").arg(tabela, coluna));
    if (linha < 1 || linha > cds.recordCount())
        throw ErroQuadro(QStringLiteral("A tabela %1 tem %2 linhas: não há a linha %3.")
                             .arg(tabela)
                             .arg(cds.recordCount())
                             .arg(linha));
    // Walks the cursor from the first record; row 3 means first() and then two next() calls.
    // rastro_.celula reads the row the cursor is left on.
    cds.first();
    for (int i = 1; i < linha; ++i)
        cds.next();
    const QString nome = cds.fieldDefs()[campo].name;
    if (cds.fieldDefs()[campo].type != FieldType::Float)
        return {
            QStringLiteral("A coluna %1 não é um valor, é um texto ou código da linha.").arg(nome), {}, 0, divisor_};
    if (cds.isNull(nome))
        return {QStringLiteral("A célula está vazia: não há valor a decompor."), {}, 0, divisor_};
    // Amounts that are Float, non-null and traced are decomposed; untraced ones fall through to
    // motivoSemSoma.
    if (const Celula* celula = rastro_.celula(cds, nome))
        return somaDaCelula(*celula);
    return {motivoSemSoma(tabela, nome), {}, 0, divisor_};
}

Composicao ComposicaoDoPeriodo::somaDaCelula(const Celula& celula) const
{
    Composicao c;
    c.divisor = divisor_;
    qint64 total = 0;
    for (const Parcela& p : celula) {
        // A parcel with no origins adds neither postings nor anything to the total.
        if (!p.origens)
            continue;
        for (const auto& [lancamento, centavos] : p.origens->lancamentos)
            c.lancamentos.push_back({p.origens->lidos->detalhe(lancamento), double(p.sinal * centavos) / 100});
        // Each row of a column query enters the statement divided and rounded on its own.
        total += emCentavos(Arredonda(2, double(p.centavos()) / 100 / divisor_));
    }
    c.total = double(total) / 100;
    // The sort is stable, so postings with the same date and number keep the order of the trace.
    std::stable_sort(c.lancamentos.begin(), c.lancamentos.end(), [](const auto& a, const auto& b) {
        return std::tie(a.lancamento.data, a.lancamento.numero) < std::tie(b.lancamento.data, b.lancamento.numero);
    });
    return c;
}

QByteArray composicaoEmCsv(const Composicao& composicao)
{
    QStringList linhas;
    QStringList cabecalho;
    for (const QString& c : kCabecalho)
        cabecalho << text::campoPlanilha(c);
    linhas << cabecalho.join(QLatin1Char(';'));
    for (const LancamentoComposto& l : composicao.lancamentos) {
        QStringList campos;
        for (const QString& c : camposDoLancamento(l.lancamento))
            campos << text::campoPlanilha(c);
        campos << text::valorParaPlanilha(l.valor);
        linhas << campos.join(QLatin1Char(';'));
    }
    // Twelve empty fields with the first set to TOTAL, then the total as the thirteenth, so it
    // lines up under Valor (R$).
    QStringList total(kCabecalho.size() - 1, QString());
    total[0] = QStringLiteral("TOTAL");
    total << text::valorParaPlanilha(composicao.total);
    linhas << total.join(QLatin1Char(';'));
    // A UTF-8 BOM, CRLF between lines and a closing CRLF.
    return QByteArray("\xEF\xBB\xBF") + linhas.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

QString composicaoEmTexto(const Composicao& composicao)
{
    std::vector<QStringList> linhas{kCabecalho};
    for (const LancamentoComposto& l : composicao.lancamentos)
        linhas.push_back(camposDoLancamento(l.lancamento) << text::formataValor(l.valor));
    // Index 12, the amount column, is the only one the predicate passed to textoEmColunas marks.
    const qsizetype valor = kCabecalho.size() - 1;
    // The TOTAL line is appended after the laid-out table, so it is not aligned to its columns.
    return textoEmColunas(linhas, [&](qsizetype i) { return i == valor; }) + QStringLiteral("TOTAL  ") +
           text::formataValor(composicao.total) + QLatin1Char('\n');
}

}  // namespace qarn::statements
