#pragma once

#include "analytics/GA_Interfaces.h"

#include <QWidget>
#include <memory>

class QShowEvent;

namespace qarn::analytics {

// Reports a page view named after the window's class (without namespaces) when the program shows
// it, unless the class is on the suite's exclusion list.
void reportaPaginaVista(const QWidget& janela, const QShowEvent& evento);

// The page-view behaviour on any kind of window (plain, dialog, main window). Derived windows
// carry Q_OBJECT, so that the class name is their own.
template <typename Janela>
class ComPaginaVista : public Janela {
public:
    using Janela::Janela;

protected:
    void showEvent(QShowEvent* event) override
    {
        Janela::showEvent(event);
        reportaPaginaVista(*this, *event);
    }
};

// The base of the program's plain windows.
class TForm : public ComPaginaVista<QWidget> {
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
};

// The process's analytics client, created on the first call with the measurement id of the
// installation (or the program's own) and an empty user; every call sets the application name and
// version and the signed-on user's login.
std::shared_ptr<IGoogleAnalytics> ObterGoogleAnalytics();

// Drops the process's client at the end of the program; returns within the client's grace
// (half a second) whatever its sends are doing. Installed as a post routine of the application.
void LiberarGoogleAnalytics();

}  // namespace qarn::analytics
