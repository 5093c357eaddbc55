/*
 * Builds a frameless, fixed 400 by 100 "Aguarde..." notice and hands ui::InstalaEspera a factory
 * for JanelaAguardeQt, which creates and shows one of these windows and keeps it for its own
 * lifetime. The constructor places every label by absolute geometry and registers the window in
 * frmAguardeVista, and the destructor hides it and unregisters it. Showing the window pushes the
 * application wait cursor once and runs pending non-input events so the notice paints before the
 * caller's work blocks the thread. Hiding it pops that cursor again, and keys and reject are
 * swallowed so only the owner can remove it.
 */
#include "windows/forms/UAguardeVista.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

namespace qarn::windows {

// Holds the most recently constructed window, since each constructor overwrites it. The destructor
// clears it only while it still points at the window being destroyed, so destroying an older
// window leaves a newer one registered.
TfrmAguardeVista* frmAguardeVista = nullptr;

namespace {

// Applied through the palette's Window role, which autofill paints as the dialog background.
const QColor kVerdeDinheiro(192, 220, 192);

// An hourglass drawn for the icon picture.
QPixmap ampulheta()
{
    // 76 by 77 is exactly Image1's geometry, so the label shows the picture unscaled. The
    // transparent fill lets the green background show around the glass.
    QPixmap p(76, 77);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 96, 96), 3));
    g.setBrush(QColor(240, 240, 225));
    // The six points trace two triangles that meet at the waist around (38, 38): the top one runs
    // from y 10 down and the bottom one opens back out to y 67.
    const QPolygon vidro{QPoint(20, 10), QPoint(56, 10), QPoint(40, 38),
                         QPoint(56, 67), QPoint(20, 67), QPoint(36, 38)};
    g.drawPolygon(vidro);
    g.setBrush(QColor(200, 160, 60));
    g.setPen(Qt::NoPen);
    g.drawPolygon(QPolygon{QPoint(28, 18), QPoint(48, 18), QPoint(38, 34)});
    g.drawPolygon(QPolygon{QPoint(38, 50), QPoint(52, 64), QPoint(24, 64)});
    g.setPen(QPen(QColor(0, 96, 96), 4));
    // The caps span x 14 to 62, wider than the glass at 20 to 56, so they overhang both sides.
    g.drawLine(14, 9, 62, 9);
    g.drawLine(14, 68, 62, 68);
    return p;
}

// The object the installer's factory creates. Constructing it builds the window parented to
// whatever window is active at that moment, which may be none, and shows it. Destroying it
// destroys the member, whose destructor hides the window.
class JanelaAguardeQt final : public ui::JanelaEspera {
public:
    JanelaAguardeQt() : janela_(QApplication::activeWindow()) { janela_.mostra(); }

private:
    TfrmAguardeVista janela_;
};

}  // namespace

TfrmAguardeVista::TfrmAguardeVista(QWidget* parent)
    : ComPaginaVista<QDialog>(parent, Qt::Dialog | Qt::FramelessWindowHint), Img(new QLabel(this)),
      Image1(new QLabel(this)), lblCaption(new QLabel(QStringLiteral("Aguarde..."), this)),
      Lmens1(new QLabel(QStringLiteral("..."), this)), Progress(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmAguardeVista"));
    frmAguardeVista = this;
    // A notice, not a place to type: the window that started the work keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(400, 100);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, kVerdeDinheiro);
    setPalette(paleta);

    Img->setObjectName(QStringLiteral("Img"));
    // Img is created first, so later siblings stack above it. It covers the whole dialog only to
    // draw the box border.
    Img->setGeometry(0, 0, 400, 100);
    Img->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 11, 76, 77);
    Image1->setPixmap(ampulheta());
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(16);
    fonte.setBold(true);
    lblCaption->setFont(fonte);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setGeometry(0, 30, 400, 24);
    Lmens1->setObjectName(QStringLiteral("Lmens1"));
    // Starting at x 96 keeps the message clear of the hourglass, which ends at 8 + 76 = 84.
    Lmens1->setGeometry(96, 60, 296, 18);
    Lmens1->setAlignment(Qt::AlignCenter);
    Progress->setObjectName(QStringLiteral("Progress"));
    // At y 88 with height 12, the bar sits flush with the bottom edge at 100.
    Progress->setGeometry(0, 88, 400, 12);
    Progress->hide();
}

TfrmAguardeVista::~TfrmAguardeVista()
{
    hide();
    if (frmAguardeVista == this)
        frmAguardeVista = nullptr;
}

void TfrmAguardeVista::mostra()
{
    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    show();
    // repaint paints synchronously instead of queuing an update, so the notice is drawn even if
    // the caller blocks right after.
    Img->repaint();
}

void TfrmAguardeVista::showEvent(QShowEvent* evento)
{
    ComPaginaVista<QDialog>::showEvent(evento);
    // Override cursors stack and each needs its own restore, so the flag keeps a second show from
    // pushing a second one.
    if (!cursorLigado_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorLigado_ = true;
    }
    Progress->hide();
    // Lets paint and layout events run while clicks and keys stay queued for later.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmAguardeVista::hideEvent(QHideEvent* evento)
{
    if (cursorLigado_) {
        QApplication::restoreOverrideCursor();
        cursorLigado_ = false;
    }
    QDialog::hideEvent(evento);
}

void TfrmAguardeVista::keyPressEvent(QKeyEvent* evento)
{
    // Accepting stops the key here, so it never reaches the parent and QDialog's own Esc handling
    // never runs.
    evento->accept();
}

void TfrmAguardeVista::reject()
{
    // Esc or a close request does not end a piece of work; the caller frees the window.
}

// Each call of the factory makes a new JanelaAguardeQt, so each wait gets its own window.
InstalaJanelaAguarde::InstalaJanelaAguarde() : InstalaEspera([] { return std::make_unique<JanelaAguardeQt>(); })
{
}

}  // namespace qarn::windows
