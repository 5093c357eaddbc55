#pragma once

#include "data/uDm_Base.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetProvider.h"

#include <QStringList>

namespace qarn::data {

// An in-memory table saved through its provider: what _Salvar applies with the others in one
// transaction. The audit text of each change comes from its change log (audit::alteracoesDoConjunto).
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
