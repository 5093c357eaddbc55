#include "statements/ModuloQuadro.h"

namespace qarn::statements {

FabricaModuloQuadro& fabricaModuloQuadro()
{
    static FabricaModuloQuadro fabrica;
    return fabrica;
}

std::unique_ptr<ModuloQuadro> criaModuloQuadro(int tag, const QString& strConn)
{
    const FabricaModuloQuadro& fabrica = fabricaModuloQuadro();
    return fabrica ? fabrica(tag, strConn) : nullptr;
}

}  // namespace qarn::statements
