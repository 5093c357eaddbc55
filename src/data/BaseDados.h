#pragma once

#include "data/ArquivosBanco.h"
#include "data/ClasseCadCli.h"
#include "data/ConjuntoSql.h"
#include "data/Versao.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Connection.h"

#include <QString>
#include <memory>

namespace qarn::data {

// Process-wide session context: set once while dm is created, from what the suite's launcher
// hands over through the environment (QARN_LOGIN, QARN_USUARIO, QARN_CODIGO, QARN_ENTIDADE).
struct Sessao {
    QString SessaoLogin;
    QString SessaoUsuario;
    QString SessaoCodigo;
    QString SessaoEmpresa;  // reserved by the suite; never filled
    QString SessaoEntidade;
    QString SufixoVersao;
    QString Quadro2;
};
Sessao& sessao();

// The text the statements' footer label ends with: " - Planilha Saúde Versão " and the fiscal year.
QString sufixoVersao(const QString& exercicio);

// The database password: QARN_DB_PASSWORD, else key Senha_Banco of section QARN, else the
// installation default. Never logged or shown.
QString senhaBanco();

// Why a database could not be opened, in Portuguese, with the engine's own text kept for support.
QString causaDaFalhaDeConexao(const db::DbError& erro, const QString& base);

// The one parameter set of every connection of the program.
db::ConnectionParams parametrosConexao(const QString& caminho, const QString& biblioteca);

// Start-up check: the database client library must load; otherwise the program ends.
void verificarBibliotecaCliente();

// Main data module: the connection to the current year's database, the client record and the
// session context. Creating it opens the connection; a database that cannot be opened ends the
// program (ui::Fatal).
class Tdm {
public:
    Tdm();
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    db::Connection Conexao;
    db::Connection ConexaoAnt;  // declared for the suite; never opened by this program
    std::unique_ptr<TCadCli> CADCLI;
    // The signature table the signature definition window works on.
    dataset::ClientDataSet CdsAssinatura;
    // The entity's logo, on Conexao; the data modules copy its command to read the logo the same way.
    ConjuntoSql sqlLogo{QStringLiteral("sqlLogo"), QStringLiteral("select * from LOGO")};

    // Stored files of table XMLFORFILES on Conexao (see TArquivosBanco).
    void SAVE_XML_DB(dataset::ClientDataSet& CDS, const QString& ARQUIVO);
    void LOAD_XML_DB(dataset::ClientDataSet& CDS, const QString& ARQUIVO);
    bool XML_DB_EXISTE(const QString& ARQUIVO);
    TArquivosBanco& arquivos() { return *arquivos_; }

    bool TestaBase(const QString& arquivo, const QString& codigo);
    // Closes Conexao and opens it again, through the same checks as at start-up.
    void reconectar();
    // What the previous-year connection would open.
    db::ConnectionParams parametrosConexaoAnt();

    QString getQARN_Usuario() const { return sessao().SessaoUsuario; }
    QString getQARN_Codigo() const { return sessao().SessaoCodigo; }
    QString getQARN_Empresa() const { return sessao().SessaoEmpresa; }
    QString getQARN_Login() const { return sessao().SessaoEmpresa; }

    // Gives a window the program's version text as its caption (any window: the data layer names no
    // widget class).
    template <class Janela>
    void CaptionForm(Janela& form) const
    {
        form.setWindowTitle(VersaoArquivo());
    }

private:
    db::ConnectionParams ConexaoBeforeConnect();
    // Opens and closes a test connection; on failure notes whether another engine holds the file.
    bool abreEFecha(const db::ConnectionParams& parametros);
    void tomarSessao();

    std::unique_ptr<TArquivosBanco> arquivos_;
    bool baseEmUso_ = false;  // the last test failed because another engine holds the file
    QString causaDaFalha_;    // why the last test failed, engine text included
};

// The global reference of the module, set while it exists.
extern Tdm* dm;

}  // namespace qarn::data
