/*
 * GUI tests of DesenhistaRelatorio, the report designer window. Each test opens a small built
 * template or a shipped layout and drives the window through its named child widgets, its actions
 * and synthetic mouse and key events. It then checks the saved template, the undo stack, the
 * changed flag, the tree and the preview. The fixture supplies the preview callback the window
 * calls with the edited template. That callback records every template received, renders it on an
 * in-memory data set of two rows, and throws instead when told to. Previews arrive after a delay,
 * so tests wait on the count of received templates before reading printed text.
 */
#include "platform/report/forms/DesenhistaRelatorio.h"

#include "platform/dataset/ClientDataSet.h"
#include "platform/report/Modelos.h"
#include "platform/report/Motor.h"
#include "platform/report/forms/SuperficieDesenho.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGraphicsItem>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace qarn;
using namespace qarn::report;
using dataset::ClientDataSet;
using dataset::FieldType;

namespace {

// Creates an item under the band. The last argument is the label's text for Rotulo and the data
// field name for every other kind.
ItemRelatorio* item(TipoItem tipo, Banda* banda, const QString& nome, QRectF area, const QString& textoOuCampo = {})
{
    auto* i = new ItemRelatorio(tipo, nome, banda);
    i->area = area;
    if (tipo == TipoItem::Rotulo)
        i->setTexto(textoOuCampo);
    else
        i->campo = textoOuCampo;
    return i;
}

// A statement in small: a heading and a rule on the page header, two columns of detail, a total.
QByteArray modeloPequeno()
{
    // The bands and items are created as children of r, so serialising r with modeloEmJson
    // captures the whole template.
    Relatorio r(QStringLiteral("Pequeno"));
    // The name the fixture's preview binds its data set to.
    r.pipeline = QStringLiteral("ppDados");
    auto* cabecalho = new Banda(TipoBanda::CabecalhoPagina, QStringLiteral("cabecalho"), &r);
    cabecalho->altura = 10;
    item(TipoItem::Rotulo, cabecalho, QStringLiteral("titulo"), {0, 0, 100, 5}, QStringLiteral("Demonstrativo"));
    item(TipoItem::Linha, cabecalho, QStringLiteral("linhaCab"), {0, 7, 280, 0});
    auto* detalhe = new Banda(TipoBanda::Detalhe, QStringLiteral("detalhe"), &r);
    detalhe->altura = 5;
    item(TipoItem::Campo, detalhe, QStringLiteral("nome"), {0, 0, 80, 5}, QStringLiteral("N"));
    // The value column starts at 100 mm and is 40 mm wide. The drag, resize and key tests compute
    // their expected positions from these numbers.
    item(TipoItem::Campo, detalhe, QStringLiteral("valor"), {100, 0, 40, 5}, QStringLiteral("V"))->formato =
        QStringLiteral("#,0.00");
    auto* resumo = new Banda(TipoBanda::Resumo, QStringLiteral("resumo"), &r);
    resumo->altura = 6;
    item(TipoItem::Soma, resumo, QStringLiteral("total"), {100, 0, 40, 5}, QStringLiteral("V"));
    return modeloEmJson(r);
}

template <typename T>
T* filho(const QWidget& janela, const char* nome)
{
    // A missing widget is reported as a failure with its name, and the null is still returned to
    // the caller.
    T* w = janela.findChild<T*>(QLatin1String(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

void envia(QWidget* alvo, QEvent::Type tipo, QPoint ponto, Qt::MouseButton botao, Qt::MouseButtons botoes)
{
    // The global position is derived from the target widget, so both coordinates of the event
    // agree.
    QMouseEvent e(tipo, QPointF(ponto), QPointF(alvo->mapToGlobal(ponto)), botao, botoes, Qt::NoModifier);
    QApplication::sendEvent(alvo, &e);
}

// A drag on the surface from one point of the design to another (millimetres of the scene), through
// several mouse moves as a hand makes them. Returns the distance the mouse really went, in
// millimetres, after the rounding to whole pixels.
QPointF arrasta(SuperficieDesenho& superficie, QPointF de, QPointF ate)
{
    // Mouse events go to the viewport, where the view receives its mouse input.
    QWidget* tela = superficie.viewport();
    const QPoint inicio = superficie.mapFromScene(de);
    const QPoint fim = superficie.mapFromScene(ate);
    envia(tela, QEvent::MouseButtonPress, inicio, Qt::LeftButton, Qt::LeftButton);
    // Five moves of a fifth each, so the item sees intermediate positions as in a drag by hand
    // instead of one jump.
    for (int passo = 1; passo <= 5; ++passo)
        envia(tela, QEvent::MouseMove, inicio + (fim - inicio) * passo / 5, Qt::NoButton, Qt::LeftButton);
    envia(tela, QEvent::MouseButtonRelease, fim, Qt::LeftButton, Qt::NoButton);
    // The result comes from the rounded pixel endpoints mapped back to the scene, not from the
    // requested points. Callers can therefore compare against what the mouse really did.
    return superficie.mapToScene(fim) - superficie.mapToScene(inicio);
}

class DesenhistaTest : public ::testing::Test {
protected:
    // Two rows over fields N and V, with values 1500.25 and 320.0. The preview prints them through
    // the template's number format.
    DesenhistaTest()
    {
        dados.addFieldDef(QStringLiteral("N"), FieldType::String, 40);
        dados.addFieldDef(QStringLiteral("V"), FieldType::Float);
        dados.createDataSet();
        for (const auto& [n, v] : {std::pair{"Atenção básica", 1500.25}, {"Hospitalar", 320.0}}) {
            dados.append();
            dados.setValue(QStringLiteral("N"), QString::fromUtf8(n));
            dados.setValue(QStringLiteral("V"), v);
            dados.post();
        }
    }

    // The preview the statement windows give the designer: the edited template on the report's data.
    PreviaModelo previa()
    {
        // Each call is recorded before anything else, so failing previews are counted too. When
        // falha is set, the call throws it right after recording.
        return [this](const QByteArray& modelo) {
            recebidos.push_back(modelo);
            if (!falha.isEmpty())
                throw Erro(falha);
            const auto r = relatorioDeJson(modelo);
            r->ligaDados(r->pipeline, &dados);
            // The pages are kept so impresso can read what the latest successful preview printed.
            paginas = geraPaginas(*r);
            return paginas;
        };
    }

    std::unique_ptr<DesenhistaRelatorio> abre(const QByteArray& modelo = modeloPequeno())
    {
        auto janela = std::make_unique<DesenhistaRelatorio>(modelo, previa());
        janela->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
        // The window builds one preview on opening. Waiting for it here keeps later counts of
        // previews predictable.
        esperaPrevias(1);
        return janela;
    }

    void esperaPrevias(size_t quantas)
    {
        // Polls for up to three seconds while letting the event loop run, so a delayed preview can
        // fire.
        EXPECT_TRUE(QTest::qWaitFor([&] { return recebidos.size() >= quantas; }, 3000))
            << "a prévia não foi montada " << quantas << " vez(es)";
    }

    // The text the last preview printed for an item.
    QStringList impresso(const QString& nomeItem) const
    {
        // Gathers every text printed for the item over all pages, in page order.
        QStringList textos;
        for (const Pagina& p : paginas)
            for (const Elemento& e : p.elementos)
                if (e.item == nomeItem)
                    textos << e.texto;
        return textos;
    }

    static SuperficieDesenho& superficie(const DesenhistaRelatorio& janela)
    {
        // The window's drawing surface, found by its type.
        return *janela.findChild<SuperficieDesenho*>();
    }

    // Selects a component by name and gives where a point of it (millimetres from its top left)
    // is on the surface's scene.
    static QPointF seleciona(DesenhistaRelatorio& janela, const QString& nome, QPointF ponto = {})
    {
        // The point is mapped from the single selected graphics item, so millimetres within the
        // item become a scene position. An empty selection gives the origin after the failure is
        // recorded.
        EXPECT_TRUE(janela.selecionaItem(nome)) << nome.toStdString();
        const QList<QGraphicsItem*> selecao = superficie(janela).scene()->selectedItems();
        EXPECT_EQ(selecao.size(), 1);
        return selecao.isEmpty() ? QPointF() : selecao.front()->mapToScene(ponto);
    }

    ClientDataSet dados;
    QString falha;  // when set, the preview raises it
    std::vector<QByteArray> recebidos;
    std::vector<Pagina> paginas;
};

}  // namespace

namespace {

PropriedadesItem salvo(const DesenhistaRelatorio& janela, const QString& nome)
{
    // Parses the window's current template and reads the item from it, so tests check what would
    // be saved rather than what the widgets show.
    return propriedadesDe(*relatorioDeJson(janela.modelo())->item(nome));
}

QAction* acao(const DesenhistaRelatorio& janela, const char* nome)
{
    return filho<QAction>(janela, nome);
}

QTreeWidgetItem* noDaArvore(const DesenhistaRelatorio& janela, const QString& nome)
{
    // Searches the whole tree by exact text in the first column and takes the first hit.
    const auto nos = filho<QTreeWidget>(janela, "arvore")->findItems(nome, Qt::MatchExactly | Qt::MatchRecursive);
    return nos.isEmpty() ? nullptr : nos.front();
}

}  // namespace

TEST_F(DesenhistaTest, AHeadingTypedInThePropertiesReachesTheTemplateAndOnePreviewAfterTheTyping)
{
    auto janela = abre();
    seleciona(*janela, QStringLiteral("titulo"));
    auto* texto = filho<QLineEdit>(*janela, "propTexto");
    ASSERT_TRUE(texto->isEnabled());
    EXPECT_EQ(texto->text(), QStringLiteral("Demonstrativo"));
    // Counted after opening and selecting, so only previews caused by the typing are compared.
    const size_t previas = recebidos.size();

    texto->setFocus();
    texto->selectAll();
    QTest::keyClicks(texto, QStringLiteral("Despesas com Saude"));
    // The template follows each key at once; only the preview waits for the typing to stop.
    EXPECT_EQ(salvo(*janela, QStringLiteral("titulo")).texto, QStringLiteral("Despesas com Saude"));
    esperaPrevias(previas + 1);
    // Waiting past the designer's preview delay gives any extra preview time to arrive before the
    // count is checked.
    QTest::qWait(DesenhistaRelatorio::kEsperaPrevia + 200);
    EXPECT_EQ(recebidos.size(), previas + 1) << "uma prévia por digitação, não uma por tecla";
    EXPECT_TRUE(recebidos.back().contains("Despesas com Saude"));
    EXPECT_EQ(impresso(QStringLiteral("titulo")), QStringList{QStringLiteral("Despesas com Saude")});
    EXPECT_FALSE(filho<QLabel>(*janela, "previaFolha")->pixmap().isNull());

    // The whole typing is one step.
    acao(*janela, "acaoDesfazer")->trigger();
    EXPECT_EQ(texto->text(), QStringLiteral("Demonstrativo"));
    EXPECT_FALSE(janela->alterado());

    // Setting the text without keystrokes also reaches the template.
    texto->setText(QStringLiteral("Aplicações em Ações e Serviços de Saúde"));
    EXPECT_EQ(salvo(*janela, QStringLiteral("titulo")).texto,
              QStringLiteral("Aplicações em Ações e Serviços de Saúde"));
}

TEST_F(DesenhistaTest, ADragMovesTheItemOntoTheGridAsOneUndoStep)
{
    auto janela = abre();
    const QByteArray inicial = janela->modelo();
    // A point in the middle of the value item: 20 mm across its 40 mm width and 2.5 mm down its 5
    // mm height.
    const QPointF meio = seleciona(*janela, QStringLiteral("valor"), {20, 2.5});
    // 100 + 12.3 and 0 + 2.2 mm land on 112 and 2; the mouse's whole pixels stay well within that.
    const QPointF andou = arrasta(superficie(*janela), meio, meio + QPointF(12.3, 2.2));
    ASSERT_NEAR(andou.x(), 12.3, 0.3);
    ASSERT_NEAR(andou.y(), 2.2, 0.3);
    EXPECT_EQ(salvo(*janela, QStringLiteral("valor")).area, QRectF(112, 2, 40, 5));
    // The graphics item moved to the snapped place too, not only the template.
    EXPECT_EQ(superficie(*janela).scene()->selectedItems().front()->pos(), QPointF(112, 2));

    QAction* desfazer = acao(*janela, "acaoDesfazer");
    // The undo action's text names the command on top of the stack.
    EXPECT_EQ(desfazer->text(), QStringLiteral("Desfazer Mover"));
    desfazer->trigger();
    EXPECT_EQ(janela->modelo(), inicial);
    // Nothing is left to undo, so the five mouse moves did not each become a step.
    EXPECT_FALSE(desfazer->isEnabled()) << "o arraste inteiro é um só passo";
    EXPECT_EQ(superficie(*janela).scene()->selectedItems().front()->pos(), QPointF(100, 0));
    acao(*janela, "acaoRefazer")->trigger();
    EXPECT_EQ(salvo(*janela, QStringLiteral("valor")).area, QRectF(112, 2, 40, 5));
}

TEST_F(DesenhistaTest, AHandleResizesOnTheGridOrFreelyWithTheGridOff)
{
    auto janela = abre();
    // Runs once with the grid on and once with it off. The grid action is triggered only when its
    // state differs.
    for (const bool grade : {true, false}) {
        SCOPED_TRACE(grade ? "com grade" : "sem grade");
        if (acao(*janela, "acaoGrade")->isChecked() != grade)
            acao(*janela, "acaoGrade")->trigger();
        // A point on the right edge at mid-height, where the drag grabs the right resize handle.
        const QPointF alcaDireita = seleciona(*janela, QStringLiteral("valor"), {40, 2.5});
        const QPointF andou = arrasta(superficie(*janela), alcaDireita, alcaDireita + QPointF(7.8, 0));
        const QRectF area = salvo(*janela, QStringLiteral("valor")).area;
        EXPECT_EQ(area.topLeft(), QPointF(100, 0));
        EXPECT_DOUBLE_EQ(area.height(), 5);
        if (grade)
            EXPECT_DOUBLE_EQ(area.width(), 48);  // the right edge from 147.8 to 148
        else
            EXPECT_NEAR(area.width(), 40 + andou.x(), 0.006);
        EXPECT_EQ(acao(*janela, "acaoDesfazer")->text(), QStringLiteral("Desfazer Redimensionar"));
        // Undoing restores the template, so the second round starts again from width 40.
        acao(*janela, "acaoDesfazer")->trigger();
        EXPECT_FALSE(janela->alterado());
    }
}

TEST_F(DesenhistaTest, ArrowKeysMoveAndShiftArrowsResizeTheSelectionOneStepEach)
{
    auto janela = abre();
    const QByteArray inicial = janela->modelo();
    seleciona(*janela, QStringLiteral("valor"));
    SuperficieDesenho& s = superficie(*janela);
    s.setFocus();
    // Two rights and a down move 100,0 to 102,1. Shift with right widens 40 to 41, and shift with
    // up shortens 5 to 4, so each key is a 1 mm step.
    QTest::keyClick(&s, Qt::Key_Right);
    QTest::keyClick(&s, Qt::Key_Right);
    QTest::keyClick(&s, Qt::Key_Down);
    QTest::keyClick(&s, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&s, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(salvo(*janela, QStringLiteral("valor")).area, QRectF(102, 1, 41, 4));
    EXPECT_TRUE(filho<QStatusBar>(*janela, "status")->currentMessage().contains(QStringLiteral("esquerda 102,00 mm")));
    // Five keys made five undo steps, and undoing all five gives back the opening template.
    for (int passo = 0; passo < 5; ++passo)
        acao(*janela, "acaoDesfazer")->trigger();
    EXPECT_EQ(janela->modelo(), inicial);
}

TEST_F(DesenhistaTest, EachPropertyEditorChangesItsPropertyInTheTemplateAsOneUndoStep)
{
    struct Caso {
        const char* item;
        const char* editor;
        std::function<void(QWidget*)> edita;
        std::function<bool(const PropriedadesItem&)> confere;
    };
    // Makes an edit that sets a spin box to v.
    const auto valor = [](double v) { return [v](QWidget* w) { static_cast<QDoubleSpinBox*>(w)->setValue(v); }; };
    const auto clica = [](QWidget* w) { static_cast<QCheckBox*>(w)->click(); };
    // Each case names the item to select, the editor's object name, how to change the editor, and
    // how to check the saved property. Alignment index 2 is expected to be Direita.
    const Caso casos[] = {
        {"valor", "propLargura", valor(55.5), [](const auto& p) { return p.area.width() == 55.5; }},
        {"valor", "propAltura", valor(4.4), [](const auto& p) { return p.area.height() == 4.4; }},
        {"valor", "propEsquerda", valor(120.25), [](const auto& p) { return p.area.x() == 120.25; }},
        {"valor", "propTopo", valor(0.5), [](const auto& p) { return p.area.y() == 0.5; }},
        {"titulo", "propFonteTamanho", valor(12), [](const auto& p) { return p.fonte.tamanho == 12; }},
        {"titulo", "propNegrito", clica, [](const auto& p) { return p.fonte.negrito; }},
        {"titulo", "propItalico", clica, [](const auto& p) { return p.fonte.italico; }},
        {"titulo", "propFonteFamilia",
         [](QWidget* w) { static_cast<QComboBox*>(w)->setCurrentText(QStringLiteral("DejaVu Serif")); },
         [](const auto& p) { return p.fonte.familia == QStringLiteral("DejaVu Serif"); }},
        {"valor", "propAlinhamento", [](QWidget* w) { static_cast<QComboBox*>(w)->setCurrentIndex(2); },
         [](const auto& p) { return p.alinhamento == Alinhamento::Direita; }},
        {"valor", "propFormato", [](QWidget* w) { static_cast<QLineEdit*>(w)->setText(QStringLiteral("#,0.0")); },
         [](const auto& p) { return p.formato == QStringLiteral("#,0.0"); }},
        {"valor", "propCampo", [](QWidget* w) { static_cast<QComboBox*>(w)->setCurrentText(QStringLiteral("N")); },
         [](const auto& p) { return p.campo == QStringLiteral("N"); }},
        {"linhaCab", "propEspessura", valor(0.5), [](const auto& p) { return p.espessura == 0.5; }},
        {"nome", "propQuebraTexto", clica, [](const auto& p) { return p.quebraTexto; }},
        {"total", "propVisivel", clica, [](const auto& p) { return !p.visivel; }},
    };
    auto janela = abre();
    const QByteArray inicial = janela->modelo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.editor);
        seleciona(*janela, QString::fromLatin1(c.item));
        QWidget* editor = filho<QWidget>(*janela, c.editor);
        // An editor that does not fit the selected kind is disabled, so each case picks an item
        // that accepts its editor.
        ASSERT_TRUE(editor->isEnabled());
        c.edita(editor);
        EXPECT_TRUE(c.confere(salvo(*janela, QString::fromLatin1(c.item))));
        EXPECT_TRUE(janela->alterado());
        // Each edit is undone before the next case, so every case starts from the opening
        // template.
        acao(*janela, "acaoDesfazer")->trigger();
        EXPECT_EQ(janela->modelo(), inicial);
    }

    // A band has its own height editor and shares the visibility box with items.
    seleciona(*janela, QStringLiteral("detalhe"));
    filho<QDoubleSpinBox>(*janela, "propAlturaBanda")->setValue(7.5);
    filho<QCheckBox>(*janela, "propVisivel")->click();
    const auto r = relatorioDeJson(janela->modelo());
    const auto* detalhe = qobject_cast<const Banda*>(componentePorNome(*r, QStringLiteral("detalhe")));
    EXPECT_DOUBLE_EQ(detalhe->altura, 7.5);
    EXPECT_FALSE(detalhe->visivel());
}

TEST_F(DesenhistaTest, ChangedIsFalseOnOpeningTrueAfterAnEditAndFalseAgainWhenItIsUndone)
{
    auto janela = abre();
    EXPECT_FALSE(janela->alterado());
    seleciona(*janela, QStringLiteral("valor"));
    auto* largura = filho<QDoubleSpinBox>(*janela, "propLargura");
    largura->setValue(41);
    EXPECT_TRUE(janela->alterado());
    acao(*janela, "acaoDesfazer")->trigger();
    EXPECT_FALSE(janela->alterado());
    EXPECT_DOUBLE_EQ(largura->value(), 40) << "o editor mostra o valor desfeito";
    acao(*janela, "acaoRefazer")->trigger();
    EXPECT_TRUE(janela->alterado());
    largura->setValue(40);  // put back by hand: the template is the one it opened with
    // The flag therefore comes from comparing templates, not from whether anything is left to
    // undo.
    EXPECT_FALSE(janela->alterado());
}

TEST_F(DesenhistaTest, APreviewThatFailsShowsWhyAndTheDesignerCarriesOn)
{
    // Every preview throws this message until it is cleared.
    falha = QStringLiteral("O campo V não existe na tabela do relatório.");
    auto janela = abre();
    auto* mensagem = filho<QLabel>(*janela, "previaMensagem");
    EXPECT_TRUE(mensagem->isVisible());
    EXPECT_TRUE(mensagem->text().contains(falha)) << mensagem->text().toStdString();
    EXPECT_TRUE(filho<QStatusBar>(*janela, "status")->currentMessage().contains(falha));
    EXPECT_TRUE(filho<QLabel>(*janela, "previaFolha")->pixmap().isNull());

    seleciona(*janela, QStringLiteral("valor"));
    filho<QDoubleSpinBox>(*janela, "propLargura")->setValue(45);
    // The edit still triggers a preview, which fails again while the edit itself is kept.
    esperaPrevias(2);
    EXPECT_DOUBLE_EQ(salvo(*janela, QStringLiteral("valor")).area.width(), 45);
    EXPECT_TRUE(mensagem->isVisible());

    falha.clear();
    acao(*janela, "acaoDesfazer")->trigger();
    // Undo asks for a third preview. With the failure cleared, it prints both rows through the
    // template's format.
    esperaPrevias(3);
    EXPECT_FALSE(mensagem->isVisible());
    EXPECT_FALSE(filho<QLabel>(*janela, "previaFolha")->pixmap().isNull());
    EXPECT_EQ(filho<QLabel>(*janela, "previaPagina")->text().trimmed(), QStringLiteral("Página 1 de 1"));
    // 1500.25 and 320 under #,0.00 print with a dot for thousands and a comma for decimals.
    EXPECT_EQ(impresso(QStringLiteral("valor")), (QStringList{QStringLiteral("1.500,25"), QStringLiteral("320,00")}));
}

TEST_F(DesenhistaTest, TheTreeListsBandsInPrintOrderAndSelectsTogetherWithTheSurface)
{
    auto janela = abre();
    // The first top-level node holds the bands as its children, in print order.
    QTreeWidgetItem* raiz = filho<QTreeWidget>(*janela, "arvore")->topLevelItem(0);
    QStringList bandas;
    for (int i = 0; i < raiz->childCount(); ++i)
        bandas << raiz->child(i)->text(0) + QStringLiteral(": ") + raiz->child(i)->text(1);
    EXPECT_EQ(bandas, (QStringList{QStringLiteral("cabecalho: Cabeçalho da página"), QStringLiteral("detalhe: Detalhe"),
                                   QStringLiteral("resumo: Resumo")}));
    // Column 1 describes the item: a Soma over field V.
    EXPECT_EQ(noDaArvore(*janela, QStringLiteral("total"))->text(1), QStringLiteral("Soma de V"));

    // A click on the surface selects in the tree and shows the item's place.
    SuperficieDesenho& s = superficie(*janela);
    // Total is selected only to learn its scene position. A band is then selected, so the click
    // has to change the selection.
    const QPointF total = seleciona(*janela, QStringLiteral("total"), {10, 2});
    seleciona(*janela, QStringLiteral("cabecalho"));
    const QPoint ponto = s.mapFromScene(total);
    envia(s.viewport(), QEvent::MouseButtonPress, ponto, Qt::LeftButton, Qt::LeftButton);
    envia(s.viewport(), QEvent::MouseButtonRelease, ponto, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(filho<QTreeWidget>(*janela, "arvore")->currentItem(), noDaArvore(*janela, QStringLiteral("total")));
    EXPECT_EQ(filho<QLabel>(*janela, "propNome")->text(), QStringLiteral("total"));
    EXPECT_EQ(filho<QStatusBar>(*janela, "status")->currentMessage(),
              QStringLiteral("total — esquerda 100,00 mm, topo 0,00 mm, largura 40,00 mm, altura 5,00 mm"));

    // Choosing in the tree selects on the surface, and only what fits the kind can be edited.
    filho<QTreeWidget>(*janela, "arvore")->setCurrentItem(noDaArvore(*janela, QStringLiteral("linhaCab")));
    ASSERT_EQ(s.scene()->selectedItems().size(), 1);
    EXPECT_EQ(s.scene()->selectedItems().front()->pos(), QPointF(0, 7));
    // A line has no text but does have a thickness.
    EXPECT_FALSE(filho<QLineEdit>(*janela, "propTexto")->isEnabled());
    EXPECT_TRUE(filho<QDoubleSpinBox>(*janela, "propEspessura")->isEnabled());
    filho<QTreeWidget>(*janela, "arvore")->setCurrentItem(noDaArvore(*janela, QStringLiteral("resumo")));
    EXPECT_TRUE(filho<QDoubleSpinBox>(*janela, "propAlturaBanda")->isEnabled());
    EXPECT_FALSE(filho<QDoubleSpinBox>(*janela, "propLargura")->isEnabled());
    // An unknown name selects nothing and returns false.
    EXPECT_FALSE(janela->selecionaItem(QStringLiteral("naoExiste")));

    // A hidden band or item stays in the tree, marked, so it can be shown again.
    filho<QCheckBox>(*janela, "propVisivel")->click();
    EXPECT_EQ(noDaArvore(*janela, QStringLiteral("resumo"))->toolTip(0), QStringLiteral("Oculto: não é impresso"));
    acao(*janela, "acaoDesfazer")->trigger();
    EXPECT_TRUE(noDaArvore(*janela, QStringLiteral("resumo"))->toolTip(0).isEmpty());
}

TEST_F(DesenhistaTest, CtrlEnterConcludesEscapeCancelsAndEnterInAnEditorDoesNeither)
{
    // A fresh window for each round, one that concludes and one that cancels.
    for (const bool concluir : {true, false}) {
        auto janela = abre();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        seleciona(*janela, QStringLiteral("titulo"));
        auto* texto = filho<QLineEdit>(*janela, "propTexto");
        texto->setFocus();
        // A plain Enter in the line editor must not close the dialog.
        QTest::keyClick(texto, Qt::Key_Return);
        EXPECT_TRUE(janela->isVisible());
        if (concluir)
            QTest::keyClick(texto, Qt::Key_Return, Qt::ControlModifier);
        else
            QTest::keyClick(texto, Qt::Key_Escape);
        EXPECT_FALSE(janela->isVisible());
        EXPECT_EQ(janela->result(), concluir ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST_F(DesenhistaTest, TheShippedLayoutsOpenUnchangedWithEveryBandAndItemInTheTreeAndSelectable)
{
    // QARN_SOURCE_DIR is a macro holding the source tree's path, so the test reads the layouts
    // kept in the sources.
    const QDir layouts(QStringLiteral(QARN_SOURCE_DIR "/src/reports/layouts"));
    const QStringList arquivos = layouts.entryList({QStringLiteral("*.json")});
    ASSERT_FALSE(arquivos.isEmpty());
    for (const QString& arquivo : arquivos) {
        SCOPED_TRACE(arquivo.toStdString());
        QFile f(layouts.filePath(arquivo));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray json = f.readAll();
        auto janela = abre(json);
        EXPECT_FALSE(janela->alterado());
        // Opening without edits must give the same bytes as parsing and reserialising the file
        // directly.
        EXPECT_EQ(janela->modelo(), modeloEmJson(*relatorioDeJson(json)));
        const auto original = relatorioDeJson(json);
        // Every band and item of the parsed layout must appear in the tree and be selectable by
        // name.
        for (const QObject* c : original->findChildren<QObject*>()) {
            if (!qobject_cast<const Banda*>(c) && !qobject_cast<const ItemRelatorio*>(c))
                continue;
            EXPECT_NE(noDaArvore(*janela, c->objectName()), nullptr) << c->objectName().toStdString();
            EXPECT_TRUE(janela->selecionaItem(c->objectName()));
            EXPECT_EQ(filho<QLabel>(*janela, "propNome")->text(), c->objectName());
        }
        // Cleared so the next layout's esperaPrevias(1) waits for its own first preview instead of
        // passing on this one's.
        recebidos.clear();
    }
}
