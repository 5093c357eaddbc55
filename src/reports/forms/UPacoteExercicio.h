#pragma once

#include "analytics/forms/Intercept_TForm.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qarn::data {
class Tdm;
}

namespace qarn::reports {

// "Gerar pacote do exercício…": the folder and the unit, then the package with its progress; the
// reading of each period runs off the interface thread, and "Cancelar" stops the package before
// its next file, so no file is left half written.
class TFPacoteExercicio final : public analytics::ComPaginaVista<QDialog> {
    Q_OBJECT
public:
    explicit TFPacoteExercicio(data::Tdm& modulo, QWidget* parent = nullptr);

    QLineEdit* EdPasta;
    QCheckBox* CkMilhares;
    QProgressBar* Progresso;
    QLabel* LbEtapa;
    QPushButton* BtGerar;
    QPushButton* BtCancelar;

    void BtGerarClick();

protected:
    void reject() override;

private:
    void escolhePasta();
    bool avanca(int feitos, int total, const QString& etapa);
    void habilita(bool sim);

    data::Tdm& modulo_;
    bool gerando_ = false;
    bool cancelado_ = false;
};

}  // namespace qarn::reports
