#pragma once

#include "platform/Costura.h"
#include "platform/Erro.h"

#include <QString>
#include <exception>

namespace qarn::ui {

enum class Icone { Nenhum, Informacao, Aviso, Erro, Pergunta };

// What logic needs from the user interface, so that no logic calls a widget: the desktop
// program installs message boxes and the wait cursor, the command line prints to stderr.
class Interface {
public:
    virtual ~Interface() = default;
    // A message box with one OK button; line breaks are the CR / CR LF of the text.
    virtual void mensagem(const QString& texto, const QString& titulo, Icone icone) = 0;
    // An error nobody handled: what the program's default error box shows.
    virtual void erro(const QString& texto) = 0;
    virtual void cursorEspera(bool ligado) = 0;
};

// The interface in use; without one installed, messages go to the standard error stream.
Interface& atual();

// Makes `interface` the one in use while it lives.
class InstalaInterface : public Instalacao<Interface*> {
public:
    explicit InstalaInterface(Interface& interface);
};

// The text of an error for the user; a database error says so in Portuguese before the engine's text.
QString textoDoErro(const std::exception& erro);

// Shows an error the way an error nobody handled is shown (the program's default error box).
void mostraErro(std::exception_ptr erro);

// Line breaks of the messages are CR or CR LF; a widget and a terminal show LF.
QString comQuebrasDeLinha(QString texto);

// A condition that ends the program after its message has been shown.
// `causa`, when known, is what went wrong underneath, for those who can act on it (the command
// line prints it; the desktop's box keeps its fixed text).
class Fatal : public Erro {
public:
    Fatal(const QString& texto, const QString& titulo, const QString& causa = QString())
        : Erro(texto), titulo_(titulo), causa_(causa)
    {
    }
    const QString& titulo() const { return titulo_; }
    const QString& causa() const { return causa_; }

private:
    QString titulo_;
    QString causa_;
};

// Keeps the wait cursor on for a scope, also when the work fails.
class CursorEspera {
public:
    CursorEspera() { atual().cursorEspera(true); }
    ~CursorEspera() { atual().cursorEspera(false); }
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

}  // namespace qarn::ui
