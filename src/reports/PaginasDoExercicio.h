#pragma once

#include "platform/report/ListaExibicao.h"
#include "statements/Conferencia.h"
#include "statements/Exercicio.h"

#include <QString>
#include <vector>

namespace qarn::reports {

// The follow-up of the 15% minimum for the year's periods, on one A4 landscape page in the
// statements' look: per period, the net health expenditure committed, liquidated and paid as a share
// of the own-resource revenue (statement 5's percentages) in bars against the 15% line, and the
// amounts in a table below. `unidade` as the statements' (0 = R$ 1, 1 = R$ 1000).
report::Pagina paginaDoAcompanhamento(const std::vector<statements::FigurasAcompanhamento>& figuras,
                                      const QString& entidade, int ano, int unidade);

// The cross-checks of the year as a printed list, A4 landscape, the diverging lines in bold red.
std::vector<report::Pagina> paginasDaConferencia(const std::vector<statements::LinhaConferencia>& linhas,
                                                 const QString& entidade, int ano);

}  // namespace qarn::reports
