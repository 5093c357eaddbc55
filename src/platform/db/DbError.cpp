#include "platform/db/DbError.h"

namespace qarn::db {

DbError::DbError(const QString& message, QVector<long> codes)
    : std::runtime_error(message.toStdString()), message_(message), codes_(std::move(codes))
{
}

} // namespace qarn::db
