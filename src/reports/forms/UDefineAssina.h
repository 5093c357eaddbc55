#pragma once

#include "analytics/forms/Intercept_TForm.h"

#include "reports/DefineAssina.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace qarn::reports {

// The signature definition window: a view over TFDefineAssinaLogica.
// No signals or slots of its own (lambdas connect the widgets), so no meta-object is needed.
class TFDefineAssina : public analytics::ComPaginaVista<QDialog> {
public:
    explicit TFDefineAssina(data::Tdm& modulo, QWidget* parent = nullptr);
    ~TFDefineAssina() override;

    TFDefineAssinaLogica& logica() { return logica_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Controles {
        QCheckBox* check = nullptr;
        QComboBox* tipo = nullptr;
        QLineEdit* nome = nullptr;
        QLineEdit* cargo = nullptr;
        QLineEdit* cpf = nullptr;
    };

    QWidget* criaBloco(Lado lado, const QString& titulo, const QString& sufixo);
    void mostraEstado();
    void guardaEdicoes();
    void executa(const std::function<void()>& acao);

    data::Tdm& dm_;
    TFDefineAssinaLogica logica_;
    QComboBox* cboEmp = nullptr;
    std::array<Controles, 3> blocos_;
    QPushButton* btnconfirma = nullptr;
    QPushButton* rzbitbtn3 = nullptr;
    bool mostrando_ = false;  // widgets being set from the logic: not the user's choice
};

// The global reference of the window, set while it exists.
extern TFDefineAssina* FDefineAssina;

}  // namespace qarn::reports
