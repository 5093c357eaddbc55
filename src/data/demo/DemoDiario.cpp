/*
 * Builds a whole demo year of journal postings from a year, a seed and a requested number of
 * postings. gerarDiario hands these to a one-shot Gerador, which walks the catalogue's revenue
 * flows, then its appropriation lines, then the commitments carried over, registering an origin
 * for each and appending postings to twelve month lists. Before each group a scale factor is found
 * by bisection, so that the group's receipts or commitments cost about its share of the postings
 * left after the fixed ones. Amounts are whole centavos, split among months and pieces by largest
 * remainder so that every total comes out exact. Last, each month is sorted by day.
 */
#include "data/demo/DemoDiario.h"

#include "data/demo/Aleatorio.h"
#include "data/demo/DemoCatalogo.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace qarn::data::demo {

// Indexed by the enumerator's position, so this table must keep the declaration order of Conta.
QString codigoConta(Conta conta)
{
    static const char* const codigos[] = {"521110000", "521120101", "521210100", "521210301", "621200000",
                                          "621310101", "621320100", "621390100", "522110100", "522120101",
                                          "522130100", "522190101", "622130100", "622130300", "622130400",
                                          "853210100", "853220100", "853230100", "853240100"};
    return QString::fromLatin1(codigos[int(conta)]);
}

// Indexed by the enumerator's position like the account codes; read as UTF-8 because the texts
// carry accented letters.
QString textoHistorico(Historico historico)
{
    static const char* const textos[] = {
        "PREVISÃO INICIAL DA RECEITA",
        "PREVISÃO DA DEDUÇÃO PARA FORMAÇÃO DO FUNDEB",
        "REESTIMATIVA DA PREVISÃO DA RECEITA",
        "AJUSTE DA PREVISÃO DA RECEITA",
        "ARRECADAÇÃO DA RECEITA",
        "ESTORNO DE ARRECADAÇÃO",
        "DEDUÇÃO DA RECEITA PARA FORMAÇÃO DO FUNDEB",
        "RESTITUIÇÃO DE RECEITA",
        "OUTRAS DEDUÇÕES DA RECEITA",
        "ESTORNO DE DEDUÇÃO DA RECEITA",
        "DOTAÇÃO INICIAL",
        "CRÉDITO ADICIONAL SUPLEMENTAR",
        "CRÉDITO ADICIONAL REABERTO",
        "ANULAÇÃO DE DOTAÇÃO",
        "EMPENHO DA DESPESA",
        "ANULAÇÃO DE EMPENHO",
        "LIQUIDAÇÃO DA DESPESA",
        "PAGAMENTO DA DESPESA",
        "INSCRIÇÃO DE RESTOS A PAGAR DO EXERCÍCIO ANTERIOR",
        "LIQUIDAÇÃO DE RESTOS A PAGAR",
        "PAGAMENTO DE RESTOS A PAGAR",
        "CANCELAMENTO DE RESTOS A PAGAR",
        "ENCERRAMENTO DO EXERCÍCIO",
    };
    return QString::fromUtf8(textos[int(historico)]);
}

namespace {

// Rounds to the nearest centavo: 1234.56 reais gives 123456.
qint64 centavos(double reais)
{
    return std::llround(reais * 100.0);
}

// Budget figures are whole hundreds of reais.
qint64 centenasDeReais(double reais)
{
    // Rounds to the nearest hundred reais and returns centavos: 123456.78 reais gives
    // llround(1234.5678) = 1235, so 12350000 centavos.
    return std::llround(reais / 100.0) * 10000;
}

qint64 fracaoDe(qint64 valor, double fracao)
{
    // A rounded share of an amount in centavos: 10000 with 0.2 gives 2000.
    return std::llround(double(valor) * fracao);
}

// Splits a whole total among weights, largest remainders first; the shares add up to the total.
std::vector<qint64> repartir(qint64 total, const std::vector<qint64>& pesos)
{
    // Each share starts as the floor of total·weight/sum, and the centavos this loses go one by
    // one to the largest remainders. With total 10 and weights 1, 1, 1: floors 3, 3, 3, remainders
    // 1, 1, 1, and the stable sort keeps index order on ties, so the shares are 4, 3, 3.
    std::vector<qint64> partes(pesos.size(), 0);
    const qint64 soma = std::accumulate(pesos.begin(), pesos.end(), qint64(0));
    // A zero or negative total, or weights that add up to nothing, leave every share at zero;
    // nothing negative is ever split.
    if (soma <= 0 || total <= 0)
        return partes;
    std::vector<std::pair<qint64, size_t>> restos;
    qint64 distribuido = 0;
    for (size_t i = 0; i < pesos.size(); ++i) {
        partes[i] = total * pesos[i] / soma;
        distribuido += partes[i];
        restos.emplace_back(total * pesos[i] % soma, i);
    }
    std::stable_sort(restos.begin(), restos.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // The leftover is smaller than the number of weights, since each floor loses less than one, so
    // the remainder list is never overrun.
    for (qint64 k = 0; k < total - distribuido; ++k)
        ++partes[restos[size_t(k)].second];
    return partes;
}

std::vector<qint64> pesosDoPerfil(Perfil perfil)
{
    // Copied as qint64 so it can feed repartir directly.
    const auto& pesos = pesosMensais(perfil);
    return {pesos.begin(), pesos.end()};
}

// How many items fall in each month; monthly items get at least one a month.
std::vector<qint64> quantidadesPorMes(qint64 quantidade, Perfil perfil, bool mensal)
{
    // With fewer than twelve items, even a monthly one is just spread by weight, so some months
    // may get none. With 30 monthly items, 18 are spread by weight and then each month gets one
    // more.
    if (!mensal || quantidade < 12)
        return repartir(quantidade, pesosDoPerfil(perfil));
    std::vector<qint64> porMes = repartir(quantidade - 12, pesosDoPerfil(perfil));
    for (qint64& n : porMes)
        ++n;
    return porMes;
}

// A yearly amount spread over the months that have items, by the profile.
std::vector<qint64> valoresPorMes(qint64 total, Perfil perfil, const std::vector<qint64>& quantidades)
{
    // Months with no items get weight zero, so no amount lands in a month that has no posting to
    // carry it; if every month has zero items, every amount is zero.
    std::vector<qint64> pesos = pesosDoPerfil(perfil);
    for (size_t m = 0; m < pesos.size(); ++m)
        if (quantidades[m] == 0)
            pesos[m] = 0;
    return repartir(total, pesos);
}

// A monthly amount cut into pieces of somewhat different sizes.
std::vector<qint64> parcelas(qint64 total, qint64 quantidade, Aleatorio& aleatorio)
{
    // A count of zero gives no weights and an empty list; callers only pass zero for months whose
    // amount valoresPorMes already set to zero.
    std::vector<qint64> pesos(static_cast<size_t>(quantidade));
    for (qint64& p : pesos)
        p = aleatorio.entre(60, 140);
    return repartir(total, pesos);
}

// The delay in months of the next step of an expense.
int atrasoEmMeses(Aleatorio& aleatorio, double semAtraso, double umMes)
{
    // With semAtraso 0.7 and umMes 0.25, a draw of 0.5 gives no delay, 0.8 gives one month and
    // 0.97 gives two.
    const double sorteio = aleatorio.fracao();
    if (sorteio < semAtraso)
        return 0;
    return sorteio < semAtraso + umMes ? 1 : 2;
}

// Days are counted from 1 on the first of January; the working days of each month are kept sorted,
// and only Monday to Friday count.
class Calendario {
public:
    explicit Calendario(int ano) : primeiroDeJaneiro_(ano, 1, 1)
    {
        for (QDate d = primeiroDeJaneiro_; d.year() == ano; d = d.addDays(1))
            if (d.dayOfWeek() <= 5)
                uteis_[size_t(d.month() - 1)].push_back(diaDoAno(d));
    }

    int diaDoAno(const QDate& data) const { return int(primeiroDeJaneiro_.daysTo(data)) + 1; }
    // January always has weekdays, so front() has something to return.
    int primeiroDiaUtil() const { return uteis_[0].front(); }
    // 365, or 366 in a leap year.
    int ultimoDia() const { return diaDoAno(QDate(primeiroDeJaneiro_.year(), 12, 31)); }

    // A working day of the month (0 = January), not before the day given.
    int diaUtil(Aleatorio& aleatorio, int mes, int aPartirDe = 0) const
    {
        const std::vector<int>& dias = uteis_[size_t(mes)];
        // Only days on or after aPartirDe are drawn, so the later steps of an item never fall
        // before its earlier ones. When the month has no working day left, the given day itself is
        // returned.
        const auto inicio = std::lower_bound(dias.begin(), dias.end(), aPartirDe);
        if (inicio == dias.end())
            return aPartirDe;
        const int primeiro = int(inicio - dias.begin());
        return dias[size_t(aleatorio.entre(primeiro, int(dias.size()) - 1))];
    }

private:
    QDate primeiroDeJaneiro_;
    std::array<std::vector<int>, 12> uteis_;
};

// Copies an entity and a resource into a new origin; the appropriation and revenue fields are
// filled by the callers.
Origem origemDoRecurso(int entidade, const Recurso& recurso)
{
    Origem o;
    o.entidade = entidade;
    o.fonte = QString::fromLatin1(recurso.fonte);
    o.vinculo = QString::fromLatin1(recurso.vinculo);
    o.codigoVinculo = QString::fromLatin1(recurso.codigoVinculo);
    return o;
}

// The line number is its index plus one, and commitments fall back to the line's own category when
// it has no category of its own.
Origem origemDaDotacao(size_t indice, const Dotacao& d)
{
    Origem o = origemDoRecurso(d.entidade, d.recurso);
    o.ficha = int(indice) + 1;
    o.funcao = QString::fromLatin1(d.funcao);
    o.subfuncao = QString::fromLatin1(d.subfuncao);
    o.catecDotacao = QString::fromLatin1(d.catec);
    o.catecEmpenho = QString::fromLatin1(d.catecEmpenho ? d.catecEmpenho : d.catec);
    return o;
}

// Tax receipts are shared among the free resources, education and health.
struct OrigensDaReceita {
    // Positions in diario_.origens; a revenue that is not split holds the same position in all
    // three.
    quint16 livre;
    quint16 educacao;
    quint16 saude;
};

// A receipt draws its share: below 0.15 it goes to health, below 0.40 to education, and the
// remaining 60 percent stays free.
constexpr double parcelaSaude = 0.15;
constexpr double parcelaEducacao = 0.25;

// How the requested size is shared among revenues, expenses and carried-over commitments.
constexpr double parteReceitas = 0.36;
constexpr double parteDespesas = 0.62;
constexpr double parteRestos = 0.02;
// Postings each kind of item costs on average.
constexpr double lancamentosPorEmpenho = 4.9;
constexpr double lancamentosPorResto = 4.4;
constexpr double lancamentosFixosPorItem = 4.0;

// Each revenue, appropriation line and carried-over commitment draws its yearly amounts from a
// random stream of its own, and the details of its postings (how many, which days) from another,
// so that the size of the journal never changes the yearly amounts.
constexpr quint64 valoresDaReceita = 1000;
constexpr quint64 valoresDaDotacao = 2000;
constexpr quint64 valoresDoResto = 3000;
constexpr quint64 deslocamentoDosDetalhes = 4000;

// Something the journal repeats: how much of the requested size it draws compared with the
// others, how many times it occurs at least, and the postings each occurrence costs.
struct Repeticao {
    // Relative weight; multiplied by the scale factor it gives the count.
    double peso;
    // Count that stands however small the factor.
    qint64 minimo;
    // Average postings per occurrence.
    double lancamentos;
};

// Weight 4 with factor 2.6 gives llround(10.4) = 10; a minimum of 12 would lift it to 12.
qint64 vezes(const Repeticao& r, double fator)
{
    return std::max(r.minimo, std::llround(r.peso * fator));
}

// The cost of a factor is the sum of count times postings per occurrence over all items.
double lancamentosCom(const std::vector<Repeticao>& repeticoes, double fator)
{
    double total = 0;
    for (const Repeticao& r : repeticoes)
        total += r.lancamentos * double(vezes(r, fator));
    return total;
}

// The factor that makes the repetitions cost about the given number of postings; below what
// their minimums cost, the minimums stand.
double fatorDeEscala(const std::vector<Repeticao>& repeticoes, double orcamento)
{
    // The upper bound doubles until its cost reaches the budget, capped at 1e12; sixty halvings
    // then narrow the gap, and the upper bound is returned, so the cost is at least the budget.
    // With a budget of zero the factor shrinks toward zero and every count falls to its minimum.
    double baixo = 0;
    double alto = 1;
    while (lancamentosCom(repeticoes, alto) < orcamento && alto < 1e12)
        alto *= 2;
    for (int i = 0; i < 60; ++i) {
        const double meio = (baixo + alto) / 2;
        (lancamentosCom(repeticoes, meio) < orcamento ? baixo : alto) = meio;
    }
    return alto;
}

class Gerador {
public:
    // Used once: gerar moves the journal out.
    Gerador(int ano, quint32 semente, int lancamentos)
        : calendario_(ano), ano_(ano), semente_(semente), lancamentos_(lancamentos)
    {
    }

    Diario gerar()
    {
        // The three groups run in this fixed order, so origin positions, commitment keys and the
        // per-entity commitment numbers follow it too.
        const double variaveis = lancamentosVariaveis();
        const auto receitas = fluxosReceita();
        const double fatorReceitas = fatorDeEscala(repeticoes(receitas, recibos), parteReceitas * variaveis);
        for (size_t i = 0; i < receitas.size(); ++i)
            gerarReceita(i, receitas[i], fatorReceitas);
        const auto linhas = dotacoes();
        const double fatorDespesas = fatorDeEscala(repeticoes(linhas, empenhos), parteDespesas * variaveis);
        for (size_t i = 0; i < linhas.size(); ++i)
            gerarDotacao(i, linhas[i], fatorDespesas);
        const auto restos = restosAPagar();
        const double fatorRestos = fatorDeEscala(repeticoes(restos, empenhosAnteriores), parteRestos * variaveis);
        for (size_t i = 0; i < restos.size(); ++i)
            gerarResto(i, restos[i], fatorRestos);
        // The stable sort keeps generation order among postings of the same day, so a reversal
        // drawn for the same day still follows its receipt.
        for (auto& mes : diario_.meses)
            std::stable_sort(mes.begin(), mes.end(),
                             [](const Lancamento& a, const Lancamento& b) { return a.dia < b.dia; });
        return std::move(diario_);
    }

private:
    // The fixed postings are charged first; if they exceed the request, the variable budget is
    // zero rather than negative.
    double lancamentosVariaveis() const
    {
        const double fixos = lancamentosFixosPorItem * double(fluxosReceita().size() + dotacoes().size());
        return std::max(0.0, double(lancamentos_) - fixos);
    }

    template <typename T>
    static std::vector<Repeticao> repeticoes(std::span<const T> itens, Repeticao (*repeticao)(const T&))
    {
        std::vector<Repeticao> lista;
        for (const T& item : itens)
            lista.push_back(repeticao(item));
        return lista;
    }

    // Receipts of a revenue (one in fifty partly reversed); those shared with the education fund
    // post that share too.
    static Repeticao recibos(const FluxoReceita& f)
    {
        // Each receipt costs itself plus a 2 percent chance of a reversal, and one more posting
        // when a fifth goes to the education fund.
        return {double(f.peso), f.minimo, 1.02 + (f.deducaoFundeb ? 1.0 : 0.0)};
    }

    // Commitments of an appropriation line: more for larger lines, but not in proportion.
    static Repeticao empenhos(const Dotacao& d)
    {
        // A line of 1,000,000 reais weighs sqrt(1000) ≈ 31.6 and one of 100,000 weighs 10; monthly
        // lines keep at least twelve commitments, others three.
        return {std::sqrt(d.valor / 1000.0), despesaMensal(d) ? 12 : 3, lancamentosPorEmpenho};
    }

    static Repeticao empenhosAnteriores(const RestoAPagar& r)
    {
        // Each carried-over commitment yields at least one item.
        return {std::sqrt(r.valor / 1000.0), 1, lancamentosPorResto};
    }

    // Returns the new origin's position, which postings carry as a quint16.
    quint16 novaOrigem(const Origem& origem)
    {
        diario_.origens.append(origem);
        return quint16(diario_.origens.size() - 1);
    }

    // Postings of zero are dropped here, so optional steps such as a reversal of nothing need no
    // check by the callers.
    void lancar(int mes, const Lancamento& lancamento)
    {
        if (lancamento.centavos > 0)
            diario_.meses[size_t(mes)].push_back(lancamento);
    }

    // The same amount out of one account and into another.
    void movimentar(int mes, Lancamento base, Conta debitada, Conta creditada)
    {
        base.conta = debitada;
        base.debito = true;
        lancar(mes, base);
        base.conta = creditada;
        base.debito = false;
        lancar(mes, base);
    }

    // Numbers start at 1 for each entity, since a new map entry begins at zero, and run on across
    // appropriation lines and carried-over commitments.
    qint32 novoEmpenho(int entidade) { return ++numeroEmpenho_[entidade]; }

    // ----- revenues ---------------------------------------------------------------------------

    OrigensDaReceita origensDaReceita(const FluxoReceita& f)
    {
        // The own resource is always the free share; split tax receipts add two origins with fixed
        // resource groups for education and health.
        const quint16 livre = novaOrigem(receitaDe(f, f.recurso));
        if (!f.repartida)
            return {livre, livre, livre};
        const quint16 educacao = novaOrigem(receitaDe(f, {"01", "210", "000"}));
        const quint16 saude = novaOrigem(receitaDe(f, {"01", "310", "000"}));
        return {livre, educacao, saude};
    }

    static Origem receitaDe(const FluxoReceita& f, const Recurso& recurso)
    {
        Origem o = origemDoRecurso(f.entidade, recurso);
        o.receita = QString::fromLatin1(f.codigo);
        return o;
    }

    static quint16 parcelaDoRecibo(const OrigensDaReceita& origens, Aleatorio& aleatorio)
    {
        const double sorteio = aleatorio.fracao();
        if (sorteio < parcelaSaude)
            return origens.saude;
        return sorteio < parcelaSaude + parcelaEducacao ? origens.educacao : origens.livre;
    }

    void gerarReceita(size_t indice, const FluxoReceita& f, double fator)
    {
        // Origins are registered before any draw, and the order of draws from valores must stay as
        // it is, or every later amount of this revenue changes.
        Aleatorio valores = Aleatorio::derivado(semente_, valoresDaReceita + indice);
        Aleatorio detalhes = Aleatorio::derivado(semente_, valoresDaReceita + deslocamentoDosDetalhes + indice);
        const OrigensDaReceita origens = origensDaReceita(f);
        // Forecast of 1,000,000 reais drawn at 1.01 gives 101000000 centavos; a collection ratio
        // of 0.95 then gives 95950000.
        const qint64 previsao = centenasDeReais(f.previsao * valores.entre(0.97, 1.03));
        const qint64 arrecadacao = fracaoDe(previsao, valores.entre(f.arrecadacaoMin, f.arrecadacaoMax));
        preverReceita(f, indice, origens.livre, previsao, valores);
        const qint64 quantidade = vezes(recibos(f), fator);
        // A revenue counts as monthly when its minimum is twelve receipts or more.
        const std::vector<qint64> recibosPorMes = quantidadesPorMes(quantidade, f.perfil, f.minimo >= 12);
        arrecadarReceita(f, origens, arrecadacao, recibosPorMes, detalhes);
        if (f.restituicoes)
            deduzirReceita(origens.livre, arrecadacao, quantidade, recibosPorMes, detalhes);
        // Closing uses the initial forecast and the gross collection, not the reestimates or
        // deductions.
        encerrarReceita(origens.livre, previsao, arrecadacao);
    }

    void preverReceita(const FluxoReceita& f, size_t indice, quint16 origem, qint64 previsao, Aleatorio& valores)
    {
        const int abertura = calendario_.primeiroDiaUtil();
        // Opening forecast on the first working day of January, carrying 0 in the commitment
        // field.
        lancar(0, {previsao, 0, origem, quint16(abertura), Conta::PrevisaoInicial, tipo::abertura,
                   Historico::PrevisaoInicial, true, false});
        // A fifth by integer division: 101000000 gives 20200000.
        if (f.deducaoFundeb)
            lancar(0, {previsao / 5, 0, origem, quint16(abertura), Conta::PrevisaoDeducaoFundeb, tipo::abertura,
                       Historico::PrevisaoFundeb, false, false});
        // In 40 percent of revenues a reestimate between −3 and +8 percent is posted for its
        // absolute amount; the sign of the variation chooses the side.
        if (valores.chance(0.4)) {
            const double variacao = valores.entre(-0.03, 0.08);
            const int mes = valores.entre(4, 8);
            lancar(mes, {fracaoDe(previsao, std::abs(variacao)), 0, origem, quint16(calendario_.diaUtil(valores, mes)),
                         Conta::PrevisaoAdicional, tipo::alteracaoOrcamentaria, Historico::Reestimativa, variacao > 0,
                         false});
        }
        // Every fifth revenue, counted by index from zero, gets an adjustment of 2 percent.
        if (indice % 5 == 0) {
            const int mes = valores.entre(2, 9);
            lancar(mes, {fracaoDe(previsao, 0.02), 0, origem, quint16(calendario_.diaUtil(valores, mes)),
                         Conta::PrevisaoAjuste, tipo::alteracaoOrcamentaria, Historico::AjustePrevisao, true, false});
        }
    }

    void arrecadarReceita(const FluxoReceita& f, const OrigensDaReceita& origens, qint64 arrecadacao,
                          const std::vector<qint64>& recibosPorMes, Aleatorio& detalhes)
    {
        // Each receipt draws its share, day and a possible reversal.
        const std::vector<qint64> porMes = valoresPorMes(arrecadacao, f.perfil, recibosPorMes);
        for (int mes = 0; mes < 12; ++mes) {
            for (const qint64 valor : parcelas(porMes[size_t(mes)], recibosPorMes[size_t(mes)], detalhes)) {
                const quint16 origem = parcelaDoRecibo(origens, detalhes);
                const int dia = calendario_.diaUtil(detalhes, mes);
                // A reversal of 5 to 30 percent inflates the receipt by that much and then takes
                // it back on the same day or later, so the net stays the planned value and the
                // month's total stays exact.
                const qint64 estorno = detalhes.chance(0.02) ? fracaoDe(valor, detalhes.entre(0.05, 0.3)) : 0;
                lancar(mes, {valor + estorno, 0, origem, quint16(dia), Conta::ReceitaRealizada, tipo::receita,
                             Historico::Arrecadacao, false, false});
                lancar(mes, {estorno, 0, origem, quint16(calendario_.diaUtil(detalhes, mes, dia)),
                             Conta::ReceitaRealizada, tipo::receita, Historico::EstornoArrecadacao, true, false});
                // The Fundeb fifth is taken from the net value, truncated, on the day of the
                // receipt.
                if (f.deducaoFundeb)
                    lancar(mes, {valor / 5, 0, origem, quint16(dia), Conta::DeducaoFundeb, tipo::deducao,
                                 Historico::DeducaoFundeb, false, false});
            }
        }
    }

    // Refunds and other deductions: a few, in months with receipts; one in three is another kind of
    // deduction and one in ten is partly reversed.
    void deduzirReceita(quint16 origem, qint64 arrecadacao, qint64 recibos, const std::vector<qint64>& recibosPorMes,
                        Aleatorio& detalhes)
    {
        // Deductions only fall in months that had receipts; a revenue with none gets none.
        std::vector<int> meses;
        for (int m = 0; m < 12; ++m)
            if (recibosPorMes[size_t(m)] > 0)
                meses.push_back(m);
        if (meses.empty())
            return;
        // One deduction per forty receipts, at least one, together 0.4 percent of the collection:
        // 200 receipts give five.
        const qint64 quantidade = std::max<qint64>(1, recibos / 40);
        for (const qint64 valor : parcelas(fracaoDe(arrecadacao, 0.004), quantidade, detalhes)) {
            const int mes = meses[size_t(detalhes.entre(0, int(meses.size()) - 1))];
            const int dia = calendario_.diaUtil(detalhes, mes);
            // The counter runs across all revenues, so the one-in-three and one-in-ten patterns
            // follow the whole journal, not each revenue.
            const int ordem = deducoes_++;
            const bool restituicao = ordem % 3 != 2;
            lancar(mes,
                   {valor, 0, origem, quint16(dia), restituicao ? Conta::Restituicao : Conta::OutrasDeducoes,
                    tipo::deducao, restituicao ? Historico::Restituicao : Historico::OutrasDeducoes, false, false});
            if (ordem % 10 == 0)
                lancar(mes, {valor / 4, 0, origem, quint16(calendario_.diaUtil(detalhes, mes, dia)),
                             restituicao ? Conta::Restituicao : Conta::OutrasDeducoes, tipo::deducao,
                             Historico::EstornoDeducao, true, false});
        }
    }

    void encerrarReceita(quint16 origem, qint64 previsao, qint64 arrecadacao)
    {
        // Closes on the last day of the year, working day or not, reversing the sides of the
        // opening and of the receipts.
        const quint16 dia = quint16(calendario_.ultimoDia());
        lancar(11, {previsao, 0, origem, dia, Conta::PrevisaoInicial, tipo::encerramentoReceita,
                    Historico::Encerramento, false, false});
        lancar(11, {arrecadacao, 0, origem, dia, Conta::ReceitaRealizada, tipo::encerramentoReceita,
                    Historico::Encerramento, true, false});
    }

    // ----- appropriations and commitments -----------------------------------------------------

    void gerarDotacao(size_t indice, const Dotacao& d, double fator)
    {
        // An appropriation of 500,000 reais drawn at 1.0 gives 50000000 centavos; 0.9 of it,
        // 45000000, is then committed over the year.
        Aleatorio valores = Aleatorio::derivado(semente_, valoresDaDotacao + indice);
        Aleatorio detalhes = Aleatorio::derivado(semente_, valoresDaDotacao + deslocamentoDosDetalhes + indice);
        const quint16 origem = novaOrigem(origemDaDotacao(indice, d));
        const qint64 dotacao = centenasDeReais(d.valor * valores.entre(0.96, 1.04));
        const qint64 aEmpenhar = fracaoDe(dotacao, valores.entre(0.86, 0.96));
        // Changes draw from valores before the commitments, so their count never shifts the yearly
        // amounts.
        alterarDotacao(indice, origem, dotacao, valores, detalhes);
        const qint64 quantidade = vezes(empenhos(d), fator);
        const qint64 pago = empenharDotacao(indice, d, origem, aEmpenhar, quantidade, detalhes);
        // Only what was paid within the year is closed against the paid account.
        encerrarDotacao(origem, dotacao, pago, detalhes);
    }

    // The initial appropriation, and for some lines a supplement, a cancellation or a reopened credit.
    // Cancellations stay below the share of the line that is never committed.
    void alterarDotacao(size_t indice, quint16 origem, qint64 dotacao, Aleatorio& valores, Aleatorio& detalhes)
    {
        lancar(0, {dotacao, 0, origem, quint16(calendario_.primeiroDiaUtil()), Conta::DotacaoInicial, tipo::abertura,
                   Historico::DotacaoInicial, true, detalhes.chance(0.5)});
        // 45 percent of lines get a supplement of 1 to 10 percent, and 35 percent a cancellation
        // of 0.5 to 3 percent; every sixth line gets a reopened credit of 1 percent.
        if (valores.chance(0.45))
            alterar(origem, fracaoDe(dotacao, valores.entre(0.01, 0.10)), Conta::CreditoSuplementar,
                    Historico::CreditoSuplementar, true, valores, detalhes);
        if (valores.chance(0.35))
            alterar(origem, fracaoDe(dotacao, valores.entre(0.005, 0.03)), Conta::AnulacaoDotacao,
                    Historico::AnulacaoDotacao, false, valores, detalhes);
        if (indice % 6 == 0)
            alterar(origem, fracaoDe(dotacao, 0.01), Conta::CreditoReaberto, Historico::CreditoReaberto, true, valores,
                    detalhes);
    }

    void alterar(quint16 origem, qint64 valor, Conta conta, Historico historico, bool debito, Aleatorio& valores,
                 Aleatorio& detalhes)
    {
        // The month and its working day come from valores, so the dates of changes belong to the
        // amounts stream.
        const int mes = valores.entre(2, 10);
        lancar(mes, {valor, 0, origem, quint16(calendario_.diaUtil(valores, mes)), conta, tipo::alteracaoOrcamentaria,
                     historico, debito, detalhes.chance(0.5)});
    }

    qint64 empenharDotacao(size_t indice, const Dotacao& d, quint16 origem, qint64 aEmpenhar, qint64 quantidade,
                           Aleatorio& detalhes)
    {
        // Counts, then amounts by month, follow the expense profile; months without commitments
        // carry no amount.
        const Perfil perfil = perfilDaDespesa(d);
        const std::vector<qint64> porMesQuantidade = quantidadesPorMes(quantidade, perfil, despesaMensal(d));
        const std::vector<qint64> porMesValor = valoresPorMes(aEmpenhar, perfil, porMesQuantidade);
        const int credores = int(credoresPara(QString::fromLatin1(d.catecEmpenho ? d.catecEmpenho : d.catec)).size());
        qint64 pago = 0;
        for (int mes = 0; mes < 12; ++mes) {
            for (const qint64 valor : parcelas(porMesValor[size_t(mes)], porMesQuantidade[size_t(mes)], detalhes)) {
                Empenho e{};
                // The key is the position in the shared commitment list plus one, so it runs
                // across all entities, while the number runs per entity.
                e.pkemp = qint32(diario_.empenhos.size()) + 1;
                e.numero = novoEmpenho(d.entidade);
                e.indice = quint16(indice);
                e.credor = quint16(detalhes.entre(0, credores - 1));
                // A line with its own commitment category always sets it; otherwise a coin toss
                // does. Modality is set in 70 percent of commitments.
                e.catecPropria = d.catecEmpenho || detalhes.chance(0.5);
                e.modalidadePropria = detalhes.chance(0.7);
                pago += executarEmpenho(e, origem, mes, valor, perfil == Perfil::Folha, detalhes);
                diario_.empenhos.push_back(e);
            }
        }
        return pago;
    }

    // Commits the amount (now and then a little more, cancelled later that month), liquidates it
    // in the same month or later, and pays what was liquidated. Payroll goes through at once.
    // Returns the amount paid within the year.
    qint64 executarEmpenho(Empenho& e, quint16 origem, int mes, qint64 valor, bool folha, Aleatorio& detalhes)
    {
        // In 4 percent of commitments 5 to 20 percent extra is committed and annulled later that
        // month, so the net commitment is the planned value.
        const int diaEmpenho = calendario_.diaUtil(detalhes, mes);
        const qint64 excesso = detalhes.chance(0.04) ? fracaoDe(valor, detalhes.entre(0.05, 0.2)) : 0;
        e.data = QDate(ano_, 1, 1).addDays(diaEmpenho - 1);
        e.centavos = valor + excesso;
        // Every step starts on the committed-to-liquidate account as a credit; movimentar then
        // sets the two accounts and sides.
        auto passo = [&](qint64 v, int dia, quint8 tipoLancamento, Historico h) {
            return Lancamento{v,
                              e.pkemp,
                              origem,
                              quint16(dia),
                              Conta::EmpenhadoALiquidar,
                              tipoLancamento,
                              h,
                              false,
                              detalhes.chance(0.5)};
        };
        lancar(mes, passo(valor + excesso, diaEmpenho, tipo::empenho, Historico::Empenho));
        if (excesso > 0) {
            Lancamento anulacao = passo(excesso, calendario_.diaUtil(detalhes, mes, diaEmpenho), tipo::anulacao,
                                        Historico::AnulacaoEmpenho);
            anulacao.debito = true;
            lancar(mes, anulacao);
        }
        // Liquidation lags 0, 1 or 2 months with odds 70, 25 and 5 percent; a step pushed past
        // December leaves the rest unposted and counts nothing paid. Payroll has no lag.
        const int mesLiquidacao = mes + (folha ? 0 : atrasoEmMeses(detalhes, 0.7, 0.25));
        if (mesLiquidacao > 11)
            return 0;
        // One in ten is only partly liquidated, 50 to 95 percent; in the same month the day is not
        // before the commitment.
        const qint64 liquidado = detalhes.chance(0.1) ? fracaoDe(valor, detalhes.entre(0.5, 0.95)) : valor;
        const int diaLiquidacao = calendario_.diaUtil(detalhes, mesLiquidacao, mesLiquidacao == mes ? diaEmpenho : 0);
        movimentar(mesLiquidacao, passo(liquidado, diaLiquidacao, tipo::liquidacao, Historico::Liquidacao),
                   Conta::EmpenhadoALiquidar, Conta::LiquidadoAPagar);
        // Payment lags with odds 75, 22 and 3 percent, and one in twenty pays only 50 to 90
        // percent of what was liquidated.
        const int mesPagamento = mesLiquidacao + (folha ? 0 : atrasoEmMeses(detalhes, 0.75, 0.22));
        if (mesPagamento > 11)
            return 0;
        const qint64 pago = detalhes.chance(0.05) ? fracaoDe(liquidado, detalhes.entre(0.5, 0.9)) : liquidado;
        const int diaPagamento =
            calendario_.diaUtil(detalhes, mesPagamento, mesPagamento == mesLiquidacao ? diaLiquidacao : 0);
        movimentar(mesPagamento, passo(pago, diaPagamento, tipo::pagamento, Historico::Pagamento),
                   Conta::LiquidadoAPagar, Conta::Pago);
        return pago;
    }

    void encerrarDotacao(quint16 origem, qint64 dotacao, qint64 pago, Aleatorio& detalhes)
    {
        // Closes the initial appropriation, not its supplements or cancellations, against what was
        // paid in the year.
        const quint16 dia = quint16(calendario_.ultimoDia());
        lancar(11, {dotacao, 0, origem, dia, Conta::DotacaoInicial, tipo::encerramentoDespesa, Historico::Encerramento,
                    false, detalhes.chance(0.5)});
        lancar(11, {pago, 0, origem, dia, Conta::Pago, tipo::encerramentoDespesa, Historico::Encerramento, true,
                    detalhes.chance(0.5)});
    }

    // ----- commitments carried over from the year before ----------------------------------------

    void gerarResto(size_t indice, const RestoAPagar& r, double fator)
    {
        Aleatorio valores = Aleatorio::derivado(semente_, valoresDoResto + indice);
        Aleatorio detalhes = Aleatorio::derivado(semente_, valoresDoResto + deslocamentoDosDetalhes + indice);
        const quint16 origem = novaOrigem(origemDoRecurso(r.entidade, r.recurso));
        // Carried-over totals vary by 10 percent and are kept to the centavo, not rounded to
        // hundreds.
        const qint64 total = centavos(r.valor * valores.entre(0.9, 1.1));
        const qint64 quantidade = vezes(empenhosAnteriores(r), fator);
        const int credores = int(credoresPara(QString::fromLatin1(r.catec)).size());
        for (const qint64 valor : parcelas(total, quantidade, detalhes)) {
            Empenho e{};
            e.pkemp = qint32(diario_.empenhos.size()) + 1;
            e.numero = novoEmpenho(r.entidade);
            // Dated in the year before, in a month drawn from 8 to 12 and a day from 1 to 28,
            // which exists in every month.
            e.data = QDate(ano_ - 1, detalhes.entre(8, 12), detalhes.entre(1, 28));
            e.centavos = valor;
            e.indice = quint16(indice);
            e.credor = quint16(detalhes.entre(0, credores - 1));
            e.restos = true;
            // The counter runs across all carried-over commitments, so the patterns chosen by
            // ordem follow the whole list; odd positions keep their own category.
            const int ordem = restos_++;
            e.catecPropria = ordem % 2 == 1;
            e.modalidadePropria = true;
            executarResto(e, ordem, origem, detalhes);
            diario_.empenhos.push_back(e);
        }
    }

    // Carried in on the first working day. Four in five are liquidated and paid during the year,
    // one of them through the stage "being liquidated"; of the others, every second is cancelled.
    void executarResto(const Empenho& e, int ordem, quint16 origem, Aleatorio& detalhes)
    {
        // Inscribed as a credit on the first working day of January; later steps reuse this
        // posting, changing amount, day and text.
        Lancamento base{e.centavos,
                        e.pkemp,
                        origem,
                        quint16(calendario_.primeiroDiaUtil()),
                        Conta::RestosInscritos,
                        tipo::restos,
                        Historico::RestosInscritos,
                        false,
                        false};
        lancar(0, base);
        // Positions ending in 4 or 9 are never liquidated: those ending in 9 are cancelled in a
        // month drawn from 8 to 10, those ending in 4 stay inscribed.
        if (ordem % 5 == 4) {
            if (ordem % 10 == 9) {
                const int mes = detalhes.entre(8, 10);
                base.dia = quint16(calendario_.diaUtil(detalhes, mes));
                base.debito = true;
                base.historico = Historico::CancelamentoRestos;
                lancar(mes, base);
            }
            return;
        }
        // Liquidation falls in months 0 to 7 and payment adds at most two, so payment never passes
        // October and needs no year-end check.
        const int mesLiquidacao = detalhes.entre(0, 7);
        // 15 percent are liquidated only in part, and what is liquidated is paid in full.
        base.centavos = detalhes.chance(0.15) ? fracaoDe(e.centavos, detalhes.entre(0.5, 0.95)) : e.centavos;
        base.dia = quint16(calendario_.diaUtil(detalhes, mesLiquidacao));
        base.historico = Historico::LiquidacaoRestos;
        // Positions 1 and 6 of every ten pass through the stage being liquidated, the second move
        // on the same day or later, both with the liquidation text.
        if (ordem % 5 == 1) {
            movimentar(mesLiquidacao, base, Conta::RestosInscritos, Conta::RestosEmLiquidacao);
            base.dia = quint16(calendario_.diaUtil(detalhes, mesLiquidacao, base.dia));
            movimentar(mesLiquidacao, base, Conta::RestosEmLiquidacao, Conta::RestosLiquidados);
        } else {
            movimentar(mesLiquidacao, base, Conta::RestosInscritos, Conta::RestosLiquidados);
        }
        const int mesPagamento = mesLiquidacao + atrasoEmMeses(detalhes, 0.7, 0.3);
        base.dia = quint16(calendario_.diaUtil(detalhes, mesPagamento, mesPagamento == mesLiquidacao ? base.dia : 0));
        base.historico = Historico::PagamentoRestos;
        movimentar(mesPagamento, base, Conta::RestosLiquidados, Conta::RestosPagos);
    }

    // Working days of the generated year, shared by all steps.
    Calendario calendario_;
    int ano_;
    quint32 semente_;
    int lancamentos_;
    // The journal under construction, moved out by gerar.
    Diario diario_;
    // Last commitment number given to each entity.
    std::map<int, qint32> numeroEmpenho_;
    // Counters across all items, driving the deduction and carried-over patterns.
    int deducoes_ = 0;
    int restos_ = 0;
};

}  // namespace

// Each call builds a fresh generator, so counters and numbering start over for every journal.
Diario gerarDiario(int ano, quint32 semente, int lancamentos)
{
    return Gerador(ano, semente, lancamentos).gerar();
}

}  // namespace qarn::data::demo
