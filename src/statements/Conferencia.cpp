/*
 * Cross-checks a period's generated statement tables against one another. Q1, Q5A, Q5B and Q5C are
 * read once into row maps, Q3 stays a dataset for filtered sums, and each check appends a line
 * holding its expected and obtained values. confere runs the groups of checks in a fixed order and
 * moves the lines out. A line agrees when both values are absent, or when both round to the same
 * cent; tudoConfere, the exit code and the CSV's situacao all rest on that test.
 */
#include "statements/Conferencia.h"

#include "platform/text/Arredonda.h"
#include "platform/text/FormatosBr.h"
#include "statements/GeraLinhas.h"
#include "statements/UClasseSaudeQuadro5_2021.h"

#include <QStringList>
#include <QtGlobal>
#include <algorithm>

namespace qarn::statements {

using dataset::ClientDataSet;
using text::Arredonda;
using Valor = std::optional<double>;

namespace {

const QString kValores1[] = {QStringLiteral("PREV_INICIAL"), QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADO")};
const QString kDespesas[] = {QStringLiteral("EMPENHADO"), QStringLiteral("LIQUIDADO"), QStringLiteral("PAGO")};

// A missing key and a NULL both give nullopt, which is kept apart from 0.
Valor valorDe(const QVariantMap& linha, const QString& campo)
{
    const QVariant v = linha.value(campo);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toDouble();
}

qint64 centavos(double valor)
{
    return qRound64(Arredonda(2, valor) * 100);
}

double somaDoCampo(const std::vector<QVariantMap>& linhas, const QString& campo)
{
    double soma = 0;
    for (const QVariantMap& l : linhas)
        soma += l.value(campo).toDouble();
    return Arredonda(2, soma);
}

// An absent value or a zero base gives nullopt rather than a division by zero. E.g. 150 over a
// base of 1000 gives 15.
Valor percentual(const Valor& valor, double base)
{
    if (!valor || base == 0)
        return std::nullopt;
    return Arredonda(2, *valor / base * 100);
}

// The cross-checks of one period, over the rows of its tables read once.
class Conferencia {
public:
    // The two bases are summed from q5a_, which is already filled because members are initialised
    // in declaration order and q5a_ comes before basePrevista_. Reading each table moves its
    // cursor to the end.
    Conferencia(TabelasDosQuadros& t, const QString& periodo)
        : periodo_(periodo), q1_(linhasDaTabela(t.cdsQ1)), q5a_(linhasDaTabela(t.cdsQ5A)),
          q5b_(linhasDaTabela(t.cdsQ5B)), q5c_(linhasDaTabela(t.cdsQ5C)), q3_(t.cdsQ3),
          basePrevista_(somaDoCampo(q5a_, QStringLiteral("VALOR1"))),
          baseArrecadada_(somaDoCampo(q5a_, QStringLiteral("VALOR2")))
    {
    }

    std::vector<LinhaConferencia> confere()
    {
        baseDeReceitas();
        despesaComRecursosProprios();
        percentuais();
        minimo();
        totais();
        // Moves linhas_ out, so each Conferencia yields its lines once.
        return std::move(linhas_);
    }

private:
    void compara(const QString& verificacao, const Valor& esperado, const Valor& obtido)
    {
        linhas_.push_back({verificacao, periodo_, esperado, obtido});
    }

    // The amount of statement 1's SEQ group (its total row, or the sum of its detail rows).
    double somaDoGrupo(int seq, const QString& campo) const
    {
        double soma = 0;
        for (const QVariantMap& l : q1_)
            if (l.value(QStringLiteral("SEQ")).toInt() == seq)
                soma += l.value(campo).toDouble();
        return Arredonda(2, soma);
    }
    // Takes the first row with that SEQ; nullopt when none has it, or when that row's field is
    // null.
    Valor linhaDoGrupo(int seq, const QString& campo) const
    {
        for (const QVariantMap& l : q1_)
            if (l.value(QStringLiteral("SEQ")).toInt() == seq)
                return valorDe(l, campo);
        return std::nullopt;
    }
    // No match gives an empty map, so valorDe yields nullopt and the check against the
    // always-present Q1 sum shows DIVERGENTE.
    QVariantMap linha5A(const QString& titulo) const
    {
        for (const QVariantMap& l : q5a_)
            if (l.value(QStringLiteral("TITULO")).toString() == titulo)
                return l;
        return {};
    }
    // Part C's rows in print order: the expenditure, its two deductions, the net expenditure.
    QVariantMap linha5C(int posicao) const
    {
        // A position past the end gives an empty map, whose fields read as absent.
        return posicao < int(q5c_.size()) ? q5c_[size_t(posicao)] : QVariantMap();
    }

    void baseDeReceitas()
    {
        struct Parte {
            const char* titulo;
            int seq;
        };
        // Each Q5A part is checked against its Q1 SEQ group in both columns, giving six lines,
        // followed by two lines comparing the whole Q5A sums with SEQ 50.
        static const Parte partes[] = {
            {"Próprias", 2}, {"Transferências da União", 31}, {"Transferências do Estado", 40}};
        static const QString colunas5A[] = {QStringLiteral("VALOR1"), QStringLiteral("VALOR2")};
        static const QString colunas1[] = {QStringLiteral("PREV_ATUAL"), QStringLiteral("ACUMULADO")};
        for (const Parte& p : partes) {
            const QString titulo = QString::fromUtf8(p.titulo);
            const QVariantMap linha = linha5A(titulo);
            for (int c = 0; c < 2; ++c)
                compara(QStringLiteral("Base de receitas: Q5A %1 %2 = Q1 SEQ %3 %4")
                            .arg(titulo, colunas5A[c])
                            .arg(p.seq)
                            .arg(colunas1[c]),
                        somaDoGrupo(p.seq, colunas1[c]), valorDe(linha, colunas5A[c]));
        }
        compara(QStringLiteral("Base de receitas: soma do Q5A VALOR1 = Q1 SEQ 50 PREV_ATUAL"),
                linhaDoGrupo(50, QStringLiteral("PREV_ATUAL")), basePrevista_);
        compara(QStringLiteral("Base de receitas: soma do Q5A VALOR2 = Q1 SEQ 50 ACUMULADO"),
                linhaDoGrupo(50, QStringLiteral("ACUMULADO")), baseArrecadada_);
    }

    void despesaComRecursosProprios()
    {
        struct Linha {
            int posicao;
            QString (*filtro)();
        };
        // Positions 0, 1 and 2 of part C are checked against the Q3 rows each filter selects, over
        // the three expense columns.
        static const Linha linhas[] = {
            {0, &q5::filtroDespesa}, {1, &q5::filtroAposentadorias}, {2, &q5::filtroPensoes}};
        for (const Linha& l : linhas) {
            const QVariantMap linha = linha5C(l.posicao);
            for (const QString& coluna : kDespesas)
                compara(QStringLiteral("Despesa com recursos próprios: Q5C %1 %2 = Q3 nas linhas do filtro")
                            .arg(linha.value(QStringLiteral("TITULO")).toString(), coluna),
                        Arredonda(2, somaFiltrada(q3_, l.filtro(), coluna)), valorDe(linha, coluna));
        }
        // The allocation is checked only on the first row, against ATUALIZADO under its own
        // filter.
        const QVariantMap total = linha5C(0);
        compara(QStringLiteral("Despesa com recursos próprios: Q5C %1 DOTACAO = Q3 ATUALIZADO nas linhas do filtro")
                    .arg(total.value(QStringLiteral("TITULO")).toString()),
                Arredonda(2, somaFiltrada(q3_, q5::filtroDotacao(), QStringLiteral("ATUALIZADO"))),
                valorDe(total, QStringLiteral("DOTACAO")));
    }

    void percentuais()
    {
        // DOTACAO_PER is taken over the forecast base and the expense percentages over the
        // collected base; e.g. EMPENHADO 300 over 2000 gives 15.
        for (int posicao = 0; posicao < int(q5c_.size()); ++posicao) {
            const QVariantMap linha = linha5C(posicao);
            const QString titulo = linha.value(QStringLiteral("TITULO")).toString();
            compara(QStringLiteral("Percentual: Q5C %1 DOTACAO_PER = DOTACAO / soma do Q5A VALOR1").arg(titulo),
                    percentual(valorDe(linha, QStringLiteral("DOTACAO")), basePrevista_),
                    valorDe(linha, QStringLiteral("DOTACAO_PER")));
            for (const QString& coluna : kDespesas)
                compara(QStringLiteral("Percentual: Q5C %1 %2_PER = %2 / soma do Q5A VALOR2").arg(titulo, coluna),
                        percentual(valorDe(linha, coluna), baseArrecadada_),
                        valorDe(linha, coluna + QStringLiteral("_PER")));
        }
    }

    void minimo()
    {
        // Only Q5B's first row is checked; an empty Q5B gives absent values and so divergent
        // lines.
        const QVariantMap linha = q5b_.empty() ? QVariantMap() : q5b_.front();
        compara(QStringLiteral("Mínimo de 15%: Q5B VALOR1 = 15% da soma do Q5A VALOR1"),
                Arredonda(2, basePrevista_ * 15 / 100), valorDe(linha, QStringLiteral("VALOR1")));
        compara(QStringLiteral("Mínimo de 15%: Q5B VALOR2 = 15% da soma do Q5A VALOR2"),
                Arredonda(2, baseArrecadada_ * 15 / 100), valorDe(linha, QStringLiteral("VALOR2")));
    }

    void totais()
    {
        // Statement 1's total rows and the SEQ groups each adds up.
        struct Total {
            int seq;
            std::vector<int> parcelas;
        };
        // The tree of totals: 3=4, 10=11, 20=21, 2=3+10+20, 31=32, 40=41, 30=31+40, 50=2+30. Each
        // parcel adds every row carrying its SEQ.
        static const Total totais1[] = {{3, {4}},   {10, {11}}, {20, {21}},     {2, {3, 10, 20}},
                                        {31, {32}}, {40, {41}}, {30, {31, 40}}, {50, {2, 30}}};
        for (const Total& t : totais1) {
            QStringList nomes;
            for (int s : t.parcelas)
                nomes << QString::number(s);
            for (const QString& coluna : kValores1) {
                double soma = 0;
                for (int s : t.parcelas)
                    soma += somaDoGrupo(s, coluna);
                compara(
                    QStringLiteral("Total: Q1 SEQ %1 %2 = soma das SEQ %3").arg(t.seq).arg(coluna, nomes.join(u'+')),
                    Arredonda(2, soma), linhaDoGrupo(t.seq, coluna));
            }
        }
        // Row 3 must equal row 0 minus rows 1 and 2; a missing row or value counts as 0 on the
        // expected side.
        const QVariantMap total = linha5C(0), aposentadorias = linha5C(1), pensoes = linha5C(2), liquida = linha5C(3);
        for (const QString& coluna : kDespesas)
            compara(QStringLiteral("Total: Q5C %1 %2 = despesa total - deduções")
                        .arg(liquida.value(QStringLiteral("TITULO")).toString(), coluna),
                    Arredonda(2, total.value(coluna).toDouble() - aposentadorias.value(coluna).toDouble() -
                                     pensoes.value(coluna).toDouble()),
                    valorDe(liquida, coluna));
    }

    QString periodo_;
    std::vector<QVariantMap> q1_, q5a_, q5b_, q5c_;
    // Held by reference, so the TabelasDosQuadros must outlive the check.
    ClientDataSet& q3_;
    double basePrevista_, baseArrecadada_;
    std::vector<LinhaConferencia> linhas_;
};

}  // namespace

bool LinhaConferencia::confere() const
{
    // Both absent agrees; only one absent diverges.
    if (!esperado || !obtido)
        return !esperado && !obtido;
    // Compared after rounding to cents, so e.g. 10.004 and 10.001 both give 1000 and agree.
    return centavos(*esperado) == centavos(*obtido);
}

QString LinhaConferencia::situacao() const
{
    return confere() ? QStringLiteral("OK") : QStringLiteral("DIVERGENTE");
}

std::vector<LinhaConferencia> confereQuadros(TabelasDosQuadros& tabelas, const QString& periodo)
{
    return Conferencia(tabelas, periodo).confere();
}

bool tudoConfere(const std::vector<LinhaConferencia>& linhas)
{
    return std::all_of(linhas.begin(), linhas.end(), [](const LinhaConferencia& l) { return l.confere(); });
}

int codigoDaConferencia(const std::vector<LinhaConferencia>& linhas)
{
    // Gives 0 when every line agrees, which includes an empty list, and 4 when any line diverges.
    constexpr int kDivergente = 4;
    return tudoConfere(linhas) ? 0 : kDivergente;
}

QString textoDoValor(const std::optional<double>& valor)
{
    // An absent value becomes an empty CSV cell.
    return valor ? text::valorParaPlanilha(*valor) : QString();
}

QByteArray conferenciaEmCsv(const std::vector<LinhaConferencia>& linhas)
{
    // The header is written as is; only the two text fields of each line go through campoPlanilha.
    QStringList texto{QStringLiteral("verificacao;periodo;esperado;obtido;situacao")};
    for (const LinhaConferencia& l : linhas)
        texto << QStringList{text::campoPlanilha(l.verificacao), text::campoPlanilha(l.periodo),
                             textoDoValor(l.esperado), textoDoValor(l.obtido), l.situacao()}
                     .join(u';');
    return QByteArray("\xEF\xBB\xBF") + texto.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

std::vector<QVariantMap> linhasDaTabela(ClientDataSet& tabela)
{
    std::vector<QVariantMap> linhas;
    // An inactive dataset gives no rows.
    if (!tabela.active())
        return linhas;
    // Leaves the cursor at eof after copying every field of every row.
    for (tabela.first(); !tabela.eof(); tabela.next()) {
        QVariantMap linha;
        for (const auto& def : tabela.fieldDefs())
            linha.insert(def.name, tabela.value(def.name));
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

QVariantMap linhaDaTabela(ClientDataSet& tabela, const QString& campo, const QString& valor)
{
    // Reads the whole table on each call and returns the first row whose field, as text, equals
    // valor; an empty map when none does.
    for (const QVariantMap& linha : linhasDaTabela(tabela))
        if (linha.value(campo).toString() == valor)
            return linha;
    return {};
}

}  // namespace qarn::statements
