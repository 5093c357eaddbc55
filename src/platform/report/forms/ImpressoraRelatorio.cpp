/*
 * Prints laid-out pages on a configured printer. The paper layout comes from the first page's
 * size, pages outside the user's range are skipped, and the painter begins only on the first page
 * that is actually printed.
 */
#include "platform/report/forms/ImpressoraRelatorio.h"

#include "platform/report/Renderizador.h"

#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>

namespace qarn::report {

void imprimePaginas(const std::vector<Pagina>& paginas, QPrinter& impressora)
{
    if (paginas.empty())
        return;
    impressora.setFullPage(true);
    impressora.setPageLayout(layoutDaPagina(paginas.front().tamanho));
    const QPageRanges intervalo = impressora.pageRanges();
    QPainter pintor;
    bool primeira = true;
    for (const Pagina& p : paginas) {
        // An empty range means every page. The range is matched against p.numero, not against the
        // page's position in the vector.
        if (!intervalo.isEmpty() && !intervalo.contains(p.numero))
            continue;
        // The first printed page begins the painter and each later one asks for a new sheet; if
        // either fails, the job stops.
        if (primeira ? !pintor.begin(&impressora) : !impressora.newPage())
            return;
        primeira = false;
        desenhaPagina(pintor, p, impressora.resolution());
    }
    if (!primeira)
        pintor.end();
}

}  // namespace qarn::report
