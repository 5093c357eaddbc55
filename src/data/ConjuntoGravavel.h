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

}  // namespace qarn::data
