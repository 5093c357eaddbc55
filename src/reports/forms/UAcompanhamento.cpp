/*
 * Shows the year's acompanhamento page as one image in a scrollable dialog and saves it on
 * request. The constructor builds the page from the given figures plus the client and year read
 * from modulo's CADCLI, renders it once at a resolution fitted to the window width, and sizes the
 * window to the screen. Saving passes the same figures and values to gravaAcompanhamento with a
 * PDF path and a PNG path derived from it.
 */
#include "reports/forms/UAcompanhamento.h"

#include "data/BaseDados.h"
#include "platform/report/Renderizador.h"
#include "reports/PacoteExercicio.h"
#include "reports/PaginasDoExercicio.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace qarn::reports {

namespace {

constexpr double kMmPorPolegada = 25.4;
constexpr double kLarguraPaginaMm = 297;
constexpr int kLarguraPreferida = 1160, kAlturaPreferida = 860, kFolga = 60;

// The window fits the screen, and the page its width: on a small screen the chart is drawn smaller
// rather than scrolled sideways.
QSize tamanhoNaTela(const QWidget& janela)
{
    // Without a screen the sizes are taken from a 1366×768 area.
    const QRect tela = janela.screen() ? janela.screen()->availableGeometry() : QRect(0, 0, 1366, 768);
    // Each side is the preferred size or the screen less kFolga, whichever is smaller: a 1024×768
    // screen gives 964×708, a 1920×1080 one 1160×860.
    return {std::min(kLarguraPreferida, tela.width() - kFolga), std::min(kAlturaPreferida, tela.height() - kFolga)};
}

double resolucaoParaLargura(int largura)
{
    // Window width less the margin, divided by the page width in inches (297/25.4 ≈ 11.69): 1160
    // px gives 1100/11.69 ≈ 94 dpi, 964 px about 77 dpi; never above 96.
    return std::min(96.0, (largura - kFolga) / (kLarguraPaginaMm / kMmPorPolegada));
}

}  // namespace

TFAcompanhamento::TFAcompanhamento(data::Tdm& modulo, std::vector<statements::FigurasAcompanhamento> figuras,
                                   QWidget* parent)
    : ComPaginaVista<QDialog>(parent), Grafico(new QLabel(this)),
      BtSalvar(new QPushButton(QStringLiteral("Salvar PDF…"), this)), modulo_(modulo), figuras_(std::move(figuras))
{
    setObjectName(QStringLiteral("FAcompanhamento"));
    setWindowTitle(QStringLiteral("Acompanhamento da aplicação mínima"));
    Grafico->setObjectName(QStringLiteral("Grafico"));
    const report::Pagina pagina =
        paginaDoAcompanhamento(figuras_, modulo.CADCLI->CLNT1(), modulo.CADCLI->Exercicio().toInt(), 0);
    const QSize tamanho = tamanhoNaTela(*this);
    Grafico->setPixmap(QPixmap::fromImage(report::imagemDaPagina(pagina, resolucaoParaLargura(tamanho.width()))));
    auto* rolagem = new QScrollArea(this);
    rolagem->setWidget(Grafico);
    rolagem->setAlignment(Qt::AlignCenter);
    BtSalvar->setObjectName(QStringLiteral("BtSalvar"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("BtFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtSalvar);
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rolagem, 1);
    layout->addLayout(botoes);
    resize(tamanho);
    connect(BtSalvar, &QPushButton::clicked, this, &TFAcompanhamento::salva);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
}

void TFAcompanhamento::showEvent(QShowEvent* evento)
{
    ComPaginaVista<QDialog>::showEvent(evento);
    // Only shows the program asks for centre the window; a spontaneous one from the window system,
    // such as a restore, leaves it where it is.
    if (!evento->spontaneous() && screen())
        move(screen()->availableGeometry().center() - rect().center());
}

void TFAcompanhamento::salva()
{
    const QString pdf = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar acompanhamento"),
                                                     QDir::home().filePath(QStringLiteral("acompanhamento.pdf")),
                                                     QStringLiteral("PDF (*.pdf)"));
    // An empty name means the file dialog was cancelled, and nothing is written.
    if (pdf.isEmpty())
        return;
    // The PNG gets the PDF's base name: "a.pdf" or "a.PDF" gives "a.png", and a plain "a" gives
    // "a.png".
    const QString png = pdf.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
                            ? pdf.chopped(4) + QStringLiteral(".png")
                            : pdf + QStringLiteral(".png");
    gravaAcompanhamento(figuras_, modulo_.CADCLI->CLNT1(), modulo_.CADCLI->Exercicio().toInt(), 0, pdf, png);
}

}  // namespace qarn::reports
