#pragma once

#include "platform/dataset/ClientDataSet.h"

#include <QByteArray>

namespace qarn::dataset {

// The table's fields and its current rows (filter applied, in cursor order) as one JSON object,
// {"campos": [{"nome", "tipo", "tamanho"}…], "linhas": [{campo: valor}…]}, fields in their order.
// Null is null; dates are ISO texts, blobs Base64 texts, "tipo" the Portuguese name of the type and
// "tamanho" the size of text fields (0 for the others). The cursor ends after the last row.
QByteArray tabelaComoJson(ClientDataSet& cds);

// A text as a JSON string, quotes and escapes included.
QByteArray jsonText(const QString& text);

}  // namespace qarn::dataset
