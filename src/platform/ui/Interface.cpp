/*
 * Routes messages and errors to the installed Interface, falling back to a Terminal that writes to
 * stderr and ignores the wait cursor. Line breaks are normalised to '\n' before printing.
 * Exceptions are turned into text, with database errors wrapped in a Portuguese sentence that
 * keeps the engine's own text.
 */
#include "platform/ui/Interface.h"

#include "platform/db/DbError.h"

#include <QTextStream>

namespace qarn::ui {

QString comQuebrasDeLinha(QString texto)
{
    // "\r\n" must be replaced first, or each pair would become two line breaks.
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

Costura<Interface*>& instalada()
{
    static Costura<Interface*> costura;
    return costura;
}

}  // namespace

Interface& atual()
{
    static Terminal terminal;
    // With nothing installed, the Costura's value is null and the static Terminal answers.
    Interface* const interface = instalada().atual();
    return interface ? *interface : terminal;
}

InstalaInterface::InstalaInterface(Interface& interface) : Instalacao(instalada(), &interface)
{
}

QString textoDoErro(const std::exception& erro)
{
    const QString texto = QString::fromUtf8(erro.what());
    // The engine speaks English; its text stays whole for whoever supports the installation.
    if (dynamic_cast<const db::DbError*>(&erro))
        return QStringLiteral("O banco de dados recusou a operação.\r\r(Firebird: ") + texto + u')';
    return texto;
}

void mostraErro(std::exception_ptr erro)
{
    try {
        // Rethrowing lets the catch clauses pick std::exception for its what(); anything else gets
        // a fixed text.
        std::rethrow_exception(erro);
    } catch (const std::exception& e) {
        atual().erro(textoDoErro(e));
    } catch (...) {
        atual().erro(QStringLiteral("Erro desconhecido."));
    }
}

}  // namespace qarn::ui
