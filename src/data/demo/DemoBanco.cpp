/*
 * Creates a demo fiscal-year database. It runs the schema script, generates a year's journal from
 * a seed, then writes the client, entities, users, charts, dotations, commitments and journal
 * postings in one transaction through prepared inserts. Dotations and commitments are written from
 * the same catalogue order, so commitment fichas match dotation numbers. The journal's plain
 * indexes are switched off around the load and rebuilt after commit, and key generators are moved
 * to the counts of keys written. Progress is reported to the callback as a percentage.
 */
#include "data/demo/DemoBanco.h"

#include "data/EsquemaBanco.h"
#include "data/demo/DemoCatalogo.h"
#include "data/demo/DemoDiario.h"
#include "data/demo/DemoInstalacao.h"
#include "data/demo/DocumentosFiscais.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlScript.h"

#include <QHash>
#include <QStringList>

namespace qarn::data::demo {

using db::Connection;
using db::Query;
using db::Transaction;

namespace {

QString texto(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A prepared INSERT for one table, run once per row inside the loading transaction.
class Insercao {
public:
    // The statement is prepared once in the loading transaction; each gravar binds one row's
    // values in placeholder order.
    Insercao(Connection& conexao, Transaction& transacao, const QString& sql) : query_(conexao, transacao)
    {
        query_.prepare(sql);
    }
    void gravar(const QVariantList& valores) { query_.execute(valores); }

private:
    Query query_;
};

// ----- client, entities, users ------------------------------------------------------------------

void gravarVersao(Connection& c, Transaction& t)
{
    // Structure number of a database that keeps several entities apart by the column DB.
    c.execute(t, QStringLiteral("INSERT INTO VERSAO (NROSCRIPT) VALUES (15400)"));
}

// Multi-year plans start in the year after a municipal election (2022, 2026, ...).
int inicioDoCicloPpa(int ano)
{
    // (ano - 2) % 4 counts the years since the last cycle start: 2025 gives 3 and so 2022; 2026
    // gives 0 and so 2026.
    return ano - (ano - 2) % 4;
}

void gravarClientes(Connection& c, Transaction& t, int ano)
{
    const Municipio& m = municipio();
    // One CADCLI row is written per entity, with DB and EMPRESA both set to the entity code. PCASP
    // is fixed to 'S', and SEMXML, CARREGA_XML and CONTROLE_RESERVA to 'N', which leaves seventeen
    // placeholders for the list below.
    Insercao insercao(c, t,
                      QStringLiteral("INSERT INTO CADCLI (DB, EMPRESA, CGC, CLNT1, CLNT2, CLNT3, CID, ENDERE, CEP, "
                                     "MEXER, EST, ESTADO, PCASP, CIDADE_IBGE, HABITANTES, SEMXML, CARREGA_XML, "
                                     "CONTROLE_RESERVA, CICLO_PPA, CPFPRE, CPFCON) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'S', ?, ?, 'N', 'N', 'N', ?, ?, ?)"));
    for (const Entidade& e : entidades()) {
        // MEXER receives the year as text, and CICLO_PPA the start of the plan cycle that contains
        // that year.
        insercao.gravar({e.codigo, e.codigo, completarCnpj(QString::fromLatin1(e.cnpjBase)), texto(e.nome),
                         QStringLiteral("ESTADO DE ") + texto(m.estado),
                         texto(m.nome) + QStringLiteral(" - ") + texto(m.uf), texto(m.nome), texto(m.endereco),
                         texto(m.cep), QString::number(ano), texto(m.uf), texto(m.estado), texto(m.codigoIbge),
                         m.habitantes, inicioDoCicloPpa(ano), completarCpf(QString::fromLatin1(e.autoridade.cpfBase)),
                         completarCpf(QString::fromLatin1(e.contador.cpfBase))});
    }
}

void gravarEntidades(Connection& c, Transaction& t)
{
    Insercao insercao(c, t,
                      QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, "
                                     "NOME_AUTORID, CARGO_AUTORID, CPF_AUTORID, NOME_CONT, CARGO_CONTADOR, CPF_CONT, "
                                     "NOME_TESOU, CARGO_TESOU, CPF_TESOU, NOME_ORDENA, CARGO_ORDENA, CPF_ORDENA, "
                                     "NOME_FINAN, CARGO_FINAN, CPF_FINAN) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const Entidade& e : entidades()) {
        QVariantList valores{e.codigo, texto(e.nome), QString::fromLatin1(e.tipo)};
        // Each of the five responsible people adds name, cargo and completed CPF in the INSERT's
        // column order: fifteen values after code, name and type.
        for (const Responsavel& r : {e.autoridade, e.contador, e.tesoureiro, e.ordenador, e.financas})
            valores << texto(r.nome) << texto(r.cargo) << completarCpf(QString::fromLatin1(r.cpfBase));
        insercao.gravar(valores);
    }
}

void gravarUsuarios(Connection& c, Transaction& t)
{
    Insercao insercao(c, t, QStringLiteral("INSERT INTO SENHA (LOGIN, NOME, CPF, DB) VALUES (?, ?, ?, ?)"));
    // A user with entity 0 gets one SENHA row for every entity; any other user gets a single row,
    // for its own entity.
    for (const Usuario& u : usuarios())
        for (const Entidade& e : entidades())
            if (u.entidade == 0 || u.entidade == e.codigo)
                insercao.gravar({QString::fromLatin1(u.login), texto(u.nome),
                                 completarCpf(QString::fromLatin1(u.cpfBase)), e.codigo});
}

void gravarBrasao(Connection& c, Transaction& t)
{
    // Every entity gets the same coat-of-arms image, marked as shown.
    Insercao insercao(c, t, QStringLiteral("INSERT INTO LOGO (LOGO, MOSTRA, DB) VALUES (?, 'S', ?)"));
    const QByteArray png = brasao();
    for (const Entidade& e : entidades())
        insercao.gravar({png, e.codigo});
}

// ----- charts -----------------------------------------------------------------------------------

void gravarReceitas(Connection& c, Transaction& t)
{
    // The revenue chart is written once, under DB 1 only.
    Insercao insercao(c, t, QStringLiteral("INSERT INTO RECTAB (CODRE, CODRENUMERO, NOMRE, DB) VALUES (?, ?, ?, 1)"));
    for (const Receita& r : receitas())
        insercao.gravar({codigoReceitaFormatado(r.codigo), codigoReceitaNumerico(r.codigo), r.nome});
}

// Shared by the code tables that take two values, code then name.
void gravarCodigos(Connection& c, Transaction& t, const QString& sql, std::span<const Codigo> codigos)
{
    Insercao insercao(c, t, sql);
    for (const Codigo& codigo : codigos)
        insercao.gravar({QString::fromLatin1(codigo.codigo), texto(codigo.nome)});
}

void gravarPlanos(Connection& c, Transaction& t)
{
    gravarReceitas(c, t);
    gravarCodigos(c, t, QStringLiteral("INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES (?, ?)"), fontes());
    gravarCodigos(c, t, QStringLiteral("INSERT INTO TABSUBFUNCAO (SUBFUNCAO, NOME) VALUES (?, ?)"), subfuncoes());
    gravarCodigos(c, t, QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME) VALUES (?, ?)"), categorias());
    Insercao vinculo(c, t,
                     QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES (?, ?, ?)"));
    for (const Vinculo& v : vinculos())
        vinculo.gravar({QString::fromLatin1(v.grupo), QString::fromLatin1(v.codigo), texto(v.nome)});
}

void gravarDotacoes(Connection& c, Transaction& t)
{
    // FICHA is numbered 1, 2, ... in the order of dotacoes(), the numbering dadosDoEmpenho relies
    // on. An empty link group or link code is stored as NULL through NULLIF.
    Insercao insercao(c, t,
                      QStringLiteral("INSERT INTO DESDIS (FICHA, DB, FUNCAO, SUBFUNCAO, PROGRAMA, CATEC, MODALIDADE, "
                                     "FONGRUPO, VINGRUPO, VINCODIGO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                     "NULLIF(CAST(? AS VARCHAR(3)), ''), NULLIF(CAST(? AS VARCHAR(3)), ''))"));
    int ficha = 0;
    for (const Dotacao& d : dotacoes()) {
        const QString catec = QString::fromLatin1(d.catec);
        insercao.gravar({++ficha, d.entidade, QString::fromLatin1(d.funcao), QString::fromLatin1(d.subfuncao),
                         QString::fromLatin1(d.programa), catec, modalidade(catec),
                         QString::fromLatin1(d.recurso.fonte), QString::fromLatin1(d.recurso.vinculo),
                         QString::fromLatin1(d.recurso.codigoVinculo)});
    }
}

// ----- commitments ------------------------------------------------------------------------------

struct DadosDoEmpenho {
    int entidade;
    int ficha;
    QString programaAnterior;
    QString catec;
    QString catecAnterior;
};

DadosDoEmpenho dadosDoEmpenho(const Empenho& e)
{
    // A remainder from earlier years has no dotation: its ficha is 0, stored as NULL, and its
    // previous program and category come from the remainder list.
    if (e.restos) {
        const RestoAPagar& r = restosAPagar()[e.indice];
        return {r.entidade, 0, QString::fromLatin1(r.programaAnterior), QString::fromLatin1(r.catec),
                QString::fromLatin1(r.catec)};
    }
    const Dotacao& d = dotacoes()[e.indice];
    // A commitment of the year takes the ficha its dotation got in gravarDotacoes (index + 1), and
    // the dotation's commitment category when it has one.
    return {d.entidade, e.indice + 1, QString(), QString::fromLatin1(d.catecEmpenho ? d.catecEmpenho : d.catec),
            QString()};
}

void gravarEmpenhos(Connection& c, Transaction& t, const Diario& diario)
{
    Insercao insercao(
        c, t,
        QStringLiteral("INSERT INTO DESPES (PKEMP, DB, NUMEMP, FICHA, DATAEMP, CREDOR, VALOR, CFPRO_ANT, "
                       "CATEC, CATEC_ANT, MODALIDADE) VALUES (?, ?, ?, NULLIF(CAST(? AS INTEGER), 0), ?, ?, "
                       "?, NULLIF(CAST(? AS VARCHAR(20)), ''), NULLIF(CAST(? AS VARCHAR(12)), ''), "
                       "NULLIF(CAST(? AS VARCHAR(12)), ''), NULLIF(CAST(? AS VARCHAR(2)), ''))"));
    // Creditor lists are built once per economic category and reused; e.credor indexes into that
    // list, and at() requires it to be in range.
    QHash<QString, QList<QString>> credores;
    for (const Empenho& e : diario.empenhos) {
        const DadosDoEmpenho dados = dadosDoEmpenho(e);
        auto lista = credores.find(dados.catec);
        if (lista == credores.end())
            lista = credores.insert(dados.catec, credoresPara(dados.catec));
        // Amounts are kept in cents and stored divided by 100. Category and modality are written
        // only when the commitment has its own; otherwise the empty text becomes NULL.
        insercao.gravar({e.pkemp, dados.entidade, e.numero, dados.ficha, e.data, lista->at(e.credor),
                         double(e.centavos) / 100.0, dados.programaAnterior, e.catecPropria ? dados.catec : QString(),
                         dados.catecAnterior, e.modalidadePropria ? modalidade(dados.catec) : QString()});
    }
}

// ----- journal ----------------------------------------------------------------------------------

// The values of an origin as the INSERT takes them, made once and shared by its postings.
struct ValoresDaOrigem {
    QVariant entidade, fonte, vinculo, codigoVinculo, receita, ficha, funcao, subfuncao, catecDotacao, catecEmpenho;
};

// Writes the journal postings with one prepared INSERT. A 17-value list is reused for every row,
// and lookup lists of origins, account codes, history texts and dates are built once, so each row
// only fills values. The object keeps a reference to the journal, which must outlive it.
class GravacaoDoDiario {
public:
    GravacaoDoDiario(Connection& c, Transaction& t, const Diario& diario, int ano)
        : insercao_(c, t,
                    QStringLiteral(
                        "INSERT INTO CONDIA_TCE (PK_CONDIA_TCE, DB, DATAE, IE, BALCO, CODRE, DEBIT, CREDI, FONGRUPO, "
                        "VINGRUPO, VINCODIGO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FICHA_DES, PKEMP, HISTORICO) VALUES "
                        "(?, ?, ?, ?, ?, NULLIF(CAST(? AS VARCHAR(20)), ''), ?, ?, NULLIF(CAST(? AS VARCHAR(3)), ''), "
                        "NULLIF(CAST(? AS VARCHAR(3)), ''), NULLIF(CAST(? AS VARCHAR(3)), ''), "
                        "NULLIF(CAST(? AS VARCHAR(2)), ''), NULLIF(CAST(? AS VARCHAR(3)), ''), "
                        "NULLIF(CAST(? AS VARCHAR(12)), ''), NULLIF(CAST(? AS INTEGER), 0), "
                        "NULLIF(CAST(? AS INTEGER), 0), ?)")),
          diario_(diario), valores_(17)
    {
        for (const Origem& o : diario.origens)
            origens_.append({o.entidade, o.fonte, o.vinculo, o.codigoVinculo, o.receita, o.ficha, o.funcao, o.subfuncao,
                             o.catecDotacao, o.catecEmpenho});
        // Account codes and history texts are looked up by enum value, so the enums must run
        // without gaps from 0 to RestosPagos and to Encerramento.
        for (int conta = 0; conta <= int(Conta::RestosPagos); ++conta)
            contas_.append(codigoConta(Conta(conta)));
        for (int h = 0; h <= int(Historico::Encerramento); ++h)
            historicos_.append(textoHistorico(Historico(h)));
        const QDate primeiro(ano, 1, 1);
        // datas_ has one more entry than the year has days and starts the day before January 1.
        // Index 1 is January 1, so l.dia counts days of the year from 1.
        for (int dia = 0; dia <= primeiro.daysInYear(); ++dia)
            datas_.append(primeiro.addDays(dia - 1));
    }

    void gravarMes(int mes)
    {
        // meses holds the twelve months, indexed from 0.
        for (const Lancamento& l : diario_.meses[size_t(mes)])
            gravar(l);
    }

    // Keys start at 1 and grow by one per row, so the last key equals the number of rows written.
    qint64 gravados() const { return chave_; }

private:
    void gravar(const Lancamento& l)
    {
        const ValoresDaOrigem& o = origens_[l.origem];
        // Function, subfunction and category are filled only for a classified posting whose origin
        // has a ficha above 0; otherwise the empty text becomes NULL.
        const bool classificado = l.classificado && o.ficha.toInt() > 0;
        const QVariant valor(double(l.centavos) / 100.0);
        valores_[0] = ++chave_;
        valores_[1] = o.entidade;
        valores_[2] = datas_[l.dia];
        valores_[3] = int(l.tipo);
        valores_[4] = contas_[int(l.conta)];
        valores_[5] = o.receita;
        // Each posting fills one side only: the amount goes to debit or credit, and 0.0 to the
        // other.
        valores_[6] = l.debito ? valor : zero_;
        valores_[7] = l.debito ? zero_ : valor;
        valores_[8] = o.fonte;
        valores_[9] = o.vinculo;
        valores_[10] = o.codigoVinculo;
        valores_[11] = classificado ? o.funcao : vazio_;
        valores_[12] = classificado ? o.subfuncao : vazio_;
        // Postings tied to a commitment take the commitment's category; the others take the
        // dotation's.
        valores_[13] = classificado ? (l.pkemp ? o.catecEmpenho : o.catecDotacao) : vazio_;
        valores_[14] = o.ficha;
        valores_[15] = l.pkemp;
        valores_[16] = historicos_[int(l.historico)];
        insercao_.gravar(valores_);
    }

    Insercao insercao_;
    const Diario& diario_;
    QVariantList valores_;
    QList<ValoresDaOrigem> origens_;
    QVariantList contas_;
    QVariantList historicos_;
    QVariantList datas_;
    const QVariant zero_{0.0};
    const QVariant vazio_{QString()};
    qlonglong chave_ = 0;
};

// ----- indexes and key generators ---------------------------------------------------------------

// The journal's own indexes (not those of its key) are switched off while it is loaded and
// rebuilt once at the end, which is much faster than keeping them up to date row by row.
QStringList indicesDoDiario(Connection& c)
{
    // Indexes that back a constraint appear in RDB$RELATION_CONSTRAINTS and are left out, so only
    // the table's plain indexes are listed.
    Query q(c);
    q.open(QStringLiteral("SELECT TRIM(I.RDB$INDEX_NAME) FROM RDB$INDICES I "
                          "WHERE I.RDB$RELATION_NAME = 'CONDIA_TCE' AND NOT EXISTS (SELECT 1 FROM "
                          "RDB$RELATION_CONSTRAINTS R WHERE R.RDB$INDEX_NAME = I.RDB$INDEX_NAME) "
                          "ORDER BY I.RDB$INDEX_NAME"));
    QStringList nomes;
    while (q.next())
        nomes.append(q.value(0).toString());
    return nomes;
}

void ativarIndices(Connection& c, const QStringList& indices, bool ativos)
{
    for (QString nome : indices) {
        // Double quotes in a name are doubled so the quoted identifier stays intact. These
        // statements run outside the loading transaction.
        nome.replace(u'"', QStringLiteral("\"\""));
        c.execute(QStringLiteral("ALTER INDEX \"%1\" %2")
                      .arg(nome, ativos ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")));
    }
}

// Key generators continue after the keys the demo wrote.
void ajustarGeradores(Connection& c, qint64 lancamentos, qint64 empenhos)
{
    // Each generator restarts at the count of keys written. Postings and commitments pass their
    // counts in; dotations and entities use their catalogue sizes.
    c.execute(QStringLiteral("ALTER SEQUENCE PGE_CONDIA_TCE RESTART WITH %1").arg(lancamentos));
    c.execute(QStringLiteral("ALTER SEQUENCE PGE_DESPES RESTART WITH %1").arg(empenhos));
    c.execute(QStringLiteral("ALTER SEQUENCE PGE_DESDIS RESTART WITH %1").arg(dotacoes().size()));
    c.execute(QStringLiteral("ALTER SEQUENCE PGE_TABEMPRESA RESTART WITH %1").arg(entidades().size()));
}

}  // namespace

void preencherBancoDemo(Connection& conexao, const DemoOpcoes& opcoes, const std::function<void(int)>& progresso)
{
    // The schema must exist before the index list is read from the system tables.
    db::runSqlScript(conexao, scriptDoEsquema());
    progresso(3);
    const Diario diario = gerarDiario(opcoes.ano, opcoes.semente, opcoes.lancamentos);
    progresso(8);
    const QStringList indices = indicesDoDiario(conexao);
    // Indexes go off before the transaction and come back only after commit, so they are rebuilt
    // once over all rows.
    ativarIndices(conexao, indices, false);

    Transaction transacao = conexao.begin();
    gravarVersao(conexao, transacao);
    gravarClientes(conexao, transacao, opcoes.ano);
    gravarEntidades(conexao, transacao);
    gravarUsuarios(conexao, transacao);
    gravarBrasao(conexao, transacao);
    gravarPlanos(conexao, transacao);
    gravarDotacoes(conexao, transacao);
    gravarEmpenhos(conexao, transacao, diario);
    progresso(12);
    GravacaoDoDiario gravacao(conexao, transacao, diario, opcoes.ano);
    for (int mes = 0; mes < 12; ++mes) {
        gravacao.gravarMes(mes);
        // Progress is 3 after the schema, 8 after the journal is generated and 12 after the master
        // data. Each month then adds 6, giving 18 after January and 84 after December, and 100
        // once indexes and generators are set.
        progresso(12 + (mes + 1) * 6);
    }
    transacao.commit();

    ativarIndices(conexao, indices, true);
    // gravados() is the last posting key, which equals the count of postings written; commitments
    // pass their count.
    ajustarGeradores(conexao, gravacao.gravados(), qint64(diario.empenhos.size()));
    progresso(100);
}

}  // namespace qarn::data::demo
