#include "app/forms/Programa.h"

#include "platform/ui/qt/Aplicacao.h"
#include "reports/ModuloQuadroSaude.h"
#include "reports/forms/UDefineAssina.h"
#include "windows/forms/UAguardeVista.h"

#include <QApplication>
#include <functional>

namespace qarn::app {

namespace {

void cria(ui::Interface& caixas, const std::function<void()>& criacao)
{
    try {
        criacao();
    } catch (const std::exception& e) {
        caixas.erro(ui::textoDoErro(e));
    }
}

void abreAssinaturas(QWidget* pai)
{
    reports::TFDefineAssina janela(*data::dm, pai);
    janela.exec();
}

}  // namespace

Programa::~Programa()
{
    dmNewLog.reset();
    dmBase.reset();
    frmAppException.reset();
    principal.reset();
    dm.reset();
    report::instalaVisualizacao(nullptr);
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
        // The application's name, not a display name: Qt would append a display name to every caption.
        QApplication::setApplicationName(QStringLiteral("Módulo Saúde (Plano de Contas Vardex)"));
        programa->dm = std::make_unique<data::Tdm>();
    } catch (const ui::Fatal& e) {
        programa->caixas->mensagem(e.texto(), e.titulo(), ui::Icone::Erro);
        return nullptr;
    } catch (const std::exception& e) {
        programa->caixas->erro(ui::textoDoErro(e));
        return nullptr;
    }
    windows::instalarJanelaAguarde();
    programa->visualizacao = std::make_unique<report::VisualizacaoJanela>();
    report::instalaVisualizacao(programa->visualizacao.get());
    reports::registraModulosQuadro();
    TFrmPrincipalKorvane::abreDefinicaoAssinaturas() = abreAssinaturas;

    programa->principal = std::make_unique<TFrmPrincipalKorvane>();
    ui::Interface& caixas = *programa->caixas;
    // The exception translator is held but not installed: errors nobody catches show their own text.
    cria(caixas, [&] { programa->frmAppException = std::make_unique<audit::TfrmAppException>(&audit::frmAppException); });
    cria(caixas, [&] { programa->dmBase = std::make_unique<data::TdmBase>(&data::dmBase); });
    cria(caixas, [&] {
        programa->dmNewLog = std::make_unique<audit::TdmNewLog>(&audit::dmNewLog);
        programa->dmNewLog->setConexaoProjeto(&programa->dm->Conexao);
    });
    return programa;
}

}  // namespace qarn::app
