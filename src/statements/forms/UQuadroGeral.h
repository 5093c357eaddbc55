#pragma once

#include "analytics/forms/Intercept_TForm.h"

#include "statements/ModuloQuadro.h"
#include "statements/QuadroGeral.h"

#include <QDialog>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace qarn::controls {
class TEvDateEdit;
}

namespace qarn::statements {

// The dialog every statement is printed from: reference period or free dates, unit, "&Imprimir".
// The opener sets Tag to the statement number before showing it; each showing creates the
// statement's report module.
class TFrmQuadroGeral final : public analytics::ComPaginaVista<QDialog> {
    Q_OBJECT
public:
    explicit TFrmQuadroGeral(QWidget* parent = nullptr);
    ~TFrmQuadroGeral() override;

    int Tag = 0;
    int ClienteExercicio() const { return FClienteExercicio; }
    ModuloQuadro* DMQuadroReferencia() const { return FDMQuadroReferencia.get(); }

    void BtnImprimirClick();
    void BtnLayoutsClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void FormShow();
    void RadioPeriodoChanging(int itemAnterior);
    void cbMesRefChange(int indice);
    void spHelpClick();
    TipoPeriodo periodoSelecionado() const;
    PedidoImpressao pedidoAtual() const;
    void focaDatasSeRecusado(ResultadoImpressao resultado);

    int FClienteExercicio = 0;
    std::unique_ptr<ModuloQuadro> FDMQuadroReferencia;
    int itemPeriodo_ = 0;

    QLabel* PnTitulo;
    QButtonGroup* RadioPeriodo;
    QLabel* PanelPeriodo;
    QComboBox* cbMesRef;
    controls::TEvDateEdit* evDataIni;
    controls::TEvDateEdit* evDataFim;
    QButtonGroup* grUnid;
    QCheckBox* ckNovoLayout;
    QToolButton* spHelp;
    QPushButton* BtnLayouts;
    QPushButton* BtnImprimir;
    QPushButton* btncancel;
};

extern TFrmQuadroGeral* FrmQuadroGeral;

}  // namespace qarn::statements
