/*
 * A print-preview dialog that holds pages laid out once and shows one at a time as a pixmap. That
 * pixmap is rendered again at screen DPI times the zoom on every navigation or zoom change. Each
 * toolbar action moves the shared NavegacaoPaginas state and then calls mostraPagina, which
 * refreshes the page label, the enabled state of Anterior/Próxima and the image. Printing and
 * saving to PDF reuse the same page vector. VisualizacaoJanela lays the pages out from a report
 * and runs the dialog modally over the whole available screen.
 */
#include "platform/report/forms/JanelaVisualizacao.h"

#include "platform/report/Motor.h"
#include "platform/report/forms/ImpressoraRelatorio.h"
#include "platform/ui/Interface.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>
#include <stdexcept>

namespace qarn::report {

JanelaVisualizacao::JanelaVisualizacao(std::vector<Pagina> paginas, MetadadosPdf metadados, QWidget* pai)
    : QDialog(pai), paginas_(std::move(paginas)), metadados_(std::move(metadados)), navegacao_(int(paginas_.size()))
{
    setWindowTitle(metadados_.titulo);
    auto* barra = new QToolBar(this);
    barra->addAction(QStringLiteral("Primeira"), this, [this] {
        navegacao_.primeira();
        mostraPagina();
    });
    anterior_ = barra->addAction(QStringLiteral("Anterior"), this, [this] {
        navegacao_.anterior();
        mostraPagina();
    });
    proxima_ = barra->addAction(QStringLiteral("Próxima"), this, [this] {
        navegacao_.proxima();
        mostraPagina();
    });
    barra->addAction(QStringLiteral("Última"), this, [this] {
        navegacao_.ultima();
        mostraPagina();
    });
    rotulo_ = new QLabel(barra);
    barra->addWidget(rotulo_);
    barra->addSeparator();
    barra->addAction(QStringLiteral("Reduzir"), this, [this] {
        navegacao_.afasta();
        mostraPagina();
    });
    barra->addAction(QStringLiteral("Ampliar"), this, [this] {
        navegacao_.aproxima();
        mostraPagina();
    });
    barra->addSeparator();
    barra->addAction(QStringLiteral("Imprimir..."), this, [this] { imprime(); });
    barra->addAction(QStringLiteral("Salvar PDF..."), this, [this] { salvaPdf(); });

    folha_ = new QLabel;
    folha_->setAlignment(Qt::AlignCenter);
    auto* rolagem = new QScrollArea(this);
    rolagem->setWidget(folha_);
    rolagem->setWidgetResizable(true);
    rolagem->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra);
    layout->addWidget(rolagem);
    // Called once before the window shows, so the label and the buttons are right from the start
    // even when there are no pages.
    mostraPagina();
}

void JanelaVisualizacao::mostraPagina()
{
    rotulo_->setText(QLatin1Char(' ') + navegacao_.rotulo() + QLatin1Char(' '));
    anterior_->setEnabled(navegacao_.podeVoltar());
    proxima_->setEnabled(navegacao_.podeAvancar());
    // With no pages, only the label and the buttons are updated and no pixmap is set.
    if (paginas_.empty())
        return;
    const double dpi = logicalDpiX() * navegacao_.zoom();
    // atual() counts from 1, so page 1 is paginas_[0]. At 96 dpi and zoom 1.5 the page is rendered
    // at 144 dpi.
    folha_->setPixmap(QPixmap::fromImage(imagemDaPagina(paginas_[size_t(navegacao_.atual() - 1)], dpi)));
}

void JanelaVisualizacao::imprime()
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setDocName(metadados_.titulo);
    QPrintDialog dialogo(&impressora, this);
    // The print dialog only offers pages 1 to total. imprimePaginas then matches the chosen range
    // against each page's number.
    dialogo.setMinMax(1, navegacao_.total());
    if (dialogo.exec() == QDialog::Accepted)
        imprimePaginas(paginas_, impressora);
}

void JanelaVisualizacao::salvaPdf()
{
    const QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar como PDF"), QString(),
                                                         QStringLiteral("Documento PDF (*.pdf)"));
    if (arquivo.isEmpty())
        return;
    try {
        gravaPdf(paginas_, arquivo, metadados_);
    } catch (const std::exception& e) {
        ui::atual().mensagem(QString::fromStdString(e.what()), QStringLiteral("Atenção"), ui::Icone::Erro);
    }
}

void VisualizacaoJanela::mostra(Relatorio& relatorio, const MetadadosPdf& metadados)
{
    JanelaVisualizacao janela(geraPaginas(relatorio), metadados);
    // The whole screen also where no window manager maximises (a kiosk, a virtual display).
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        janela.setGeometry(tela->availableGeometry());
    janela.setWindowState(Qt::WindowMaximized);
    // Blocks until the dialog is closed; the window and its pages live only for this call.
    janela.exec();
}

}  // namespace qarn::report
