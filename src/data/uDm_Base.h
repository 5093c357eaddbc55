#pragma once

#include "audit/uDm_Log.h"
#include "data/ConjuntoSql.h"
#include "platform/db/Connection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace qarn::data {

enum class tCondicao { tIndefinida, tConsultando, tIncluindo, tAlterando, tExcluindo };

// A dataset of a module whose pending changes are to be written to its table.
class AplicaAlteracoes {
public:
    virtual ~AplicaAlteracoes() = default;
    // Writes the pending changes inside `transacao`, stopping at the first one the database refuses;
    // returns how many were refused. A failure that is not about one change is raised.
    virtual int aplicar(db::Connection& conexao, db::Transaction& transacao) = 0;
    // Closes the dataset once the save is over, whatever its outcome; raises nothing.
    virtual void fechar() = 0;
};

class ConjuntoCliente;

// Base of the data modules that edit records: the connection its queries use, its own audit log,
// the messages and focus hints for the window, the edit state, and saving several datasets in one
// transaction. The module owns its datasets (its own auxiliary ones and those the derived modules
// create), known by name, and binds them all to its connection.
class TdmBase {
    // Declared first: the auxiliary datasets below are made and bound with them.
    db::Connection* FConexao = nullptr;
    std::vector<std::unique_ptr<ConjuntoSql>> conjuntosSql_;
    std::vector<std::unique_ptr<ConjuntoCliente>> conjuntosCliente_;

public:
    // `referencia`, when given, is the global reference of this instance: set now, cleared when it goes.
    // Binds itself to dm's connection when dm exists.
    explicit TdmBase(TdmBase** referencia = nullptr);
    virtual ~TdmBase();
    TdmBase(const TdmBase&) = delete;
    TdmBase& operator=(const TdmBase&) = delete;

    db::Connection* Conexao() const { return FConexao; }
    // Binds the audit log and every dataset of the module to the connection; a dataset named for the
    // logo takes dm's logo command, so every module reads the logo as dm does.
    void SetConexao(db::Connection* conexao);

    // Datasets the module owns from now on, bound to its connection; names are unique regardless of
    // case (an existing one raises DataSetError).
    ConjuntoSql& criaConjuntoSql(const QString& nome);
    ConjuntoCliente& criaConjuntoCliente(const QString& nome, const QString& tabela, const QStringList& chave);
    // The module's dataset of that name (regardless of case), or none.
    ConjuntoSql* conjuntoSql(const QString& nome) const;
    ConjuntoCliente* conjuntoCliente(const QString& nome) const;

    // Free-use datasets without a command of their own; each is bound to the module's connection
    // again just before it opens.
    ConjuntoSql& sqlAux;
    ConjuntoSql& sqlValida;
    ConjuntoSql& sqlBusca;
    ConjuntoSql& sqlAtualiza;
    ConjuntoSql& sqlPGE;

    const QString& MsgSucesso() const { return FMsgSucesso; }
    void setMsgSucesso(const QString& texto) { FMsgSucesso = texto; }
    const QString& MsgErro() const { return FMsgErro; }
    void setMsgErro(const QString& texto) { FMsgErro = texto; }
    const QString& MsgPergunta() const { return FMsgPergunta; }
    void setMsgPergunta(const QString& texto) { FMsgPergunta = texto; }
    const QString& ComponenteFocus() const { return FComponenteFocus; }
    void setComponenteFocus(const QString& nome) { FComponenteFocus = nome; }
    const QString& TabFocus() const { return FTabFocus; }
    void setTabFocus(const QString& nome) { FTabFocus = nome; }
    const QString& TabFocus2() const { return FTabFocus2; }
    void setTabFocus2(const QString& nome) { FTabFocus2 = nome; }
    const QString& ComponenteClick() const { return FComponenteClick; }
    void setComponenteClick(const QString& nome) { FComponenteClick = nome; }
    tCondicao Condicao() const { return FCondicao; }
    void setCondicao(tCondicao condicao) { FCondicao = condicao; }
    bool Incluindo() const { return FCondicao == tCondicao::tIncluindo; }
    bool Alterando() const { return FCondicao == tCondicao::tAlterando; }

    QString Qarn_Empresa() const;
    QString Qarn_Usuario() const;
    QString Qarn_Codigo() const;
    QString Qarn_Login() const;

    audit::TdmNewLog& _Log() { return *FLog; }

    void LimparMsgs();
    // Collects an error text for the window; the same text is never recorded twice.
    void Tratar_Erro_Base(QString vErro);
    // The number with "#," + mask under the Brazilian separators; an empty or Null value counts as 0.
    static QString FormataComMascara(const QString& vMascara, const QVariant& vValor);
    // The next value of generator PGE_ + table name; -1 when it cannot be drawn or the name is not an
    // identifier.
    qint64 Gerar_PGE(const QString& vTabela);
    // Writes the pending changes of the datasets in one transaction, each stopping at its first
    // refused change. True when committed; false when a change was refused and everything was rolled
    // back. A database error rolls back and is passed on. Every dataset is closed afterwards.
    bool _Salvar(const QList<AplicaAlteracoes*>& conjuntos);
    // The same for client datasets of the module named in `nomes`, each first given the whole content
    // (rows and pending changes) of the data packet at the same position in `pacotes`. Returns the
    // first dataset's content after the save as a packet; empty when the save was rolled back. A
    // name the module does not own or a count that does not pair up raises DataSetError before any
    // dataset is touched; a packet that cannot be read, before anything is written.
    QByteArray _Salvar(const QStringList& nomes, const QList<QByteArray>& pacotes);
    QByteArray _Salvar(const QString& nome, const QByteArray& pacote);

private:
    // Applies the datasets' changes in one transaction and commits when none was refused; otherwise,
    // and on an error, the transaction rolls back.
    bool aplicaEmUmaTransacao(const QList<AplicaAlteracoes*>& conjuntos);
    QList<ConjuntoCliente*> conjuntosNomeados(const QStringList& nomes, qsizetype pacotes) const;
    void vinculaAoModulo(ConjuntoSql& conjunto) const;
    void vinculaAoModulo(ConjuntoCliente& conjunto) const;
    void exigeNomeLivre(const QString& nome) const;
    ConjuntoSql& criaAuxiliar(const QString& nome);

    QString FMsgSucesso;
    QString FMsgErro;
    QString FMsgPergunta;
    QString FComponenteFocus;
    QString FTabFocus;
    QString FTabFocus2;
    QString FComponenteClick;
    tCondicao FCondicao = tCondicao::tIndefinida;
    std::unique_ptr<audit::TdmNewLog> FLog;
    TdmBase** referencia_;
};

// The base data module created at start-up, while it exists.
extern TdmBase* dmBase;

}  // namespace qarn::data
