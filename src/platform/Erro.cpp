/*
 * Builds the program's error from its display text and optional database code.
 */
#include "platform/Erro.h"

namespace qarn {

Erro::Erro(const QString& texto, std::optional<long> codigo)
    : std::runtime_error(texto.toStdString()), texto_(texto), codigo_(codigo)
{
}

}  // namespace qarn
