/*
 * Applies a client dataset's pending changes through its provider inside the caller's transaction,
 * and keeps the database's refusal reasons from the last apply.
 */
#include "data/ConjuntoGravavel.h"

namespace qarn::data {

ConjuntoGravavel::ConjuntoGravavel(dataset::ClientDataSet& cds, const QString& tabela, const QStringList& chave)
    : cds_(cds), provedor_(tabela, chave)
{
}

int ConjuntoGravavel::aplicar(db::Connection& conexao, db::Transaction& transacao)
{
    const dataset::ApplyResult r = provedor_.applyUpdates(cds_, conexao, transacao, 0);
    erros_ = r.errors;
    return r.failed;
}

void ConjuntoGravavel::fechar()
{
    cds_.close();
}

// dados_ is declared before gravavel_, so the dataset already exists when gravavel_ takes its
// reference to it.
ConjuntoCliente::ConjuntoCliente(QString nome, const QString& tabela, const QStringList& chave)
    : nome_(std::move(nome)), gravavel_(dados_, tabela, chave)
{
}

}  // namespace qarn::data
