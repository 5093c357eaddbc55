/*
 * Sums the journal (CONDIA_TCE) into statements 1, 2 and 3 in a single query, instead of one query
 * per column. The small lookup tables are read first, then every row the requested parts may use
 * is classified into a bit mask of columns and added into AgrupamentoDiario groups keyed like the
 * reference queries' rows. The DiarioAgregado constructor runs the whole read, and its
 * quadro1/quadro2/quadro3 methods turn one group's column into a ResultadoColuna. diarioDaLeitura
 * keeps one pass on the Leitura and reuses it while the end date, layout and tracing match. When
 * tracing, every row read is stored and its index travels with each sum, so a cell can list its
 * postings.
 */
#include "statements/LeituraUnica.h"

#include "platform/db/Connection.h"
#include "statements/AgrupamentoDiario.h"
#include "statements/UClasseSaudeQuadro1_2022.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <tuple>

namespace qarn::statements {

namespace {

// True when the text starts with any of the prefixes; an empty list gives false.
bool comecaCom(QByteArrayView texto, std::initializer_list<const char*> prefixos)
{
    for (const char* p : prefixos)
        if (texto.startsWith(QByteArrayView(p)))
            return true;
    return false;
}

// The column's bit when the condition holds, else nothing; bit(true, 3) is 8, so the masks below
// OR these together.
unsigned bit(bool condicao, int coluna)
{
    return condicao ? 1u << coluna : 0u;
}

// ---- the small tables the column queries join, read once ----

struct Dotacao {
    // Text ids from TextosDoDiario for the DESDIS row of a FICHA.
    int funcao = 0, subfuncao = 0, catec = 0, modalidade = 0;
};

// The prior function and subfunction are cut from CFPRO_ANT with TextosDoDiario::trecho; the rest
// are text ids of DESPES.
struct Empenho {
    int funcaoAnterior = 0, subfuncaoAnterior = 0, catec = 0, catecAnterior = 0, modalidade = 0;
};

// Rows of a table by an integer key. Keys drawn from a generator are dense, and a vector indexed
// by them spares the pass a hash probe per posting; sparse keys stay in a hash.
template <typename Linha>
class PorChaveInteira {
public:
    void acrescenta(qint64 chave, const Linha& linha) { linhas_.insert(chave, linha); }

    // Moves the rows into a vector when the key span is at most four times the row count plus
    // 1024. For example, 1000 keys from 1 to 5000 span 4999 ≤ 5024 and become a 5000-slot vector,
    // while 1000 keys from 0 to 10000 stay in the hash. leTabelas calls it once, after all rows
    // are added.
    void compacta()
    {
        if (linhas_.isEmpty())
            return;
        const auto [menor, maior] = std::minmax_element(linhas_.keyBegin(), linhas_.keyEnd());
        if (*maior - *menor > 4 * qint64(linhas_.size()) + 1024)
            return;
        inicio_ = *menor;
        // Keys absent inside the span stay nullopt, so busca still reports them as missing.
        densas_.assign(size_t(*maior - *menor + 1), std::nullopt);
        for (auto it = linhas_.cbegin(); it != linhas_.cend(); ++it)
            densas_[size_t(it.key() - inicio_)] = it.value();
        // From here busca reads only the vector, so the hash is emptied.
        linhas_.clear();
    }

    // Pointer to the stored row, or nullptr for an absent key, including one outside the dense
    // span.
    const Linha* busca(qint64 chave) const
    {
        if (!densas_.empty()) {
            const qint64 i = chave - inicio_;
            return i >= 0 && i < qint64(densas_.size()) && densas_[size_t(i)] ? &*densas_[size_t(i)] : nullptr;
        }
        const auto it = linhas_.constFind(chave);
        return it == linhas_.cend() ? nullptr : &*it;
    }

private:
    QHash<qint64, Linha> linhas_;
    qint64 inicio_ = 0;
    std::vector<std::optional<Linha>> densas_;
};

// Filled by leTabelas only as far as the requested parts need; the other members stay empty.
struct Tabelas {
    QHash<int, std::vector<int>> nomesDaReceita;  // RECTAB: CODRENUMERO → NOMRE of every row
    QHash<int, int> fontes;                       // FONGRUPO → FONGRUPODESC
    QHash<QPair<int, int>, int> vinculos;         // (VINGRUPO, VINCODIGO) → VINCODIGONOME
    QHash<int, int> categorias;                   // CATEC → NOME
    QHash<int, int> subfuncoes;                   // SUBFUNCAO → NOME
    PorChaveInteira<Dotacao> dotacoes;            // DESDIS by FICHA
    PorChaveInteira<Empenho> empenhos;            // DESPES by PKEMP
};

// Runs a query over a small table, handing each row to `linha` with the raw columns.
template <typename Linha>
void percorre(Leitura& leitura, const QString& sql, Linha&& linha)
{
    // Rows are read through the raw accessors, so decoding into values is turned off.
    db::Query q(leitura.conexao, leitura.transacao);
    q.setDecodeRows(false);
    q.open(sql);
    while (q.next())
        linha(q);
}

// Join keys are kept without trailing blanks, as the database compares them.
int chave(TextosDoDiario& t, const db::Query& q, int coluna)
{
    return t.semBrancosFinais(t.idOuNulo(q.rawText(coluna)));
}

// Reads the tables in stages: RECTAB for statement 1 or 2, sources and earmarkings for 2 or 3, and
// the rest for 3 only. Each return skips the tables no requested part joins.
void leTabelas(Leitura& l, unsigned partes, TextosDoDiario& t, Tabelas& tab)
{
    if (partes & (ParteQuadro1 | ParteQuadro2))
        percorre(l, QStringLiteral("SELECT CODRENUMERO, NOMRE FROM RECTAB WHERE CODRENUMERO IS NOT NULL"),
                 [&](const db::Query& q) { tab.nomesDaReceita[chave(t, q, 0)].push_back(t.idOuNulo(q.rawText(1))); });
    if (!(partes & (ParteQuadro2 | ParteQuadro3)))
        return;
    percorre(l, QStringLiteral("SELECT FONGRUPO, FONGRUPODESC FROM FONGRUPO"),
             [&](const db::Query& q) { tab.fontes.insert(chave(t, q, 0), t.idOuNulo(q.rawText(1))); });
    percorre(l, QStringLiteral("SELECT VINGRUPO, VINCODIGO, VINCODIGONOME FROM VINCODIGO"), [&](const db::Query& q) {
        tab.vinculos.insert({chave(t, q, 0), chave(t, q, 1)}, t.idOuNulo(q.rawText(2)));
    });
    if (!(partes & ParteQuadro3))
        return;
    percorre(l, QStringLiteral("SELECT CATEC, NOME FROM TABCATEC"),
             [&](const db::Query& q) { tab.categorias.insert(chave(t, q, 0), t.idOuNulo(q.rawText(1))); });
    percorre(l, QStringLiteral("SELECT SUBFUNCAO, NOME FROM TABSUBFUNCAO"),
             [&](const db::Query& q) { tab.subfuncoes.insert(chave(t, q, 0), t.idOuNulo(q.rawText(1))); });
    percorre(l, QStringLiteral("SELECT FICHA, FUNCAO, SUBFUNCAO, CATEC, MODALIDADE FROM DESDIS"),
             [&](const db::Query& q) {
                 tab.dotacoes.acrescenta(*q.rawInteger(0), {t.idOuNulo(q.rawText(1)), t.idOuNulo(q.rawText(2)),
                                                            t.idOuNulo(q.rawText(3)), t.idOuNulo(q.rawText(4))});
             });
    percorre(l, QStringLiteral("SELECT PKEMP, CFPRO_ANT, CATEC, CATEC_ANT, MODALIDADE FROM DESPES"),
             [&](const db::Query& q) {
                 const int programatica = t.idOuNulo(q.rawText(1));
                 // Function and subfunction are taken from fixed positions of the prior
                 // programmatic code.
                 tab.empenhos.acrescenta(*q.rawInteger(0), {t.trecho(programatica, 1, 2), t.trecho(programatica, 4, 3),
                                                            t.idOuNulo(q.rawText(2)), t.idOuNulo(q.rawText(3)),
                                                            t.idOuNulo(q.rawText(4))});
             });
    // Only reached when statement 3 is asked for, after its two keyed tables are complete.
    tab.dotacoes.compacta();
    tab.empenhos.compacta();
}

// ---- one journal row ----

// The columns of CONDIA_TCE the statements read, in the order the pass selects them.
enum Campo {
    cBalco,
    cIe,
    cDebito,
    cCredito,
    cCodre,
    cFonte,
    cVinGrupo,
    cVinCodigo,
    cFuncao,
    cSubfuncao,
    cCatec,
    cFicha,
    cEmpenho,
    cNumero,  // read only by a tracing pass
    cData,
    cHistorico
};

// One journal row with its texts already interned; ficha and empenho stay empty when the columns
// are NULL.
struct Lancamento {
    QByteArrayView balco;
    qint64 ie = 0;
    ValoresLancamento valores;
    int codre = 0, fonte = 0, vinGrupo = 0, vinCodigo = 0, funcao = 0, subfuncao = 0, catec = 0;
    std::optional<qint64> ficha, empenho;
    // Stays -1 unless guarda stored the row; acumulaQuadro3 writes back only for a stored row.
    qint32 indice = -1;  // position in a tracing pass
};

// Interns every text column of the row once, so the classification below compares ids and bytes
// and never builds strings.
Lancamento leLancamento(const db::Query& q, TextosDoDiario& t)
{
    Lancamento l;
    l.balco = q.rawText(cBalco).value_or(QByteArrayView());
    l.ie = *q.rawInteger(cIe);
    l.valores = {q.rawInteger(cDebito), q.rawInteger(cCredito)};
    l.codre = t.idOuNulo(q.rawText(cCodre));
    l.fonte = t.idOuNulo(q.rawText(cFonte));
    l.vinGrupo = t.idOuNulo(q.rawText(cVinGrupo));
    l.vinCodigo = t.idOuNulo(q.rawText(cVinCodigo));
    l.funcao = t.idOuNulo(q.rawText(cFuncao));
    l.subfuncao = t.idOuNulo(q.rawText(cSubfuncao));
    l.catec = t.idOuNulo(q.rawText(cCatec));
    l.ficha = q.rawInteger(cFicha);
    l.empenho = q.rawInteger(cEmpenho);
    return l;
}

// Like SQL COALESCE over text ids: primeiro({kNulo, a, b}) is a.
int primeiro(std::initializer_list<int> ids)
{
    for (int id : ids)
        if (id != TextosDoDiario::kNulo)
            return id;
    return TextosDoDiario::kNulo;
}

// Pointer to the value stored under the key, or nullptr, for any Qt associative container.
template <typename Mapa, typename K>
auto busca(const Mapa& mapa, const K& chave) -> decltype(&*mapa.constFind(chave))
{
    const auto it = mapa.constFind(chave);
    return it == mapa.cend() ? nullptr : &*it;
}

// The mapped id, or kNulo when the key is absent, like the NULL of a LEFT JOIN.
int valorOuNulo(const QHash<int, int>& mapa, int chave)
{
    const int* v = busca(mapa, chave);
    return v ? *v : TextosDoDiario::kNulo;
}

}  // namespace

// The state of one pass: the request, the interned texts, the tables, and the groups each
// statement's columns are summed into. It also keeps per-code caches, so that each revenue code is
// classified once.
struct DiarioAgregadoImpl {
    DiarioAgregadoImpl(Leitura& l, const PedidoLeitura& p) : leitura(l), pedido(p) {}

    Leitura& leitura;
    PedidoLeitura pedido;
    TextosDoDiario textos;
    Tabelas tabelas;
    std::array<AgrupamentoDiario, 5> quadro1;  // by q1::Grupo
    std::array<AgrupamentoDiario, 2> quadro2;  // by q2::Secao
    std::array<AgrupamentoDiario, 2> quadro3;  // by q3::Secao
    QHash<int, unsigned> gruposDaReceita;      // statement 1's groups a revenue code falls in
    QHash<int, bool> receitaVinculada;         // statement 2's list of earmarked revenue codes
    QHash<int, int> juncaoDaReceita;           // the code padded to the ten digits RECTAB holds
    int zeros = 0;                             // '000', what statement 3 shows for a missing earmarking
    std::shared_ptr<LancamentosLidos> lidos;   // a tracing pass's postings, their texts decoded when it ends

    void le();
    void iniciaRastro();
    qint32 guarda(const db::Query& q, const Lancamento& l);
    void decodificaTextos();
    void acumula(const Lancamento& l);
    // NOMRE of every RECTAB row the code joins (SUBSTRING((CODRE||'0000') FROM 1 FOR 10)).
    const std::vector<int>& nomesDaReceita(int codre);
    void acumulaQuadro1(const Lancamento& l);
    void acumulaQuadro2(const Lancamento& l);
    void acumulaQuadro3(const Lancamento& l);
    unsigned colunasQuadro3(q3::Secao secao, const Lancamento& l, int modalidade, int categoria);
};

// ---- statement 1: revenues of the tax base by revenue-code group ----

const std::vector<int>& DiarioAgregadoImpl::nomesDaReceita(int codre)
{
    // LEFT JOIN: a code without a name, or no code at all, gives one row with a NULL name.
    static const std::vector<int> semNome{TextosDoDiario::kNulo};
    if (codre == TextosDoDiario::kNulo)
        return semNome;
    // The padded join key is cached per code.
    auto it = juncaoDaReceita.constFind(codre);
    if (it == juncaoDaReceita.cend()) {
        // For example, code 1112500 becomes 11125000000 and is cut to 1112500000, then trailing
        // blanks are stripped to match RECTAB's key. A code with several RECTAB rows is summed
        // once per name, as the join would repeat it.
        const QByteArray padded = textos.bytes(codre).toByteArray() + "0000";
        it = juncaoDaReceita.insert(codre, textos.semBrancosFinais(textos.id(
                                               QByteArrayView(padded).first(std::min<qsizetype>(10, padded.size())))));
    }
    const std::vector<int>* nomes = busca(tabelas.nomesDaReceita, *it);
    return nomes ? *nomes : semNome;
}

// Bits 0 to 3 are the columns quadro1() reads at int(coluna) - 1: the initial forecast, the
// current forecast, the collected amount and the deductions.
void DiarioAgregadoImpl::acumulaQuadro1(const Lancamento& l)
{
    // The same limit the SQL filter applies (IE <= 32), and a row without a revenue code has no
    // group.
    if (l.ie > 32 || l.codre == TextosDoDiario::kNulo)
        return;
    const QByteArrayView b = l.balco;
    const unsigned colunas = bit(b.startsWith("5211") && !b.startsWith("521120101"), 0) |
                             bit(b.startsWith("521") && !b.startsWith("521120101") && !b.startsWith("521210301"), 1) |
                             bit(b.startsWith("6212"), 2) | bit(comecaCom(b, {"62132", "62139"}), 3);
    if (colunas == 0)
        return;
    // A code may fall in several groups; the mask of groups whose prefixes it starts with is
    // worked out once per code.
    auto grupos = gruposDaReceita.constFind(l.codre);
    if (grupos == gruposDaReceita.cend()) {
        unsigned g = 0;
        for (int i = 0; i < 5; ++i)
            for (const QString& p : q1::prefixos(q1::Grupo(i), pedido.novoLayout))
                if (textos.comeca(l.codre, p.toLatin1()))
                    g |= 1u << i;
        grupos = gruposDaReceita.insert(l.codre, g);
    }
    // The query's filter only checks four digits, so codes that pass it but match no exact prefix
    // are dropped here.
    if (*grupos == 0)
        return;
    for (int i = 0; i < 5; ++i)
        if (*grupos & (1u << i))
            for (int nome : nomesDaReceita(l.codre))
                quadro1[size_t(i)].soma({l.codre, nome}, colunas, l.valores, l.indice);
}

// ---- statement 2: earmarked revenues and the earnings of their investments ----

void DiarioAgregadoImpl::acumulaQuadro2(const Lancamento& l)
{
    if (l.ie > 32)
        return;
    const QByteArrayView b = l.balco;
    // Every account starting with 5211 also starts with 521, so an initial-forecast row always
    // counts in the current forecast too.
    const bool previsaoInicial = b.startsWith("5211");
    const bool previsaoAtual = b.startsWith("521");
    const bool arrecadado = b.startsWith("6212");
    const bool deducao = comecaCom(b, {"62132", "62139"});
    if (!previsaoAtual && !arrecadado && !deducao)
        return;
    // Forecasts count sources 02 and 05 only. Collections count any non-null source except 06 and
    // 07.
    const bool fonteOrcada = textos.igual(l.fonte, "02") || textos.igual(l.fonte, "05");
    const bool fonteColetada =
        l.fonte != TextosDoDiario::kNulo && !textos.igual(l.fonte, "06") && !textos.igual(l.fonte, "07");
    // Every column of this statement needs an earmarking group starting with 3, the same test the
    // query's filter makes with LIKE '3%'.
    const bool vinculoSaude = textos.comeca(l.vinGrupo, "3");
    const QByteArrayView vinculo = vinculoSaude ? textos.bytes(l.vinGrupo) : QByteArrayView();
    // Groups 310, 311, 351 and 361 are excluded only from the collected columns of the revenue
    // section.
    const bool vinculoColetado = vinculoSaude && !comecaCom(vinculo, {"310", "311", "351", "361"});
    // Codes starting with 1321 go to the investment-earnings section (quadro2[1]) and all other
    // codes go to the revenue section (quadro2[0]).
    const bool aplicacao = textos.comeca(l.codre, "1321");
    const bool naoAplicacao = l.codre != TextosDoDiario::kNulo && !aplicacao;

    // The listed earmarked revenues are codes starting with 163 or any q2::prefixosDeReceitas
    // prefix; the result is cached per code. Only the revenue section's forecasts depend on this
    // list.
    auto lista = receitaVinculada.constFind(l.codre);
    if (lista == receitaVinculada.cend()) {
        bool v = textos.comeca(l.codre, "163");
        for (const char* p : q2::prefixosDeReceitas())
            v = v || textos.comeca(l.codre, p);
        lista = receitaVinculada.insert(l.codre, v);
    }
    const bool previsto = fonteOrcada && vinculoSaude;
    const unsigned receitas = bit(previsaoInicial && *lista && previsto, 0) |
                              bit(previsaoAtual && *lista && previsto, 1) |
                              bit(arrecadado && vinculoColetado && naoAplicacao && fonteColetada, 2) |
                              bit(deducao && vinculoColetado && naoAplicacao && fonteColetada, 3);
    const unsigned aplicacoes = bit(previsaoInicial && previsto && aplicacao, 0) |
                                bit(previsaoAtual && previsto && aplicacao, 1) |
                                bit(arrecadado && fonteColetada && vinculoSaude && aplicacao, 2) |
                                bit(deducao && fonteColetada && vinculoSaude && aplicacao, 3);
    if ((receitas | aplicacoes) == 0)
        return;

    const int fonteDesc = valorOuNulo(tabelas.fontes, textos.semBrancosFinais(l.fonte));
    const int* nomeVinculo = busca(
        tabelas.vinculos, QPair<int, int>(textos.semBrancosFinais(l.vinGrupo), textos.semBrancosFinais(l.vinCodigo)));
    // The same key feeds both sections, each with its own column mask.
    for (int nome : nomesDaReceita(l.codre)) {
        const ChaveGrupo chave{l.fonte, fonteDesc, l.vinGrupo, l.vinCodigo, nomeVinculo ? *nomeVinculo : 0,
                               l.codre, nome};
        quadro2[0].soma(chave, receitas, l.valores, l.indice);
        quadro2[1].soma(chave, aplicacoes, l.valores, l.indice);
    }
}

// ---- statement 3: health expenditure by subfunction ----

unsigned DiarioAgregadoImpl::colunasQuadro3(q3::Secao secao, const Lancamento& l, int modalidade, int categoria)
{
    // Bits 0 to 4 are the columns quadro3() reads at int(coluna) - 1, with 0 the initial and 1 the
    // updated budget. For typical spending the liquidated and paid columns match exact accounts,
    // and for atypical spending they match the wider 6221303 and 6221304 prefixes.
    const QByteArrayView b = l.balco;
    const bool tipicas = secao == q3::Secao::Tipicas;
    const bool liquidado = tipicas ? b == "622130300" || b == "622130400" || comecaCom(b, {"85323", "85324"})
                                   : comecaCom(b, {"6221303", "6221304", "85323", "85324"});
    const bool pago = tipicas ? b == "622130400" || b.startsWith("85324") : comecaCom(b, {"6221304", "85324"});
    unsigned colunas = bit(b == "522110100", 0) | bit(b.startsWith("5221") && !b.startsWith("52213"), 1) |
                       bit(comecaCom(b, {"62213", "85321", "85322", "85323", "85324"}), 2) | bit(liquidado, 3) |
                       bit(pago, 4);
    // Bits 2, 3 and 4 are the expenditure columns, which also need an accepted modality and
    // category.
    constexpr unsigned kDespesa = 0b11100;
    if (colunas & kDespesa) {
        // Modalities 71, 73 and 74 and categories starting with 3.3.90.47.12 remove only the
        // expenditure bits, while the budget columns 0 and 1 still count.
        const bool modalidadeAceita = modalidade != TextosDoDiario::kNulo && textos.numero(modalidade) != 71 &&
                                      textos.numero(modalidade) != 73 && textos.numero(modalidade) != 74;
        const bool categoriaAceita = categoria != TextosDoDiario::kNulo && !textos.comeca(categoria, "3.3.90.47.12");
        if (!modalidadeAceita || !categoriaAceita)
            colunas &= ~kDespesa;
    }
    return colunas;
}

void DiarioAgregadoImpl::acumulaQuadro3(const Lancamento& l)
{
    // The same accounts and IE <> 34 the query's filter selects for statement 3.
    if (l.ie == 34 || !comecaCom(l.balco, {"5221", "62213", "85321", "85322", "85323", "85324"}))
        return;
    const Dotacao* d = l.ficha ? tabelas.dotacoes.busca(*l.ficha) : nullptr;
    const Empenho* e = l.empenho ? tabelas.empenhos.busca(*l.empenho) : nullptr;
    // Function and subfunction come from the row, then its budget allocation, then its
    // commitment's prior code; only function 10 is kept.
    const int funcao = primeiro({l.funcao, d ? d->funcao : 0, e ? e->funcaoAnterior : 0});
    if (funcao == TextosDoDiario::kNulo || textos.numero(funcao) != 10)
        return;
    const int subfuncao = primeiro({l.subfuncao, d ? d->subfuncao : 0, e ? e->subfuncaoAnterior : 0});
    if (subfuncao == TextosDoDiario::kNulo)
        return;
    const double sf = textos.numero(subfuncao);
    // 301–306 and 122 are typical. 361–368 belong to neither section and are skipped; for example,
    // 305 is typical, 244 atypical and 362 dropped.
    const bool tipica = (sf >= 301 && sf <= 306) || sf == 122;
    const bool atipica = sf != 122 && (sf < 301 || sf > 306) && (sf < 361 || sf > 368);
    if (!tipica && !atipica)
        return;
    const q3::Secao secao = tipica ? q3::Secao::Tipicas : q3::Secao::Atipicas;
    // The modality is the two characters trecho cuts from the row's category, falling back to the
    // commitment's and then the allocation's.
    const int modalidade = primeiro({textos.trecho(l.catec, 5, 2), e ? e->modalidade : 0, d ? d->modalidade : 0});
    const int categoria = primeiro({l.catec, e ? e->catec : 0, d ? d->catec : 0, e ? e->catecAnterior : 0});
    const unsigned colunas = colunasQuadro3(secao, l, modalidade, categoria);
    if (colunas == 0)
        return;
    // A traced posting records the function, subfunction and category it was classified under,
    // which may come from the fallbacks.
    if (l.indice >= 0) {
        LancamentoGuardado& g = lidos->guardados[size_t(l.indice)];
        std::tie(g.funcao, g.subfuncao, g.catec) = std::tie(funcao, subfuncao, categoria);
    }
    const int* nomeVinculo = busca(
        tabelas.vinculos, QPair<int, int>(textos.semBrancosFinais(l.vinGrupo), textos.semBrancosFinais(l.vinCodigo)));
    // Fields in the order of quadro3()'s FormaResultado; the subfunction's name fills FUNCAONOME.
    // A missing earmarking group or code shows as '000', and the modality comes from the
    // allocation only.
    const ChaveGrupo chave{funcao,
                           subfuncao,
                           valorOuNulo(tabelas.subfuncoes, textos.semBrancosFinais(subfuncao)),
                           l.fonte,
                           valorOuNulo(tabelas.fontes, textos.semBrancosFinais(l.fonte)),
                           l.vinGrupo ? l.vinGrupo : zeros,
                           l.vinCodigo ? l.vinCodigo : zeros,
                           nomeVinculo ? *nomeVinculo : 0,
                           categoria,
                           valorOuNulo(tabelas.categorias, textos.semBrancosFinais(categoria)),
                           d ? d->modalidade : 0};
    // Secao values start at 1, so they index the array less one, as quadro3() does.
    quadro3[size_t(secao) - 1].soma(chave, colunas, l.valores, l.indice);
}

// ---- the pass ----

void DiarioAgregadoImpl::acumula(const Lancamento& l)
{
    // A row can count in several statements; each part classifies it on its own.
    if (pedido.partes & ParteQuadro1)
        acumulaQuadro1(l);
    if (pedido.partes & ParteQuadro2)
        acumulaQuadro2(l);
    if (pedido.partes & ParteQuadro3)
        acumulaQuadro3(l);
}

// Must run before the pass so that every group records the origin of its sums from the first row.
void DiarioAgregadoImpl::iniciaRastro()
{
    lidos = std::make_shared<LancamentosLidos>();
    for (AgrupamentoDiario& a : quadro1)
        a.registraOrigens(lidos);
    for (AgrupamentoDiario& a : quadro2)
        a.registraOrigens(lidos);
    for (AgrupamentoDiario& a : quadro3)
        a.registraOrigens(lidos);
}

// Stores the posting and returns its index in the shared list, which the groups record as the
// origin of their sums.
qint32 DiarioAgregadoImpl::guarda(const db::Query& q, const Lancamento& l)
{
    LancamentoGuardado g;
    g.numero = q.rawInteger(cNumero).value_or(0);
    g.data = q.rawDate(cData).value_or(QDate());
    g.conta = textos.id(l.balco);
    g.historico = textos.idOuNulo(q.rawText(cHistorico));
    std::tie(g.codre, g.fonte, g.vinGrupo, g.vinCodigo) = std::tie(l.codre, l.fonte, l.vinGrupo, l.vinCodigo);
    std::tie(g.funcao, g.subfuncao, g.catec) = std::tie(l.funcao, l.subfuncao, l.catec);
    std::tie(g.ficha, g.empenho) = std::tie(l.ficha, l.empenho);
    lidos->guardados.push_back(g);
    return qint32(lidos->guardados.size() - 1);
}

// Decodes each distinct id once, through the connection, after the pass has ended.
void DiarioAgregadoImpl::decodificaTextos()
{
    const auto decodifica = [&](int id) {
        if (id != TextosDoDiario::kNulo && !lidos->textos.contains(id))
            lidos->textos.insert(id, textos.texto(id, leitura.conexao));
    };
    for (const LancamentoGuardado& g : lidos->guardados)
        for (int id : {g.conta, g.historico, g.codre, g.fonte, g.vinGrupo, g.vinCodigo, g.funcao, g.subfuncao, g.catec})
            decodifica(id);
}

// The '000' id and the tables must exist before the first row is classified, and tracing must
// start before it is stored.
void DiarioAgregadoImpl::le()
{
    zeros = textos.id(QByteArrayView("000"));
    leTabelas(leitura, pedido.partes, textos, tabelas);
    if (pedido.rastreia)
        iniciaRastro();
    db::Query q(leitura.conexao, leitura.transacao);
    q.setDecodeRows(false);
    q.open(sqlDaPassagem(pedido));
    while (q.next()) {
        Lancamento l = leLancamento(q, textos);
        if (lidos)
            l.indice = guarda(q, l);
        acumula(l);
    }
    if (lidos)
        decodificaTextos();
}

namespace {

// algumPrefixo("P.BALCO", {"521", "6212"}) gives ((P.BALCO LIKE '521%') OR (P.BALCO LIKE
// '6212%')).
QString algumPrefixo(const QString& coluna, const QStringList& prefixos)
{
    QStringList testes;
    for (const QString& p : prefixos)
        testes << QStringLiteral("(%1 LIKE '%2%')").arg(coluna, p);
    return QLatin1Char('(') + testes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The revenue codes of statement 1 in either layout, cut to four digits: a coarse test the
// engine makes cheaply, the exact one is the classification's.
QStringList inicioDosCodigosDoQuadro1()
{
    // Four-digit starts of the new layout's group prefixes, each kept once.
    QStringList inicios;
    for (int g = 0; g < 5; ++g)
        for (const QString& p : q1::prefixos(q1::Grupo(g), true))
            if (!inicios.contains(p.left(4)))
                inicios << p.left(4);
    return inicios;
}

// The rows each part may classify: its accounts and kinds of posting, and what every one of its
// column queries requires of the row itself.
QString filtroDaParte(ParteDiario parte)
{
    // The revenue accounts of statements 1 and 2: the forecasts (521), the collections (6212) and
    // the deductions (62132, 62139).
    const QStringList receitas{QStringLiteral("521"), QStringLiteral("6212"), QStringLiteral("62132"),
                               QStringLiteral("62139")};
    switch (parte) {
    case ParteQuadro1:
        return algumPrefixo(QStringLiteral("P.BALCO"), receitas) + QStringLiteral(" AND ") +
               algumPrefixo(QStringLiteral("P.CODRE"), inicioDosCodigosDoQuadro1()) +
               QStringLiteral(" AND (P.IE <= 32)");
    case ParteQuadro2:
        return algumPrefixo(QStringLiteral("P.BALCO"), receitas) +
               QStringLiteral(" AND (P.VINGRUPO LIKE '3%') AND (P.IE <= 32)");
    case ParteQuadro3:
        break;
    }
    // Statement 3: the budget and expenditure accounts and IE <> 34, as acumulaQuadro3 tests.
    return algumPrefixo(QStringLiteral("P.BALCO"),
                        {QStringLiteral("5221"), QStringLiteral("62213"), QStringLiteral("85321"),
                         QStringLiteral("85322"), QStringLiteral("85323"), QStringLiteral("85324")}) +
           QStringLiteral(" AND (P.IE <> 34)");
}

}  // namespace

// One query for all requested parts: their filters are ORed under the end-date bound. The select
// list follows Campo, and tracing adds the key, date and description.
QString sqlDaPassagem(const PedidoLeitura& pedido)
{
    QStringList partes;
    for (ParteDiario p : {ParteQuadro1, ParteQuadro2, ParteQuadro3})
        if (pedido.partes & p)
            partes << QLatin1Char('(') + filtroDaParte(p) + QLatin1Char(')');
    return QStringLiteral("SELECT P.BALCO, P.IE, P.DEBIT, P.CREDI, P.CODRE, P.FONGRUPO, P.VINGRUPO, P.VINCODIGO, "
                          "P.CDFUNCAO, P.CDSUBFUNCAO, P.CDCATEC, P.FICHA_DES, P.PKEMP") +
           (pedido.rastreia ? QStringLiteral(", P.PK_CONDIA_TCE, P.DATAE, P.HISTORICO") : QString()) +
           QStringLiteral(" FROM CONDIA_TCE P WHERE (P.DATAE <= ") + pedido.dataFimSql + QStringLiteral(") AND (") +
           partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The whole pass runs here, so the object is complete once constructed.
DiarioAgregado::DiarioAgregado(Leitura& leitura, const PedidoLeitura& pedido)
    : impl_(std::make_unique<DiarioAgregadoImpl>(leitura, pedido))
{
    impl_->le();
}

DiarioAgregado::~DiarioAgregado() = default;

const PedidoLeitura& DiarioAgregado::pedido() const
{
    return impl_->pedido;
}

// Forecast columns are read as debit-side balances (devedor); the FormaResultado names the key
// fields the result exposes.
ResultadoColuna DiarioAgregado::quadro1(q1::Grupo grupo, q1::Coluna coluna) const
{
    static const FormaResultado forma{{QStringLiteral("CODRE"), QStringLiteral("NOMRE")}, {0, 1}};
    const bool devedor = coluna == q1::Coluna::PrevisaoInicial || coluna == q1::Coluna::PrevisaoAtual;
    return impl_->quadro1[size_t(grupo)].resultado(int(coluna) - 1, devedor, forma, impl_->textos,
                                                   impl_->leitura.conexao);
}

ResultadoColuna DiarioAgregado::quadro2(q2::Secao secao, q2::Coluna coluna) const
{
    static const FormaResultado forma{{QStringLiteral("FONGRUPO"), QStringLiteral("FONGRUPODESC"),
                                       QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO"),
                                       QStringLiteral("VINCODIGONOME"), QStringLiteral("CODRE"),
                                       QStringLiteral("NOMRE")},
                                      {0, 1, 2, 3, 4, 5, 6}};
    const bool devedor = coluna == q2::Coluna::PrevisaoInicial || coluna == q2::Coluna::PrevisaoAtual;
    return impl_->quadro2[size_t(secao) - 1].resultado(int(coluna) - 1, devedor, forma, impl_->textos,
                                                       impl_->leitura.conexao);
}

ResultadoColuna DiarioAgregado::quadro3(q3::Secao secao, q3::Coluna coluna) const
{
    // ORDER BY 1,2,3,5,6,8 of the select list.
    static const FormaResultado forma{{QStringLiteral("FUNCAO"), QStringLiteral("SUBFUNCAO"),
                                       QStringLiteral("FUNCAONOME"), QStringLiteral("FONGRUPO"),
                                       QStringLiteral("FONGRUPODESC"), QStringLiteral("VINGRUPO"),
                                       QStringLiteral("VINCODIGO"), QStringLiteral("VINCODIGONOME"),
                                       QStringLiteral("CATEC"), QStringLiteral("NOME"), QStringLiteral("MODALIDADE")},
                                      {0, 1, 2, 4, 5, 7}};
    const bool devedor = coluna == q3::Coluna::Inicial || coluna == q3::Coluna::Atualizado;
    return impl_->quadro3[size_t(secao) - 1].resultado(int(coluna) - 1, devedor, forma, impl_->textos,
                                                       impl_->leitura.conexao);
}

// Reuses the pass when date, layout and tracing match and it already covers the parts asked for.
// Otherwise it reads again with the requested parts plus partesPrevistas, plus the parts already
// read when only parts were missing. For example, a pass over statement 1 asked for statement 3
// becomes one pass over 1 and 3. The layout comes from TEnsinoQ1::NovoLayout.
const DiarioAgregado& diarioDaLeitura(Leitura& leitura, unsigned partes, const QString& dataFimSql)
{
    const PedidoLeitura* feito = leitura.diario ? &leitura.diario->pedido() : nullptr;
    const bool rastreia = leitura.rastro != nullptr;
    const bool mesmosParametros = feito && feito->dataFimSql == dataFimSql &&
                                  feito->novoLayout == TEnsinoQ1::NovoLayout && feito->rastreia == rastreia;
    if (mesmosParametros && (feito->partes & partes) == partes)
        return *leitura.diario;
    const unsigned jaLidas = mesmosParametros ? feito->partes : 0u;
    leitura.diario =
        std::make_shared<DiarioAgregado>(leitura, PedidoLeitura{partes | leitura.partesPrevistas | jaLidas, dataFimSql,
                                                                TEnsinoQ1::NovoLayout, rastreia});
    return *leitura.diario;
}

}  // namespace qarn::statements
