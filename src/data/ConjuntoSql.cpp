/*
 * Runs a dataset's command text on its bound connection and holds the resulting query until the
 * next open or close.
 */
#include "data/ConjuntoSql.h"

#include "platform/db/DbError.h"

namespace qarn::data {

ConjuntoSql::ConjuntoSql(QString nome, QString comando) : CommandText(std::move(comando)), nome_(std::move(nome))
{
}

ConjuntoSql::~ConjuntoSql() = default;

void ConjuntoSql::open(const QVariantList& parametros)
{
    // Closing comes first, and BeforeOpen runs before the connection check, so a hook that binds a
    // connection there is seen by the check.
    close();
    if (BeforeOpen)
        BeforeOpen(*this);
    if (!conexao_ || !conexao_->isOpen())
        throw db::DbError(
            QStringLiteral("O conjunto de dados %1 não tem uma conexão aberta com o banco de dados.").arg(nome_));
    auto consulta = std::make_unique<db::Query>(*conexao_);
    consulta->open(CommandText, parametros);
    // The query is stored only after it opened, so a failing command leaves the dataset closed.
    consulta_ = std::move(consulta);
}

void ConjuntoSql::close()
{
    consulta_.reset();
}

db::Query& ConjuntoSql::resultado()
{
    if (!consulta_)
        throw db::DbError(QStringLiteral("O conjunto de dados %1 está fechado.").arg(nome_));
    return *consulta_;
}

}  // namespace qarn::data
