/*
 * Builds the dialog a statement is printed from and keeps it in step with the statement chosen
 * through Tag. The constructor lays out the widgets and wires their signals. Each show started by
 * the program runs FormShow, which reloads the client's year and the QUADRO2 setting and creates
 * the report module for Tag. The period radios refill the month combo, and picking a month fills
 * both date boxes. Imprimir and Layouts both build a PedidoImpressao from the widgets, hand it to
 * the module, and move focus back to the dates when it is refused for a date reason.
 */
#include "statements/forms/UQuadroGeral.h"

#include "controls/forms/UEDateEd.h"
#include "data/BaseDados.h"
#include "data/Caminhos.h"
#include "platform/ui/qt/Ajuda.h"
#include "platform/ui/qt/MessageBoxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qarn::statements {

// Set by each constructor and cleared by the destructor only while it still points at that dialog,
// so closing an older dialog never clears a newer one.
TFrmQuadroGeral* FrmQuadroGeral = nullptr;

namespace {

const QString kLegendaDesenho = QStringLiteral("Demonstrativos da Saúde");
const QString kTituloDesenho = QStringLiteral("Demonstrativo");

// Each button's id is its position in itens, which is what periodoSelecionado and
// grUnid->checkedId rely on. itens must not be empty, since button 0 is checked.
QGroupBox* grupoDeRadios(const QString& titulo, QButtonGroup* grupo, const QStringList& itens, QWidget* pai)
{
    auto* caixa = new QGroupBox(titulo, pai);
    auto* layout = new QHBoxLayout(caixa);
    for (int i = 0; i < itens.size(); ++i) {
        auto* radio = new QRadioButton(itens.at(i), caixa);
        grupo->addButton(radio, i);
        layout->addWidget(radio, 1);
    }
    // setChecked does not emit idClicked, so the initial check leaves itemPeriodo_ at 0, matching
    // the trimester items loaded into cbMesRef.
    grupo->button(0)->setChecked(true);
    return caixa;
}

}  // namespace

TFrmQuadroGeral::TFrmQuadroGeral(QWidget* parent)
    : ComPaginaVista<QDialog>(parent), PnTitulo(new QLabel(kTituloDesenho, this)), RadioPeriodo(new QButtonGroup(this)),
      PanelPeriodo(new QLabel(tituloDoPeriodo(TipoPeriodo::Trimestre), this)), cbMesRef(new QComboBox(this)),
      evDataIni(new controls::TEvDateEdit(this)), evDataFim(new controls::TEvDateEdit(this)),
      grUnid(new QButtonGroup(this)),
      ckNovoLayout(new QCheckBox(QStringLiteral("Imprimir utilizando o novo Layout do dia: 17/05/2023"), this)),
      spHelp(new QToolButton(this)), BtnLayouts(new QPushButton(QStringLiteral("&Layouts…"), this)),
      BtnImprimir(new QPushButton(QStringLiteral("&Imprimir"), this)),
      btncancel(new QPushButton(QStringLiteral("Sair"), this))
{
    // Registered before any signal can fire, so code reached through FrmQuadroGeral finds this
    // dialog.
    FrmQuadroGeral = this;
    setObjectName(QStringLiteral("FrmQuadroGeral"));
    // Closing deletes the dialog, which runs the destructor and releases the report module.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kLegendaDesenho);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    PnTitulo->setAlignment(Qt::AlignCenter);
    PnTitulo->setWordWrap(true);
    PnTitulo->setMinimumHeight(52);
    PnTitulo->setStyleSheet(QStringLiteral(
        "QLabel { font-weight: bold; font-size: 13px; color: #0b2f3a; padding: 6px; border: 1px solid #7fa9a9;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #bfdcdc); }"));

    auto* caixaPeriodo =
        grupoDeRadios(QString(), RadioPeriodo, {QStringLiteral("Trimestre"), QStringLiteral("Quadrimestre")}, this);
    caixaPeriodo->setObjectName(QStringLiteral("RadioPeriodo"));
    PanelPeriodo->setObjectName(QStringLiteral("PanelPeriodo"));
    PanelPeriodo->setStyleSheet(
        QStringLiteral("QLabel { font-weight: bold; color: white; background: #2f6f6f; padding: 3px 6px; }"));
    cbMesRef->setObjectName(QStringLiteral("cbMesRef"));
    cbMesRef->addItems(itensDoPeriodo(TipoPeriodo::Trimestre));
    // No month is selected at first, so no dates are filled until the user picks one.
    cbMesRef->setCurrentIndex(-1);

    auto* caixaDatas = new QGroupBox(QStringLiteral("Por Período"), this);
    auto* linhaDatas = new QHBoxLayout(caixaDatas);
    for (controls::TEvDateEdit* ev : {evDataIni, evDataFim}) {
        ev->setShowButton(true);
        ev->setMinimumWidth(120);
    }
    evDataIni->setObjectName(QStringLiteral("evDataIni"));
    evDataFim->setObjectName(QStringLiteral("evDataFim"));
    linhaDatas->addWidget(evDataIni);
    linhaDatas->addWidget(new QLabel(QStringLiteral("até"), caixaDatas));
    linhaDatas->addWidget(evDataFim);
    linhaDatas->addStretch();

    auto* caixaUnidade =
        grupoDeRadios(QStringLiteral("Valores em"), grUnid, {QStringLiteral("R$1"), QStringLiteral("R$1000")}, this);
    caixaUnidade->setObjectName(QStringLiteral("grUnid"));
    ckNovoLayout->setObjectName(QStringLiteral("ckNovoLayout"));
    // Hidden until FormShow finds a statement configuration that asks for it.
    ckNovoLayout->hide();

    spHelp->setObjectName(QStringLiteral("spHelp"));
    spHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    spHelp->setAutoRaise(true);
    spHelp->hide();
    BtnLayouts->setObjectName(QStringLiteral("BtnLayouts"));
    BtnLayouts->setAutoDefault(false);
    BtnLayouts->setToolTip(QStringLiteral("Layouts guardados deste quadro: escolher o padrão, copiar, desenhar"));
    // Shown only when gerenciadorLayouts() yields something.
    BtnLayouts->setVisible(bool(gerenciadorLayouts()));
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnImprimir->setDefault(true);
    BtnImprimir->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    btncancel->setObjectName(QStringLiteral("btncancel"));
    btncancel->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btncancel->setAutoDefault(false);
    auto* barra = new QHBoxLayout;
    barra->addWidget(spHelp);
    barra->addStretch();
    barra->addWidget(BtnLayouts);
    barra->addWidget(BtnImprimir);
    barra->addWidget(btncancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PnTitulo);
    layout->addWidget(caixaPeriodo);
    layout->addWidget(PanelPeriodo);
    layout->addWidget(cbMesRef);
    layout->addWidget(caixaDatas);
    layout->addWidget(caixaUnidade);
    layout->addWidget(ckNovoLayout);
    layout->addStretch();
    layout->addLayout(barra);
    setMinimumWidth(440);

    // idClicked also fires when the already checked radio is clicked, so the comparison avoids
    // refilling the combo and losing the month. RadioPeriodoChanging gets the old id because
    // itemPeriodo_ is updated only afterwards.
    connect(RadioPeriodo, &QButtonGroup::idClicked, this, [this](int id) {
        if (id != itemPeriodo_) {
            RadioPeriodoChanging(itemPeriodo_);
            itemPeriodo_ = id;
        }
    });
    connect(cbMesRef, &QComboBox::currentIndexChanged, this, &TFrmQuadroGeral::cbMesRefChange);
    connect(BtnImprimir, &QPushButton::clicked, this, &TFrmQuadroGeral::BtnImprimirClick);
    connect(BtnLayouts, &QPushButton::clicked, this, &TFrmQuadroGeral::BtnLayoutsClick);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(spHelp, &QToolButton::clicked, this, &TFrmQuadroGeral::spHelpClick);
    // Only button 0 of each radio group is placed in the tab chain.
    setTabOrder(RadioPeriodo->button(0), cbMesRef);
    setTabOrder(cbMesRef, evDataIni);
    setTabOrder(evDataIni, evDataFim);
    setTabOrder(evDataFim, grUnid->button(0));
    setTabOrder(grUnid->button(0), ckNovoLayout);
    setTabOrder(ckNovoLayout, BtnLayouts);
    setTabOrder(BtnLayouts, BtnImprimir);
    setTabOrder(BtnImprimir, btncancel);
}

TFrmQuadroGeral::~TFrmQuadroGeral()
{
    // This runs in the destructor body, before the members and the base class (and with it the
    // child widgets) are destroyed.
    FDMQuadroReferencia.reset();
    if (FrmQuadroGeral == this)
        FrmQuadroGeral = nullptr;
}

void TFrmQuadroGeral::showEvent(QShowEvent* evento)
{
    ComPaginaVista<QDialog>::showEvent(evento);
    // Spontaneous show events come from the window system, as when a minimized window is restored.
    // Only a show started by the program reloads data and rebuilds the module, so restoring keeps
    // the user's choices.
    if (!evento->spontaneous())
        FormShow();
}

void TFrmQuadroGeral::FormShow()
{
    data::dm->CADCLI->recarrega();
    // toInt gives 0 when Exercicio is not a number. That value then reaches datasDoPeriodo and
    // every PedidoImpressao.
    FClienteExercicio = data::dm->CADCLI->Exercicio().toInt();
    // Read again on every show, so a QUADRO2 value changed in the parameters window is used by the
    // next printing.
    data::sessao().Quadro2 = data::lerQuadro2();
    // The previous module is released before the lookup, so a Tag without configuration leaves no
    // module, and the buttons then pass nullptr.
    FDMQuadroReferencia.reset();
    const auto configuracao = configuracaoDoQuadro(Tag);
    // Unchecked on every show so a choice made for another statement does not carry over.
    ckNovoLayout->setChecked(false);
    ckNovoLayout->setVisible(configuracao && configuracao->mostraNovoLayout);
    if (!configuracao)
        return;
    setWindowTitle(configuracao->legenda);
    PnTitulo->setText(ui::comQuebrasDeLinha(configuracao->titulo));
    // May yield no module even with a configuration, hence the check below.
    FDMQuadroReferencia = criaModuloQuadro(Tag, data::dm->Conexao.params().database);
    if (FDMQuadroReferencia)
        FDMQuadroReferencia->completaRotuloVersao(data::sessao().SufixoVersao);
}

TipoPeriodo TFrmQuadroGeral::periodoSelecionado() const
{
    return RadioPeriodo->checkedId() == 0 ? TipoPeriodo::Trimestre : TipoPeriodo::Quadrimestre;
}

void TFrmQuadroGeral::RadioPeriodoChanging(int itemAnterior)
{
    // With only two radios, the new period is the opposite of the previous one: a previous id of 1
    // (Quadrimestre) gives Trimestre, and a previous id of 0 gives Quadrimestre.
    const TipoPeriodo novo = itemAnterior == 1 ? TipoPeriodo::Trimestre : TipoPeriodo::Quadrimestre;
    // Keeps clear, addItems and setCurrentIndex from reaching cbMesRefChange while the combo is
    // refilled, so the dates already shown stay as they are.
    const QSignalBlocker semEvento(cbMesRef);
    cbMesRef->clear();
    cbMesRef->addItems(itensDoPeriodo(novo));
    cbMesRef->setCurrentIndex(-1);
    PanelPeriodo->setText(tituloDoPeriodo(novo));
}

void TFrmQuadroGeral::cbMesRefChange(int indice)
{
    // Index -1 means no selection, as after a refill.
    if (indice < 0)
        return;
    const auto datas = datasDoPeriodo(periodoSelecionado(), cbMesRef->itemText(indice), FClienteExercicio);
    // When no dates come back for the period, month and year, the boxes keep what they had.
    if (!datas)
        return;
    evDataIni->setDateValue(datas->inicio);
    evDataFim->setDateValue(datas->fim);
}

PedidoImpressao TFrmQuadroGeral::pedidoAtual() const
{
    PedidoImpressao pedido;
    pedido.dataIniTexto = evDataIni->DateText();
    pedido.dataFimTexto = evDataFim->DateText();
    pedido.dataIni = evDataIni->DateValue();
    pedido.dataFim = evDataFim->DateValue();
    pedido.grUnidIndex = grUnid->checkedId();
    // The box only counts while it is shown. FormShow hides it for statements whose configuration
    // does not ask for it.
    pedido.novoLayout = ckNovoLayout->isVisible() && ckNovoLayout->isChecked();
    pedido.exercicio = FClienteExercicio;
    return pedido;
}

void TFrmQuadroGeral::focaDatasSeRecusado(ResultadoImpressao resultado)
{
    // Other results, including success, leave the focus where it was.
    if (resultado == ResultadoImpressao::FaltaData || resultado == ResultadoImpressao::ForaDoExercicio)
        evDataIni->setFocus();
}

void TFrmQuadroGeral::BtnImprimirClick()
{
    // FDMQuadroReferencia may be null when FormShow found no configuration or module for Tag.
    focaDatasSeRecusado(imprimeQuadro(FDMQuadroReferencia.get(), pedidoAtual()));
}

void TFrmQuadroGeral::BtnLayoutsClick()
{
    focaDatasSeRecusado(abreLayouts(FDMQuadroReferencia.get(), pedidoAtual()));
}

void TFrmQuadroGeral::spHelpClick()
{
    ui::abreAjuda();
}

}  // namespace qarn::statements
