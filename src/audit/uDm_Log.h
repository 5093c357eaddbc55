#pragma once

#include "audit/TextoAlteracao.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

namespace qarn::data {
class TCadCli;
}

namespace qarn::audit {

// What an audited row records as having happened (order fixed by the suite).
enum class TAcao {
    acIncluiu,
    acAlterou,
    acExcluiu,
    acExecutou,
    acEntrou,
    acSaiu,
    acSQL,
    acErro,
    acMsg,
    acLayout,
    acImplanta,
    acTermo,
    acAutoriza,
    acBackup,
};
QString palavraDaAcao(TAcao acao);

// A parameter of an executed statement, as Log_ExecSQL lists it.
struct ParametroSql {
    QString nome;
    QVariant valor;
};

// The running program as the log rows name it: full path, file name and version text.
struct IdentidadePrograma {
    QString caminho;
    QString nome;
    QString versao;
};
// From the program file's full path and the program's version ("0.0.0.0" when it has none).
IdentidadePrograma identidadeDoPrograma(const QString& caminhoDoPrograma, const QString& versao);
// The running program: the absolute path of its executable, however the command line named it.
IdentidadePrograma identidadeDoPrograma();

// The insert into LOG_DB. The program's identity is written into the text as quoted literals; with
// several entities the row also takes the provisional key -1 and the entity number. Parameters, in
// order: [PK_LOG_DB, DB,] USUARIO, CPF, ACAO, TABELA, LOG, SQL.
QString sqlInsercaoLog(bool variasEntidades, const IdentidadePrograma& programa);

// The audit log: writes audited events as rows of LOG_DB on the connection it is given, inside the
// transaction it is given (each row commits on its own otherwise). Every entry also exists with the
// user's CPF when the caller knows it; without it the CPF is looked up in SENHA, once per user.
class TdmNewLog {
public:
    // `referencia`, when given, is the global reference of this instance: set now, cleared when it goes.
    explicit TdmNewLog(TdmNewLog** referencia = nullptr);
    ~TdmNewLog();
    TdmNewLog(const TdmNewLog&) = delete;
    TdmNewLog& operator=(const TdmNewLog&) = delete;

    void setConexaoProjeto(db::Connection* conexao) { FConexao = conexao; }
    void setIgnoraLog(bool ignora) { FIgnoraLog = ignora; }
    // The transaction the rows go into while it is active (the caller's save, for instance).
    void setTransacao(db::Transaction* transacao) { FTransacao = transacao; }
    db::Transaction* transacao() const { return FTransacao; }

    // The client record of the main data module; null without one.
    data::TCadCli* _CadCli() const;

    void logEstruturaDB();
    QVariant getUsuarioCPF(const QString& _Usuario, const QString& _CPF);
    void setUsuarioCPF(const QString& _vQARN_Login, const QString& _vQARN_Usuario, const QString& _vQARN_UsuarioCPF);
    const QString& usuarioAtivo() const { return vUsuarioAtivo; }
    const QString& usuarioCPF() const { return vUsuarioCPF; }

    void Log(const QString& _Usuario, const QString& _Tabela, const Delta& _DataSet, TipoDelta _UpdateKind);
    void Log(const QString& _Usuario, const QString& _CPF, const QString& _Tabela, const Delta& _DataSet,
             TipoDelta _UpdateKind);
    void Log_SQL(const QString& _Usuario, const QString& _Log, TAcao _Acao);
    void Log_SQL(const QString& _Usuario, const QString& _CPF, const QString& _Log, TAcao _Acao);
    void Log_ExecSQL(const QString& _Usuario, const QString& _Log, const QVector<ParametroSql>& _Params);
    void Log_ExecSQL(const QString& _Usuario, const QString& _CPF, const QString& _Log,
                     const QVector<ParametroSql>& _Params);
    void Log_Msg(const QString& _Usuario, const QString& _Log);
    void Log_Msg(const QString& _Usuario, const QString& _CPF, const QString& _Log);
    void Log_Implanta(const QString& _Usuario, const QString& _Log);
    void Log_Implanta(const QString& _Usuario, const QString& _CPF, const QString& _Log);
    void Log_Login(const QString& _Usuario);
    void Log_Login(const QString& _Usuario, const QString& _CPF);
    void Log_Login_Completo(const QString& _Usuario, const QString& _Computador, const QString& _UserWindows,
                            const QString& _Ip);
    void Log_Login_Completo(const QString& _Usuario, const QString& _CPF, const QString& _Computador,
                            const QString& _UserWindows, const QString& _Ip);
    void Log_Login_Erro(const QString& _Usuario);
    void Log_Login_Erro(const QString& _Usuario, const QString& _CPF);
    // Never fails: a row that cannot be written is left out.
    void Log_Logout(const QString& _Usuario);
    void Log_Logout(const QString& _Usuario, const QString& _CPF);

    // The primary-key and IXU_ unique-key columns of a table, from the system tables.
    ChavesTabela chavesDaTabela(const QString& tabela);

private:
    bool variasEntidades() const;
    bool conectado() const;
    std::unique_ptr<db::Query> consulta() const;
    QString filtroEntidade() const;
    std::optional<QStringList> primeiraLinhaSenha(const QString& sql, const QVariantList& valores,
                                                  const QStringList& colunas);
    QStringList colunasDaChave(const QString& sql, const QString& tabela);
    void grava(const QString& usuario, const QString& cpf, const QString& acao, const QVariant& tabela,
               const QString& log);
    void lembra(const QString& usuario, const QString& cpf);

    db::Connection* FConexao = nullptr;
    db::Transaction* FTransacao = nullptr;
    bool FIgnoraLog = false;
    QString vUsuarioAtivo;
    QString vUsuarioCPF;
    QString sqlLog;  // the insert as logEstruturaDB prepared it
    bool sqlLogVariasEntidades = false;
    int sqlLogDB = -1;
    TdmNewLog** referencia_;
};

// The audit log created at start-up, while it exists.
extern TdmNewLog* dmNewLog;

}  // namespace qarn::audit
