#include "audit/uAppException.h"
#include "audit/uDm_Log.h"
#include "data/BaseDados.h"
#include "data/uDm_Base.h"
#include "platform/report/forms/JanelaVisualizacao.h"
#include "platform/ui/Interface.h"
#include "platform/ui/qt/MessageBoxes.h"

#include <QApplication>
#include <functional>
#include <memory>

namespace {

// An error of one module's creation is shown and start-up goes on with the next.
void cria(qarn::ui::Interface& caixas, const std::function<void()>& criacao)
{
    try {
        criacao();
    } catch (const std::exception& e) {
        caixas.erro(QString::fromStdString(e.what()));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Módulo Saúde (Plano de Contas Vardex)"));
    QApplication::setApplicationVersion(QStringLiteral(QARN_VERSION));
    qarn::ui::MessageBoxes caixas;
    qarn::ui::instalar(&caixas);
    qarn::report::VisualizacaoJanela visualizacao;
    qarn::report::instalaVisualizacao(&visualizacao);

    std::unique_ptr<qarn::data::Tdm> dm;
    try {
        qarn::data::verificarBibliotecaCliente();
        dm = std::make_unique<qarn::data::Tdm>();
    } catch (const qarn::ui::Fatal& e) {
        caixas.mensagem(e.texto(), e.titulo(), qarn::ui::Icone::Erro);
        return 1;
    } catch (const std::exception& e) {
        caixas.erro(QString::fromStdString(e.what()));
        return 1;
    }
    // The translator stays uninstalled: errors nobody catches are shown with their own text.
    std::unique_ptr<qarn::audit::TfrmAppException> frmAppException;
    std::unique_ptr<qarn::data::TdmBase> dmBase;
    std::unique_ptr<qarn::audit::TdmNewLog> dmNewLog;
    cria(caixas,
         [&] { frmAppException = std::make_unique<qarn::audit::TfrmAppException>(&qarn::audit::frmAppException); });
    cria(caixas, [&] { dmBase = std::make_unique<qarn::data::TdmBase>(&qarn::data::dmBase); });
    cria(caixas, [&] {
        dmNewLog = std::make_unique<qarn::audit::TdmNewLog>(&qarn::audit::dmNewLog);
        dmNewLog->setConexaoProjeto(&dm->Conexao);
    });
    // The windows of the program join here; until then the start-up checks are all it does.
    return 0;
}
