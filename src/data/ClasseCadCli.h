#pragma once

#include "platform/db/Connection.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

namespace qarn::data {

// The client record of the municipality (table CADCLI) for the entity being worked on: selects
// the entity in the connection's context, caches the most used columns, builds the entity filter
// other queries append, and keeps CADCLI up to date with columns older databases lack.
class TCadCli {
public:
    TCadCli(db::Connection& conexao, int db);
    // A client record that could not be loaded: every value empty until a reload succeeds.
    static std::unique_ptr<TCadCli> semRegistro(db::Connection& conexao, int db);

    void refreshConnection(int db);
    // Reads the record again, for the entity already selected.
    void recarrega() { loadCadCli(); }
    void setContextoDB(db::Connection& conexao);

    QString GetCampo(const QString& campo);
    void SetCampo(const QString& campo, const QString& valor);
    QString FiltraDB(const QString& alias, const QString& tpFiltro);
    QString RETORNA_PARAMETRO(const QString& modulo, const QString& parametro);

    const QString& Exercicio() const { return FExercicio; }
    const QString& Estado() const { return FEstado; }
    const QString& CNPJ() const { return FCNPJ; }
    bool SEMXML() const { return FSEMXML; }
    bool CARREGAXML() const { return FCarregaXML; }
    const QString& CLNT1() const { return FCLNT1; }
    int CICLO_PPA() const { return FCicloPPA; }
    bool CONTROLE_RESERVA() const { return FCONTROLE_RESERVA; }
    const QString& CIDADE() const { return FCidade; }
    const QString& ENDERECO() const { return FENDERECO; }
    bool PCASP() const { return FPCASP; }
    const QString& Cidade_IBGE() const { return FCidade_IBGE; }

    QString Empresa();
    QString EmpresaTipo();
    bool EstruturaDB();
    int DB();
    int NROSCRIPT() const { return vNROSCRIPT; }

    QString TRAVA();
    void setTRAVA(const QString& valor);
    QString TRAVADIARIO();
    void setTRAVADIARIO(const QString& valor);

private:
    struct SemCarga {};
    TCadCli(db::Connection& conexao, int db, SemCarga);
    void loadCadCli();
    void preencherCache(db::Query& q);
    QString lerTrava(const QString& coluna, QString& cache);
    bool colunaDeData(const QString& coluna);
    QString valorUnico(const QString& sql, const QString& coluna);

    int vNROSCRIPT = -1;
    db::Connection& FConexao;
    // Suite parameters of the entity, loaded whole at first use and kept until the next load.
    std::optional<QHash<QString, QString>> FCdsConfig_QARN;

    QString FExercicio;
    QString FEstado;
    QString FCNPJ;
    bool FSEMXML = false;
    QString FCLNT1;
    int FCicloPPA = 0;
    bool FCONTROLE_RESERVA = false;
    QString FCidade;
    QString FENDERECO;
    bool FPCASP = false;
    QString FCidade_IBGE;
    bool FEstruturaDB = false;
    int FDB = -1;
    QString FTRAVA;
    QString FTRAVADIARIO;
    bool FCarregaXML = false;
};

// True for a column name made of letters, digits and underscores only, so that it can stand in
// an SQL text without changing what the statement does.
bool ehIdentificador(const QString& nome);

}  // namespace qarn::data
