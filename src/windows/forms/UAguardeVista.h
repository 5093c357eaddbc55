#pragma once

#include "analytics/forms/Intercept_TForm.h"

#include "platform/ui/Aguarde.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace qarn::windows {

// "Aguarde...": shown while the user-interface thread works; the pointer is the wait pointer
// while it is visible. Keys do nothing to it.
class TfrmAguardeVista final : public analytics::ComPaginaVista<QDialog> {
    Q_OBJECT
public:
    explicit TfrmAguardeVista(QWidget* parent = nullptr);
    ~TfrmAguardeVista() override;

    // Shows it without making it modal and paints it at once, before the work starts.
    void mostra();

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;

private:
    QLabel* Img;
    QLabel* Image1;
    QLabel* lblCaption;
    QLabel* Lmens1;
    QProgressBar* Progress;
    bool cursorLigado_ = false;
};

// The global reference, set while the window exists.
extern TfrmAguardeVista* frmAguardeVista;

// Makes ui::Aguarde show this window while it lives.
class InstalaJanelaAguarde : public ui::InstalaEspera {
public:
    InstalaJanelaAguarde();
};

}  // namespace qarn::windows
