/*
 * Tests TdmBase, the base data module. It collects error and success messages, formats masked
 * numbers, keeps the global dmBase pointer, and draws generators through Gerar_PGE. Its main job
 * is _Salvar, which applies AplicaAlteracoes objects or the packets of named client datasets in
 * one transaction on the module's connection. During a save the module's log writes inside that
 * same transaction. Fixtures create ITEM tables in temporary databases. InsereItens is a
 * hand-written applier and pacoteDeItens builds XML packets, so the tests can force key
 * violations, unknown tables and closed connections, then check what is rolled back, closed and
 * returned.
 */
#include "InstalacaoTeste.h"
#include "TempDatabase.h"

#include "audit/DeltaDoConjunto.h"
#include "data/BaseDados.h"
#include "data/ConjuntoGravavel.h"
#include "data/uDm_Base.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/DataSetProvider.h"
#include "platform/db/DbError.h"

#include <QPair>
#include <gtest/gtest.h>

using namespace qarn;
using data::AplicaAlteracoes;
using data::TdmBase;

TEST(DmBase, ErrorTextsAreCollectedOnce)
{
    struct Case {
        QStringList erros;
        const char* esperado;
    };
    // "Operation aborted" is translated and kept once. A text contained in one already collected
    // ("erro" in "erro de chave") is dropped. Blank and null texts are skipped, and the distinct
    // texts are joined by "\r\r" in arrival order.
    for (const Case& c :
         {Case{{QStringLiteral("Operation aborted"), QStringLiteral("Operation aborted")}, "Operação Cancelada"},
          Case{{QStringLiteral("erro de chave"), QStringLiteral("erro")}, "erro de chave"},
          Case{{QStringLiteral("  "), QStringLiteral("a"), QString(), QStringLiteral("b")}, "a\r\rb"},
          Case{{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("b")}, "b\r\ra"}}) {
        TdmBase base;
        for (const QString& erro : c.erros)
            base.Tratar_Erro_Base(erro);
        EXPECT_EQ(base.MsgErro(), QString::fromUtf8(c.esperado)) << c.erros.join(u'|').toStdString();
    }
    TdmBase base;
    base.Tratar_Erro_Base(QStringLiteral("falhou"));
    base.setMsgSucesso(QStringLiteral("ok"));
    base.setComponenteFocus(QStringLiteral("edNome"));
    // LimparMsgs empties the error, the success message and the focus name together.
    base.LimparMsgs();
    EXPECT_TRUE(base.MsgErro().isEmpty());
    EXPECT_TRUE(base.MsgSucesso().isEmpty());
    EXPECT_TRUE(base.ComponenteFocus().isEmpty());
}

TEST(DmBase, NumbersWithAMaskUseBrazilianSeparators)
{
    struct Case {
        const char* mascara;
        QVariant valor;
        const char* esperado;
    };
    // "0.00" gives two decimals with '.' for thousands and ',' for decimals. A null variant or an
    // empty string formats as zero. The string "1.5" is read with '.' as its decimal point, so it
    // gives "1,500".
    for (const Case& c : {Case{"0.00", -1234.5, "-1.234,50"}, Case{"0.00", 1234.5, "1.234,50"},
                          Case{"0.00", QVariant(), "0,00"}, Case{"0.00", QString(), "0,00"},
                          Case{"0", 1234567, "1.234.567"}, Case{"0.000", QStringLiteral("1.5"), "1,500"}}) {
        EXPECT_EQ(TdmBase::FormataComMascara(QString::fromLatin1(c.mascara), c.valor), QString::fromUtf8(c.esperado))
            << c.mascara << " " << c.valor.toString().toStdString();
    }
}

TEST(DmBase, GlobalReferenceAndConnectionOfTheMainModule)
{
    {
        // Passing &dmBase makes the object store itself there, and its destruction resets the
        // pointer to null.
        TdmBase semDm(&data::dmBase);
        EXPECT_EQ(data::dmBase, &semDm);
        EXPECT_EQ(semDm.Conexao(), nullptr);
        // Without a connection no generator is drawn, and -1 is returned instead of an exception.
        EXPECT_EQ(semDm.Gerar_PGE(QStringLiteral("ITEM")), -1) << "no connection";
        EXPECT_EQ(semDm.Condicao(), data::tCondicao::tIndefinida);
    }
    EXPECT_EQ(data::dmBase, nullptr);

    test::InstalacaoTeste inst(test::kIniLocal);
    test::EnvVar usuario("QARN_USUARIO", QStringLiteral("Maria"));
    data::Tdm modulo;
    TdmBase base;
    // With a main module alive, a plain TdmBase takes that module's connection, and the user name
    // comes from QARN_USUARIO.
    EXPECT_EQ(base.Conexao(), &modulo.Conexao);
    EXPECT_EQ(base.Qarn_Usuario(), QStringLiteral("Maria"));
    base._Log().Log_Msg(QStringLiteral("Maria"), QStringLiteral("pelo log do módulo"));
    db::Query q(modulo.Conexao);
    q.open(QStringLiteral("SELECT COUNT(*) FROM LOG_DB"));
    q.next();
    EXPECT_EQ(q.value(0).toInt(), 1) << "the module's own log writes on its connection";
}

namespace {

class DmBaseBanco : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Gerar_PGE draws from the sequence named PGE_ followed by the table name, so ITEM needs
        // PGE_ITEM.
        con.execute(QStringLiteral("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))"));
        con.execute(QStringLiteral("CREATE SEQUENCE PGE_ITEM"));
        base.SetConexao(&con);
    }

    QList<QPair<int, QString>> itens()
    {
        db::Query q(con);
        q.open(QStringLiteral("SELECT ID, NOME FROM ITEM ORDER BY ID"));
        QList<QPair<int, QString>> linhas;
        while (q.next())
            linhas.append({q.value(0).toInt(), q.text(QStringLiteral("NOME"))});
        return linhas;
    }

    int linhasDoLog()
    {
        db::Query q(con);
        q.open(QStringLiteral("SELECT COUNT(*) FROM LOG_DB"));
        q.next();
        return q.value(0).toInt();
    }

    // The database is declared first, so it outlives con and base, which are destroyed before it.
    test::TempDatabase database;
    db::Connection& con = database.connection();
    TdmBase base;
};

// Inserts its rows into ITEM, each audited through the module's log; a refused row counts as one
// failure and ends its work, as a provider applying with no error allowed.
class InsereItens final : public AplicaAlteracoes {
public:
    // tabela defaults to ITEM. A table that does not exist makes the insert raise a database error
    // that is not a key violation.
    InsereItens(TdmBase& base, QList<QPair<int, QString>> linhas, QString tabela = QStringLiteral("ITEM"))
        : base_(base), linhas_(std::move(linhas)), tabela_(std::move(tabela))
    {
    }

    // Returns the number of refused rows. A unique-key violation stops at that row and counts as
    // one, and any other DbError is rethrown. Each inserted row writes an audit line through the
    // module's log, so a rollback of the save must also drop these lines.
    int aplicar(db::Connection& conexao, db::Transaction& transacao) override
    {
        db::Query insere(conexao, transacao);
        insere.prepare(QStringLiteral("INSERT INTO ") + tabela_ + QStringLiteral(" (ID, NOME) VALUES (?, ?)"));
        for (const auto& [id, nome] : linhas_) {
            try {
                insere.execute({id, nome});
            } catch (const db::DbError& e) {
                if (!e.hasCode(db::fbcode::uniqueViolation))
                    throw;
                return 1;
            }
            base_._Log().Log_Msg(QStringLiteral("Maria"), QStringLiteral("incluiu ") + nome);
        }
        return 0;
    }
    // Records that _Salvar closed the applier, which the tests expect after a success, a refusal
    // and an exception alike.
    void fechar() override { fechado = true; }

    bool fechado = false;

private:
    TdmBase& base_;
    QList<QPair<int, QString>> linhas_;
    QString tabela_;
};

}  // namespace

TEST_F(DmBaseBanco, GeneratorIsDrawnOnlyForAnIdentifier)
{
    // The name is trimmed and its case ignored, so both calls reach PGE_ITEM and draw 1, then 2.
    // An unknown sequence gives -1.
    EXPECT_EQ(base.Gerar_PGE(QStringLiteral("  item ")), 1);
    EXPECT_EQ(base.Gerar_PGE(QStringLiteral("Item")), 2);
    EXPECT_EQ(base.Gerar_PGE(QStringLiteral("NAO_EXISTE")), -1);
    // Text that is not a plain identifier is refused before any statement runs, so the next draw
    // is 3.
    EXPECT_EQ(base.Gerar_PGE(QStringLiteral("ITEM,100) FROM RDB$DATABASE --")), -1);
    EXPECT_EQ(base.Gerar_PGE(QStringLiteral("ITEM")), 3) << "the text that was no identifier drew nothing";
}

TEST_F(DmBaseBanco, SaveCommitsEveryDatasetInOneTransaction)
{
    InsereItens primeiro(base, {{1, QStringLiteral("caneta")}, {2, QStringLiteral("lápis")}});
    InsereItens segundo(base, {{3, QStringLiteral("papel")}});
    // Three rows and three log lines commit together, both appliers are closed, and the log's
    // transaction is reset.
    EXPECT_TRUE(base._Salvar({&primeiro, &segundo}));
    EXPECT_EQ(itens(), (QList<QPair<int, QString>>{
                           {1, QStringLiteral("caneta")}, {2, QStringLiteral("lápis")}, {3, QStringLiteral("papel")}}));
    EXPECT_EQ(linhasDoLog(), 3);
    EXPECT_TRUE(primeiro.fechado && segundo.fechado);
    EXPECT_EQ(base._Log().transacao(), nullptr) << "the log writes on its own again";
}

TEST_F(DmBaseBanco, OneRefusedChangeRollsTheWholeSaveBack)
{
    con.execute(QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (9, 'existente')"));
    InsereItens primeiro(base, {{1, QStringLiteral("caneta")}});
    InsereItens segundo(base, {{2, QStringLiteral("papel")}, {9, QStringLiteral("repetido")}});
    // The second applier reports one refusal at ID 9, so _Salvar returns false and rolls back the
    // first applier's row as well.
    EXPECT_FALSE(base._Salvar({&primeiro, &segundo}));
    EXPECT_EQ(itens(), (QList<QPair<int, QString>>{{9, QStringLiteral("existente")}}));
    EXPECT_EQ(linhasDoLog(), 0) << "the audit rows of the save went with it";
    EXPECT_TRUE(primeiro.fechado && segundo.fechado);
}

TEST_F(DmBaseBanco, DatabaseErrorRollsBackAndIsPassedOn)
{
    InsereItens primeiro(base, {{1, QStringLiteral("caneta")}});
    InsereItens semTabela(base, {{2, QStringLiteral("papel")}}, QStringLiteral("NAO_EXISTE"));
    try {
        // The unknown table's DbError is rethrown after the rollback, and the appliers are closed
        // on the way out.
        base._Salvar({&primeiro, &semTabela});
        FAIL() << "saved";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.hasCode(db::fbcode::tableUnknown));
    }
    EXPECT_TRUE(itens().isEmpty());
    EXPECT_EQ(linhasDoLog(), 0);
    EXPECT_TRUE(primeiro.fechado && semTabela.fechado);
    EXPECT_EQ(base._Log().transacao(), nullptr);
}

// The real thing: two in-memory tables with change logs, saved through their providers, the audit
// text of each change taken from the change log.
TEST_F(DmBaseBanco, TablesWithChangeLogsSaveTogetherAndDescribeTheirChanges)
{
    con.execute(QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (1, 'caneta')"));
    dataset::ClientDataSet itensTabela;
    itensTabela.addFieldDef(QStringLiteral("ID"), dataset::FieldType::Integer);
    itensTabela.addFieldDef(QStringLiteral("NOME"), dataset::FieldType::String, 60);
    itensTabela.createDataSet();
    dataset::DataSetProvider(QStringLiteral("ITEM"), {QStringLiteral("ID")})
        .fetch(con, QStringLiteral("SELECT ID, NOME FROM ITEM"), {}, itensTabela);
    itensTabela.setLogChanges(true);
    itensTabela.first();
    itensTabela.edit();
    itensTabela.setValue(QStringLiteral("NOME"), QStringLiteral("caneta azul"));
    itensTabela.post();
    itensTabela.append();
    itensTabela.setValue(QStringLiteral("ID"), 2);
    itensTabela.setValue(QStringLiteral("NOME"), QStringLiteral("lápis"));
    itensTabela.post();

    // The change log yields one edit, where only field 1, NOME, is marked as changed, and one
    // insert.
    const auto alteracoes = audit::alteracoesDoConjunto(itensTabela);
    ASSERT_EQ(alteracoes.size(), 2u);
    EXPECT_EQ(alteracoes[0].tipo, audit::TipoDelta::Alteracao);
    EXPECT_EQ(alteracoes[0].delta[1].antigo.toString(), QStringLiteral("caneta"));
    EXPECT_EQ(alteracoes[0].delta[1].novo.toString(), QStringLiteral("caneta azul"));
    EXPECT_TRUE(alteracoes[0].delta[1].alterado);
    EXPECT_FALSE(alteracoes[0].delta[0].alterado);
    EXPECT_EQ(alteracoes[1].tipo, audit::TipoDelta::Inclusao);

    // Wraps the dataset as an applier for ITEM keyed by ID, so it saves through the same
    // transaction as the other appliers.
    data::ConjuntoGravavel gravavel(itensTabela, QStringLiteral("ITEM"), {QStringLiteral("ID")});
    EXPECT_TRUE(base._Salvar({&gravavel}));
    EXPECT_EQ(itens(), (QList<QPair<int, QString>>{{1, QStringLiteral("caneta azul")}, {2, QStringLiteral("lápis")}}));

    // A refused change (a key that exists) rolls everything back and keeps the log for a retry.
    itensTabela.open();
    itensTabela.append();
    itensTabela.setValue(QStringLiteral("ID"), 3);
    itensTabela.setValue(QStringLiteral("NOME"), QStringLiteral("papel"));
    itensTabela.post();
    itensTabela.append();
    itensTabela.setValue(QStringLiteral("ID"), 1);
    itensTabela.setValue(QStringLiteral("NOME"), QStringLiteral("repetido"));
    itensTabela.post();
    // A refused save records its errors, keeps the table at two rows and leaves both pending
    // changes in the log.
    EXPECT_FALSE(base._Salvar({&gravavel}));
    EXPECT_FALSE(gravavel.erros().isEmpty());
    EXPECT_EQ(itens().size(), 2);
    EXPECT_EQ(itensTabela.changeCount(), 2);
}

TEST(DmBase, DatasetsOfTheModuleAreBoundToItsConnectionAndReadTheLogoAsDmDoes)
{
    test::InstalacaoTeste inst(test::kIniLocal);
    data::Tdm modulo;
    TdmBase base;
    // The names SqlLogo and qrLOGO, whatever their case, and cdsLogo receive the main module's
    // logo command. sqlLogotipo and cdsItem get none.
    data::ConjuntoSql& sqlLogo = base.criaConjuntoSql(QStringLiteral("SqlLogo"));
    data::ConjuntoSql& qrLogo = base.criaConjuntoSql(QStringLiteral("qrLOGO"));
    data::ConjuntoSql& outro = base.criaConjuntoSql(QStringLiteral("sqlLogotipo"));
    data::ConjuntoCliente& cdsLogo =
        base.criaConjuntoCliente(QStringLiteral("cdsLogo"), QStringLiteral("LOGO"), {QStringLiteral("DB")});
    data::ConjuntoCliente& cdsOutro =
        base.criaConjuntoCliente(QStringLiteral("cdsItem"), QStringLiteral("ITEM"), {QStringLiteral("ID")});

    const QString comandoDoDm = modulo.sqlLogo.CommandText;
    EXPECT_EQ(comandoDoDm, QStringLiteral("select * from LOGO"));
    EXPECT_EQ(sqlLogo.CommandText, comandoDoDm);
    EXPECT_EQ(qrLogo.CommandText, comandoDoDm);
    EXPECT_EQ(cdsLogo.CommandText, comandoDoDm);
    EXPECT_TRUE(outro.CommandText.isEmpty()) << "only the logo's own names take dm's command";
    EXPECT_TRUE(cdsOutro.CommandText.isEmpty());

    for (data::ConjuntoSql* c :
         {&base.sqlAux, &base.sqlValida, &base.sqlBusca, &base.sqlAtualiza, &base.sqlPGE, &sqlLogo, &qrLogo, &outro})
        EXPECT_EQ(c->SQLConnection(), &modulo.Conexao) << c->nome().toStdString();
    // Lookups by name ignore case, and they also check the kind: an SQL dataset is never returned
    // as a client dataset.
    EXPECT_EQ(base.conjuntoSql(QStringLiteral("SQLAUX")), &base.sqlAux);
    EXPECT_EQ(base.conjuntoCliente(QStringLiteral("CDSITEM")), &cdsOutro);
    EXPECT_EQ(base.conjuntoCliente(QStringLiteral("sqlAux")), nullptr) << "an SQL dataset is no client dataset";

    sqlLogo.open();
    EXPECT_GE(sqlLogo.resultado().columnIndex(QStringLiteral("MOSTRA")), 0) << "the copied command runs";
    sqlLogo.close();

    try {
        // Names are unique across both kinds of dataset, so a client dataset named like sqlAux
        // throws a DataSetError that names it.
        base.criaConjuntoCliente(QStringLiteral("SQLAUX"), QStringLiteral("ITEM"), {QStringLiteral("ID")});
        FAIL() << "two datasets of one name";
    } catch (const dataset::DataSetError& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("SQLAUX"))) << e.texto().toStdString();
    }

    test::TempDatabase outra;
    // SetConexao rebinds the module's own datasets and the ones created later alike.
    base.SetConexao(&outra.connection());
    for (data::ConjuntoSql* c : {&base.sqlAux, &base.sqlPGE, &sqlLogo, &outro})
        EXPECT_EQ(c->SQLConnection(), &outra.connection()) << c->nome().toStdString();
}

namespace {

// Two databases with a different number of items, to tell which one a dataset read.
class DmBaseDuasBases : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (db::Connection* c : {&primeira.connection(), &segunda.connection()})
            c->execute(QStringLiteral("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY)"));
        // Only the second database has a row, so a count of 1 or 0 tells which connection a
        // dataset read.
        segunda.connection().execute(QStringLiteral("INSERT INTO ITEM (ID) VALUES (1)"));
        base.SetConexao(&primeira.connection());
    }

    // Overwrites the dataset's command, so any dataset can be used to count items.
    static int contaItens(data::ConjuntoSql& conjunto)
    {
        conjunto.CommandText = QStringLiteral("SELECT COUNT(*) FROM ITEM");
        conjunto.open();
        conjunto.resultado().next();
        const int n = conjunto.resultado().value(0).toInt();
        conjunto.close();
        return n;
    }

    test::TempDatabase primeira;
    test::TempDatabase segunda;
    TdmBase base;
};

}  // namespace

TEST_F(DmBaseDuasBases, AuxiliaryDatasetsOpenOnTheConnectionTheModuleHasWhenTheyOpen)
{
    for (data::ConjuntoSql* c : {&base.sqlAux, &base.sqlValida, &base.sqlBusca, &base.sqlAtualiza, &base.sqlPGE}) {
        // A connection set directly on a dataset is replaced at open by the module's connection,
        // so each count reads the empty first database.
        c->setSQLConnection(&segunda.connection());
        EXPECT_EQ(contaItens(*c), 0) << c->nome().toStdString() << ": bound again to the module's connection";
    }
    base.SetConexao(&segunda.connection());
    EXPECT_EQ(contaItens(base.sqlAux), 1);

    // A dataset of a derived module is bound when the module's connection is set.
    data::ConjuntoSql& derivado = base.criaConjuntoSql(QStringLiteral("sqlItens"));
    EXPECT_EQ(contaItens(derivado), 1);
    base.SetConexao(&primeira.connection());
    EXPECT_EQ(contaItens(derivado), 0);

    // With no connection, opening throws DbError and Gerar_PGE returns -1.
    base.SetConexao(nullptr);
    EXPECT_THROW(contaItens(base.sqlAux), db::DbError) << "no connection: a clear error";
    EXPECT_EQ(base.Gerar_PGE(QStringLiteral("ITEM")), -1);
}

namespace {

// A packet as a window hands it over: the table's rows with pending changes, `novos` appended and,
// when given, the first row renamed to `renomeia`.
QByteArray pacoteDeItens(db::Connection& con, const QList<QPair<int, QString>>& novos,
                         const QString& renomeia = QString())
{
    dataset::ClientDataSet cds;
    cds.addFieldDef(QStringLiteral("ID"), dataset::FieldType::Integer);
    cds.addFieldDef(QStringLiteral("NOME"), dataset::FieldType::String, 20);
    cds.createDataSet();
    dataset::DataSetProvider(QStringLiteral("ITEM"), {QStringLiteral("ID")})
        .fetch(con, QStringLiteral("SELECT ID, NOME FROM ITEM ORDER BY ID"), {}, cds);
    if (!renomeia.isEmpty()) {
        cds.first();
        cds.edit();
        cds.setValue(QStringLiteral("NOME"), renomeia);
        cds.post();
    }
    for (const auto& [id, nome] : novos) {
        cds.append();
        cds.setValue(QStringLiteral("ID"), id);
        cds.setValue(QStringLiteral("NOME"), nome);
        cds.post();
    }
    return cds.saveToXml();
}

// Loads a packet and returns its rows as "ID NOME", passing the count of pending changes out
// through pendentes.
QStringList linhasDoPacote(const QByteArray& pacote, int* pendentes)
{
    dataset::ClientDataSet cds;
    cds.loadFromXml(pacote);
    *pendentes = cds.changeCount();
    QStringList linhas;
    for (cds.first(); !cds.eof(); cds.next())
        linhas << cds.asString(QStringLiteral("ID")) + u' ' + cds.asString(QStringLiteral("NOME"));
    return linhas;
}

}  // namespace

TEST_F(DmBaseBanco, PacketsOfNamedDatasetsSaveTogetherAndTheFirstComesBack)
{
    con.execute(QStringLiteral("CREATE TABLE MARCA (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))"));
    con.execute(QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (1, 'caneta')"));
    data::ConjuntoCliente& cdsItem =
        base.criaConjuntoCliente(QStringLiteral("cdsItem"), QStringLiteral("ITEM"), {QStringLiteral("ID")});
    data::ConjuntoCliente& cdsMarca =
        base.criaConjuntoCliente(QStringLiteral("cdsMarca"), QStringLiteral("MARCA"), {QStringLiteral("ID")});

    const QByteArray pacoteItens = pacoteDeItens(con, {{2, QStringLiteral("lápis")}}, QStringLiteral("caneta azul"));
    dataset::ClientDataSet marcas;
    marcas.addFieldDef(QStringLiteral("ID"), dataset::FieldType::Integer);
    marcas.addFieldDef(QStringLiteral("NOME"), dataset::FieldType::String, 20);
    marcas.createDataSet();
    marcas.append();
    marcas.setValue(QStringLiteral("ID"), 7);
    marcas.setValue(QStringLiteral("NOME"), QStringLiteral("Acme"));
    marcas.post();

    // Names are matched without regard to case, and the packets are paired with them by position.
    // Both are applied in one save.
    const QByteArray resultado =
        base._Salvar({QStringLiteral("CDSITEM"), QStringLiteral("cdsMarca")}, {pacoteItens, marcas.saveToXml()});
    EXPECT_EQ(itens(), (QList<QPair<int, QString>>{{1, QStringLiteral("caneta azul")}, {2, QStringLiteral("lápis")}}));
    db::Query q(con);
    q.open(QStringLiteral("SELECT NOME FROM MARCA WHERE ID = 7"));
    ASSERT_TRUE(q.next()) << "the second dataset went in the same save";
    EXPECT_EQ(q.text(QStringLiteral("NOME")), QStringLiteral("Acme"));

    int pendentes = -1;
    EXPECT_EQ(linhasDoPacote(resultado, &pendentes),
              (QStringList{QStringLiteral("1 caneta azul"), QStringLiteral("2 lápis")}));
    // The returned packet is the first dataset after the save, with no changes pending. Both
    // datasets are closed afterwards.
    EXPECT_EQ(pendentes, 0) << "what comes back is the saved state";
    EXPECT_FALSE(cdsItem.dados().active());
    EXPECT_FALSE(cdsMarca.dados().active());

    // One name and one packet.
    EXPECT_FALSE(base._Salvar(QStringLiteral("cdsItem"), pacoteDeItens(con, {{3, QStringLiteral("papel")}})).isEmpty());
    EXPECT_EQ(itens().size(), 3);
}

TEST_F(DmBaseBanco, ARefusedChangeInAPacketRollsBackAndGivesAnEmptyResult)
{
    con.execute(QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (1, 'caneta')"));
    data::ConjuntoCliente& cdsItem =
        base.criaConjuntoCliente(QStringLiteral("cdsItem"), QStringLiteral("ITEM"), {QStringLiteral("ID")});
    data::ConjuntoCliente& cdsNovos =
        base.criaConjuntoCliente(QStringLiteral("cdsNovos"), QStringLiteral("ITEM"), {QStringLiteral("ID")});

    // Two keys that exist: the apply stops at the first.
    const QByteArray repetidos =
        pacoteDeItens(con, {{1, QStringLiteral("repetido")}, {1, QStringLiteral("outra vez")}});
    // The second packet repeats key 1, so the whole save is undone and the result is empty. The
    // one error recorded is the first refusal, because applying stops there.
    const QByteArray resultado =
        base._Salvar({QStringLiteral("cdsItem"), QStringLiteral("cdsNovos")},
                     {pacoteDeItens(con, {{2, QStringLiteral("lápis")}}, QStringLiteral("caneta azul")), repetidos});
    EXPECT_TRUE(resultado.isEmpty());
    EXPECT_EQ(itens(), (QList<QPair<int, QString>>{{1, QStringLiteral("caneta")}}));
    EXPECT_EQ(cdsNovos.gravavel().erros().size(), 1) << cdsNovos.gravavel().erros().join(u'|').toStdString();
    EXPECT_FALSE(cdsItem.dados().active());
    EXPECT_FALSE(cdsNovos.dados().active());
    EXPECT_EQ(linhasDoLog(), 0);
}

TEST_F(DmBaseBanco, WhatCannotBeSavedIsRefusedWithItsCauseAndWritesNothing)
{
    base.criaConjuntoCliente(QStringLiteral("cdsItem"), QStringLiteral("ITEM"), {QStringLiteral("ID")});
    base.criaConjuntoSql(QStringLiteral("sqlItem"));
    const QByteArray novo = pacoteDeItens(con, {{1, QStringLiteral("caneta")}});

    struct Caso {
        const char* oQue;
        QStringList nomes;
        QList<QByteArray> pacotes;
        const char* causa;
    };
    // Each case is refused with a DataSetError before anything is written: a name the module does
    // not own, an SQL dataset, fewer packets than names, or a packet that cannot be read.
    const Caso casos[] = {
        {"a name the module does not own",
         {QStringLiteral("cdsItem"), QStringLiteral("cdsFornecedor")},
         {novo, novo},
         "cdsFornecedor"},
        {"an SQL dataset is no client dataset", {QStringLiteral("sqlItem")}, {novo}, "sqlItem"},
        {"more names than packets", {QStringLiteral("cdsItem"), QStringLiteral("cdsItem")}, {novo}, "pacote"},
        {"a packet that cannot be read",
         {QStringLiteral("cdsItem")},
         {QByteArray("<DATAPACKET><METADATA>")},
         "Pacote de dados inválido"},
    };
    for (const Caso& c : casos) {
        try {
            base._Salvar(c.nomes, c.pacotes);
            ADD_FAILURE() << c.oQue << ": saved";
        } catch (const dataset::DataSetError& e) {
            EXPECT_TRUE(e.texto().contains(QString::fromUtf8(c.causa))) << c.oQue << ": " << e.texto().toStdString();
        }
        EXPECT_TRUE(itens().isEmpty()) << c.oQue;
    }

    // A database error is passed on, and the datasets are closed all the same.
    db::Connection fechada;
    // A closed connection passes its DbError on, yet the dataset is still closed.
    base.SetConexao(&fechada);
    EXPECT_THROW(base._Salvar(QStringLiteral("cdsItem"), novo), db::DbError);
    EXPECT_FALSE(base.conjuntoCliente(QStringLiteral("cdsItem"))->dados().active());
    base.SetConexao(&con);
    EXPECT_TRUE(itens().isEmpty());
}
