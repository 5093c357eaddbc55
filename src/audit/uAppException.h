#pragma once

#include "platform/ui/Interface.h"

#include <QString>
#include <exception>
#include <optional>

class QObject;

namespace qarn::audit {

// What the translator shows for an error, and whether the main connection is to be reopened after it.
struct MensagemErro {
    QString texto;
    QString titulo = QStringLiteral("Atenção");
    ui::Icone icone = ui::Icone::Informacao;
    bool reconectar = false;
};

// The Portuguese message for an error that reached the top of the event loop, chosen by the error's
// kind and by pieces of its text: engine errors by their status code (an unlisted code in the
// engine's own words), errors of the database layer and of datasets by the list of known texts
// (the program's own and the suite's), conversion errors, the rest by a few patterns. Nothing when
// the error is to be shown no message.
std::optional<MensagemErro> traduzErro(const std::exception& erro);

// Holds the translator, ready to be installed as the program's handler of errors nobody caught
// (the program does not install it).
class TfrmAppException {
public:
    // `referencia`, when given, is the global reference of this instance: set now, cleared when it goes.
    explicit TfrmAppException(TfrmAppException** referencia = nullptr);
    ~TfrmAppException();
    TfrmAppException(const TfrmAppException&) = delete;
    TfrmAppException& operator=(const TfrmAppException&) = delete;

    // Shows the translated message; for a lost connection reopens dm's connection afterwards (an error
    // of that reopening is raised).
    void AppException(QObject* sender, const std::exception& erro);

private:
    TfrmAppException** referencia_;
};

extern TfrmAppException* frmAppException;

}  // namespace qarn::audit
