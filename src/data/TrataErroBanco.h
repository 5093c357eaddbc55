#pragma once

#include <QString>

namespace qarn::data {

// The constraint name that starts at `posicao` (0-based) of the error text, in double quotes: a
// leading quote, then the text's characters up to and including the next double quote (or to its end).
QString ExtraiRestricao(const QString& erro, qsizetype posicao);

// Shows the user, in Portuguese, why the database refused a change: an amount check against
// annulments, dependent records, a duplicate key, a required field, the maintenance block (read from
// CADCLI on a connection of its own), or the text itself. Returns true.
bool TrataErroBanco(const QString& erro);

}  // namespace qarn::data
