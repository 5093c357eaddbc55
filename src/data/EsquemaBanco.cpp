/*
 * Reads the fiscal-year database DDL from the program's embedded Qt resource as UTF-8 text, and
 * raises Erro when the resource is missing.
 */
#include "data/EsquemaBanco.h"

#include "platform/Erro.h"

#include <QFile>

namespace qarn::data {

QString scriptDoEsquema()
{
    QFile ddl(QStringLiteral(":/db/qarn_schema.sql"));
    if (!ddl.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("O script de criação do banco de dados não foi encontrado no programa."));
    return QString::fromUtf8(ddl.readAll());
}

}  // namespace qarn::data
