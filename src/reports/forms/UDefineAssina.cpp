/*
 * Builds the signature definition window as a view over TFDefineAssinaLogica, with an entity combo
 * and three blocks, left, centre and right, each with a check box, a responsible type and name,
 * position and CPF fields. Each step moves state one way at a time. guardaEdicoes copies the
 * widgets into the logic before a command. executa runs the command and reports any error, and
 * mostraEstado then writes the logic's state back into every widget. While mostraEstado writes,
 * mostrando_ is set so the signals it fires are not taken as the user's choices.
 */
#include "reports/forms/UDefineAssina.h"

#include "platform/ui/qt/Aplicacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace qarn::reports {

TFDefineAssina* FDefineAssina = nullptr;

namespace {

// Keeps typed text in upper case without moving the cursor.
void maiusculasAoDigitar(QLineEdit* edit)
{
    // textEdited fires only for the user's typing, not for setText, so the replacement below does
    // not run this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& texto) {
        const QString maiusculo = TFDefineAssinaLogica::textoDigitado(texto);
        if (maiusculo == texto)
            return;
        // setText moves the cursor to the end; restoring the saved position keeps typing in the
        // middle of the text in place.
        const int cursor = edit->cursorPosition();
        edit->setText(maiusculo);
        edit->setCursorPosition(cursor);
    });
}

QLineEdit* criaEdicao(const QString& nomeObjeto, int tamanho)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(nomeObjeto);
    // Limits entry to tamanho characters: 200 for name and position, 20 for CPF.
    edit->setMaxLength(tamanho);
    maiusculasAoDigitar(edit);
    return edit;
}

}  // namespace

TFDefineAssina::TFDefineAssina(data::Tdm& modulo, QWidget* parent)
    : ComPaginaVista<QDialog>(parent), dm_(modulo), logica_(modulo)
{
    setObjectName(QStringLiteral("FDefineAssina"));
    FDefineAssina = this;

    auto* PnTitulo = new QLabel(QStringLiteral("   DEFINIÇÕES DE ASSINATURAS PARA RELATÓRIOS"));
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    QFont fonte = PnTitulo->font();
    fonte.setBold(true);
    PnTitulo->setFont(fonte);

    cboEmp = new QComboBox;
    cboEmp->setObjectName(QStringLiteral("cboEmp"));
    auto* rotuloEmp = new QLabel(QStringLiteral("Entidade:"));
    rotuloEmp->setBuddy(cboEmp);
    auto* linhaEmp = new QHBoxLayout;
    linhaEmp->addWidget(rotuloEmp);
    linhaEmp->addWidget(cboEmp, 1);

    auto* linhaBlocos = new QHBoxLayout;
    linhaBlocos->addWidget(criaBloco(Lado::ESQ, QStringLiteral("Assinatura da Esquerda"), QStringLiteral("ESQ")));
    linhaBlocos->addWidget(criaBloco(Lado::CEN, QStringLiteral("Assinatura do Centro"), QStringLiteral("CEN")));
    linhaBlocos->addWidget(criaBloco(Lado::DIR, QStringLiteral("Assinatura da Direita"), QStringLiteral("DIR")));

    btnconfirma = new QPushButton(QStringLiteral("&Confirmar"));
    btnconfirma->setObjectName(QStringLiteral("btnconfirma"));
    btnconfirma->setDefault(true);
    rzbitbtn3 = new QPushButton(QStringLiteral("Fecha&r"));
    rzbitbtn3->setObjectName(QStringLiteral("rzbitbtn3"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnconfirma);
    botoes->addWidget(rzbitbtn3);

    auto* principal = new QVBoxLayout(this);
    principal->addWidget(PnTitulo);
    principal->addLayout(linhaEmp);
    principal->addLayout(linhaBlocos);
    principal->addLayout(botoes);

    // Refilling or reselecting the combo in mostraEstado also fires this signal; mostrando_ keeps
    // that from reaching the logic.
    connect(cboEmp, &QComboBox::currentIndexChanged, this, [this](int indice) {
        if (!mostrando_)
            executa([this, indice] { logica_.cboEmpChange(indice); });
    });
    connect(btnconfirma, &QPushButton::clicked, this, [this] {
        // The typed values go into the logic first, so the confirmation works on what is on
        // screen.
        guardaEdicoes();
        executa([this] { logica_.BtnConfirmaClick(); });
    });
    connect(rzbitbtn3, &QPushButton::clicked, this, &QDialog::reject);
}

TFDefineAssina::~TFDefineAssina()
{
    // Cleared only if it still points here, so a newer window that took the global over keeps it.
    if (FDefineAssina == this)
        FDefineAssina = nullptr;
}

QWidget* TFDefineAssina::criaBloco(Lado lado, const QString& titulo, const QString& sufixo)
{
    // Each Lado picks its own slot of blocos_, and the suffix gives the widgets distinct object
    // names such as CheckESQ or EdtNomeDIR.
    Controles& c = blocos_[size_t(lado)];
    auto* painel = new QGroupBox(titulo);
    c.check = new QCheckBox(QStringLiteral("Mostrar Assinatura no Relatorio"));
    c.check->setObjectName(QStringLiteral("Check") + sufixo);
    c.tipo = new QComboBox;
    c.tipo->setObjectName(QStringLiteral("ComboTipo") + sufixo);
    c.tipo->addItems(TFDefineAssinaLogica::tiposResponsavel());
    c.nome = criaEdicao(QStringLiteral("EdtNome") + sufixo, 200);
    c.cargo = criaEdicao(QStringLiteral("EdtCargo") + sufixo, 200);
    c.cpf = criaEdicao(QStringLiteral("EdtCpf") + sufixo, 20);

    auto* campos = new QFormLayout(painel);
    campos->addRow(c.check);
    campos->addRow(QStringLiteral("Redefinir para:"), c.tipo);
    campos->addRow(QStringLiteral("Nome:"), c.nome);
    campos->addRow(QStringLiteral("Cargo:"), c.cargo);
    campos->addRow(QStringLiteral("CPF:"), c.cpf);

    connect(c.tipo, &QComboBox::currentIndexChanged, this, [this, lado](int indice) {
        if (mostrando_)
            return;
        // Saved before the change because mostraEstado afterwards rewrites every widget from the
        // logic; without it, unconfirmed text typed in any block would be lost.
        guardaEdicoes();
        executa([this, lado, indice] { logica_.ComboTipoChange(lado, indice); });
    });
    return painel;
}

void TFDefineAssina::showEvent(QShowEvent* event)
{
    ComPaginaVista<QDialog>::showEvent(event);
    // The caption is set before FormShow loads the data, and executa then shows that data in the
    // widgets.
    dm_.CaptionForm(*this);
    executa([this] { logica_.FormShow(); });
}

// Errors of the database reach the user as the program's default error box would show them.
void TFDefineAssina::executa(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (...) {
        ui::mostraErro(std::current_exception());
    }
    // Runs after a failed action too, so the widgets show whatever state the logic was left in.
    mostraEstado();
}

void TFDefineAssina::guardaEdicoes()
{
    for (Lado lado : {Lado::ESQ, Lado::CEN, Lado::DIR}) {
        const Controles& c = blocos_[size_t(lado)];
        BlocoAssinatura& b = logica_.bloco(lado);
        b.mostrar = c.check->isChecked();
        b.tipo = c.tipo->currentIndex();
        b.nome = c.nome->text();
        b.cargo = c.cargo->text();
        b.cpf = c.cpf->text();
    }
}

void TFDefineAssina::mostraEstado()
{
    mostrando_ = true;
    QStringList itens;
    for (int i = 0; i < cboEmp->count(); ++i)
        itens << cboEmp->itemText(i);
    // The entity list is rebuilt only when it differs, since clear empties the combo and resets
    // its selection before the index is set again.
    if (itens != logica_.empresas()) {
        cboEmp->clear();
        cboEmp->addItems(logica_.empresas());
    }
    // The selection always comes from the logic, whatever the user last clicked.
    cboEmp->setCurrentIndex(logica_.empresaSelecionada());
    for (Lado lado : {Lado::ESQ, Lado::CEN, Lado::DIR}) {
        const Controles& c = blocos_[size_t(lado)];
        const BlocoAssinatura& b = logica_.bloco(lado);
        c.check->setChecked(b.mostrar);
        c.tipo->setCurrentIndex(b.tipo);
        c.nome->setText(b.nome);
        c.cargo->setText(b.cargo);
        c.cpf->setText(b.cpf);
    }
    mostrando_ = false;
}

}  // namespace qarn::reports
