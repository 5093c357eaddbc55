#pragma once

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

// The text of an error for the user; a database error says so in Portuguese before the engine's text.
QString textoDoErro(const std::exception& erro);

// Shows an error the way an error leaving an event handler is shown.
void mostraErro(std::exception_ptr erro);

}  // namespace qarn::ui
