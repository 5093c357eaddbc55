#pragma once

#include "platform/ui/Interface.h"

namespace qarn::ui {

// Message boxes and the wait cursor of the desktop program.
class MessageBoxes final : public Interface {
public:
    void mensagem(const QString& texto, const QString& titulo, Icone icone) override;
    void erro(const QString& texto) override;
    void cursorEspera(bool ligado) override;
};

}  // namespace qarn::ui
