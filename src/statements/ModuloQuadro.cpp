/*
 * Holds the installed statement-module factory and layout manager, each in a function-local static
 * Costura created on first call. criaModuloQuadro and gerenciadorLayouts read the current one, and
 * the two Instala classes pass theirs to the matching Costura through Instalacao.
 */
#include "statements/ModuloQuadro.h"

namespace qarn::statements {

namespace {

Costura<FabricaModuloQuadro>& fabricaInstalada()
{
    static Costura<FabricaModuloQuadro> costura;
    return costura;
}

Costura<GerenciadorLayouts>& gerenciadorInstalado()
{
    static Costura<GerenciadorLayouts> costura;
    return costura;
}

}  // namespace

const GerenciadorLayouts& gerenciadorLayouts()
{
    return gerenciadorInstalado().atual();
}

InstalaGerenciadorLayouts::InstalaGerenciadorLayouts(GerenciadorLayouts gerenciador)
    : Instalacao(gerenciadorInstalado(), std::move(gerenciador))
{
}

std::unique_ptr<ModuloQuadro> criaModuloQuadro(int tag, const QString& strConn)
{
    const FabricaModuloQuadro& fabrica = fabricaInstalada().atual();
    // An empty std::function tests false, so with no factory installed the caller gets nullptr
    // instead of a std::bad_function_call.
    return fabrica ? fabrica(tag, strConn) : nullptr;
}

InstalaFabricaModuloQuadro::InstalaFabricaModuloQuadro(FabricaModuloQuadro fabrica)
    : Instalacao(fabricaInstalada(), std::move(fabrica))
{
}

}  // namespace qarn::statements
