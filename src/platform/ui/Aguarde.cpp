#include "platform/ui/Aguarde.h"

#include "platform/ui/Interface.h"

namespace qarn::ui {

namespace {

FabricaEspera& fabricaInstalada()
{
    static FabricaEspera fabrica;
    return fabrica;
}

class SoCursor final : public JanelaEspera {
    CursorEspera cursor_;
};

}  // namespace

void instalarEspera(FabricaEspera fabrica)
{
    fabricaInstalada() = std::move(fabrica);
}

Aguarde::Aguarde()
{
    const FabricaEspera& fabrica = fabricaInstalada();
    janela_ = fabrica ? fabrica() : std::make_unique<SoCursor>();
}

Aguarde::~Aguarde() = default;

}  // namespace qarn::ui
