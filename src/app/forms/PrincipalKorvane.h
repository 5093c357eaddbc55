#pragma once

#include "analytics/forms/Intercept_TForm.h"
#include "platform/Costura.h"

#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QToolButton;

namespace qarn::controls {
class TEvFocusColor;
}

namespace qarn::app {

// The program's frame: banner, the left bar with "&Demonstrativos", the menus of the auxiliary
// windows, the status bar; the statement list lives inside it. Closing it ends the program.
class TFrmPrincipalKorvane final : public analytics::ComPaginaVista<QMainWindow> {
    Q_OBJECT
public:
    explicit TFrmPrincipalKorvane(QWidget* parent = nullptr);
    ~TFrmPrincipalKorvane() override;

    QMdiArea* areaMdi() const { return mdi_; }
    QLabel* painelStatus(int indice) const;

    void SpeedButton1Click();
    void SpeedButton9Click();

    // Opens the signature definition window; the program installs it, and the menu item stays
    // disabled without it.
    using AbreDefinicaoAssinaturas = std::function<void(QWidget* pai)>;
    static const AbreDefinicaoAssinaturas& abreDefinicaoAssinaturas();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void FormShow();
    void montaMenus();
    QWidget* montaBanner();
    QWidget* montaBarraLateral();
    void montaStatus();
    void ConsultaparaConferencia1Click();
    void AcDefineAssinaExecute();
    void ConfiguraoparaoQuadro21Click();
    void AcPacoteExercicioExecute();
    void AcAcompanhamentoExecute();

    QMdiArea* mdi_;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton9;
    QAction* AcDefineAssina;
    QList<QLabel*> paineis_;
    controls::TEvFocusColor* EvFocusColor1;
    bool mostrada_ = false;
};

extern TFrmPrincipalKorvane* FrmPrincipalKorvane;

// Makes `abre` open the signature definition window of the main windows created while it lives.
class InstalaDefinicaoAssinaturas : public Instalacao<TFrmPrincipalKorvane::AbreDefinicaoAssinaturas> {
public:
    explicit InstalaDefinicaoAssinaturas(TFrmPrincipalKorvane::AbreDefinicaoAssinaturas abre);
};

}  // namespace qarn::app
