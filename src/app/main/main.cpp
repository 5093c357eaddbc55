#include "app/forms/Programa.h"
#include "platform/ui/qt/Aplicacao.h"

int main(int argc, char** argv)
{
    qarn::ui::Aplicacao aplicacao(argc, argv);
    qarn::ui::Aplicacao::setApplicationVersion(QStringLiteral(QARN_VERSION));
    const auto programa = qarn::app::iniciaPrograma();
    if (!programa)
        return 1;
    programa->principal->showMaximized();
    return qarn::ui::Aplicacao::exec();
}
