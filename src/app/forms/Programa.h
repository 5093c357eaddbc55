#pragma once

#include "app/forms/PrincipalKorvane.h"
#include "audit/uAppException.h"
#include "audit/uDm_Log.h"
#include "data/BaseDados.h"
#include "data/uDm_Base.h"
#include "platform/report/forms/JanelaVisualizacao.h"
#include "platform/ui/qt/MessageBoxes.h"

#include <memory>

namespace qarn::app {

// The objects the desktop program creates at start-up, in their order, living until it ends.
struct Programa {
    std::unique_ptr<ui::MessageBoxes> caixas;
    std::unique_ptr<report::VisualizacaoJanela> visualizacao;
    std::unique_ptr<data::Tdm> dm;
    std::unique_ptr<TFrmPrincipalKorvane> principal;
    std::unique_ptr<audit::TfrmAppException> frmAppException;
    std::unique_ptr<data::TdmBase> dmBase;
    std::unique_ptr<audit::TdmNewLog> dmNewLog;
    ~Programa();
};

// The start-up after the application object exists: the library check, dm, the main window and
// the modules after it. A condition that ends the program shows its message and gives nothing;
// an error creating a later module is shown and start-up goes on.
std::unique_ptr<Programa> iniciaPrograma();

}  // namespace qarn::app
