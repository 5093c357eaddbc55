#pragma once

#include "analytics/forms/Intercept_TForm.h"
#include "statements/Exercicio.h"

#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;

namespace qarn::data {
class Tdm;
}

namespace qarn::reports {

// "Acompanhamento da aplicação mínima": the year's chart of the share applied in health against the
// 15% line, with its table, as the package prints it; it can be saved as PDF.
class TFAcompanhamento final : public analytics::ComPaginaVista<QDialog> {
    Q_OBJECT
public:
    TFAcompanhamento(data::Tdm& modulo, std::vector<statements::FigurasAcompanhamento> figuras,
                     QWidget* parent = nullptr);

    QLabel* Grafico;
    QPushButton* BtSalvar;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void salva();

    data::Tdm& modulo_;
    std::vector<statements::FigurasAcompanhamento> figuras_;
};

}  // namespace qarn::reports
