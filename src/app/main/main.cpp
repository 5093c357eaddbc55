#include "data/BaseDados.h"
#include "platform/report/forms/JanelaVisualizacao.h"
#include "platform/ui/Interface.h"
#include "platform/ui/qt/MessageBoxes.h"

#include <QApplication>
#include <memory>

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
    // The windows of the program join here; until then the start-up checks are all it does.
    return 0;
}
