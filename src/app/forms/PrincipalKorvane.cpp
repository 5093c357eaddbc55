/*
 * The module's main window, built in code: a banner with an exit button, a teal side bar holding
 * the statements button, an MDI area, the menus and a five-panel status bar. The constructor
 * builds every part. The first show runs FormShow once, which fills the caption and status panels
 * from the client record. The signature-definition opener comes from a static slot filled through
 * InstalaDefinicaoAssinaturas. The global FrmPrincipalKorvane points to the live window.
 */
#include "app/forms/PrincipalKorvane.h"

#include "app/Navegacao.h"
#include "app/forms/UMenuAnexos.h"
#include "controls/forms/UEFocCol.h"
#include "data/BaseDados.h"
#include "platform/ui/Interface.h"
#include "platform/ui/qt/Aplicacao.h"
#include "reports/PacoteExercicio.h"
#include "reports/forms/UAcompanhamento.h"
#include "reports/forms/UPacoteExercicio.h"
#include "windows/forms/UConsultaContas.h"
#include "windows/forms/UParametros.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qarn::app {

// Set by the constructor and cleared by the destructor only while it still points at that
// instance, so destroying an older window never clears a newer one.
TFrmPrincipalKorvane* FrmPrincipalKorvane = nullptr;

namespace {

// Shared by the side bar background and the header stripe of the statements icon.
const QColor kTeal(0, 128, 128);

// The banner picture: the module's name on the suite's teal.
class Banner final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Painted again at each size: the gradient spans the current width, and the texts are clipped
    // to width minus 90.
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        QLinearGradient fundo(0, 0, width(), 0);
        fundo.setColorAt(0, QColor(0, 96, 96));
        fundo.setColorAt(1, QColor(64, 168, 160));
        g.fillRect(rect(), fundo);
        g.setRenderHint(QPainter::Antialiasing);
        g.setBrush(Qt::white);
        g.setPen(Qt::NoPen);
        // A white disc with a cross built from two rectangles, 10x32 and 32x10. The disc (14+24,
        // 11+24), the upright (33+5, 19+16) and the bar (22+16, 30+5) all centre on (38, 35).
        g.drawEllipse(QRect(14, 11, 48, 48));
        g.setBrush(QColor(0, 128, 96));
        g.drawRect(QRect(33, 19, 10, 32));
        g.drawRect(QRect(22, 30, 32, 10));
        QFont titulo = font();
        titulo.setPixelSize(24);
        titulo.setBold(true);
        g.setFont(titulo);
        g.setPen(Qt::white);
        g.drawText(QRect(76, 8, width() - 90, 32), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Módulo Saúde"));
        QFont sub = font();
        sub.setPixelSize(13);
        g.setFont(sub);
        g.drawText(QRect(78, 38, width() - 90, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Demonstrativos da Aplicação em Saúde - Plano de Contas Vardex"));
    }
};

// The exit button's glyph: a door with an arrow leaving it.
QIcon iconeSair()
{
    // Drawn at run time on a transparent 32x32 pixmap, so the icon matches the size given to
    // SpeedButton1.
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::white, 2));
    g.setBrush(QColor(160, 48, 32));
    g.drawRect(5, 3, 14, 26);
    g.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    // The arrow's shaft runs from x 14 to x 29 at y 16, and the two head strokes meet at its tip
    // (29, 16).
    g.drawLine(14, 16, 29, 16);
    g.drawLine(24, 11, 29, 16);
    g.drawLine(24, 21, 29, 16);
    return QIcon(p);
}

// The glyph of "&Demonstrativos": a sheet with columns of figures.
QIcon iconeDemonstrativos()
{
    QPixmap p(40, 40);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(QColor(40, 40, 40), 1));
    g.setBrush(Qt::white);
    g.drawRect(6, 2, 28, 35);
    g.fillRect(9, 6, 22, 4, kTeal);
    // Six rows of figures, at y 13, 17, 21, 25, 29 and 33, with two bars each; 37 fails the test y
    // < 34.
    for (int y = 13; y < 34; y += 4) {
        g.fillRect(9, y, 10, 2, QColor(120, 120, 120));
        g.fillRect(22, y, 9, 2, QColor(0, 128, 96));
    }
    return QIcon(p);
}

Costura<TFrmPrincipalKorvane::AbreDefinicaoAssinaturas>& definicaoAssinaturasInstalada()
{
    // One opener slot per process, shared by every window and every installation.
    static Costura<TFrmPrincipalKorvane::AbreDefinicaoAssinaturas> costura;
    return costura;
}

}  // namespace

const TFrmPrincipalKorvane::AbreDefinicaoAssinaturas& TFrmPrincipalKorvane::abreDefinicaoAssinaturas()
{
    return definicaoAssinaturasInstalada().atual();
}

InstalaDefinicaoAssinaturas::InstalaDefinicaoAssinaturas(TFrmPrincipalKorvane::AbreDefinicaoAssinaturas abre)
    : Instalacao(definicaoAssinaturasInstalada(), std::move(abre))
{
}

TFrmPrincipalKorvane::TFrmPrincipalKorvane(QWidget* parent)
    : ComPaginaVista<QMainWindow>(parent), mdi_(new QMdiArea(this)), SpeedButton1(new QToolButton(this)),
      SpeedButton9(new QToolButton(this)),
      AcDefineAssina(new QAction(QStringLiteral("     Configurar Assinaturas"), this)),
      EvFocusColor1(new controls::TEvFocusColor(this))
{
    FrmPrincipalKorvane = this;
    setObjectName(QStringLiteral("FrmPrincipalKorvane"));
    setWindowTitle(kLegendaPrincipal);
    // The extra 70 pixels are the banner's fixed height in montaBanner.
    resize(905, 514 + 70);
    // Set before the window is first shown, because the page view on show passes this login to the
    // analytics client as its user id. It is empty when the variable is unset.
    data::sessao().SessaoLogin = qEnvironmentVariable("QARN_LOGIN");
    EvFocusColor1->setColor(QColor(192, 220, 192));
    EvFocusColor1->setChangeFont(false);

    // Menus are built first, and montaMenus enables AcDefineAssina from the opener installed at
    // that moment.
    montaMenus();
    auto* centro = new QWidget(this);
    auto* coluna = new QVBoxLayout(centro);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    coluna->addWidget(montaBanner());
    auto* corpo = new QHBoxLayout;
    corpo->setSpacing(0);
    corpo->addWidget(montaBarraLateral());
    mdi_->setObjectName(QStringLiteral("areaMdi"));
    mdi_->setBackground(QColor(236, 240, 240));
    // Stretch 1 gives the MDI area all the width left over by the side bar's fixed 127 pixels.
    corpo->addWidget(mdi_, 1);
    coluna->addLayout(corpo, 1);
    setCentralWidget(centro);
    // Fills paineis_, which FormShow indexes from 1 to 3, so it must run before the first show.
    montaStatus();
}

TFrmPrincipalKorvane::~TFrmPrincipalKorvane()
{
    if (FrmPrincipalKorvane == this)
        FrmPrincipalKorvane = nullptr;
}

void TFrmPrincipalKorvane::montaMenus()
{
    QMenuBar* barra = menuBar();
    barra->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* configuracoes = barra->addMenu(QStringLiteral("     Configurações e Parâmetros    "));
    configuracoes->setObjectName(QStringLiteral("ConfiguraeseParmetros1"));
    QAction* quadro2 = configuracoes->addAction(QStringLiteral("     Configuração para o Quadro 2    "));
    quadro2->setObjectName(QStringLiteral("ConfiguraoparaoQuadro21"));
    connect(quadro2, &QAction::triggered, this, &TFrmPrincipalKorvane::ConfiguraoparaoQuadro21Click);
    AcDefineAssina->setObjectName(QStringLiteral("AcDefineAssina"));
    // Read once here, so an opener installed after the window is built leaves the action disabled.
    AcDefineAssina->setEnabled(bool(abreDefinicaoAssinaturas()));
    connect(AcDefineAssina, &QAction::triggered, this, &TFrmPrincipalKorvane::AcDefineAssinaExecute);
    configuracoes->addAction(AcDefineAssina);
    QMenu* exercicio = barra->addMenu(QStringLiteral("  Exercício  "));
    exercicio->setObjectName(QStringLiteral("Exercicio1"));
    QAction* pacote = exercicio->addAction(QStringLiteral("Gerar pacote do exercício…"));
    pacote->setObjectName(QStringLiteral("AcPacoteExercicio"));
    connect(pacote, &QAction::triggered, this, &TFrmPrincipalKorvane::AcPacoteExercicioExecute);
    QAction* acompanhamento = exercicio->addAction(QStringLiteral("Acompanhamento da aplicação mínima"));
    acompanhamento->setObjectName(QStringLiteral("AcAcompanhamento"));
    connect(acompanhamento, &QAction::triggered, this, &TFrmPrincipalKorvane::AcAcompanhamentoExecute);
    QAction* consulta = barra->addAction(QStringLiteral("  Consulta   "));
    consulta->setObjectName(QStringLiteral("ConsultaparaConferencia1"));
    connect(consulta, &QAction::triggered, this, &TFrmPrincipalKorvane::ConsultaparaConferencia1Click);
}

QWidget* TFrmPrincipalKorvane::montaBanner()
{
    auto* PBase = new QWidget(this);
    PBase->setObjectName(QStringLiteral("PBase"));
    // This 70 is the banner height that the constructor's resize adds.
    PBase->setFixedHeight(70);
    auto* linha = new QHBoxLayout(PBase);
    linha->setContentsMargins(0, 0, 4, 0);
    linha->setSpacing(0);
    auto* Image1 = new Banner(PBase);
    Image1->setObjectName(QStringLiteral("Image1"));
    linha->addWidget(Image1, 1);
    // The button is created with the window as its parent and moved into the banner here.
    SpeedButton1->setParent(PBase);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setFixedSize(43, 60);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setIcon(iconeSair());
    SpeedButton1->setIconSize(QSize(32, 32));
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setToolTip(QStringLiteral("Sair"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmPrincipalKorvane::SpeedButton1Click);
    PBase->setAutoFillBackground(true);
    QPalette p = PBase->palette();
    p.setColor(QPalette::Window, QColor(64, 168, 160));
    PBase->setPalette(p);
    linha->addWidget(SpeedButton1, 0, Qt::AlignVCenter);
    return PBase;
}

QWidget* TFrmPrincipalKorvane::montaBarraLateral()
{
    auto* PMenu = new QWidget(this);
    PMenu->setObjectName(QStringLiteral("PMenu"));
    PMenu->setFixedWidth(127);
    PMenu->setAutoFillBackground(true);
    QPalette p = PMenu->palette();
    p.setColor(QPalette::Window, kTeal);
    PMenu->setPalette(p);
    auto* coluna = new QVBoxLayout(PMenu);
    coluna->setContentsMargins(7, 6, 7, 6);
    coluna->setSpacing(6);
    auto* grupo = new QLabel(QStringLiteral("Saúde"), PMenu);
    grupo->setObjectName(QStringLiteral("RzGroupBar1"));
    grupo->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: #0b2f3a; background: #d8ecec;"
                                        " border: 1px solid #9cc; padding: 3px; }"));
    coluna->addWidget(grupo);
    SpeedButton9->setParent(PMenu);
    SpeedButton9->setObjectName(QStringLiteral("SpeedButton9"));
    SpeedButton9->setText(QStringLiteral("&Demonstrativos"));
    SpeedButton9->setProperty("Tag", 99);
    SpeedButton9->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    SpeedButton9->setIcon(iconeDemonstrativos());
    SpeedButton9->setIconSize(QSize(40, 40));
    SpeedButton9->setFixedSize(113, 88);
    SpeedButton9->setAutoRaise(true);
    SpeedButton9->setCursor(Qt::PointingHandCursor);
    SpeedButton9->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; }"
                                               "QToolButton:hover, QToolButton:focus { background: #1a9a9a;"
                                               " border: 1px solid #bfe; }"));
    connect(SpeedButton9, &QToolButton::clicked, this, &TFrmPrincipalKorvane::SpeedButton9Click);
    coluna->addWidget(SpeedButton9, 0, Qt::AlignHCenter);
    coluna->addStretch();
    return PMenu;
}

void TFrmPrincipalKorvane::montaStatus()
{
    QStatusBar* barra = statusBar();
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    // The widths in pixels. A 0 makes the panel take the remaining width with stretch 1; the first
    // panel's 127 lines up with the side bar.
    const struct {
        int largura;
        Qt::Alignment alinhamento;
    } paineis[] = {{127, Qt::AlignCenter},
                   {300, Qt::AlignLeft | Qt::AlignVCenter},
                   {150, Qt::AlignLeft | Qt::AlignVCenter},
                   {120, Qt::AlignCenter},
                   {0, Qt::AlignLeft | Qt::AlignVCenter}};
    for (const auto& definicao : paineis) {
        auto* painel = new QLabel(barra);
        painel->setAlignment(definicao.alinhamento);
        painel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The designed width, wider when the text needs it (an entity's long name, say).
        if (definicao.largura > 0)
            painel->setMinimumWidth(definicao.largura);
        barra->addWidget(painel, definicao.largura > 0 ? 0 : 1);
        paineis_ << painel;
    }
}

QLabel* TFrmPrincipalKorvane::painelStatus(int indice) const
{
    // value() returns nullptr for an index outside the five panels.
    return paineis_.value(indice);
}

void TFrmPrincipalKorvane::showEvent(QShowEvent* evento)
{
    ComPaginaVista<QMainWindow>::showEvent(evento);
    // showEvent also fires when the window is shown again after being hidden; mostrada_ limits
    // FormShow to the first show. The base call above has already reported the page view.
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TFrmPrincipalKorvane::FormShow()
{
    const QString versao = data::VersaoArquivo();
    setWindowTitle(
        legendaPrincipal(QCoreApplication::applicationDirPath() + QLatin1Char('/') + nomeDoPrograma(), versao));
    // If reloading the client record throws, the error is shown and the status panels and
    // SufixoVersao keep their old values.
    try {
        data::dm->CADCLI->recarrega();
    } catch (const std::exception& e) {
        ui::atual().erro(ui::textoDoErro(e));
        return;
    }
    // Only panels 1 to 3 are filled; panels 0 and 4 stay empty.
    paineis_[1]->setText(data::dm->CADCLI->CLNT1());
    paineis_[2]->setText(textoUsuario(QCoreApplication::arguments()));
    paineis_[3]->setText(textoVersaoStatus(versao));
    data::sessao().SufixoVersao = data::sufixoVersao(data::dm->CADCLI->Exercicio());
}

void TFrmPrincipalKorvane::SpeedButton9Click()
{
    // A visible statement list is closed before a new one opens, so only one is shown at a time.
    if (QMdiSubWindow* atual = mdi_->currentSubWindow(); atual && atual->isVisible())
        atual->close();
    auto* lista = new TFrmMenuAnexos;
    // Updates are off so the window does not repaint between adding the sub-window and maximising
    // it.
    setUpdatesEnabled(false);
    QMdiSubWindow* janela = mdi_->addSubWindow(lista, Qt::FramelessWindowHint);
    // Closing the list's sub-window also destroys it and the list inside.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->showMaximized();
    setUpdatesEnabled(true);
    // Gives the list focus so the keyboard works on it at once.
    lista->lista()->setFocus();
}

void TFrmPrincipalKorvane::SpeedButton1Click()
{
    // When a sub-window is visible, the exit button closes and destroys it. Only when none is
    // visible does it close the main window, so leaving from an open list takes two clicks.
    if (QMdiSubWindow* atual = mdi_->currentSubWindow(); atual && atual->isVisible()) {
        atual->close();
        delete atual;
        return;
    }
    close();
}

void TFrmPrincipalKorvane::ConsultaparaConferencia1Click()
{
    // The dialog lives on the stack: exec() blocks until it closes, and it is destroyed on return.
    windows::TFrmConsultaContas janela(this);
    janela.exec();
}

void TFrmPrincipalKorvane::AcDefineAssinaExecute()
{
    // An empty opener does nothing; in that case the action was also left disabled.
    if (const auto& abre = abreDefinicaoAssinaturas())
        abre(this);
}

void TFrmPrincipalKorvane::ConfiguraoparaoQuadro21Click()
{
    windows::TfrmParamentros janela(this);
    janela.exec();
}

void TFrmPrincipalKorvane::AcPacoteExercicioExecute()
{
    reports::TFPacoteExercicio janela(*data::dm, this);
    janela.exec();
}

void TFrmPrincipalKorvane::AcAcompanhamentoExecute()
{
    reports::TFAcompanhamento janela(*data::dm, reports::acompanhamentoDoAno(*data::dm, 0), this);
    janela.exec();
}

}  // namespace qarn::app
