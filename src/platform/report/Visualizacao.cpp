/*
 * Keeps the preview in use in a function-local static Costura: visualizacao() reads it and
 * InstalaVisualizacao installs into it.
 */
#include "platform/report/Visualizacao.h"

namespace qarn::report {

namespace {

Costura<Visualizacao*>& instalada()
{
    static Costura<Visualizacao*> costura;
    return costura;
}

}  // namespace

Visualizacao* visualizacao()
{
    return instalada().atual();
}

InstalaVisualizacao::InstalaVisualizacao(Visualizacao& v) : Instalacao(instalada(), &v)
{
}

}  // namespace qarn::report
