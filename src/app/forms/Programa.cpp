#include "app/forms/Programa.h"

#include "platform/ui/qt/Aplicacao.h"
#include "windows/forms/UAguardeVista.h"

#include <QApplication>

namespace qarn::app {

Programa::~Programa()
{
    principal.reset();
    dm.reset();
    ui::instalarEspera(nullptr);
    ui::instalar(nullptr);
}

std::unique_ptr<Programa> iniciaPrograma()
{
    auto programa = std::make_unique<Programa>();
    programa->caixas = std::make_unique<ui::MessageBoxes>();
    ui::instalar(programa->caixas.get());
    try {
        data::verificarBibliotecaCliente();
        QApplication::setApplicationDisplayName(QStringLiteral("Módulo Saúde (Plano de Contas Vardex)"));
        programa->dm = std::make_unique<data::Tdm>();
    } catch (const ui::Fatal& e) {
        programa->caixas->mensagem(e.texto(), e.titulo(), ui::Icone::Erro);
        return nullptr;
    } catch (const std::exception& e) {
        programa->caixas->erro(ui::textoDoErro(e));
        return nullptr;
    }
    windows::instalarJanelaAguarde();
    programa->principal = std::make_unique<TFrmPrincipalKorvane>();
    return programa;
}

}  // namespace qarn::app
