#pragma once

#include "app/forms/PrincipalKorvane.h"
#include "data/BaseDados.h"
#include "platform/ui/qt/MessageBoxes.h"

#include <memory>

namespace qarn::app {

// The objects the desktop program creates at start-up, in their order, living until it ends.
struct Programa {
    std::unique_ptr<ui::MessageBoxes> caixas;
    std::unique_ptr<data::Tdm> dm;
    std::unique_ptr<TFrmPrincipalKorvane> principal;
    ~Programa();
};

// The start-up after the application object exists: the library check, dm, the main window.
// A condition that ends the program shows its message and gives nothing.
std::unique_ptr<Programa> iniciaPrograma();

}  // namespace qarn::app
