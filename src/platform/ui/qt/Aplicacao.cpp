#include "platform/ui/qt/Aplicacao.h"

#include "platform/db/DbError.h"
#include "platform/ui/Interface.h"

namespace qarn::ui {

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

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
        std::rethrow_exception(erro);
    } catch (const std::exception& e) {
        atual().erro(textoDoErro(e));
    } catch (...) {
        atual().erro(QStringLiteral("Erro desconhecido."));
    }
}

bool Aplicacao::notify(QObject* receptor, QEvent* evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (...) {
        mostraErro(std::current_exception());
    }
    return false;
}

}  // namespace qarn::ui
