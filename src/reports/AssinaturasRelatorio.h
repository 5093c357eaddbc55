#pragma once

#include <QObject>

namespace qarn::reports {

// Fills or hides the signature blocks of a report module (RegionAssinatura and the items
// ESQ_/CEN_/DIR_ LINHA, NOME, CPF, CARGO), found by name under `relatorio`.
void preencheAssinaturas(QObject& relatorio);

}  // namespace qarn::reports
