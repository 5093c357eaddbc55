#pragma once

#include "app/forms/PrincipalKorvane.h"
#include "audit/uAppException.h"
#include "audit/uDm_Log.h"
#include "data/BaseDados.h"
#include "data/uDm_Base.h"
#include "platform/report/forms/JanelaVisualizacao.h"
#include "platform/ui/qt/MessageBoxes.h"
#include "reports/ModuloQuadroSaude.h"
#include "reports/UdmRelatorios.h"
#include "reports/forms/URelatorio.h"
#include "reports/forms/uRelatorioImp.h"
#include "windows/forms/UAguardeVista.h"

#include <memory>

namespace qarn::app {

// The objects the desktop program creates at start-up and the seams they install, in their order,
// living until it ends. They end in reverse order, each seam coming off with its member.
struct Programa {
    ui::MessageBoxes caixas;
    ui::InstalaInterface instalaCaixas;
    std::unique_ptr<data::Tdm> dm;
    windows::InstalaJanelaAguarde janelaAguarde;
    report::VisualizacaoJanela visualizacao;
    report::InstalaVisualizacao instalaVisualizacao;
    reports::InstalaModulosQuadro modulosQuadro;
    InstalaDefinicaoAssinaturas definicaoAssinaturas;
    std::unique_ptr<TFrmPrincipalKorvane> principal;
    std::unique_ptr<audit::TfrmAppException> frmAppException;
    std::unique_ptr<data::TdmBase> dmBase;
    std::unique_ptr<audit::TdmNewLog> dmNewLog;
    std::unique_ptr<reports::TdmRelatorios> dmRelatorios;
    // The layout manager and picker, hidden until a report asks for them.
    std::unique_ptr<reports::TFRelatorio> FRelatorio;
    std::unique_ptr<reports::TFRelatorioImp> FRelatorioImp;
    reports::InstalaJanelaGerenciador janelaGerenciador;
    reports::InstalaEscolhaLayout escolhaLayout;

private:
    Programa();
    friend std::unique_ptr<Programa> iniciaPrograma();
};

// The start-up after the application object exists: the library check, dm, the main window and
// the modules after it. A condition that ends the program shows its message and gives nothing;
// an error creating a later module is shown and start-up goes on.
std::unique_ptr<Programa> iniciaPrograma();

}  // namespace qarn::app
