#pragma once

#include "platform/ui/Aguarde.h"
#include "platform/ui/Interface.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace qarn::test {

// Records what logic shows the user, and installs itself for the life of the object.
class RecordingUi final : public ui::Interface {
public:
    void mensagem(const QString& texto, const QString& titulo, ui::Icone) override
    {
        mensagens << texto;
        titulos << titulo;
    }
    void erro(const QString& texto) override
    {
        erros << texto;
        if (aoErro)
            aoErro();
    }
    void cursorEspera(bool ligado) override { cursor += ligado ? 1 : -1; }

    QStringList mensagens;
    QStringList titulos;
    QStringList erros;
    // Called as each error is shown, to look at the screen at that moment.
    std::function<void()> aoErro;
    int cursor = 0;
    int aguarde = 0;  // wait windows open
    bool aguardeMostrada = false;

private:
    // Counts the wait windows open while it exists.
    class Espera final : public ui::JanelaEspera {
    public:
        explicit Espera(RecordingUi& ui) : ui_(ui)
        {
            ++ui_.aguarde;
            ui_.aguardeMostrada = true;
        }
        ~Espera() override { --ui_.aguarde; }

    private:
        RecordingUi& ui_;
    };

    // Last, so that they come off before what they record goes.
    ui::InstalaInterface instalaInterface_{*this};
    ui::InstalaEspera instalaEspera_{[this] { return std::make_unique<Espera>(*this); }};
};

}  // namespace qarn::test
