#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <span>

// The fictitious municipality of the demo installation: its entities and people, its chart of
// revenues, resources and earmarkings, its budget lines and the yearly amounts the journal of
// the demo spreads over the months.
namespace qarn::data::demo {

struct Municipio {
    const char* nome;
    const char* uf;
    const char* estado;
    const char* codigoIbge;
    const char* endereco;
    const char* cep;
    int habitantes;
};
const Municipio& municipio();

struct Responsavel {
    const char* nome;
    const char* cargo;
    const char* cpfBase;  // nine digits; the check digits are computed
};

// One entity of the municipality: the DB column of the entity-bound tables.
struct Entidade {
    int codigo;
    const char* nome;
    const char* tipo;
    const char* cnpjBase;  // twelve digits; the check digits are computed
    Responsavel autoridade;
    Responsavel contador;
    Responsavel tesoureiro;
    Responsavel ordenador;
    Responsavel financas;
};
std::span<const Entidade> entidades();

struct Usuario {
    const char* login;
    const char* nome;
    const char* cpfBase;
    int entidade;  // 0: a user of every entity
};
std::span<const Usuario> usuarios();

struct Codigo {
    const char* codigo;
    const char* nome;
};
std::span<const Codigo> fontes();      // FONGRUPO
std::span<const Codigo> subfuncoes();  // TABSUBFUNCAO
std::span<const Codigo> categorias();  // TABCATEC

struct Vinculo {
    const char* grupo;
    const char* codigo;
    const char* nome;
};
std::span<const Vinculo> vinculos();  // VINCODIGO

// A revenue of the chart: eight digits as the journal holds them, and the name.
struct Receita {
    QString codigo;
    QString nome;
};
QList<Receita> receitas();
// The revenue code as the revenue table writes it: "1112.50.01.00".
QString codigoReceitaFormatado(const QString& oitoDigitos);
// The digits of the formatted code: the eight digits of the journal and "00".
QString codigoReceitaNumerico(const QString& oitoDigitos);

// How a yearly amount spreads over the months (weights, January first).
enum class Perfil { Uniforme, Folha, Iptu, Ipva, Fpm, Itr, Despesa, Obras };
const std::array<int, 12>& pesosMensais(Perfil perfil);

// Resource group and earmarking of a posting; an empty earmarking is stored as Null.
struct Recurso {
    const char* fonte;
    const char* vinculo;
    const char* codigoVinculo;
};

// One revenue code collected by one entity during the year.
struct FluxoReceita {
    const char* codigo;
    int entidade;
    Recurso recurso;
    double previsao;        // initial forecast in reais, before the seed's variation
    double arrecadacaoMin;  // collected / forecast, drawn between these
    double arrecadacaoMax;
    int peso;    // how many receipts it has compared with the others
    int minimo;  // receipts it has at least (monthly transfers: one a month or more)
    Perfil perfil;
    bool deducaoFundeb;  // a fifth of every receipt goes to the education fund
    bool restituicoes;   // has refunds and other deductions
    bool repartida;      // tax receipts split among the free, education and health shares
};
std::span<const FluxoReceita> fluxosReceita();

// One appropriation line (DESDIS); its number (FICHA) is its position in the list plus one.
struct Dotacao {
    int entidade;
    const char* funcao;
    const char* subfuncao;
    const char* programa;
    const char* catec;
    Recurso recurso;
    double valor;              // initial appropriation in reais, before the seed's variation
    const char* catecEmpenho;  // category its commitments carry instead, or nullptr
};
std::span<const Dotacao> dotacoes();
QString modalidade(const QString& catec);  // characters 5 and 6: "3.3.90.39.00" gives "90"
Perfil perfilDaDespesa(const Dotacao& dotacao);
bool despesaMensal(const Dotacao& dotacao);

// A commitment of the year before still to be settled, known by its former classification.
struct RestoAPagar {
    int entidade;
    const char* programaAnterior;  // "10.301.0010": function, subfunction, programme
    const char* catec;
    Recurso recurso;
    double valor;
};
std::span<const RestoAPagar> restosAPagar();

// Creditors that fit a category of expense.
QList<QString> credoresPara(const QString& catec);

// The emblem of the municipality, a small PNG.
QByteArray brasao();

}  // namespace qarn::data::demo
