#include "data/ConjuntoGravavel.h"

namespace qarn::data {

ConjuntoGravavel::ConjuntoGravavel(dataset::ClientDataSet& cds, const QString& tabela, const QStringList& chave)
    : cds_(cds), provedor_(tabela, chave)
{
}

int ConjuntoGravavel::aplicar(db::Connection& conexao, db::Transaction& transacao)
{
    const dataset::ApplyResult r = provedor_.applyUpdates(cds_, conexao, transacao);
    erros_ = r.errors;
    return r.failed;
}

void ConjuntoGravavel::fechar()
{
    cds_.close();
}

}  // namespace qarn::data
