/*
 * Builds DbError, giving Erro the first engine code or none when absent.
 */
#include "platform/db/DbError.h"

namespace qarn::db {

DbError::DbError(const QString& texto, QVector<long> codes)
    : Erro(texto, codes.isEmpty() ? std::nullopt : std::optional<long>(codes.first())), codes_(std::move(codes))
{
}

}  // namespace qarn::db
