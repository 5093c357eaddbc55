#include "InstalacaoTeste.h"
#include "TempDatabase.h"

#include "audit/DeltaDoConjunto.h"
#include "data/BaseDados.h"
#include "data/ConjuntoGravavel.h"
#include "data/uDm_Base.h"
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
        TdmBase semDm(&data::dmBase);
        EXPECT_EQ(data::dmBase, &semDm);
        EXPECT_EQ(semDm.Conexao(), nullptr);
        EXPECT_EQ(semDm.Gerar_PGE(QStringLiteral("ITEM")), -1) << "no connection";
        EXPECT_EQ(semDm.Condicao(), data::tCondicao::tIndefinida);
    }
    EXPECT_EQ(data::dmBase, nullptr);

    test::InstalacaoTeste inst(test::kIniLocal);
    test::EnvVar usuario("QARN_USUARIO", QStringLiteral("Maria"));
    data::Tdm modulo;
    TdmBase base;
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

    test::TempDatabase database;
    db::Connection& con = database.connection();
    TdmBase base;
};

// Inserts its rows into ITEM, each audited through the module's log; a refused row counts as one
// failure and ends its work, as a provider applying with no error allowed.
class InsereItens final : public AplicaAlteracoes {
public:
    InsereItens(TdmBase& base, QList<QPair<int, QString>> linhas, QString tabela = QStringLiteral("ITEM"))
        : base_(base), linhas_(std::move(linhas)), tabela_(std::move(tabela))
    {
    }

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
    EXPECT_EQ(base.Gerar_PGE(QStringLiteral("  item ")), 1);
    EXPECT_EQ(base.Gerar_PGE(QStringLiteral("Item")), 2);
    EXPECT_EQ(base.Gerar_PGE(QStringLiteral("NAO_EXISTE")), -1);
    EXPECT_EQ(base.Gerar_PGE(QStringLiteral("ITEM,100) FROM RDB$DATABASE --")), -1);
    EXPECT_EQ(base.Gerar_PGE(QStringLiteral("ITEM")), 3) << "the text that was no identifier drew nothing";
}

TEST_F(DmBaseBanco, SaveCommitsEveryDatasetInOneTransaction)
{
    InsereItens primeiro(base, {{1, QStringLiteral("caneta")}, {2, QStringLiteral("lápis")}});
    InsereItens segundo(base, {{3, QStringLiteral("papel")}});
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

    const auto alteracoes = audit::alteracoesDoConjunto(itensTabela);
    ASSERT_EQ(alteracoes.size(), 2u);
    EXPECT_EQ(alteracoes[0].tipo, audit::TipoDelta::Alteracao);
    EXPECT_EQ(alteracoes[0].delta[1].antigo.toString(), QStringLiteral("caneta"));
    EXPECT_EQ(alteracoes[0].delta[1].novo.toString(), QStringLiteral("caneta azul"));
    EXPECT_TRUE(alteracoes[0].delta[1].alterado);
    EXPECT_FALSE(alteracoes[0].delta[0].alterado);
    EXPECT_EQ(alteracoes[1].tipo, audit::TipoDelta::Inclusao);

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
    EXPECT_FALSE(base._Salvar({&gravavel}));
    EXPECT_FALSE(gravavel.erros().isEmpty());
    EXPECT_EQ(itens().size(), 2);
    EXPECT_EQ(itensTabela.changeCount(), 2);
}
