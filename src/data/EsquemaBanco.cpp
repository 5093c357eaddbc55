#include "data/EsquemaBanco.h"

#include <QFile>
#include <stdexcept>

namespace qarn::data {

QString scriptDoEsquema()
{
    QFile ddl(QStringLiteral(":/db/qarn_schema.sql"));
    if (!ddl.open(QIODevice::ReadOnly))
        throw std::runtime_error("O script de criação do banco de dados não foi encontrado no programa.");
    return QString::fromUtf8(ddl.readAll());
}

}  // namespace qarn::data
