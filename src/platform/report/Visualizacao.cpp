#include "platform/report/Visualizacao.h"

namespace qarn::report {

namespace {
Visualizacao* instalada = nullptr;
}

Visualizacao* visualizacao()
{
    return instalada;
}

void instalaVisualizacao(Visualizacao* v)
{
    instalada = v;
}

} // namespace qarn::report
