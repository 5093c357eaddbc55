#pragma once

#include "platform/report/ListaExibicao.h"

#include <vector>

class QPrinter;

namespace qarn::report {

// Prints laid-out pages on a printer already set up by the user (its page range honoured), at the
// printer's own resolution, on paper of the pages' size and orientation without extra margins.
void imprimePaginas(const std::vector<Pagina>& paginas, QPrinter& impressora);

}  // namespace qarn::report
