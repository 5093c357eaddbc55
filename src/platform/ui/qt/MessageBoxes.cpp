/*
 * Desktop implementation of the user interface: modal message boxes with an OK button, error boxes
 * titled with the application name, and the stacked wait cursor of QApplication.
 */
#include "platform/ui/qt/MessageBoxes.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>

namespace qarn::ui {

void MessageBoxes::mensagem(const QString& texto, const QString& titulo, Icone icone)
{
    // Icone::Nenhum, and any value the switch does not list, leaves the box without an icon.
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
    // The active window becomes the parent, so the box centres over it; with none active it is
    // top-level.
    QMessageBox box(qtIcone, titulo, comQuebrasDeLinha(texto), QMessageBox::Ok, QApplication::activeWindow());
    // Wide enough for its caption, which a short text would otherwise cut.
    if (auto* grade = qobject_cast<QGridLayout*>(box.layout())) {
        QFont negrito = box.font();
        negrito.setBold(true);
        // Bold is used because the caption is drawn bold here; the extra 80 pixels leave room for
        // the frame buttons, so a caption 200 pixels wide asks for 280.
        const int largura = QFontMetrics(negrito).horizontalAdvance(titulo) + 80;
        // The spacer goes in a new row spanning all columns, so it widens the box without moving
        // the icon, text or buttons.
        grade->addItem(new QSpacerItem(largura, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grade->rowCount(), 0, 1,
                       grade->columnCount());
    }
    box.exec();
}

void MessageBoxes::erro(const QString& texto)
{
    mensagem(texto, QApplication::applicationName(), Icone::Erro);
}

void MessageBoxes::cursorEspera(bool ligado)
{
    // Override cursors stack, so each true needs a matching false; CursorEspera pairs them for a
    // scope.
    if (ligado)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace qarn::ui
