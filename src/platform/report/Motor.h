#pragma once

#include "platform/report/ListaExibicao.h"
#include "platform/report/Modelo.h"

#include <functional>
#include <vector>

namespace qarn::report {

// Receives each finished page of a run; the page is not kept by the engine.
using DestinoPagina = std::function<void(Pagina&&)>;

// Runs a report in two passes: the first counts the pages (for "page n of m"), the second hands
// each page to `destino` as soon as it is complete, so a run holds one page at a time. Group sums
// are taken in a scan of the data before the layout, so a group header can print the sums of the
// rows below it. Events may change texts and visibility during a run; every item and band gets its
// state of before the run back at the start of each pass and at the end. Returns the page count.
int executa(Relatorio& relatorio, const DestinoPagina& destino);

// The whole display list of a run, for the preview and the tests.
std::vector<Pagina> geraPaginas(Relatorio& relatorio);

}  // namespace qarn::report
