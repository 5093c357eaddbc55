#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <vector>

// The accounting journal of the demo municipality for one fiscal year, generated in memory in
// a compact form before it is written to CONDIA_TCE and DESPES.
namespace qarn::data::demo {

// Ledger accounts the journal posts to.
enum class Conta : quint8 {
    PrevisaoInicial,        // 521110000 initial revenue forecast (debit)
    PrevisaoDeducaoFundeb,  // 521120101 forecast share of the education fund (credit)
    PrevisaoAdicional,      // 521210100 re-estimate of the forecast
    PrevisaoAjuste,         // 521210301 forecast adjustment
    ReceitaRealizada,       // 621200000 revenue collected (credit)
    DeducaoFundeb,          // 621310101 collected share of the education fund
    Restituicao,            // 621320100 refunds of revenue
    OutrasDeducoes,         // 621390100 other deductions of revenue
    DotacaoInicial,         // 522110100 initial appropriation (debit)
    CreditoSuplementar,     // 522120101 supplementary appropriation (debit)
    CreditoReaberto,        // 522130100 reopened appropriation (debit)
    AnulacaoDotacao,        // 522190101 cancelled appropriation (credit)
    EmpenhadoALiquidar,     // 622130100 committed, not liquidated
    LiquidadoAPagar,        // 622130300 liquidated, not paid
    Pago,                   // 622130400 paid
    RestosInscritos,        // 853210100 commitments of former years carried over
    RestosEmLiquidacao,     // 853220100 ... being liquidated
    RestosLiquidados,       // 853230100 ... liquidated
    RestosPagos,            // 853240100 ... paid
};
QString codigoConta(Conta conta);

enum class Historico : quint8 {
    PrevisaoInicial,
    PrevisaoFundeb,
    Reestimativa,
    AjustePrevisao,
    Arrecadacao,
    EstornoArrecadacao,
    DeducaoFundeb,
    Restituicao,
    OutrasDeducoes,
    EstornoDeducao,
    DotacaoInicial,
    CreditoSuplementar,
    CreditoReaberto,
    AnulacaoDotacao,
    Empenho,
    AnulacaoEmpenho,
    Liquidacao,
    Pagamento,
    RestosInscritos,
    LiquidacaoRestos,
    PagamentoRestos,
    CancelamentoRestos,
    Encerramento,
};
QString textoHistorico(Historico historico);

// Kinds of posting (column IE). Revenue statements take kinds up to 32; closing entries of
// revenue accounts are 33 and those of expense accounts 34, so that no statement counts them.
namespace tipo {
inline constexpr quint8 abertura = 1;
inline constexpr quint8 alteracaoOrcamentaria = 2;
inline constexpr quint8 receita = 10;
inline constexpr quint8 deducao = 11;
inline constexpr quint8 empenho = 20;
inline constexpr quint8 liquidacao = 21;
inline constexpr quint8 pagamento = 22;
inline constexpr quint8 anulacao = 25;
inline constexpr quint8 restos = 28;
inline constexpr quint8 encerramentoReceita = 33;
inline constexpr quint8 encerramentoDespesa = 34;
}  // namespace tipo

// Where a posting comes from: the entity, its resource and earmarking, and either its revenue
// code or its appropriation line with that line's classification.
struct Origem {
    int entidade = 0;
    QString fonte;
    QString vinculo;
    QString codigoVinculo;
    QString receita;
    int ficha = 0;
    QString funcao;
    QString subfuncao;
    QString catecDotacao;
    QString catecEmpenho;  // the category its commitments carry
};

struct Lancamento {
    qint64 centavos;
    qint32 pkemp;    // 0: no commitment
    quint16 origem;  // index into Diario::origens
    quint16 dia;     // day of the year, 1 = 1 January
    Conta conta;
    quint8 tipo;
    Historico historico;
    bool debito;
    bool classificado;  // carries function, subfunction and category itself
};

// A commitment (DESPES): of an appropriation line of the year, or carried over from the year before.
struct Empenho {
    qint32 pkemp;
    qint32 numero;
    QDate data;
    qint64 centavos;
    quint16 indice;  // appropriation line, or carried-over commitment when restos
    quint16 credor;  // index into credoresPara of its category
    bool restos;
    bool catecPropria;  // holds its category itself
    bool modalidadePropria;
};

struct Diario {
    QList<Origem> origens;
    std::array<std::vector<Lancamento>, 12> meses;  // each month in date order
    std::vector<Empenho> empenhos;
};

// The same year, seed and size always give the same journal. The yearly amounts of every
// revenue code and appropriation line depend on the seed only; the size changes how many
// postings carry them.
Diario gerarDiario(int ano, quint32 semente, int lancamentos);

}  // namespace qarn::data::demo
