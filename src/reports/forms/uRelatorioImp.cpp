/*
 * A modal picker that lists stored layouts by name and modification time and returns the index of
 * the one chosen. escolhe fills the tree, leaves no line current and runs the dialog. Clicking or
 * activating a line, or pressing Confirmar, calls accept. The overridden done keeps the dialog
 * open until a line is current and selected, so escolhe reads a chosen line's index once exec
 * returns.
 */
#include "reports/forms/uRelatorioImp.h"

#include "platform/ui/Interface.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qarn::reports {

// Set by the constructor. The destructor clears it only while it still points at that instance.
TFRelatorioImp* FRelatorioImp = nullptr;

TFRelatorioImp::TFRelatorioImp(QWidget* parent) : QDialog(parent), lvRelatorios(new QTreeWidget(this))
{
    FRelatorioImp = this;
    setObjectName(QStringLiteral("FRelatorioImp"));
    setWindowTitle(QStringLiteral("Gerênciador de Relatórios"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* titulo = new QLabel(QStringLiteral(" Qual alteração de layout deseja usar para imprimir:"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);

    lvRelatorios->setObjectName(QStringLiteral("lvRelatorios"));
    lvRelatorios->setHeaderLabels({QStringLiteral("Nome do Relatório"), QStringLiteral("Data/Hora")});
    lvRelatorios->setColumnWidth(0, 420);
    lvRelatorios->setColumnWidth(1, 140);
    lvRelatorios->setRootIsDecorated(false);
    lvRelatorios->setMinimumWidth(580);

    auto* BtnOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOk);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(lvRelatorios);
    layout->addLayout(botoes);
    // The window takes the layout's size hint and cannot be resized, which agrees with the
    // fixed-size flag set above.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A single click is enough to choose. done still checks that the click left a line current and
    // selected.
    connect(lvRelatorios, &QTreeWidget::itemClicked, this, &QDialog::accept);
    connect(lvRelatorios, &QTreeWidget::itemActivated, this, &QDialog::accept);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
}

TFRelatorioImp::~TFRelatorioImp()
{
    if (FRelatorioImp == this)
        FRelatorioImp = nullptr;
}

size_t TFRelatorioImp::escolhe(const std::vector<LayoutGuardado>& padroes)
{
    lvRelatorios->clear();
    for (const LayoutGuardado& l : padroes)
        new QTreeWidgetItem(lvRelatorios, {l.nome, l.modificado.toString(QStringLiteral("dd/MM/yyyy HH:mm"))});
    // Starting with no current line forces an explicit pick, because done refuses to close until
    // there is one.
    lvRelatorios->setCurrentItem(nullptr);
    lvRelatorios->setFocus();
    exec();
    // Since done only lets the dialog close with a current line, this is that line's position in
    // padroes, e.g. 2 for the third layout listed.
    return size_t(lvRelatorios->indexOfTopLevelItem(lvRelatorios->currentItem()));
}

// Closing, by any way, needs a chosen line.
void TFRelatorioImp::done(int resultado)
{
    // Both checks are needed because a line can be current without being selected.
    if (!lvRelatorios->currentItem() || lvRelatorios->selectedItems().isEmpty()) {
        ui::atual().mensagem(QStringLiteral("Selecione um layout deseja usar para imprimir!"),
                             QStringLiteral("Atenção"), ui::Icone::Informacao);
        // Skipping the base call keeps the dialog open, whether the close came from Escape, the
        // close button or accept.
        return;
    }
    QDialog::done(resultado);
}

}  // namespace qarn::reports
