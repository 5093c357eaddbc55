/*
 * The statement list window: a three-column, single-selection list filled from linhasAnexos(),
 * with a footer holding a help button and a download link. An event filter turns a left click on
 * the list's viewport, or Return, Enter or Space on the list, into ListView1Click. ListView1Click
 * ticks the selected row and opens a modal TFrmQuadroGeral whose Tag comes from tagDaLinha given
 * the row index. The link and the help button both go through RzURLLabel1Click, which opens
 * kEnderecoPlanilha and, when that fails, shows the address in a message. FrmMenuAnexos points at
 * the last window constructed and is cleared only by that same window's destructor.
 */
#include "app/forms/UMenuAnexos.h"

#include "app/Navegacao.h"
#include "platform/ui/Interface.h"
#include "statements/forms/UQuadroGeral.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace qarn::app {

// Set by each constructor; the destructor clears it only while it still points at the window being
// destroyed.
TFrmMenuAnexos* FrmMenuAnexos = nullptr;
const QString kEnderecoPlanilha = QStringLiteral("https://www.vardex.example/planilhas/saude-2021.xlsx");

namespace {

// The help button's picture: a question mark on a blue disc.
QIcon iconeAjuda()
{
    // Drawn at the 28x28 size spHelp uses as its icon size, so the icon is not scaled; the
    // transparent fill keeps the corners outside the disc see-through.
    QPixmap p(28, 28);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(30, 90, 170));
    // The disc spans pixels 1 to 27, one pixel in from each edge, so its antialiased rim is not
    // cut off by the pixmap border.
    g.drawEllipse(1, 1, 26, 26);
    QFont f;
    f.setPixelSize(20);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRect(0, 0, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(p);
}

// The row icon: a small sheet with a green cross.
QIcon iconeDaLinha()
{
    // 16x16 matches the icon size set on ListView1.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(90, 90, 90));
    g.setBrush(Qt::white);
    g.drawRect(2, 1, 11, 14);
    // The vertical bar covers x 6..8 and the horizontal bar y 7..9, so they cross near the middle
    // of the 11x14 sheet drawn above.
    g.fillRect(6, 4, 3, 9, QColor(0, 128, 96));
    g.fillRect(3, 7, 9, 3, QColor(0, 128, 96));
    return QIcon(p);
}

}  // namespace

TFrmMenuAnexos::TFrmMenuAnexos(QWidget* parent)
    : TForm(parent), ListView1(new QTreeWidget(this)), RzURLLabel1(new QLabel(this)), spHelp(new QToolButton(this))
{
    FrmMenuAnexos = this;
    setObjectName(QStringLiteral("FrmMenuAnexos"));
    // Closing the window deletes it, which runs the destructor that clears FrmMenuAnexos.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Relação de Quadros do Ensino"));

    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels({QStringLiteral("Nº"), QStringLiteral("QUADRO"), QStringLiteral("DEMONSTRATIVO")});
    ListView1->setRootIsDecorated(false);
    ListView1->setItemsExpandable(false);
    // Whole rows, one at a time and never edited, so selectedItems() in ListView1Click holds at
    // most one row.
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->viewport()->setCursor(Qt::PointingHandCursor);
    ListView1->setFont(QFont(QStringLiteral("Bookman Old Style"), 11));
    ListView1->setIconSize(QSize(16, 16));
    ListView1->header()->setSectionsMovable(false);
    ListView1->header()->setStretchLastSection(false);
    // Each column gets the larger of its design width and its measured text width; if "00"
    // measures 20 px, column 0 becomes max(60, 20 + 60) = 80.
    const int larguras[] = {60, 90, 520};
    const QFontMetrics medidas(ListView1->font());
    // The first column also holds the tick and the icon; the font may be wider than the designed one.
    const int textos[] = {medidas.horizontalAdvance(QStringLiteral("00")) + 60,
                          medidas.horizontalAdvance(QStringLiteral("QUADRO 0")) + 16,
                          medidas.horizontalAdvance(linhasAnexos().at(3).demonstrativo) + 16};
    for (int c = 0; c < 3; ++c)
        ListView1->setColumnWidth(c, qMax(larguras[c], textos[c]));
    const QIcon icone = iconeDaLinha();
    for (const LinhaAnexo& l : linhasAnexos()) {
        auto* item = new QTreeWidgetItem(ListView1, {l.numero, l.quadro, l.demonstrativo});
        item->setIcon(0, icone);
        item->setCheckState(0, Qt::Unchecked);
        // Without ItemIsUserCheckable the user cannot toggle the tick; only ListView1Click sets
        // it, and nothing here clears it.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);  // ticks show what was opened, not a choice
    }
    // Mouse events reach the viewport and key events reach the list itself, so the filter is
    // installed on both.
    ListView1->viewport()->installEventFilter(this);
    ListView1->installEventFilter(this);

    RzURLLabel1->setObjectName(QStringLiteral("RzURLLabel1"));
    RzURLLabel1->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff; text-decoration: underline\">"
                                        "Clique aqui para fazer download da Planilha disponibilizada no site da VARDEX "
                                        "[Saúde 2021]</a>")
                             .arg(kEnderecoPlanilha));
    // The activated link text is not passed on: the handler takes no argument and opens
    // kEnderecoPlanilha.
    connect(RzURLLabel1, &QLabel::linkActivated, this, &TFrmMenuAnexos::RzURLLabel1Click);
    RzURLLabel1->setCursor(Qt::PointingHandCursor);
    spHelp->setObjectName(QStringLiteral("spHelp"));
    spHelp->setAutoRaise(true);
    // 41 px fits the 48 px footer less its 2 px top and bottom margins (44 px).
    spHelp->setFixedSize(41, 41);
    spHelp->setIconSize(QSize(28, 28));
    spHelp->setIcon(iconeAjuda());
    spHelp->setToolTip(QStringLiteral("Ajuda"));
    connect(spHelp, &QToolButton::clicked, this, &TFrmMenuAnexos::spHelpClick);

    auto* rodape = new QWidget(this);
    rodape->setFixedHeight(48);
    auto* linhaRodape = new QHBoxLayout(rodape);
    linhaRodape->setContentsMargins(6, 2, 6, 2);
    linhaRodape->addWidget(spHelp);
    // Stretch 1 gives the link all footer width left after the button.
    linhaRodape->addWidget(RzURLLabel1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The list takes all height the fixed 48 px footer leaves.
    layout->addWidget(ListView1, 1);
    layout->addWidget(rodape);
}

TFrmMenuAnexos::~TFrmMenuAnexos()
{
    // If a later window has taken over the global, deleting this earlier one leaves it alone.
    if (FrmMenuAnexos == this)
        FrmMenuAnexos = nullptr;
}

bool TFrmMenuAnexos::eventFilter(QObject* objeto, QEvent* evento)
{
    // Acting on the release rather than the press lets the view select the row on the press first,
    // so ListView1Click sees the clicked row as selected.
    if (objeto == ListView1->viewport() && evento->type() == QEvent::MouseButtonRelease) {
        const auto* m = static_cast<QMouseEvent*>(evento);
        if (m->button() == Qt::LeftButton) {
            // A click beside the rows leaves no row selected, as the platform's list does.
            if (!ListView1->itemAt(m->position().toPoint()))
                ListView1->clearSelection();
            ListView1Click();
            // Consuming the release keeps the view from handling it a second time.
            return true;
        }
    }
    if (objeto == ListView1 && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Only these keys open the window; arrows and other keys pass through and move the
        // selection as usual.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Space) {
            ListView1Click();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void TFrmMenuAnexos::ListView1Click()
{
    // With no row selected, linha stays -1 and the statement window still opens.
    const QList<QTreeWidgetItem*> selecionados = ListView1->selectedItems();
    int linha = -1;
    if (!selecionados.isEmpty()) {
        selecionados.first()->setCheckState(0, Qt::Checked);
        linha = ListView1->indexOfTopLevelItem(selecionados.first());
    }
    // Parented to the top-level window; exec() blocks until the statement window closes.
    auto* janela = new statements::TFrmQuadroGeral(window());
    // tagDaLinha receives the row index (or -1) and the window's own default Tag.
    janela->Tag = tagDaLinha(linha, janela->Tag);
    janela->exec();
}

void TFrmMenuAnexos::RzURLLabel1Click()
{
    // openUrl returns false when the system cannot open the address; the message then gives the
    // address after a line break so it can be copied.
    if (!QDesktopServices::openUrl(QUrl(kEnderecoPlanilha)))
        ui::atual().mensagem(
            QStringLiteral("Não foi possível abrir o navegador neste computador. Endereço da planilha:\r") +
                kEnderecoPlanilha,
            QStringLiteral("Atenção"), ui::Icone::Aviso);
}

// The button beside the link does what a click on the link does.
void TFrmMenuAnexos::spHelpClick()
{
    RzURLLabel1Click();
}

}  // namespace qarn::app
