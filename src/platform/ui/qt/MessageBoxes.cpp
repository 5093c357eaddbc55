#include "platform/ui/qt/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace qarn::ui {

QString comQuebrasDeLinha(QString texto)
{
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return texto;
}

void MessageBoxes::mensagem(const QString& texto, const QString& titulo, Icone icone)
{
    QMessageBox::Icon qtIcone = QMessageBox::NoIcon;
    switch (icone) {
    case Icone::Informacao:
        qtIcone = QMessageBox::Information;
        break;
    case Icone::Aviso:
        qtIcone = QMessageBox::Warning;
        break;
    case Icone::Erro:
        qtIcone = QMessageBox::Critical;
        break;
    case Icone::Pergunta:
        qtIcone = QMessageBox::Question;
        break;
    case Icone::Nenhum:
        break;
    }
    QMessageBox box(qtIcone, titulo, comQuebrasDeLinha(texto), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void MessageBoxes::erro(const QString& texto)
{
    mensagem(texto, QApplication::applicationDisplayName(), Icone::Erro);
}

void MessageBoxes::cursorEspera(bool ligado)
{
    if (ligado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace qarn::ui
