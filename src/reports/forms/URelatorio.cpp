/*
 * Manages saved report layouts in a modal dialog: a list with date and default flag, a page
 * preview with zoom and paging, and buttons and a menu whose commands are methods of
 * TFRelatorioLogica. abre is the entry point. It creates the logic for one form and file, with the
 * window itself as its PerguntasGerenciador, runs the dialog and then discards the logic, so
 * handlers check logica_ first. Commands go through executa, which refills the list and rebuilds
 * the preview. The preview's pages are kept in paginas_ and drawn one at a time by desenhaPagina,
 * at a resolution taken from the viewport width and the zoom.
 */
#include "reports/forms/URelatorio.h"

#include "platform/report/Renderizador.h"
#include "platform/report/forms/DesenhistaRelatorio.h"
#include "platform/ui/Interface.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qarn::reports {

// Points at the live window: set in the constructor and cleared by the destructor only while it
// still points there.
TFRelatorio* FRelatorio = nullptr;

namespace {

const QString kGerador = QStringLiteral("Gerador de Relatórios");
// Each zoom click adds or removes 0.05, five points of the percentage shown.
constexpr double kPassoZoom = 0.05;

QString dataHora(const QDateTime& momento)
{
    // Day/month/year with 24-hour time, for the list's second column.
    return momento.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

}  // namespace

TFRelatorio::TFRelatorio(TdmRelatorios& loja, QWidget* parent)
    : ComPaginaVista<QDialog>(parent), loja_(loja), lvRelatorios(new QTreeWidget(this)),
      ppVisualizar(new QScrollArea(this)), folha_(new QLabel), ppStatus(new QLabel(this)),
      popFerramentas(new QMenu(this))
{
    FRelatorio = this;
    setObjectName(QStringLiteral("FRelatorio"));
    setWindowTitle(QStringLiteral("QARN 8.0"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    auto* titulo = new QLabel(QStringLiteral("   GERENCIADOR DE RELATÓRIOS"), this);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.3);
    titulo->setFont(negrito);

    auto* ferramentas = new QHBoxLayout;
    auto* BtnNovo = botao(QStringLiteral("BtnNovo"), QStringLiteral("&Incluir"),
                          QStringLiteral("Novo layout, a partir do desenho original do quadro"));
    auto* BtnAlterar = botao(QStringLiteral("BtnAlterar"), QStringLiteral("&Alterar"),
                             QStringLiteral("Abre o layout selecionado no desenho (duplo clique na lista)"));
    auto* BtnExcluir =
        botao(QStringLiteral("BtnExcluir"), QStringLiteral("&Excluir"), QStringLiteral("Exclui o layout selecionado"));
    auto* btnFerramentas = botao(QStringLiteral("btnFerramentas"), QStringLiteral("&Opções"),
                                 QStringLiteral("Renomear, copiar, salvar em arquivo, carregar de arquivo"));
    auto* BtnPadrao = botao(QStringLiteral("BtnPadrao"), QStringLiteral("&Padrão"),
                            QStringLiteral("Marca o layout selecionado para ser usado na impressão"));
    auto* btnOriginal = botao(QStringLiteral("btnOriginal"), QStringLiteral("O&riginal"),
                              QStringLiteral("Nenhum layout padrão: imprime o desenho original do quadro"));
    for (QPushButton* b : {BtnNovo, BtnAlterar, BtnExcluir, btnFerramentas})
        ferramentas->addWidget(b);
    ferramentas->addStretch();
    ferramentas->addWidget(BtnPadrao);
    ferramentas->addWidget(btnOriginal);

    const auto acao = [this](const char* nome, const QString& texto, void (TFRelatorioLogica::*comando)()) {
        // Each menu entry runs its logic command through executa, so errors are shown and the list
        // is refreshed as with the buttons.
        QAction* a = popFerramentas->addAction(texto, this, [this, comando] { executa(comando); });
        a->setObjectName(QString::fromLatin1(nome));
    };
    acao("Renomear1", QStringLiteral("Renomear"), &TFRelatorioLogica::Renomear1Click);
    acao("Copiar1", QStringLiteral("Copiar"), &TFRelatorioLogica::Copiar1Click);
    acao("SalvaremArquivo1", QStringLiteral("Salvar em Arquivo"), &TFRelatorioLogica::SalvaremArquivo1Click);
    acao("CarregardeArquivo1", QStringLiteral("Carregar de Arquivo"), &TFRelatorioLogica::CarregardeArquivo1Click);

    popFerramentas->setObjectName(QStringLiteral("popFerramentas"));
    auto* faixa = new QLabel(QStringLiteral("Selecione o Relatório Abaixo"), this);
    lvRelatorios->setObjectName(QStringLiteral("lvRelatorios"));
    lvRelatorios->setHeaderLabels(
        {QStringLiteral("Nome do Relatório"), QStringLiteral("Data/Hora"), QStringLiteral("Padrão")});
    lvRelatorios->setColumnWidth(0, 420);
    lvRelatorios->setColumnWidth(1, 140);
    lvRelatorios->setRootIsDecorated(false);
    lvRelatorios->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvRelatorios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvRelatorios->setMaximumHeight(180);

    ppVisualizar->setObjectName(QStringLiteral("ppVisualizar"));
    folha_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ppVisualizar->setWidget(folha_);
    ppVisualizar->setWidgetResizable(true);
    ppVisualizar->setBackgroundRole(QPalette::Dark);

    btnCancelar =
        botao(QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), QStringLiteral("Cancela a visualização"));
    ppStatus->setObjectName(QStringLiteral("ppStatus"));
    auto* linhaStatus = new QHBoxLayout;
    linhaStatus->addWidget(btnCancelar);
    linhaStatus->addWidget(ppStatus, 1);

    auto* btnZM = botao(QStringLiteral("btnZM"), QStringLiteral("+"), QStringLiteral("Aumenta o zoom em 5%"));
    auto* btnZN = botao(QStringLiteral("btnZN"), QStringLiteral("−"), QStringLiteral("Diminui o zoom em 5%"));
    btnPaginaAnterior =
        botao(QStringLiteral("btnPaginaAnterior"), QStringLiteral("<"), QStringLiteral("Página anterior (Page Up)"));
    btnPaginaSeguinte =
        botao(QStringLiteral("btnPaginaSeguinte"), QStringLiteral(">"), QStringLiteral("Página seguinte (Page Down)"));
    btnPaginaAnterior->setShortcut(QKeySequence(Qt::Key_PageUp));
    btnPaginaSeguinte->setShortcut(QKeySequence(Qt::Key_PageDown));
    auto* BtnOK = botao(QStringLiteral("BtnOK"), QStringLiteral("Ok"),
                        QStringLiteral("Confirma e usa o layout padrão na próxima impressão"));
    auto* btnSair = botao(QStringLiteral("btnSair"), QStringLiteral("Sair"), QString());
    BtnOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btnSair->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    auto* rodape = new QHBoxLayout;
    for (QPushButton* b : {btnZM, btnZN, btnPaginaAnterior, btnPaginaSeguinte})
        rodape->addWidget(b);
    rodape->addStretch();
    rodape->addWidget(BtnOK);
    rodape->addWidget(btnSair);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(ferramentas);
    layout->addWidget(faixa);
    layout->addWidget(lvRelatorios);
    layout->addWidget(ppVisualizar, 1);
    layout->addLayout(linhaStatus);
    layout->addLayout(rodape);

    connect(BtnNovo, &QPushButton::clicked, this, [this] { executa(&TFRelatorioLogica::BtnNovoClick); });
    connect(BtnAlterar, &QPushButton::clicked, this, [this] { executa(&TFRelatorioLogica::BtnAlterarClick); });
    connect(lvRelatorios, &QTreeWidget::itemDoubleClicked, this,
            [this] { executa(&TFRelatorioLogica::BtnAlterarClick); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { executa(&TFRelatorioLogica::BtnExcluirClick); });
    connect(btnFerramentas, &QPushButton::clicked, this, [this, btnFerramentas] {
        popFerramentas->popup(btnFerramentas->mapToGlobal(btnFerramentas->rect().bottomLeft()));
    });
    connect(BtnPadrao, &QPushButton::clicked, this, [this] { executa(&TFRelatorioLogica::BtnPadraoClick); });
    connect(btnOriginal, &QPushButton::clicked, this, [this] { executa(&TFRelatorioLogica::btnOriginalClick); });
    // mostraLista clears and refills the list, which fires this signal; mostrando_ keeps those
    // changes from regenerating the preview.
    connect(lvRelatorios, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!mostrando_)
            lvRelatoriosSelectItem();
    });
    connect(btnCancelar, &QPushButton::clicked, this, &TFRelatorio::cancelaPrevia);
    // Zoom and page buttons only change navegacao_ and redraw; the pages themselves are not
    // rebuilt.
    connect(btnZM, &QPushButton::clicked, this, [this] {
        navegacao_.defineZoom(navegacao_.zoom() + kPassoZoom);
        desenhaPagina();
    });
    connect(btnZN, &QPushButton::clicked, this, [this] {
        navegacao_.defineZoom(navegacao_.zoom() - kPassoZoom);
        desenhaPagina();
    });
    connect(btnPaginaAnterior, &QPushButton::clicked, this, [this] {
        navegacao_.anterior();
        desenhaPagina();
    });
    connect(btnPaginaSeguinte, &QPushButton::clicked, this, [this] {
        navegacao_.proxima();
        desenhaPagina();
    });
    // Accepting here makes abre return true; Sair and closing the window reject.
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        executa(&TFRelatorioLogica::BtnOKClick);
        accept();
    });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    const QSize tela = screen()->availableGeometry().size();
    // 80% of the available width and 85% of the height: 1536×918 on a 1920×1080 screen.
    resize(tela.width() * 8 / 10, tela.height() * 85 / 100);
}

TFRelatorio::~TFRelatorio()
{
    if (FRelatorio == this)
        FRelatorio = nullptr;
}

QPushButton* TFRelatorio::botao(const QString& nome, const QString& texto, const QString& dica)
{
    auto* b = new QPushButton(texto, this);
    b->setObjectName(nome);
    b->setToolTip(dica);
    // Buttons in a dialog are auto-default, so Enter would press whichever has focus; turning that
    // off keeps Enter from firing a command.
    b->setAutoDefault(false);
    return b;
}

bool TFRelatorio::abre(const QString& Formulario, const QString& Arquivo, ModuloQuadroSaude& Relatorio)
{
    PerguntasGerenciador& perguntas = *this;
    // A fresh logic per call ties this run to Relatorio and to this window's questions; it is
    // destroyed after exec, so nothing holds Relatorio once abre returns.
    logica_ = std::make_unique<TFRelatorioLogica>(loja_, Relatorio, perguntas);
    logica_->Formulario = Formulario;
    logica_->Arquivo = Arquivo;
    const bool confirmado = exec() == QDialog::Accepted;
    logica_.reset();
    // Pages and image are dropped too, so a later call does not show this preview before its own
    // is built.
    paginas_.clear();
    folha_->clear();
    return confirmado;
}

void TFRelatorio::showEvent(QShowEvent* event)
{
    ComPaginaVista<QDialog>::showEvent(event);
    // A show without abre has no logic and leaves the window empty.
    if (!logica_)
        return;
    logica_->PreencheRelatorios();
    mostraLista();
    // Selecting the first row lets the selection handler build that layout's preview when the
    // selection changes; with no layouts the logic's own preview is shown instead.
    if (!logica_->layouts().empty())
        lvRelatorios->setCurrentItem(lvRelatorios->topLevelItem(0));
    else
        mostraPrevia(logica_->previa());
}

void TFRelatorio::resizeEvent(QResizeEvent* event)
{
    ComPaginaVista<QDialog>::resizeEvent(event);
    // Redrawing on resize keeps the page matched to the new viewport width.
    desenhaPagina();
}

void TFRelatorio::mostraLista()
{
    mostrando_ = true;
    lvRelatorios->clear();
    const QIcon linha = style()->standardIcon(QStyle::SP_FileIcon);
    for (const LayoutGuardado& l : logica_->layouts()) {
        auto* item = new QTreeWidgetItem(
            lvRelatorios, {l.nome, dataHora(l.modificado), l.padrao ? QStringLiteral("S") : QStringLiteral("N")});
        item->setIcon(0, linha);
        if (l.protegido)
            item->setToolTip(0, QStringLiteral("Layout fornecido com o sistema: pode ser copiado, não alterado"));
    }
    // The list is rebuilt from scratch each time; the logic's selected index, when it has one,
    // picks the current row.
    if (const std::optional<size_t> s = logica_->selecionado())
        lvRelatorios->setCurrentItem(lvRelatorios->topLevelItem(int(*s)));
    mostrando_ = false;
}

void TFRelatorio::lvRelatoriosSelectItem()
{
    const int linha = lvRelatorios->indexOfTopLevelItem(lvRelatorios->currentItem());
    // indexOfTopLevelItem gives -1 when no row is current, as right after clear.
    if (linha < 0 || !logica_)
        return;
    ppStatus->setText(QStringLiteral("Gerando a visualização…"));
    // The logic decides whether a preview can be built for the row; when it cannot, the preview is
    // cleared and the status says it was cancelled.
    if (logica_->lvRelatoriosSelectItem(size_t(linha)))
        mostraPrevia(logica_->previa());
    else
        cancelaPrevia();
    // Only the current row gets the arrow icon; every other row goes back to the file icon.
    const QIcon linhaIcone = style()->standardIcon(QStyle::SP_FileIcon);
    for (int i = 0; i < lvRelatorios->topLevelItemCount(); ++i)
        lvRelatorios->topLevelItem(i)->setIcon(0,
                                               i == linha ? style()->standardIcon(QStyle::SP_ArrowRight) : linhaIcone);
}

void TFRelatorio::mostraPrevia(std::vector<report::Pagina> paginas)
{
    paginas_ = std::move(paginas);
    // Navigation is rebuilt for the new page count but keeps the zoom, so switching layouts does
    // not undo the user's zoom.
    const double zoom = navegacao_.zoom();
    navegacao_ = report::NavegacaoPaginas(int(paginas_.size()));
    navegacao_.defineZoom(zoom);
    desenhaPagina();
}

// At zoom 100% the page fills the preview's width.
void TFRelatorio::desenhaPagina()
{
    btnPaginaAnterior->setEnabled(navegacao_.podeVoltar());
    btnPaginaSeguinte->setEnabled(navegacao_.podeAvancar());
    if (paginas_.empty()) {
        folha_->clear();
        return;
    }
    // atual() counts pages from 1, hence the -1.
    const report::Pagina& pagina = paginas_[size_t(navegacao_.atual() - 1)];
    const double larguraMm = pagina.tamanho.width();
    // The scroll bar's width is taken off in advance, so at 100% a page taller than the view still
    // fits across without a horizontal bar.
    const int largura = ppVisualizar->viewport()->width() - ppVisualizar->verticalScrollBar()->sizeHint().width();
    // Example: viewport 1000 px, scroll bar 17 px, page 210 mm wide: 983 / (210/25.4 ≈ 8.27 in) ≈
    // 119 dpi, times zoom 1.05 ≈ 125 dpi. The 10 dpi floor applies before the zoom, and a page of
    // zero width is drawn at 96 dpi.
    const double dpi = larguraMm > 0 ? std::max(10.0, largura / (larguraMm / 25.4)) * navegacao_.zoom() : 96;
    folha_->setPixmap(QPixmap::fromImage(report::imagemDaPagina(pagina, dpi)));
    ppStatus->setText(QStringLiteral("%1 — Zoom: %2%").arg(navegacao_.rotulo()).arg(zoomPercentual()));
}

int TFRelatorio::zoomPercentual() const
{
    // Rounded rather than truncated: two clicks of − from 1.0 leave 0.8999999999999999, which
    // truncation would show as 89% and lround shows as 90%.
    return int(std::lround(navegacao_.zoom() * 100));
}

void TFRelatorio::cancelaPrevia()
{
    // Also reached when the logic refuses a preview, not only from the Cancelar button.
    paginas_.clear();
    folha_->clear();
    ppStatus->setText(QStringLiteral("Visualização Cancelada"));
}

// Errors nobody handled reach the person as the program's default error box shows them; the list
// is filled again from the store either way.
void TFRelatorio::executa(void (TFRelatorioLogica::*comando)())
{
    // Outside abre there is no logic, and commands do nothing.
    if (!logica_)
        return;
    try {
        (logica_.get()->*comando)();
    } catch (...) {
        ui::mostraErro(std::current_exception());
    }
    // Runs after failures too, so the list and preview show the state the command left.
    mostraLista();
    // With a selected row its preview is rebuilt through the selection handler; without one the
    // logic's general preview is shown.
    if (logica_->selecionado())
        lvRelatoriosSelectItem();
    else
        mostraPrevia(logica_->previa());
}

std::optional<QString> TFRelatorio::nome(const QString& rotulo, const QString& atual)
{
    bool ok = false;
    const QString texto = QInputDialog::getText(this, kGerador, rotulo, QLineEdit::Normal, atual, &ok);
    // Cancel gives nullopt; OK with an empty field gives an empty string, not nullopt.
    return ok ? std::optional(texto) : std::nullopt;
}

bool TFRelatorio::confirma(const QString& texto, const QString& titulo)
{
    // Only a Yes answer counts as confirmation; No or closing the box gives false.
    return QMessageBox::question(this, titulo, ui::comQuebrasDeLinha(texto)) == QMessageBox::Yes;
}

std::optional<QString> TFRelatorio::arquivoParaSalvar(const QString& proposto)
{
    const QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar layout em arquivo"), proposto,
                                                         QStringLiteral("Brontel Relatorio (*.RTM)"));
    // An empty path from the dialog means it was cancelled.
    return arquivo.isEmpty() ? std::nullopt : std::optional(arquivo);
}

std::optional<QString> TFRelatorio::arquivoParaAbrir()
{
    const QString arquivo =
        QFileDialog::getOpenFileName(this, QStringLiteral("Carregar layout de arquivo"), QString(),
                                     QStringLiteral("Brontel Relatórios (RTM,EMP) (*.RTM *.EMP);;Todos (*.*) (*)"));
    return arquivo.isEmpty() ? std::nullopt : std::optional(arquivo);
}

std::optional<QByteArray> TFRelatorio::desenha(const QByteArray& modelo)
{
    // The designer gets a callback that asks the current logic for a preview of a model, so it can
    // show pages while editing.
    report::DesenhistaRelatorio desenhista(
        modelo, [this](const QByteArray& m) { return logica_->previaDe(m); }, this);
    // The whole screen even where no window manager maximises it.
    desenhista.setGeometry(screen()->availableGeometry());
    desenhista.setWindowState(desenhista.windowState() | Qt::WindowMaximized);
    // nullopt covers both a cancelled designer and an accepted one with no change, so an unchanged
    // model is never returned.
    if (desenhista.exec() != QDialog::Accepted || !desenhista.alterado())
        return std::nullopt;
    return desenhista.modelo();
}

}  // namespace qarn::reports
