#pragma once

#include "data/uDm_Base.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetProvider.h"

#include <QStringList>

namespace qarn::data {

// An in-memory table saved through its provider: what _Salvar applies with the others in one
// transaction. The caller takes the audit text of its changes from the change log
// (audit::alteracoesDoConjunto) before saving, since the save clears it.
class ConjuntoGravavel final : public AplicaAlteracoes {
public:
    ConjuntoGravavel(dataset::ClientDataSet& cds, const QString& tabela, const QStringList& chave);

    int aplicar(db::Connection& conexao, db::Transaction& transacao) override;
    void fechar() override;
    // Why the database refused the changes of the last apply.
    const QStringList& erros() const { return erros_; }

private:
    dataset::ClientDataSet& cds_;
    dataset::DataSetProvider provedor_;
    QStringList erros_;
};

// A client dataset a data module owns, known by its name: its rows in memory, saved to its table
// through its provider, and the command text the provider reads it with.
class ConjuntoCliente {
public:
    ConjuntoCliente(QString nome, const QString& tabela, const QStringList& chave);
    ConjuntoCliente(const ConjuntoCliente&) = delete;
    ConjuntoCliente& operator=(const ConjuntoCliente&) = delete;

    const QString& nome() const { return nome_; }
    dataset::ClientDataSet& dados() { return dados_; }
    ConjuntoGravavel& gravavel() { return gravavel_; }

    QString CommandText;

private:
    QString nome_;
    dataset::ClientDataSet dados_;
    ConjuntoGravavel gravavel_;
};

}  // namespace qarn::data
