/*
 * Shows and stores where statement 2 takes its forecast values from, using two radio buttons with
 * ids 0 and 1 that are read by leItemQuadro2 and written by gravaItemQuadro2. Each show not
 * started by the window system checks the stored option and centres the window. "Sair" is the only
 * way out, because reject does nothing and closeEvent refuses to close until Button1Click has set
 * saindo_.
 */
#include "windows/forms/UParametros.h"

#include "windows/Parametros.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

namespace qarn::windows {

TfrmParamentros::TfrmParamentros(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), RadioGroup1(new QButtonGroup(this)),
      Button1(new QPushButton(QStringLiteral("Sair"), this))
{
    setObjectName(QStringLiteral("frmParamentros"));
    setWindowTitle(QStringLiteral("Parâmetros"));
    auto* cabecalho = new QLabel(QStringLiteral("Parâmetro para o Quadro 2"), this);
    cabecalho->setAlignment(Qt::AlignCenter);
    cabecalho->setStyleSheet(
        QStringLiteral("QLabel { font-weight: bold; color: white; background: #1f3f4f; padding: 8px; }"));
    auto* caixa = new QGroupBox(QStringLiteral(" Valores da Previsão "), this);
    caixa->setObjectName(QStringLiteral("RadioGroup1"));
    auto* itens = new QVBoxLayout(caixa);
    const QStringList textos{QStringLiteral("por Orçamento"), QStringLiteral("por Cronograma de Arrecadação")};
    // Button ids follow list position: 0 is "por Orçamento" and 1 is the collection schedule.
    for (int i = 0; i < textos.size(); ++i) {
        auto* radio = new QRadioButton(textos.at(i), caixa);
        RadioGroup1->addButton(radio, i);
        itens->addWidget(radio);
    }
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TfrmParamentros::Button1Click);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cabecalho);
    layout->addWidget(caixa);
    layout->addLayout(barra);
    setMinimumWidth(340);
}

void TfrmParamentros::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Spontaneous shows come from the window system, for example on restoring a minimised window.
    // Skipping them keeps an unsaved choice instead of re-reading the stored one.
    if (evento->spontaneous())
        return;
    // The stored value is used directly as the button id.
    RadioGroup1->button(leItemQuadro2())->setChecked(true);
    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
}

void TfrmParamentros::Button1Click()
{
    // checkedId is -1 when nothing is checked, and that also stores 1.
    gravaItemQuadro2(RadioGroup1->checkedId() == 0 ? 0 : 1);
    // Marks the exit as chosen, the only state in which closeEvent lets a close through.
    saindo_ = true;
    accept();
}

void TfrmParamentros::reject()
{
    // The window has no way out but "Sair", which stores the choice.
}

void TfrmParamentros::closeEvent(QCloseEvent* evento)
{
    // Ignoring the event keeps the window open. Once saindo_ is set, the event keeps its default
    // accepted state.
    if (!saindo_)
        evento->ignore();
}

}  // namespace qarn::windows
