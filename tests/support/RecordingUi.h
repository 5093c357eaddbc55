#pragma once

#include "platform/ui/Interface.h"

#include <QStringList>

namespace qarn::test {

// Records what logic shows the user, and installs itself for the life of the object.
class RecordingUi final : public ui::Interface {
public:
    RecordingUi() { ui::instalar(this); }
    ~RecordingUi() override { ui::instalar(nullptr); }

    void mensagem(const QString& texto, const QString& titulo, ui::Icone) override
    {
        mensagens << texto;
        titulos << titulo;
    }
    void erro(const QString& texto) override { erros << texto; }
    void cursorEspera(bool ligado) override { cursor += ligado ? 1 : -1; }
    void janelaAguarde(bool visivel) override
    {
        aguarde += visivel ? 1 : -1;
        aguardeMostrada = aguardeMostrada || visivel;
    }

    QStringList mensagens;
    QStringList titulos;
    QStringList erros;
    int cursor = 0;
    int aguarde = 0;  // wait windows open
    bool aguardeMostrada = false;
};

}  // namespace qarn::test
