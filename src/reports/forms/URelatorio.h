#pragma once

#include "analytics/forms/Intercept_TForm.h"

#include "platform/report/ListaExibicao.h"
#include "platform/report/NavegacaoPaginas.h"
#include "reports/GerenciadorRelatorio.h"

#include <QDialog>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QTreeWidget;

namespace qarn::reports {

// The layout manager: the stored layouts of one statement's report, the selected one previewed on
// the statement's figures, and the commands on them. A view over TFRelatorioLogica; created once,
// hidden, and opened for one report at a time.
class TFRelatorio : public analytics::ComPaginaVista<QDialog>, private PerguntasGerenciador {
public:
    TFRelatorio(TdmRelatorios& loja, QWidget* parent = nullptr);
    ~TFRelatorio() override;

    // Shows the manager modally for `Relatorio`; true when the person confirmed it with "Ok".
    bool abre(const QString& Formulario, const QString& Arquivo, ModuloQuadroSaude& Relatorio);

    TFRelatorioLogica* logica() { return logica_.get(); }
    // The zoom of the preview, in percent of the page width.
    int zoomPercentual() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<QString> nome(const QString& rotulo, const QString& atual) override;
    bool confirma(const QString& texto, const QString& titulo) override;
    std::optional<QString> arquivoParaSalvar(const QString& proposto) override;
    std::optional<QString> arquivoParaAbrir() override;
    std::optional<QByteArray> desenha(const QByteArray& modelo) override;

    QPushButton* botao(const QString& nome, const QString& texto, const QString& dica);
    void mostraLista();
    void lvRelatoriosSelectItem();
    void mostraPrevia(std::vector<report::Pagina> paginas);
    void desenhaPagina();
    void cancelaPrevia();
    void executa(void (TFRelatorioLogica::*comando)());

    TdmRelatorios& loja_;
    std::unique_ptr<TFRelatorioLogica> logica_;
    std::vector<report::Pagina> paginas_;
    report::NavegacaoPaginas navegacao_{1};
    bool mostrando_ = false;  // the list being filled from the logic: not the person's choice

    QTreeWidget* lvRelatorios;
    QScrollArea* ppVisualizar;
    QLabel* folha_;
    QLabel* ppStatus;
    QMenu* popFerramentas;
    QPushButton* btnCancelar;
    QPushButton* btnPaginaAnterior;
    QPushButton* btnPaginaSeguinte;
};

// The global reference of the window, set while it exists.
extern TFRelatorio* FRelatorio;

}  // namespace qarn::reports
