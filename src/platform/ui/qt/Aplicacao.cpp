#include "platform/ui/qt/Aplicacao.h"

#include "platform/ui/Interface.h"

namespace qarn::ui {

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

QString textoDoErro(const std::exception& erro)
{
    return QString::fromUtf8(erro.what());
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
