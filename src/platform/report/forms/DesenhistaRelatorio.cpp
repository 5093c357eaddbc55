/*
 * Dialog for editing a report template, with a tree of bands and items, a properties form, a
 * drawing surface and a live preview of the laid-out pages. Every edit from the form goes through
 * EdicaoModelo with a description. Its alterou signal refreshes the tree node and, for the
 * selected component, the form, and it restarts a timer that rebuilds the preview through the
 * PreviaModelo callback. Selection passes through seleciona, which keeps the surface, tree and
 * form in step. The preenchendo_ flag stops the form's own change signals from being recorded as
 * edits while the form is being filled.
 */
#include "platform/report/forms/DesenhistaRelatorio.h"

#include "platform/report/Renderizador.h"
#include "platform/report/forms/SuperficieDesenho.h"
#include "platform/text/FormatosBr.h"
#include "platform/ui/Interface.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qarn::report {

namespace {

// Preview zoom at opening, inside NavegacaoPaginas' range of 0.25 to 4.
constexpr double kZoomInicialPrevia = 0.6;

// Spin box for a measure in Brazilian Portuguese locale, so the decimal separator is a comma, with
// two decimals and steps of 0.5.
QDoubleSpinBox* criaMedida(const QString& nome, const QString& dica, double minimo, double maximo,
                           const QString& sufixo = QStringLiteral(" mm"))
{
    auto* s = new QDoubleSpinBox;
    s->setObjectName(nome);
    s->setToolTip(dica);
    s->setRange(minimo, maximo);
    s->setDecimals(2);
    s->setSingleStep(0.5);
    s->setSuffix(sufixo);
    s->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    s->setAccelerated(true);
    return s;
}

QCheckBox* criaOpcao(const QString& nome, const QString& texto, const QString& dica)
{
    auto* c = new QCheckBox(texto);
    c->setObjectName(nome);
    c->setToolTip(dica);
    return c;
}

// Editors are filled from the template without disturbing one the user is typing in.
void poe(QLineEdit* e, const QString& v)
{
    if (e->text() != v)
        e->setText(v);
}
void poe(QComboBox* c, const QString& v)
{
    if (c->currentText() != v)
        c->setCurrentText(v);
}
void poe(QDoubleSpinBox* s, double v)
{
    // Shifting both sides by 1 keeps the relative comparison meaningful for values at or near 0,
    // such as a left edge of 0 mm.
    if (!qFuzzyCompare(s->value() + 1, v + 1))
        s->setValue(v);
}
void poe(QCheckBox* c, bool v)
{
    // setChecked emits toggled only when the state actually changes, so no comparison is needed
    // here.
    c->setChecked(v);
}

// Item types that print text and therefore take the font, alignment and wrapping settings.
bool temTexto(TipoItem t)
{
    return t == TipoItem::Rotulo || t == TipoItem::Campo || t == TipoItem::Soma || t == TipoItem::ContadorPaginas;
}
// Item types bound to a data field and a display format.
bool temCampo(TipoItem t)
{
    return t == TipoItem::Campo || t == TipoItem::Soma;
}
bool temEspessura(TipoItem t)
{
    return t == TipoItem::Linha || t == TipoItem::Retangulo;
}

// Formats a millimetre value with text::formataValor and appends " mm" for the status bar.
QString mm(double v)
{
    return text::formataValor(v) + QStringLiteral(" mm");
}

}  // namespace

// Layout: toolbar on top, the tree and properties on the left, the surface above the preview in
// the centre, and the status bar and buttons at the bottom.
DesenhistaRelatorio::DesenhistaRelatorio(const QByteArray& modelo, PreviaModelo previa, QWidget* pai)
    : QDialog(pai), edicao_(std::make_unique<EdicaoModelo>(modelo)), previa_(std::move(previa))
{
    setObjectName(QStringLiteral("DesenhistaRelatorio"));
    setWindowTitle(QStringLiteral("Desenho do relatório"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowState(Qt::WindowMaximized);
    // Set before any page exists; atualizaPrevia carries the zoom over whenever it rebuilds
    // navegacao_.
    navegacao_.defineZoom(kZoomInicialPrevia);

    // Built first because criaBarra connects its zoom actions and the grid toggle to the surface.
    superficie_ = new SuperficieDesenho(*edicao_);
    auto* centro = new QSplitter(Qt::Vertical);
    centro->addWidget(superficie_);
    centro->addWidget(criaPrevia());
    centro->setStretchFactor(0, 3);
    centro->setStretchFactor(1, 2);
    centro->setSizes({600, 400});

    auto* esquerda = new QSplitter(Qt::Vertical);
    esquerda->addWidget(criaArvore());
    esquerda->addWidget(criaPropriedades());

    auto* principal = new QSplitter(Qt::Horizontal);
    principal->addWidget(esquerda);
    principal->addWidget(centro);
    principal->setStretchFactor(1, 1);
    principal->setSizes({360, 900});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(criaBarra());
    layout->addWidget(principal, 1);
    layout->addWidget(criaRodape());
    // Runs after every widget exists, since it looks the buttons up by object name.
    ordenaTabulacao();

    connect(superficie_, &SuperficieDesenho::selecionou, this, &DesenhistaRelatorio::seleciona);
    connect(superficie_, &SuperficieDesenho::areaProvisoria, this,
            [this](const ItemRelatorio& item, const QRectF& area) { mostraPosicao(item.objectName(), area); });
    // Every change reported by EdicaoModelo refreshes the tree, the form and the preview through
    // componenteAlterado.
    connect(edicao_.get(), &EdicaoModelo::alterou, this, &DesenhistaRelatorio::componenteAlterado);

    // Single-shot timer that each change restarts, so a burst of edits rebuilds the preview only
    // once, kEsperaPrevia after the last edit.
    temporizadorPrevia_.setSingleShot(true);
    temporizadorPrevia_.setInterval(kEsperaPrevia);
    connect(&temporizadorPrevia_, &QTimer::timeout, this, &DesenhistaRelatorio::atualizaPrevia);
    temporizadorPrevia_.start(0);  // the first preview once the window is up
    // Starts with nothing selected. The early return in seleciona needs a non-null component, so
    // this call still runs: it disables the editors and shows the hint.
    seleciona(nullptr);
}

DesenhistaRelatorio::~DesenhistaRelatorio()
{
    // The child widgets go after the members; none may call back into this window by then.
    disconnect(superficie_, nullptr, this, nullptr);
    disconnect(arvore_, nullptr, this, nullptr);
    disconnect(edicao_.get(), nullptr, this, nullptr);
}

QByteArray DesenhistaRelatorio::modelo() const
{
    return edicao_->modelo();
}

bool DesenhistaRelatorio::alterado() const
{
    return edicao_->alterado();
}

bool DesenhistaRelatorio::selecionaItem(const QString& nome)
{
    // Looks the name up in the template; an unknown name leaves the selection unchanged and
    // returns false.
    QObject* c = componentePorNome(edicao_->relatorio(), nome);
    if (c)
        seleciona(c);
    return c != nullptr;
}

// ----- building the window ----------------------------------------------------------------------

QWidget* DesenhistaRelatorio::criaBarra()
{
    auto* barra = new QToolBar;
    barra->setObjectName(QStringLiteral("barraDesenho"));
    // The undo and redo actions come from the edit's undo stack, so their enabled state and text
    // follow that stack.
    desfazer_ = edicao_->pilha().createUndoAction(this, QStringLiteral("Desfazer"));
    desfazer_->setObjectName(QStringLiteral("acaoDesfazer"));
    desfazer_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    desfazer_->setToolTip(QStringLiteral("Desfaz a última alteração (Ctrl+Z)"));
    refazer_ = edicao_->pilha().createRedoAction(this, QStringLiteral("Refazer"));
    refazer_->setObjectName(QStringLiteral("acaoRefazer"));
    refazer_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    refazer_->setToolTip(QStringLiteral("Refaz a alteração desfeita (Ctrl+Shift+Z ou Ctrl+Y)"));
    for (QAction* a : {desfazer_, refazer_}) {
        // The window shortcut context, together with adding the actions to the dialog, keeps the
        // keys working while focus is in the tree or the form.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        barra->addAction(a);
    }
    barra->addSeparator();

    grade_ = barra->addAction(QStringLiteral("Grade de 1 mm"));
    grade_->setObjectName(QStringLiteral("acaoGrade"));
    grade_->setCheckable(true);
    grade_->setChecked(true);
    grade_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    grade_->setToolTip(QStringLiteral("Ajusta posições e tamanhos à grade de 1 mm ao arrastar (Ctrl+G)"));
    connect(grade_, &QAction::toggled, this,
            [this](bool ligada) { superficie_->defineGrade(ligada ? kGradePadrao : 0); });
    barra->addSeparator();

    QAction* reduz = barra->addAction(QStringLiteral("Reduzir"), superficie_, &SuperficieDesenho::afasta);
    reduz->setObjectName(QStringLiteral("acaoReduzir"));
    reduz->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    reduz->setToolTip(QStringLiteral("Reduz o desenho (Ctrl+-)"));
    QAction* amplia = barra->addAction(QStringLiteral("Ampliar"), superficie_, &SuperficieDesenho::aproxima);
    amplia->setObjectName(QStringLiteral("acaoAmpliar"));
    // Ctrl+= is a second key for zooming in, since + needs Shift on many keyboard layouts.
    amplia->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    amplia->setToolTip(QStringLiteral("Amplia o desenho (Ctrl++)"));
    // Also added to the dialog, like undo and redo, so their shortcuts work with focus anywhere in
    // the window.
    for (QAction* a : {grade_, reduz, amplia})
        addAction(a);
    return barra;
}

QWidget* DesenhistaRelatorio::criaArvore()
{
    arvore_ = new QTreeWidget;
    arvore_->setObjectName(QStringLiteral("arvore"));
    arvore_->setHeaderLabels({QStringLiteral("Componente"), QStringLiteral("Conteúdo")});
    arvore_->setToolTip(QStringLiteral("Bandas na ordem de impressão e seus itens; selecione para editar"));
    // The root node stands for the whole report and stores no component address. Choosing it reads
    // 0 and selects nothing.
    auto* raiz = new QTreeWidgetItem(arvore_, {edicao_->relatorio().objectName(), QStringLiteral("Relatório")});
    preencheArvore(raiz, edicao_->relatorio());
    arvore_->expandAll();
    arvore_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // Each tree node stores its component's address under Qt::UserRole; this turns it back into a
    // QObject* for seleciona.
    connect(arvore_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* atual) {
        if (atual)
            seleciona(reinterpret_cast<QObject*>(atual->data(0, Qt::UserRole).value<quintptr>()));
    });
    return arvore_;
}

void DesenhistaRelatorio::preencheArvore(QTreeWidgetItem* pai, const Relatorio& relatorio)
{
    // Records the link both ways: on the node for tree clicks, and in nosArvore_ so seleciona and
    // componenteAlterado can find the node.
    const auto registra = [this](QTreeWidgetItem* no, QObject* componente) {
        no->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(componente)));
        nosArvore_[componente] = no;
    };
    // A std::function lets the lambda call itself for items nested in items. A sub-report is
    // listed under its owning item, with its own bands in print order.
    const std::function<void(QTreeWidgetItem*, const std::vector<ItemRelatorio*>&)> itens =
        [&](QTreeWidgetItem* dono, const std::vector<ItemRelatorio*>& lista) {
            for (ItemRelatorio* i : lista) {
                auto* no = new QTreeWidgetItem(dono, {i->objectName(), resumoDoItem(*i)});
                registra(no, i);
                marcaOculto(no, i->visivel());
                itens(no, i->itens());
                if (const Relatorio* sub = i->subRelatorio())
                    preencheArvore(no, *sub);
            }
        };
    // Bands appear in the order bandasNaOrdem gives; items keep their stored order beneath them.
    for (Banda* b : bandasNaOrdem(relatorio)) {
        auto* no = new QTreeWidgetItem(pai, {b->objectName(), nomeDoTipo(b->tipo())});
        registra(no, b);
        marcaOculto(no, b->visivel());
        itens(no, b->itens());
    }
}

QWidget* DesenhistaRelatorio::criaPropriedades()
{
    auto* grupo = new QGroupBox(QStringLiteral("Propriedades"));
    auto* form = new QFormLayout(grupo);

    nome_ = new QLabel;
    nome_->setObjectName(QStringLiteral("propNome"));
    nome_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("Nome:"), nome_);

    texto_ = new QLineEdit;
    texto_->setObjectName(QStringLiteral("propTexto"));
    texto_->setToolTip(QStringLiteral("Texto impresso pelo rótulo"));
    form->addRow(QStringLiteral("&Rótulo:"), texto_);
    // Every textChanged becomes an edit through editaItem, which ignores it while the form is
    // being filled.
    connect(texto_, &QLineEdit::textChanged, this, [this](const QString& v) {
        editaItem(QStringLiteral("Rótulo"), [&](PropriedadesItem& p) { p.texto = v; });
    });

    campo_ = new QComboBox;
    campo_->setObjectName(QStringLiteral("propCampo"));
    campo_->setEditable(true);
    campo_->addItems(camposDoModelo(edicao_->relatorio()));
    // With NoInsert, typing a name that is not in the list still edits the item's field but does
    // not add the name to the list.
    campo_->setInsertPolicy(QComboBox::NoInsert);
    campo_->setToolTip(QStringLiteral("Campo dos dados impresso (ou somado) pelo item"));
    form->addRow(QStringLiteral("&Campo:"), campo_);
    connect(campo_, &QComboBox::currentTextChanged, this, [this](const QString& v) {
        editaItem(QStringLiteral("Campo"), [&](PropriedadesItem& p) { p.campo = v; });
    });

    formato_ = new QLineEdit;
    formato_->setObjectName(QStringLiteral("propFormato"));
    formato_->setToolTip(QStringLiteral("Formato de exibição do valor, por exemplo #,0.00;-#,0.00"));
    form->addRow(QStringLiteral("&Formato:"), formato_);
    connect(formato_, &QLineEdit::textChanged, this, [this](const QString& v) {
        editaItem(QStringLiteral("Formato"), [&](PropriedadesItem& p) { p.formato = v; });
    });

    // Positions may go down to −1000 mm while sizes start at 0; both go up to 10000 mm.
    esquerda_ = criaMedida(QStringLiteral("propEsquerda"), QStringLiteral("Distância da borda esquerda da banda"),
                           -1000, 10000);
    topo_ = criaMedida(QStringLiteral("propTopo"), QStringLiteral("Distância do topo da banda"), -1000, 10000);
    largura_ = criaMedida(QStringLiteral("propLargura"), QStringLiteral("Largura do item"), 0, 10000);
    altura_ = criaMedida(QStringLiteral("propAltura"), QStringLiteral("Altura do item"), 0, 10000);
    form->addRow(QStringLiteral("&Esquerda:"), esquerda_);
    form->addRow(QStringLiteral("&Topo:"), topo_);
    form->addRow(QStringLiteral("&Largura:"), largura_);
    form->addRow(QStringLiteral("Altu&ra:"), altura_);
    // liga connects a spin box so that each value change copies the item's properties, applies
    // muda with the new value and records the result under the given description.
    const auto liga = [this](QDoubleSpinBox* s, const QString& descricao, auto muda) {
        connect(s, &QDoubleSpinBox::valueChanged, this,
                [this, descricao, muda](double v) { editaItem(descricao, [&](PropriedadesItem& p) { muda(p, v); }); });
    };
    // moveLeft and moveTop keep the size, while setWidth and setHeight keep the top-left corner.
    liga(esquerda_, QStringLiteral("Esquerda"), [](PropriedadesItem& p, double v) { p.area.moveLeft(v); });
    liga(topo_, QStringLiteral("Topo"), [](PropriedadesItem& p, double v) { p.area.moveTop(v); });
    liga(largura_, QStringLiteral("Largura"), [](PropriedadesItem& p, double v) { p.area.setWidth(v); });
    liga(altura_, QStringLiteral("Altura"), [](PropriedadesItem& p, double v) { p.area.setHeight(v); });

    fonteFamilia_ = new QComboBox;
    fonteFamilia_->setObjectName(QStringLiteral("propFonteFamilia"));
    fonteFamilia_->setEditable(true);
    fonteFamilia_->setInsertPolicy(QComboBox::NoInsert);
    fonteFamilia_->addItems(QFontDatabase::families());
    fonteFamilia_->setToolTip(QStringLiteral("Família da fonte"));
    form->addRow(QStringLiteral("F&onte:"), fonteFamilia_);
    connect(fonteFamilia_, &QComboBox::currentTextChanged, this, [this](const QString& v) {
        editaItem(QStringLiteral("Fonte"), [&](PropriedadesItem& p) { p.fonte.familia = v; });
    });
    fonteTamanho_ = criaMedida(QStringLiteral("propFonteTamanho"), QStringLiteral("Tamanho da fonte em pontos"), 1,
                               1000, QStringLiteral(" pt"));
    form->addRow(QStringLiteral("Ta&manho:"), fonteTamanho_);
    liga(fonteTamanho_, QStringLiteral("Tamanho da fonte"), [](PropriedadesItem& p, double v) { p.fonte.tamanho = v; });

    negrito_ = criaOpcao(QStringLiteral("propNegrito"), QStringLiteral("&Negrito"), QStringLiteral("Fonte em negrito"));
    italico_ = criaOpcao(QStringLiteral("propItalico"), QStringLiteral("&Itálico"), QStringLiteral("Fonte em itálico"));
    auto* estilo = new QHBoxLayout;
    estilo->addWidget(negrito_);
    estilo->addWidget(italico_);
    form->addRow(QString(), estilo);
    connect(negrito_, &QCheckBox::toggled, this, [this](bool v) {
        editaItem(QStringLiteral("Negrito"), [&](PropriedadesItem& p) { p.fonte.negrito = v; });
    });
    connect(italico_, &QCheckBox::toggled, this, [this](bool v) {
        editaItem(QStringLiteral("Itálico"), [&](PropriedadesItem& p) { p.fonte.italico = v; });
    });

    alinhamento_ = new QComboBox;
    alinhamento_->setObjectName(QStringLiteral("propAlinhamento"));
    alinhamento_->addItem(QStringLiteral("Esquerda"), int(Alinhamento::Esquerda));
    alinhamento_->addItem(QStringLiteral("Centro"), int(Alinhamento::Centro));
    alinhamento_->addItem(QStringLiteral("Direita"), int(Alinhamento::Direita));
    alinhamento_->setToolTip(QStringLiteral("Alinhamento do texto na caixa do item"));
    form->addRow(QStringLiteral("Alin&hamento:"), alinhamento_);
    // The index is mapped back through the item data, so the enum value is stored rather than the
    // position in the list.
    connect(alinhamento_, &QComboBox::currentIndexChanged, this, [this](int i) {
        editaItem(QStringLiteral("Alinhamento"),
                  [&](PropriedadesItem& p) { p.alinhamento = Alinhamento(alinhamento_->itemData(i).toInt()); });
    });

    espessura_ = criaMedida(QStringLiteral("propEspessura"), QStringLiteral("Espessura da linha ou da borda"), 0, 100);
    // Finer step than the other measures, since borders are thin.
    espessura_->setSingleStep(0.1);
    form->addRow(QStringLiteral("Es&pessura:"), espessura_);
    liga(espessura_, QStringLiteral("Espessura"), [](PropriedadesItem& p, double v) { p.espessura = v; });

    quebraTexto_ = criaOpcao(QStringLiteral("propQuebraTexto"), QStringLiteral("&Quebrar texto em linhas"),
                             QStringLiteral("Texto longo continua nas linhas de baixo e a banda cresce"));
    form->addRow(QString(), quebraTexto_);
    connect(quebraTexto_, &QCheckBox::toggled, this, [this](bool v) {
        editaItem(QStringLiteral("Quebra de texto"), [&](PropriedadesItem& p) { p.quebraTexto = v; });
    });

    visivel_ = criaOpcao(QStringLiteral("propVisivel"), QStringLiteral("&Visível"),
                         QStringLiteral("Desmarque para não imprimir o item ou a banda"));
    form->addRow(QString(), visivel_);
    connect(visivel_, &QCheckBox::toggled, this, [this](bool v) {
        // One checkbox serves both items and bands. editaItem acts only when an item is selected
        // and editaBanda only when a band is, so at most one of the two calls records a change.
        editaItem(QStringLiteral("Visibilidade"), [&](PropriedadesItem& p) { p.visivel = v; });
        editaBanda(QStringLiteral("Visibilidade"), [&](PropriedadesBanda& p) { p.visivel = v; });
    });

    alturaBanda_ =
        criaMedida(QStringLiteral("propAlturaBanda"), QStringLiteral("Altura da banda como desenhada"), 0, 10000);
    form->addRow(QStringLiteral("Altura da &banda:"), alturaBanda_);
    connect(alturaBanda_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        editaBanda(QStringLiteral("Altura da banda"), [&](PropriedadesBanda& p) { p.altura = v; });
    });

    // Placed in a scroll area so every row of the form can be reached when the window is short.
    auto* rolagem = new QScrollArea;
    rolagem->setWidget(grupo);
    rolagem->setWidgetResizable(true);
    return rolagem;
}

QWidget* DesenhistaRelatorio::criaPrevia()
{
    auto* painel = new QWidget;
    auto* barra = new QToolBar;
    barra->addWidget(new QLabel(QStringLiteral(" Prévia ")));
    // Previous and next move within navegacao_ and redraw from the pages already built, with no
    // new layout run.
    anteriorPrevia_ = barra->addAction(QStringLiteral("Anterior"), this, [this] {
        navegacao_.anterior();
        mostraPaginaPrevia();
    });
    anteriorPrevia_->setObjectName(QStringLiteral("acaoPreviaAnterior"));
    anteriorPrevia_->setToolTip(QStringLiteral("Página anterior da prévia"));
    rotuloPrevia_ = new QLabel;
    rotuloPrevia_->setObjectName(QStringLiteral("previaPagina"));
    barra->addWidget(rotuloPrevia_);
    proximaPrevia_ = barra->addAction(QStringLiteral("Próxima"), this, [this] {
        navegacao_.proxima();
        mostraPaginaPrevia();
    });
    proximaPrevia_->setObjectName(QStringLiteral("acaoPreviaProxima"));
    proximaPrevia_->setToolTip(QStringLiteral("Próxima página da prévia"));
    barra->addSeparator();
    // Zooming the preview changes only the render resolution of the current page.
    barra->addAction(QStringLiteral("Reduzir prévia"), this, [this] {
        navegacao_.afasta();
        mostraPaginaPrevia();
    });
    barra->addAction(QStringLiteral("Ampliar prévia"), this, [this] {
        navegacao_.aproxima();
        mostraPaginaPrevia();
    });

    mensagemPrevia_ = new QLabel;
    mensagemPrevia_->setObjectName(QStringLiteral("previaMensagem"));
    mensagemPrevia_->setWordWrap(true);
    mensagemPrevia_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until a preview fails; the text can be selected and copied.
    mensagemPrevia_->setStyleSheet(QStringLiteral("color: #a00000; padding: 4px;"));
    mensagemPrevia_->hide();

    folhaPrevia_ = new QLabel;
    folhaPrevia_->setObjectName(QStringLiteral("previaFolha"));
    folhaPrevia_->setAlignment(Qt::AlignCenter);
    auto* rolagem = new QScrollArea;
    rolagem->setWidget(folhaPrevia_);
    rolagem->setWidgetResizable(true);
    rolagem->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra);
    layout->addWidget(mensagemPrevia_);
    layout->addWidget(rolagem, 1);
    return painel;
}

QWidget* DesenhistaRelatorio::criaRodape()
{
    auto* rodape = new QWidget;
    status_ = new QStatusBar;
    status_->setObjectName(QStringLiteral("status"));
    status_->setSizeGripEnabled(false);

    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"));
    cancelar->setObjectName(QStringLiteral("botaoCancelar"));
    cancelar->setToolTip(QStringLiteral("Fecha sem aplicar o desenho (Esc)"));
    auto* concluir = new QPushButton(QStringLiteral("Concluir"));
    concluir->setObjectName(QStringLiteral("botaoConcluir"));
    concluir->setToolTip(QStringLiteral("Fecha o desenho (Ctrl+Enter)"));
    // Enter in an editor confirms the editor, never the whole window.
    for (QPushButton* b : {cancelar, concluir}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(concluir, &QPushButton::clicked, this, &QDialog::accept);
    // Ctrl with either Return or the keypad Enter accepts the dialog.
    for (const QKeySequence& tecla : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(tecla, this), &QShortcut::activated, this, &QDialog::accept);

    auto* layout = new QHBoxLayout(rodape);
    layout->setContentsMargins(6, 2, 6, 6);
    layout->addWidget(status_, 1);
    layout->addWidget(cancelar);
    layout->addWidget(concluir);
    return rodape;
}

void DesenhistaRelatorio::ordenaTabulacao()
{
    // Tab moves from the tree to the surface, down the form, then to Cancelar and Concluir. The
    // buttons are found by object name because criaRodape keeps no pointers to them.
    const QList<QWidget*> ordem{arvore_,
                                superficie_,
                                texto_,
                                campo_,
                                formato_,
                                esquerda_,
                                topo_,
                                largura_,
                                altura_,
                                fonteFamilia_,
                                fonteTamanho_,
                                negrito_,
                                italico_,
                                alinhamento_,
                                espessura_,
                                quebraTexto_,
                                visivel_,
                                alturaBanda_,
                                findChild<QPushButton*>(QStringLiteral("botaoCancelar")),
                                findChild<QPushButton*>(QStringLiteral("botaoConcluir"))};
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

// ----- selection and editing ----------------------------------------------------------------------

void DesenhistaRelatorio::seleciona(QObject* componente)
{
    // Reselecting the same component does nothing, but nullptr always gets through, so clearing
    // the selection refreshes the form.
    if (componente == selecionado_ && componente)
        return;
    selecionado_ = componente;
    superficie_->seleciona(componente);
    {
        // Blocks the tree's signals so that setting its current item does not call seleciona
        // again.
        const QSignalBlocker bloqueio(arvore_);
        const auto no = nosArvore_.find(componente);
        // A component with no node, nullptr included, clears the tree's current item.
        arvore_->setCurrentItem(no == nosArvore_.end() ? nullptr : no->second);
        if (no != nosArvore_.end())
            arvore_->scrollToItem(no->second);
    }
    habilitaPropriedades();
    mostraPropriedades();
}

// Enables the editors that apply: a Rotulo edits its text, Campo and Soma edit field and format,
// text types take font, alignment and wrapping, lines and rectangles take thickness, items take
// position and size, and bands take height. Visibility applies to both items and bands.
void DesenhistaRelatorio::habilitaPropriedades()
{
    const auto* item = qobject_cast<const ItemRelatorio*>(selecionado_);
    const bool banda = qobject_cast<const Banda*>(selecionado_) != nullptr;
    const bool texto = item && temTexto(item->tipo());
    texto_->setEnabled(item && item->tipo() == TipoItem::Rotulo);
    campo_->setEnabled(item && temCampo(item->tipo()));
    formato_->setEnabled(item && temCampo(item->tipo()));
    for (QWidget* w : std::initializer_list<QWidget*>{esquerda_, topo_, largura_, altura_})
        w->setEnabled(item);
    for (QWidget* w :
         std::initializer_list<QWidget*>{fonteFamilia_, fonteTamanho_, negrito_, italico_, alinhamento_, quebraTexto_})
        w->setEnabled(texto);
    espessura_->setEnabled(item && temEspessura(item->tipo()));
    visivel_->setEnabled(item || banda);
    alturaBanda_->setEnabled(banda);
}

void DesenhistaRelatorio::mostraPropriedades()
{
    // preenchendo_ stays raised while values go in, so the editors' change signals reach editaItem
    // and editaBanda and are dropped there.
    preenchendo_ = true;
    if (const auto* item = qobject_cast<const ItemRelatorio*>(selecionado_)) {
        const PropriedadesItem p = propriedadesDe(*item);
        nome_->setText(item->objectName());
        poe(texto_, p.texto);
        poe(campo_, p.campo);
        poe(formato_, p.formato);
        poe(esquerda_, p.area.x());
        poe(topo_, p.area.y());
        poe(largura_, p.area.width());
        poe(altura_, p.area.height());
        poe(fonteFamilia_, p.fonte.familia);
        poe(fonteTamanho_, p.fonte.tamanho);
        poe(negrito_, p.fonte.negrito);
        poe(italico_, p.fonte.italico);
        // Finds the alignment by its enum value; an unknown value gives index −1, which leaves no
        // entry chosen.
        alinhamento_->setCurrentIndex(alinhamento_->findData(int(p.alinhamento)));
        poe(espessura_, p.espessura);
        poe(quebraTexto_, p.quebraTexto);
        poe(visivel_, p.visivel);
        // The status line shows the item's position; a band instead shows its name, type and
        // height, plus ", oculta" when it is hidden.
        mostraPosicao(item->objectName(), p.area);
    } else if (const auto* banda = qobject_cast<const Banda*>(selecionado_)) {
        nome_->setText(banda->objectName());
        poe(alturaBanda_, banda->altura);
        poe(visivel_, banda->visivel());
        status_->showMessage(QStringLiteral("%1 (%2) — altura %3%4")
                                 .arg(banda->objectName(), nomeDoTipo(banda->tipo()), mm(banda->altura),
                                      banda->visivel() ? QString() : QStringLiteral(", oculta")));
    } else {
        nome_->clear();
        status_->showMessage(QStringLiteral("Selecione uma banda ou um item no desenho ou na lista."));
    }
    preenchendo_ = false;
}

void DesenhistaRelatorio::mostraPosicao(const QString& nome, const QRectF& area)
{
    status_->showMessage(QStringLiteral("%1 — esquerda %2, topo %3, largura %4, altura %5")
                             .arg(nome, mm(area.x()), mm(area.y()), mm(area.width()), mm(area.height())));
}

template <typename Muda>
void DesenhistaRelatorio::editaItem(const QString& descricao, Muda muda)
{
    // Copies the item's current properties, lets muda change one of them, and hands the whole set
    // to edicao_ with the description.
    auto* item = qobject_cast<ItemRelatorio*>(selecionado_);
    // Skipped while the form is being filled or when no item is selected.
    if (preenchendo_ || !item)
        return;
    PropriedadesItem p = propriedadesDe(*item);
    muda(p);
    edicao_->altera(*item, p, descricao, true);
}

template <typename Muda>
void DesenhistaRelatorio::editaBanda(const QString& descricao, Muda muda)
{
    auto* banda = qobject_cast<Banda*>(selecionado_);
    if (preenchendo_ || !banda)
        return;
    PropriedadesBanda p = propriedadesDe(*banda);
    muda(p);
    edicao_->altera(*banda, p, descricao, true);
}

void DesenhistaRelatorio::marcaOculto(QTreeWidgetItem* no, bool visivel)
{
    // Hidden components are drawn in the placeholder colour and get a tooltip saying they are not
    // printed.
    no->setForeground(0, visivel ? palette().text() : palette().placeholderText());
    no->setToolTip(0, visivel ? QString() : QStringLiteral("Oculto: não é impresso"));
}

void DesenhistaRelatorio::componenteAlterado(QObject* componente)
{
    if (auto* item = qobject_cast<ItemRelatorio*>(componente)) {
        // at() requires every changed item or band to have a node created by preencheArvore.
        QTreeWidgetItem* no = nosArvore_.at(item);
        no->setText(1, resumoDoItem(*item));
        marcaOculto(no, item->visivel());
    } else if (auto* banda = qobject_cast<Banda*>(componente)) {
        marcaOculto(nosArvore_.at(banda), banda->visivel());
    }
    // Only the selected component's form is refilled, and poe leaves an editor alone when its
    // value already matches.
    if (componente == selecionado_)
        mostraPropriedades();
    // Restarting rather than starting once means the preview is rebuilt kEsperaPrevia after the
    // last change.
    temporizadorPrevia_.start(kEsperaPrevia);
}

// ----- preview ------------------------------------------------------------------------------------

void DesenhistaRelatorio::atualizaPrevia()
{
    // Without a callback there is no preview, and the panel stays empty.
    if (!previa_)
        return;
    try {
        // Lays out the current template bytes. An exception clears the pages and shows its message
        // both in the panel and in the status bar.
        paginas_ = previa_(modelo());
        mensagemPrevia_->hide();
    } catch (const std::exception& e) {
        paginas_.clear();
        const QString texto =
            QStringLiteral("Não foi possível montar a prévia: %1").arg(ui::comQuebrasDeLinha(ui::textoDoErro(e)));
        mensagemPrevia_->setText(texto);
        mensagemPrevia_->show();
        status_->showMessage(texto);
    }
    // Navigation is rebuilt for the new page count but keeps page and zoom. vaiPara clamps the old
    // page, so page 5 of a run that now has 3 pages shows page 3.
    const int atual = navegacao_.atual();
    const double zoom = navegacao_.zoom();
    navegacao_ = NavegacaoPaginas(int(paginas_.size()));
    navegacao_.vaiPara(atual);
    navegacao_.defineZoom(zoom);
    mostraPaginaPrevia();
}

void DesenhistaRelatorio::mostraPaginaPrevia()
{
    rotuloPrevia_->setText(paginas_.empty() ? QStringLiteral(" Sem páginas ")
                                            : QLatin1Char(' ') + navegacao_.rotulo() + QLatin1Char(' '));
    anteriorPrevia_->setEnabled(navegacao_.podeVoltar());
    proximaPrevia_->setEnabled(navegacao_.podeAvancar());
    if (paginas_.empty()) {
        folhaPrevia_->clear();
        return;
    }
    // The zoom scales the screen's logical dpi: at 96 dpi and zoom 0.6 the page renders at 57.6
    // dpi, so a 210 mm width becomes about 476 pixels.
    const double dpi = logicalDpiX() * navegacao_.zoom();
    // atual() counts from 1, so 1 is subtracted to get the vector index.
    folhaPrevia_->setPixmap(QPixmap::fromImage(imagemDaPagina(paginas_[size_t(navegacao_.atual() - 1)], dpi)));
}

}  // namespace qarn::report
