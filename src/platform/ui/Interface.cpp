#include "platform/ui/Interface.h"

#include <QTextStream>

namespace qarn::ui {

QString comQuebrasDeLinha(QString texto)
{
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto;
}

namespace {

class Terminal final : public Interface {
public:
    void mensagem(const QString& texto, const QString& titulo, Icone) override
    {
        QTextStream err(stderr);
        if (!titulo.isEmpty())
            err << titulo << ": ";
        err << comQuebrasDeLinha(texto) << Qt::endl;
    }
    void erro(const QString& texto) override { QTextStream(stderr) << comQuebrasDeLinha(texto) << Qt::endl; }
    void cursorEspera(bool) override {}
};

Interface* instalada = nullptr;

}  // namespace

Interface& atual()
{
    static Terminal terminal;
    return instalada ? *instalada : terminal;
}

void instalar(Interface* interface)
{
    instalada = interface;
}

}  // namespace qarn::ui
