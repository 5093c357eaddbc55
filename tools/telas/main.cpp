// Walks the desktop program the way a user does, with real input events on the live windows, and
// saves a picture of the screen at each step: the frame, "&Demonstrativos", row "QUADRO 1", the
// third quarter, "&Imprimir", the calendar, the consultation, the parameters, the follow-up of the
// 15% minimum and the year's package.
// Usage: korvane_telas PASTA_DE_SAIDA - NOME_DO_USUARIO   (the third argument is the program's)
#include "app/forms/Programa.h"
#include "app/forms/UMenuAnexos.h"
#include "controls/forms/UEDateEd.h"
#include "platform/report/forms/DesenhistaRelatorio.h"
#include "platform/ui/qt/Aplicacao.h"
#include "windows/forms/UAguardeVista.h"

#include <QComboBox>
#include <QDir>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <utility>
#include <vector>

using namespace qarn;

namespace {

constexpr int kAlturaLegenda = 26;
constexpr int kPausa = 700;  // lets each window settle and paint before the next step

// Xvfb runs without a window manager: the captions are drawn over the picture, as a title bar
// above each window that has one.
void desenhaLegendas(QPainter& g)
{
    QList<QWidget*> janelas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !(w->windowFlags() & Qt::FramelessWindowHint) && w->windowType() != Qt::Popup &&
            w->windowType() != Qt::ToolTip)
            janelas << w;
    // The active window is in front: its caption last, and the captions it covers not at all.
    const QWidget* ativa = QApplication::activeWindow();
    std::stable_sort(janelas.begin(), janelas.end(), [ativa](QWidget* a, QWidget* b) {
        return std::pair(a == ativa, a->isModal()) < std::pair(b == ativa, b->isModal());
    });
    for (QWidget* w : janelas) {
        const QRect barra(w->x(), w->y() - kAlturaLegenda, w->width(), kAlturaLegenda);
        if (ativa && w != ativa && ativa->geometry().adjusted(0, -kAlturaLegenda, 0, 0).intersects(barra))
            continue;
        QLinearGradient fundo(barra.topLeft(), barra.bottomLeft());
        fundo.setColorAt(0, QColor(40, 70, 110));
        fundo.setColorAt(1, QColor(20, 45, 80));
        g.fillRect(barra, fundo);
        QFont f = g.font();
        f.setBold(true);
        f.setPixelSize(13);
        g.setFont(f);
        g.setPen(Qt::white);
        g.drawText(barra.adjusted(8, 0, -34, 0), Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
        g.drawText(QRect(barra.right() - 26, barra.top(), 22, kAlturaLegenda), Qt::AlignCenter, QStringLiteral("×"));
    }
}

class Roteiro {
public:
    explicit Roteiro(QString pasta) : pasta_(std::move(pasta)) {}

    void adiciona(std::function<void()> passo) { passos_.push_back(std::move(passo)); }
    void comeca()
    {
        QTimer::singleShot(kPausa, [this] { executa(0); });
    }

    void foto(const QString& nome)
    {
        QScreen* tela = QApplication::primaryScreen();
        QPixmap imagem = tela->grabWindow(0);
        QPainter g(&imagem);
        desenhaLegendas(g);
        g.end();
        imagem.save(pasta_ + QLatin1Char('/') + nome + QStringLiteral(".png"));
    }

private:
    // The next step is timed before this one runs: a step that opens a modal window does not
    // return until it closes, and the walk goes on inside that window's event loop.
    // While the program works under its wait window, the walk waits too.
    void executa(size_t i)
    {
        if (i >= passos_.size())
            return;
        if (windows::frmAguardeVista) {
            QTimer::singleShot(kPausa, [this, i] { executa(i); });
            return;
        }
        QTimer::singleShot(kPausa, [this, i] { executa(i + 1); });
        passos_[i]();
    }

    QString pasta_;
    std::vector<std::function<void()>> passos_;
};

QWidget* modal()
{
    return QApplication::activeModalWidget();
}

template <class T>
T* filho(QWidget* janela, const char* nome)
{
    return janela ? janela->findChild<T*>(QString::fromLatin1(nome)) : nullptr;
}

QWidget* alvoDoTeclado()
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : modal();
}

void tecla(Qt::Key k)
{
    QTest::keyClick(alvoDoTeclado(), k);
}

void digita(const QString& texto)
{
    QTest::keyClicks(alvoDoTeclado(), texto);
}

}  // namespace

int main(int argc, char** argv)
{
    ui::Aplicacao aplicacao(argc, argv);
    const QString pasta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("telas");
    QDir().mkpath(pasta);
    const auto programa = app::iniciaPrograma();
    if (!programa)
        return 1;
    app::TFrmPrincipalKorvane& principal = *programa->principal;
    const QRect area = QApplication::primaryScreen()->geometry();
    principal.setGeometry(area.adjusted(0, kAlturaLegenda, 0, 0));
    principal.show();

    Roteiro r(pasta);
    r.adiciona([&] { r.foto(QStringLiteral("01-principal")); });
    r.adiciona([&] { QTest::mouseClick(filho<QToolButton>(&principal, "SpeedButton9"), Qt::LeftButton); });
    r.adiciona([&] { r.foto(QStringLiteral("02-demonstrativos")); });
    r.adiciona([&] {
        QTreeWidget* lista = app::FrmMenuAnexos->lista();
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualItemRect(lista->topLevelItem(0)).center());
    });
    r.adiciona([&] { r.foto(QStringLiteral("03-quadro1")); });
    r.adiciona([&] {
        auto* lista = filho<QComboBox>(modal(), "cbMesRef");
        lista->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(lista, Qt::Key_Down);
    });
    r.adiciona([&] { r.foto(QStringLiteral("04-terceiro-trimestre")); });
    r.adiciona([&] { tecla(Qt::Key_Return); });  // Enter prints
    r.adiciona([&] { r.foto(QStringLiteral("05-visualizacao")); });
    r.adiciona([&] { tecla(Qt::Key_Escape); });  // closes the preview
    r.adiciona([&] {
        auto* inicio = filho<controls::TEvDateEdit>(modal(), "evDataIni");
        inicio->setFocus();
        QTest::keyClick(inicio, Qt::Key_C);  // the calendar
    });
    r.adiciona([&] { r.foto(QStringLiteral("06-calendario")); });
    r.adiciona([&] { tecla(Qt::Key_Escape); });
    // The layouts of statement 1: a new one, its design, a copy, both made defaults, and the
    // picker the next print shows.
    r.adiciona([&] { QTest::mouseClick(filho<QPushButton>(modal(), "BtnLayouts"), Qt::LeftButton); });
    r.adiciona([&] { QTest::mouseClick(filho<QPushButton>(modal(), "BtnNovo"), Qt::LeftButton); });
    r.adiciona([&] { digita(QStringLiteral("Layout da Prefeitura")); });
    r.adiciona([&] { tecla(Qt::Key_Return); });
    r.adiciona([&] {
        modal()->activateWindow();  // no window manager gives it back when the name box closes
        QTest::mouseClick(filho<QPushButton>(modal(), "BtnPadrao"), Qt::LeftButton);
    });
    r.adiciona([&] { r.foto(QStringLiteral("07-gerenciador-layouts")); });
    r.adiciona([&] { QTest::mouseClick(filho<QPushButton>(modal(), "BtnAlterar"), Qt::LeftButton); });
    r.adiciona([&] { qobject_cast<report::DesenhistaRelatorio*>(modal())->selecionaItem(QStringLiteral("ppTitulo")); });
    r.adiciona([&] { r.foto(QStringLiteral("08-desenho-layout")); });
    r.adiciona([&] { tecla(Qt::Key_Escape); });  // closes the designer, nothing changed
    r.adiciona(
        [&] { filho<QMenu>(modal(), "popFerramentas")->findChild<QAction*>(QStringLiteral("Copiar1"))->trigger(); });
    r.adiciona([&] { digita(QStringLiteral("Layout para o Tribunal")); });
    r.adiciona([&] { tecla(Qt::Key_Return); });
    r.adiciona([&] {
        auto* lista = filho<QTreeWidget>(modal(), "lvRelatorios");
        lista->setCurrentItem(lista->topLevelItem(1));
        QTest::mouseClick(filho<QPushButton>(modal(), "BtnPadrao"), Qt::LeftButton);
    });
    r.adiciona([&] { QTest::mouseClick(filho<QPushButton>(modal(), "BtnOK"), Qt::LeftButton); });
    r.adiciona([&] { tecla(Qt::Key_Return); });  // "Informações salvas com sucesso!"; the picker follows
    r.adiciona([&] { r.foto(QStringLiteral("09-escolha-layout")); });
    r.adiciona([&] {
        auto* lista = filho<QTreeWidget>(modal(), "lvRelatorios");
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                          lista->visualItemRect(lista->topLevelItem(0)).center());
    });
    r.adiciona([&] { tecla(Qt::Key_Escape); });  // closes the statement window
    r.adiciona([&] { principal.findChild<QAction*>(QStringLiteral("ConsultaparaConferencia1"))->trigger(); });
    r.adiciona([&] {
        QTest::keyClicks(filho<QWidget>(modal(), "edConta"), QStringLiteral("622"));
        QTest::mouseClick(filho<QPushButton>(modal(), "BitBtn1"), Qt::LeftButton);
    });
    r.adiciona([&] { r.foto(QStringLiteral("10-consulta")); });
    r.adiciona([&] { tecla(Qt::Key_Escape); });
    r.adiciona([&] { principal.findChild<QAction*>(QStringLiteral("ConfiguraoparaoQuadro21"))->trigger(); });
    r.adiciona([&] { r.foto(QStringLiteral("11-parametros")); });
    r.adiciona([&] { QTest::mouseClick(filho<QPushButton>(modal(), "Button1"), Qt::LeftButton); });
    r.adiciona([&] { principal.findChild<QAction*>(QStringLiteral("AcAcompanhamento"))->trigger(); });
    r.adiciona([&] { r.foto(QStringLiteral("12-acompanhamento")); });
    r.adiciona([&] { tecla(Qt::Key_Escape); });
    r.adiciona([&] { principal.findChild<QAction*>(QStringLiteral("AcPacoteExercicio"))->trigger(); });
    r.adiciona([&] { r.foto(QStringLiteral("13-pacote-exercicio")); });
    r.adiciona([&] { tecla(Qt::Key_Escape); });
    r.adiciona([&] { QTest::mouseClick(filho<QToolButton>(&principal, "SpeedButton1"), Qt::LeftButton); });
    r.adiciona([&] { QTest::mouseClick(filho<QToolButton>(&principal, "SpeedButton1"), Qt::LeftButton); });
    r.comeca();
    return ui::Aplicacao::exec();
}
