#pragma once

#include "platform/ui/Interface.h"

#include <QApplication>
#include <exception>

namespace qarn::ui {

// The desktop program's application object: an error that leaves an event handler is shown in a
// message box with its text and the program goes on, as the platform's default handler does.
class Aplicacao final : public QApplication {
public:
    Aplicacao(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};

}  // namespace qarn::ui
