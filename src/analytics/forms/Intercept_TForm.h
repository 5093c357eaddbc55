#pragma once

#include "analytics/GA_Interfaces.h"

#include <QWidget>
#include <memory>

class QShowEvent;

namespace qarn::analytics {

// The base of the program's windows: every time one is shown, it reports a page view named after
// its class (without namespaces), unless the class is on the suite's exclusion list. Derived
// windows carry Q_OBJECT, so that the class name is their own.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

protected:
    void showEvent(QShowEvent* event) override;
};

// The process's analytics client, created on the first call with the measurement id of the
// installation (or the program's own) and an empty user; every call sets the application name and
// version and the signed-on user's login.
std::shared_ptr<IGoogleAnalytics> ObterGoogleAnalytics();

// Drops the process's client at the end of the program; returns within the client's grace
// (half a second) whatever its sends are doing. Installed as a post routine of the application.
void LiberarGoogleAnalytics();

}  // namespace qarn::analytics
