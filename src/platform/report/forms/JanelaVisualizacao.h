#pragma once

#include "platform/report/ListaExibicao.h"
#include "platform/report/NavegacaoPaginas.h"
#include "platform/report/Renderizador.h"
#include "platform/report/Visualizacao.h"

#include <QDialog>
#include <vector>

class QAction;
class QLabel;

namespace qarn::report {

// The print preview: one page at a time from the display list, page navigation, zoom, print and
// save as PDF. The pages are laid out once, when the window opens; printing and saving draw the
// same pages.
class JanelaVisualizacao : public QDialog {
    Q_OBJECT

public:
    JanelaVisualizacao(std::vector<Pagina> paginas, MetadadosPdf metadados, QWidget* pai = nullptr);

private:
    void mostraPagina();
    void imprime();
    void salvaPdf();

    std::vector<Pagina> paginas_;
    MetadadosPdf metadados_;
    NavegacaoPaginas navegacao_;
    QLabel* folha_;
    QLabel* rotulo_;
    QAction* anterior_;
    QAction* proxima_;
};

// The preview as the desktop program's destination of printed reports.
class VisualizacaoJanela : public Visualizacao {
public:
    void mostra(Relatorio& relatorio, const MetadadosPdf& metadados) override;
};

}  // namespace qarn::report
