/*
 * Tests the pure geometry helpers the designer uses and the EdicaoModelo editing layer. The
 * geometry tests trace snapping, dragging, handle resizing and arrow-key steps on QRectF values
 * with worked numbers. The editing tests load a template built in code and serialized by
 * modeloEmJson. They then check band order, component lookup inside sub-reports, and how altera
 * calls become steps on the undo stack. That covers merged typing steps and a merged step that
 * ends where it started and is removed. A document that is not a template must be refused with an
 * ErroModelo.
 */
#include "platform/report/EdicaoModelo.h"
#include "platform/report/GeometriaDesenho.h"
#include "platform/report/Modelos.h"

#include <gtest/gtest.h>

using namespace qarn::report;

namespace {

// A report with its bands created out of print order, two nested groups and a sub-report with a
// group of its own, the way the shipped layouts nest them.
QByteArray modeloComGrupos()
{
    // Every band, group and item is parented to the stack object r, and modeloEmJson serializes it
    // before r is destroyed, so only the JSON bytes leave the function.
    Relatorio r(QStringLiteral("principal"));
    r.pipeline = QStringLiteral("ppDados");
    new Banda(TipoBanda::RodapePagina, QStringLiteral("rodape"), &r);
    new Banda(TipoBanda::Resumo, QStringLiteral("resumo"), &r);
    auto* detalhe = new Banda(TipoBanda::Detalhe, QStringLiteral("detalhe"), &r);
    new Banda(TipoBanda::CabecalhoPagina, QStringLiteral("cabecalho"), &r);
    // externo is created before interno. The order test expects externo's header above interno's
    // and its footer below, so earlier groups enclose later ones.
    for (const QString& g : {QStringLiteral("externo"), QStringLiteral("interno")}) {
        auto* grupo = new Grupo(g, &r);
        grupo->cabecalho = new Banda(TipoBanda::CabecalhoGrupo, QStringLiteral("cab_") + g, grupo);
        grupo->rodape = new Banda(TipoBanda::RodapeGrupo, QStringLiteral("rod_") + g, grupo);
    }
    auto* titulo = new ItemRelatorio(TipoItem::Rotulo, QStringLiteral("titulo"), detalhe);
    titulo->setTexto(QStringLiteral("Receitas"));
    titulo->area = QRectF(2, 1, 40, 5);
    auto* valor = new ItemRelatorio(TipoItem::Campo, QStringLiteral("valor"), detalhe);
    valor->campo = QStringLiteral("VALOR");
    // The sub-report item owns a whole Relatorio with its own pipeline and detail band, so somaSub
    // sits two levels below the main report.
    auto* sub = new ItemRelatorio(TipoItem::SubRelatorio, QStringLiteral("sub"), detalhe);
    auto* interno = new Relatorio(QStringLiteral("relSub"), sub);
    interno->pipeline = QStringLiteral("ppSub");
    auto* detalheSub = new Banda(TipoBanda::Detalhe, QStringLiteral("detalheSub"), interno);
    auto* soma = new ItemRelatorio(TipoItem::Soma, QStringLiteral("somaSub"), detalheSub);
    soma->campo = QStringLiteral("ANTERIOR");
    return modeloEmJson(r);
}

QStringList nomes(const std::vector<Banda*>& bandas)
{
    QStringList r;
    for (const Banda* b : bandas)
        r << b->objectName();
    return r;
}

}  // namespace

TEST(GeometriaDesenho, SnapsToTheGridOrKeepsTheValueWhenItIsOff)
{
    struct Caso {
        double valor, grade, esperado;
    } casos[] = {{12.49, 1, 12}, {12.5, 1, 13}, {-0.6, 1, -1}, {7.3, 2.5, 7.5}, {12.347, 0, 12.35}, {0.1 * 3, 0, 0.3}};
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(naGrade(c.valor, c.grade), c.esperado) << c.valor << " na grade " << c.grade;
}

TEST(GeometriaDesenho, ADragMovesTheCornerOntoTheGridAndKeepsTheSize)
{
    const QRectF area(2.38, 8.8, 90, 4);
    // The corner moves by the offset and is then snapped: (2.38 + 10.4, 8.8 − 3.3) = (12.78, 5.5)
    // becomes (13, 6) on grid 1 and stays as is with grid 0. Width and height are never snapped.
    EXPECT_EQ(areaMovida(area, {10.4, -3.3}, 1), QRectF(13, 6, 90, 4));
    EXPECT_EQ(areaMovida(area, {10.4, -3.3}, 0), QRectF(12.78, 5.5, 90, 4));
}

TEST(GeometriaDesenho, EachHandleMovesItsOwnEdgesAndNeverTurnsTheBoxInsideOut)
{
    const QRectF area(10, 20, 30, 8);
    struct Caso {
        Alca alca;
        QPointF deslocamento;
        QRectF esperada;
    } casos[] = {
        {Alca::Direita, {5.3, 99}, {10, 20, 35, 8}},
        {Alca::Esquerda, {-2.6, 99}, {7, 20, 33, 8}},
        {Alca::Inferior, {99, 1.6}, {10, 20, 30, 10}},
        {Alca::Superior, {99, -1.2}, {10, 19, 30, 9}},
        {Alca::InferiorDireita, {-4.2, -3.9}, {10, 20, 26, 4}},
        {Alca::SuperiorEsquerda, {1, 1}, {11, 21, 29, 7}},
        {Alca::SuperiorDireita, {-100, -100}, {10, -80, 0, 108}},  // the right edge stops at the left one
        {Alca::InferiorEsquerda, {100, -100}, {40, 20, 0, 0}},
    };
    // Each handle uses only the offset along its own edges, so Direita ignores the y of 99. Moved
    // edges land on the grid: 30 + 5.3 = 35.3 → width 35, and the left edge 10 − 2.6 = 7.4 → 7,
    // giving width 33. An edge dragged past the opposite one stops there with zero size. For
    // example, SuperiorDireita's right edge, 40 − 100, stops at 10.
    for (const Caso& c : casos)
        EXPECT_EQ(areaRedimensionada(area, c.alca, c.deslocamento, 1), c.esperada) << int(c.alca);
    // The Direita handle is the middle of the right edge, (10 + 30, 20 + 8 / 2).
    EXPECT_EQ(pontoDaAlca(area, Alca::Direita), QPointF(40, 24));
    EXPECT_EQ(pontoDaAlca(area, Alca::SuperiorEsquerda), QPointF(10, 20));
}

TEST(GeometriaDesenho, ArrowKeysStepOneGridUnitOrATenthWithoutTheGrid)
{
    const QRectF area(10.25, 20, 30, 8);
    // With the third argument false the box moves: 10.25 + 1 snaps to 11 on grid 1, and on grid 0
    // the step is 0.1, so 20 → 19.9. With it true the width or height changes instead and the
    // corner stays put. A size that would drop below zero stops at zero, as 0.5 − 1 shows.
    EXPECT_EQ(areaPorTecla(area, {1, 0}, false, 1), QRectF(11, 20, 30, 8));
    EXPECT_EQ(areaPorTecla(area, {0, -1}, false, 0), QRectF(10.25, 19.9, 30, 8));
    EXPECT_EQ(areaPorTecla(area, {-1, 0}, true, 1), QRectF(10.25, 20, 29, 8));
    EXPECT_EQ(areaPorTecla(area, {0, 1}, true, 0), QRectF(10.25, 20, 30, 8.1));
    EXPECT_EQ(areaPorTecla(QRectF(0, 0, 0.5, 0), {-1, -1}, true, 1), QRectF(0, 0, 0, 0));
}

TEST(EdicaoModelo, ListsBandsInPrintOrderWithTheirKindsAndFindsComponentsInSubReports)
{
    EdicaoModelo edicao(modeloComGrupos());
    // bandasNaOrdem returns print order, not creation order. That order is page header, group
    // headers outer to inner, detail, group footers inner to outer, summary, page footer.
    const auto bandas = bandasNaOrdem(edicao.relatorio());
    EXPECT_EQ(nomes(bandas), (QStringList{"cabecalho", "cab_externo", "cab_interno", "detalhe", "rod_interno",
                                          "rod_externo", "resumo", "rodape"}));
    QStringList tipos;
    for (const Banda* b : bandas)
        tipos << nomeDoTipo(b->tipo());
    EXPECT_EQ(tipos, (QStringList{"Cabeçalho da página", "Cabeçalho de grupo", "Cabeçalho de grupo", "Detalhe",
                                  "Rodapé de grupo", "Rodapé de grupo", "Resumo", "Rodapé da página"}));

    // componentePorNome searches inside sub-reports too, so somaSub and detalheSub are found from
    // the main report.
    EXPECT_EQ(componentePorNome(edicao.relatorio(), QStringLiteral("somaSub"))->objectName(), "somaSub");
    EXPECT_TRUE(qobject_cast<Banda*>(componentePorNome(edicao.relatorio(), QStringLiteral("detalheSub"))));
    // A group and a sub-report's report are not what the designer selects.
    EXPECT_EQ(componentePorNome(edicao.relatorio(), QStringLiteral("externo")), nullptr);
    EXPECT_EQ(componentePorNome(edicao.relatorio(), QStringLiteral("relSub")), nullptr);
    // The fields come from both the main report and the sub-report, listed alphabetically:
    // ANTERIOR comes before VALOR although VALOR was set first.
    EXPECT_EQ(camposDoModelo(edicao.relatorio()), (QStringList{"ANTERIOR", "VALOR"}));

    auto* soma = qobject_cast<ItemRelatorio*>(componentePorNome(edicao.relatorio(), QStringLiteral("somaSub")));
    EXPECT_EQ(resumoDoItem(*soma), "Soma de ANTERIOR");
}

TEST(EdicaoModelo, EachChangeIsOneUndoStepAndUndoingAllGivesTheOpeningTemplateBack)
{
    EdicaoModelo edicao(modeloComGrupos());
    const QByteArray inicial = edicao.modelo();
    auto* titulo = edicao.relatorio().item(QStringLiteral("titulo"));
    auto* detalhe = qobject_cast<Banda*>(componentePorNome(edicao.relatorio(), QStringLiteral("detalhe")));
    std::vector<QObject*> alteracoes;
    // alterou carries the component each step touched; undo emits it too, which is why the last
    // entry is the band after the first undo.
    QObject::connect(&edicao, &EdicaoModelo::alterou, [&](QObject* c) { alteracoes.push_back(c); });
    EXPECT_FALSE(edicao.alterado());

    PropriedadesItem p = propriedadesDe(*titulo);
    p.area.moveTo(12, 3);
    // Moves start from propriedadesDe, so only the area differs from the item's current state.
    edicao.altera(*titulo, p, QStringLiteral("Mover"));
    p.area.moveTo(14, 3);
    edicao.altera(*titulo, p, QStringLiteral("Mover"));  // two drags are two steps
    // The braces set the band's height to 9.5 and its visibility to false, as the saved template
    // below shows.
    edicao.altera(*detalhe, {9.5, false}, QStringLiteral("Altura da banda"));
    edicao.altera(*detalhe, {9.5, false}, QStringLiteral("Altura da banda"));  // no change, no step
    // Two moves plus one height change make three steps; repeating an identical change adds none.
    EXPECT_EQ(edicao.pilha().count(), 3);
    EXPECT_EQ(alteracoes.size(), 3u);
    EXPECT_TRUE(edicao.alterado());

    // Reading modelo() back checks that the changes reach the serialized template, not only the
    // live objects.
    const auto salvo = relatorioDeJson(edicao.modelo());
    EXPECT_EQ(salvo->item(QStringLiteral("titulo"))->area, QRectF(14, 3, 40, 5));
    const auto* detalheSalvo = qobject_cast<Banda*>(componentePorNome(*salvo, QStringLiteral("detalhe")));
    EXPECT_DOUBLE_EQ(detalheSalvo->altura, 9.5);
    EXPECT_FALSE(detalheSalvo->visivel());

    // Undo runs newest first: the band height goes back to 5, then the title to (12, 3), and
    // finally the bytes equal the opening template and alterado() is false again.
    edicao.pilha().undo();
    EXPECT_DOUBLE_EQ(detalhe->altura, 5);
    EXPECT_EQ(alteracoes.back(), detalhe);
    edicao.pilha().undo();
    EXPECT_EQ(titulo->area, QRectF(12, 3, 40, 5));
    edicao.pilha().undo();
    EXPECT_EQ(edicao.modelo(), inicial);
    EXPECT_FALSE(edicao.alterado());
    edicao.pilha().redo();
    EXPECT_EQ(titulo->area, QRectF(12, 3, 40, 5));
}

TEST(EdicaoModelo, TypingInOneEditorIsOneStepAndTypingBackToTheStartLeavesNone)
{
    EdicaoModelo edicao(modeloComGrupos());
    auto* titulo = edicao.relatorio().item(QStringLiteral("titulo"));
    // Passing true as the last argument lets altera merge this change into the previous step when
    // it has the same description, so three keystrokes make one step. Undoing that step restores
    // the text from before the first keystroke.
    const auto digita = [&](const QString& texto, const QString& descricao) {
        PropriedadesItem p = propriedadesDe(*titulo);
        p.texto = texto;
        edicao.altera(*titulo, p, descricao, true);
    };
    digita(QStringLiteral("Receitas C"), QStringLiteral("Rótulo"));
    digita(QStringLiteral("Receitas Co"), QStringLiteral("Rótulo"));
    digita(QStringLiteral("Receitas Cor"), QStringLiteral("Rótulo"));
    EXPECT_EQ(edicao.pilha().count(), 1);
    edicao.pilha().undo();
    EXPECT_EQ(titulo->texto(), "Receitas");
    edicao.pilha().redo();
    EXPECT_EQ(titulo->texto(), "Receitas Cor");

    PropriedadesItem fonte = propriedadesDe(*titulo);
    fonte.fonte.negrito = true;
    edicao.altera(*titulo, fonte, QStringLiteral("Negrito"), true);  // another editor: a step of its own
    EXPECT_EQ(edicao.pilha().count(), 2);

    // After the bold step is undone, the heading step is the latest again, so more typing merges
    // into it instead of adding a step.
    edicao.pilha().undo();  // the bold; typing again carries on the heading's step
    digita(QStringLiteral("Receitas Co"), QStringLiteral("Rótulo"));
    EXPECT_EQ(edicao.pilha().count(), 1);
    EXPECT_TRUE(edicao.alterado());
    // Typing back to "Receitas" makes the merged step end where it began, so it is removed and the
    // stack is empty and unmodified.
    digita(QStringLiteral("Receitas"), QStringLiteral("Rótulo"));
    EXPECT_EQ(edicao.pilha().count(), 0) << "a step that ends where it began is dropped";
    EXPECT_FALSE(edicao.alterado());
}

TEST(EdicaoModelo, ATemplateThatCannotBeReadIsRefusedWithItsReason)
{
    try {
        // The constructor parses the bytes and throws ErroModelo when the format field is not the
        // template format, with the reason in texto().
        EdicaoModelo edicao(QByteArray("{\"formato\": \"outro\"}"));
        FAIL() << "aceitou um texto que não é modelo";
    } catch (const ErroModelo& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("não é um modelo de relatório"))) << e.texto().toStdString();
    }
}
