/*
 * Tests the layout engine: geraPaginas turns a Relatorio bound to a ClientDataSet into pages of
 * positioned Elemento values, and executa hands each page to a DestinoPagina callback. The
 * MotorTest fixture builds one report in code with a page header, a group on G, a detail band, a
 * summary and a page footer, bound under the pipeline name ppDados. Each test appends rows with
 * linha and may change bands, items or group options before running, then reads results by item
 * name through doItem and textos. The tests cover sums, null values, page counts, empty data,
 * group page breaks, BeforePrint events, restoring the design after a failure, wrapping,
 * sub-reports, long bands and a saved template.
 */
#include "platform/dataset/ClientDataSet.h"
#include "platform/report/Modelos.h"
#include "platform/report/Motor.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qarn;
using namespace qarn::report;
using dataset::ClientDataSet;
using dataset::FieldType;

namespace {

ItemRelatorio* item(TipoItem tipo, QObject* dono, const QString& nome, QRectF area, const QString& campoOuTexto = {})
{
    // For labels the last argument is the text and for every other kind it is the field. Every
    // item gets the grouped two-decimal pattern; a test that wants raw text clears it.
    auto* i = new ItemRelatorio(tipo, nome, dono);
    i->area = area;
    if (tipo == TipoItem::Rotulo)
        i->setTexto(campoOuTexto);
    else
        i->campo = campoOuTexto;
    i->formato = QStringLiteral("#,0.00;-#,0.00");
    return i;
}

// A small report over rows (G, V, N): page header and footer, a group on G with its sum of V in
// the header, a detail line, a summary with the total.
class MotorTest : public ::testing::Test {
protected:
    MotorTest()
    {
        // Fields must be defined and the data set created before any row is appended. ligaDados
        // then binds cds under the report's pipeline name.
        cds.addFieldDef(QStringLiteral("G"), FieldType::String, 5);
        cds.addFieldDef(QStringLiteral("V"), FieldType::Float);
        cds.addFieldDef(QStringLiteral("N"), FieldType::String, 200);
        cds.createDataSet();
        r.pipeline = QStringLiteral("ppDados");
        r.ligaDados(r.pipeline, &cds);

        // The heights drive the layout arithmetic the tests depend on: header 10, group header 5,
        // detail 5, summary 6, footer 6.
        cabecalho = new Banda(TipoBanda::CabecalhoPagina, QStringLiteral("cabecalho"), &r);
        cabecalho->altura = 10;
        item(TipoItem::Rotulo, cabecalho, QStringLiteral("titulo"), {0, 0, 100, 5}, QStringLiteral("Título"));

        grupo = new Grupo(QStringLiteral("grupoG"), &r);
        grupo->campo = QStringLiteral("G");
        grupo->cabecalho = new Banda(TipoBanda::CabecalhoGrupo, QStringLiteral("cabecalhoG"), grupo);
        grupo->cabecalho->altura = 5;
        item(TipoItem::Campo, grupo->cabecalho, QStringLiteral("nomeG"), {0, 0, 30, 5}, QStringLiteral("G"));
        item(TipoItem::Soma, grupo->cabecalho, QStringLiteral("somaG"), {200, 0, 40, 5}, QStringLiteral("V"));

        detalhe = new Banda(TipoBanda::Detalhe, QStringLiteral("detalhe"), &r);
        detalhe->altura = 5;
        item(TipoItem::Campo, detalhe, QStringLiteral("valor"), {200, 0, 40, 5}, QStringLiteral("V"));

        resumo = new Banda(TipoBanda::Resumo, QStringLiteral("resumo"), &r);
        resumo->altura = 6;
        item(TipoItem::Soma, resumo, QStringLiteral("total"), {200, 0, 40, 5}, QStringLiteral("V"));

        rodape = new Banda(TipoBanda::RodapePagina, QStringLiteral("rodape"), &r);
        rodape->altura = 6;
        // The counter has no field or text; the engine fills it with "Página n de total".
        item(TipoItem::ContadorPaginas, rodape, QStringLiteral("paginas"), {200, 0, 80, 5});
    }

    void linha(const QString& g, QVariant v, const QString& n = {})
    {
        // Appends and posts one row; passing a null QVariant for v stores a null amount.
        cds.append();
        cds.setValue(QStringLiteral("G"), g);
        cds.setValue(QStringLiteral("V"), v);
        cds.setValue(QStringLiteral("N"), n);
        cds.post();
    }

    static std::vector<const Elemento*> doItem(const Pagina& p, const QString& nome)
    {
        // Returns pointers into the page's own vector, in page order, so the page must outlive
        // them. A band printed several times yields several elements.
        std::vector<const Elemento*> r;
        for (const Elemento& e : p.elementos)
            if (e.item == nome)
                r.push_back(&e);
        return r;
    }
    static std::vector<const Elemento*> doItem(const std::vector<Pagina>& paginas, const QString& nome)
    {
        std::vector<const Elemento*> r;
        for (const Pagina& p : paginas)
            for (const Elemento* e : doItem(p, nome))
                r.push_back(e);
        return r;
    }
    static QStringList textos(const std::vector<const Elemento*>& elementos)
    {
        QStringList t;
        for (const Elemento* e : elementos)
            t << e->texto;
        return t;
    }

    // cds is declared before r, so r is destroyed first while the data set it is bound to still
    // exists.
    ClientDataSet cds;
    Relatorio r{QStringLiteral("Relatorio")};
    Banda* cabecalho;
    Grupo* grupo;
    Banda* detalhe;
    Banda* resumo;
    Banda* rodape;
};

}  // namespace

TEST_F(MotorTest, GroupSumsPrintAboveTheirRowsAndTheSummaryAddsAll)
{
    linha(QStringLiteral("A"), 1.5);
    linha(QStringLiteral("A"), 2);
    linha(QStringLiteral("B"), -1234.25);
    // Three rows in two groups fit on one page. The sum sits in the group header, so A's 1.5 + 2 =
    // 3,50 prints above A's first row, and B's header comes after A's last row. The summary adds
    // everything: 3.5 − 1234.25 = −1.230,75.
    const auto paginas = geraPaginas(r);
    ASSERT_EQ(paginas.size(), 1u);
    const auto somas = doItem(paginas[0], QStringLiteral("somaG"));
    const auto valores = doItem(paginas[0], QStringLiteral("valor"));
    EXPECT_EQ(textos(somas), (QStringList{QStringLiteral("3,50"), QStringLiteral("-1.234,25")}));
    EXPECT_EQ(textos(valores),
              (QStringList{QStringLiteral("1,50"), QStringLiteral("2,00"), QStringLiteral("-1.234,25")}));
    EXPECT_LT(somas[0]->area.top(), valores[0]->area.top());
    EXPECT_LT(valores[1]->area.top(), somas[1]->area.top());
    EXPECT_LT(somas[1]->area.top(), valores[2]->area.top());
    EXPECT_EQ(textos(doItem(paginas[0], QStringLiteral("total"))), QStringList{QStringLiteral("-1.230,75")});
}

TEST_F(MotorTest, NullAmountPrintsBlank)
{
    linha(QStringLiteral("A"), QVariant());
    // A null V prints no element for the detail field, while the group sum counts it as zero.
    const auto paginas = geraPaginas(r);
    EXPECT_TRUE(doItem(paginas[0], QStringLiteral("valor")).empty());
    EXPECT_EQ(textos(doItem(paginas[0], QStringLiteral("somaG"))), QStringList{QStringLiteral("0,00")});
}

TEST_F(MotorTest, EveryPageCountsItselfOutOfTheTotal)
{
    // Rows 0–99 fall in groups G0 to G3, thirty rows each except the last. Every page repeats the
    // title and gets a counter with its own number and the final page total, and no element
    // crosses the bottom margin, allowing 0.01 for rounding.
    for (int i = 0; i < 100; ++i)
        linha(QStringLiteral("G%1").arg(i / 30), i);
    const auto paginas = geraPaginas(r);
    ASSERT_GT(paginas.size(), 2u);
    for (const Pagina& p : paginas) {
        EXPECT_EQ(textos(doItem(p, QStringLiteral("paginas"))),
                  QStringList{QStringLiteral("Página %1 de %2").arg(p.numero).arg(paginas.size())});
        EXPECT_EQ(textos(doItem(p, QStringLiteral("titulo"))), QStringList{QStringLiteral("Título")});
        for (const Elemento& e : p.elementos)
            EXPECT_LE(e.area.bottom(), p.tamanho.height() - r.papel.margemBase + 0.01) << e.item.toStdString();
    }
    EXPECT_EQ(doItem(paginas, QStringLiteral("valor")).size(), 100u);
}

TEST_F(MotorTest, ReportWithoutRowsStillPrintsAPageWithTheNoDataMessage)
{
    // With no rows there is still one page: an element named SemDados carrying textoSemDados, plus
    // the page header and footer.
    const auto paginas = geraPaginas(r);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(textos(doItem(paginas[0], QStringLiteral("SemDados"))), QStringList{r.textoSemDados});
    EXPECT_EQ(textos(doItem(paginas[0], QStringLiteral("titulo"))), QStringList{QStringLiteral("Título")});
    EXPECT_EQ(textos(doItem(paginas[0], QStringLiteral("paginas"))), QStringList{QStringLiteral("Página 1 de 1")});
}

TEST_F(MotorTest, GroupOptionsDecideWhereANewPageStarts)
{
    struct Caso {
        const char* nome;
        bool novaPagina;
        bool manterJunto;
        bool reimprime;
        int linhasA;
        int linhasB;
        size_t paginas;
        size_t cabecalhosG;  // group headers printed
        size_t paginaDeB;    // index of the page where B's header prints
    };
    // A page holds 36 detail lines under the page header.
    const Caso casos[] = {
        {"new page per value", true, false, false, 3, 3, 2, 2, 1},
        {"plain flow", false, false, false, 3, 3, 1, 2, 0},
        {"kept together moves B", false, true, false, 30, 10, 2, 2, 1},
        {"kept together, too long for any page, stays", false, true, false, 30, 60, 3, 2, 0},
        {"header reprinted on the page a group goes on", false, false, true, 50, 1, 2, 3, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The fixture is shared across cases, so each one empties the data set and sets all three
        // options before running. For "kept together moves B", A's header and 30 lines fill 31 of
        // 36, so B's header and 10 rows move to page 1. B's 60 rows fit on no page, so kept
        // together leaves B on page 0. With reprinting, A's 50 rows spill to page 1, where A's
        // header prints again, giving three headers.
        cds.emptyDataSet();
        for (int i = 0; i < c.linhasA; ++i)
            linha(QStringLiteral("A"), 1);
        for (int i = 0; i < c.linhasB; ++i)
            linha(QStringLiteral("B"), 1);
        grupo->novaPagina = c.novaPagina;
        grupo->manterJunto = c.manterJunto;
        grupo->reimprimeCabecalho = c.reimprime;
        const auto paginas = geraPaginas(r);
        EXPECT_EQ(paginas.size(), c.paginas);
        EXPECT_EQ(doItem(paginas, QStringLiteral("somaG")).size(), c.cabecalhosG);
        // Checked before indexing, so a wrong page count fails cleanly instead of reading past the
        // end.
        ASSERT_LT(c.paginaDeB, paginas.size());
        EXPECT_TRUE(textos(doItem(paginas[c.paginaDeB], QStringLiteral("nomeG"))).contains(QStringLiteral("B")));
    }
}

TEST_F(MotorTest, EventsSetVisibilityAndTextPerBandAndEachRunStartsFromTheDesign)
{
    // The box goes behind the line: a detail band of its own with the box first.
    delete detalhe;
    // Deleting the band also deletes its items, because they are its Qt children. It is rebuilt so
    // the rectangle is created first, ahead of the field.
    detalhe = new Banda(TipoBanda::Detalhe, QStringLiteral("detalhe"), &r);
    auto* faixa = item(TipoItem::Retangulo, detalhe, QStringLiteral("faixa"), {0, 0, 280, 5});
    faixa->preenchimento = QColor(0xE9, 0xE9, 0xE9);
    faixa->setVisivel(false);
    item(TipoItem::Campo, detalhe, QStringLiteral("valor"), {200, 0, 40, 5}, QStringLiteral("V"));
    // The event flips the box each time the band prints. Starting hidden, it shows on rows 1, 3
    // and 5 at each row's top.
    detalhe->BeforePrint = [faixa] { faixa->setVisivel(!faixa->visivel()); };
    grupo->cabecalho->BeforePrint = [this] {
        // defineTexto replaces the named item's printed text, and r.valor reads G from the current
        // row.
        defineTexto(r, QStringLiteral("nomeG"), QStringLiteral("grupo ") + r.valor(QStringLiteral("G")).toString());
    };
    for (int i = 0; i < 5; ++i)
        linha(QStringLiteral("A"), i);

    const auto primeira = geraPaginas(r);
    const auto faixas = doItem(primeira[0], QStringLiteral("faixa"));
    ASSERT_EQ(faixas.size(), 3u);  // lines 1, 3 and 5
    const auto valores = doItem(primeira[0], QStringLiteral("valor"));
    EXPECT_DOUBLE_EQ(faixas[0]->area.top(), valores[0]->area.top());
    EXPECT_DOUBLE_EQ(faixas[1]->area.top(), valores[2]->area.top());
    EXPECT_DOUBLE_EQ(faixas[2]->area.top(), valores[4]->area.top());
    // After the run the box is hidden as designed. A second run gives the same three boxes in the
    // same place, so changes made by events do not carry over between runs.
    EXPECT_FALSE(faixa->visivel());

    const auto segunda = geraPaginas(r);
    EXPECT_EQ(doItem(segunda[0], QStringLiteral("faixa")).size(), 3u);
    EXPECT_DOUBLE_EQ(doItem(segunda[0], QStringLiteral("faixa"))[0]->area.top(), faixas[0]->area.top());
}

// A run that fails half-way, while the pages are counted or while they are handed over, leaves the
// texts and the visibility of the design as they were, for the next run.
TEST_F(MotorTest, ARunThatFailsLeavesTheDesignAsItWas)
{
    struct Caso {
        const char* oQue;
        bool falhaNoDestino;
    };
    const Caso casos[] = {{"an event fails while the pages are counted", false},
                          {"the destination refuses a page", true}};
    // Both cases share these rows. The lambdas capture c by reference, so each loop pass sees its
    // own case.
    for (int i = 0; i < 3; ++i)
        linha(QStringLiteral("A"), i);
    for (const Caso& c : casos) {
        // The event changes the title and hides the band before it may throw. The checks after the
        // throw show those changes were undone whichever stage failed.
        detalhe->BeforePrint = [&] {
            defineTexto(r, QStringLiteral("titulo"), QStringLiteral("mudado"));
            detalhe->setVisivel(false);
            if (!c.falhaNoDestino)
                throw std::runtime_error("evento falhou");
        };
        const DestinoPagina destino = [&c](Pagina&&) {
            if (c.falhaNoDestino)
                throw std::runtime_error("destino falhou");
        };
        EXPECT_THROW(executa(r, destino), std::runtime_error) << c.oQue;
        EXPECT_EQ(r.findChild<ItemRelatorio*>(QStringLiteral("titulo"))->texto(), QStringLiteral("Título")) << c.oQue;
        EXPECT_TRUE(detalhe->visivel()) << c.oQue;
    }
}

TEST_F(MotorTest, GroupFooterEventsSeeTheLastRowOfTheirGroup)
{
    // The footer has no items; only its event matters. It must see N from the group's last row
    // (a2, then b1), not from the first row of the next group.
    grupo->rodape = new Banda(TipoBanda::RodapeGrupo, QStringLiteral("rodapeG"), grupo);
    QStringList vistos;
    grupo->rodape->BeforePrint = [&] { vistos << r.valor(QStringLiteral("N")).toString(); };
    linha(QStringLiteral("A"), 1, QStringLiteral("a1"));
    linha(QStringLiteral("A"), 1, QStringLiteral("a2"));
    linha(QStringLiteral("B"), 1, QStringLiteral("b1"));
    executa(r, [](Pagina&&) {});
    // Two passes: each footer prints twice.
    EXPECT_EQ(vistos,
              (QStringList{QStringLiteral("a2"), QStringLiteral("b1"), QStringLiteral("a2"), QStringLiteral("b1")}));
}

TEST_F(MotorTest, WrappedTextGrowsTheBandAndItemsBelowMoveWithIt)
{
    // The 30-wide wrapped field turns the long text into several elements, one per line, and each
    // keeps the three leading spaces. abaixo is tied to nome by abaixoDe, so it moves below the
    // last wrapped line, and the band grows so the next row's value comes after abaixo.
    auto* nome = item(TipoItem::Campo, detalhe, QStringLiteral("nome"), {0, 0, 30, 5}, QStringLiteral("N"));
    nome->quebraTexto = true;
    nome->formato.clear();
    auto* abaixo = item(TipoItem::Rotulo, detalhe, QStringLiteral("abaixo"), {0, 5, 30, 4}, QStringLiteral("x"));
    detalhe->altura = 9;
    abaixo->abaixoDe = QStringLiteral("nome");
    linha(QStringLiteral("A"), 1,
          QStringLiteral("   uma descrição longa que não cabe numa linha de trinta milímetros"));
    linha(QStringLiteral("A"), 2, QStringLiteral("curta"));
    const auto paginas = geraPaginas(r);
    const auto nomes = doItem(paginas[0], QStringLiteral("nome"));
    ASSERT_GT(nomes.size(), 3u);
    for (const Elemento* e : nomes)
        EXPECT_TRUE(e->texto.startsWith(QStringLiteral("   ")) || e->texto == QStringLiteral("curta"));
    const auto abaixos = doItem(paginas[0], QStringLiteral("abaixo"));
    // The last element is the one-line "curta" row, so the one before it is the final line of the
    // long text.
    const Elemento* ultimaLinhaLonga = nomes[nomes.size() - 2];
    EXPECT_GE(abaixos[0]->area.top() + 0.001, ultimaLinhaLonga->area.bottom());
    const auto valores = doItem(paginas[0], QStringLiteral("valor"));
    EXPECT_GE(valores[1]->area.top() + 0.001, abaixos[0]->area.bottom());
}

TEST_F(MotorTest, SubReportPrintsItsOwnDataWithItsOwnGroupSums)
{
    // This second data set has its own fields and is bound on the main report under the
    // sub-report's pipeline name.
    ClientDataSet outra;
    outra.addFieldDef(QStringLiteral("K"), FieldType::String, 5);
    outra.addFieldDef(QStringLiteral("X"), FieldType::Float);
    outra.createDataSet();
    for (const auto& [k, x] : {std::pair{"p", 1.0}, {"p", 2.0}, {"q", 10.0}}) {
        outra.append();
        outra.setValue(QStringLiteral("K"), QString::fromLatin1(k));
        outra.setValue(QStringLiteral("X"), x);
        outra.post();
    }
    // The frame is only 2 high while the printed sub-report is taller. Its group on K sums X per
    // key: 1 + 2 = 3,00 for p and 10,00 for q. depois follows the frame through abaixoDe, so it
    // lands below the last sum, and the main detail row comes after it.
    auto* moldura = item(TipoItem::SubRelatorio, grupo->cabecalho, QStringLiteral("sub"), {0, 5, 100, 2});
    auto* depois =
        item(TipoItem::Rotulo, grupo->cabecalho, QStringLiteral("depois"), {0, 8, 50, 4}, QStringLiteral("fim"));
    depois->abaixoDe = QStringLiteral("sub");
    grupo->cabecalho->altura = 12;
    auto* sub = new Relatorio(QStringLiteral("subRel"), moldura);
    sub->pipeline = QStringLiteral("ppOutra");
    auto* g = new Grupo(QStringLiteral("grupoK"), sub);
    g->campo = QStringLiteral("K");
    g->rodape = new Banda(TipoBanda::RodapeGrupo, QStringLiteral("rodapeK"), g);
    item(TipoItem::Soma, g->rodape, QStringLiteral("somaK"), {50, 0, 40, 4}, QStringLiteral("X"));
    auto* d = new Banda(TipoBanda::Detalhe, QStringLiteral("detalheK"), sub);
    d->altura = 4;
    item(TipoItem::Campo, d, QStringLiteral("x"), {50, 0, 40, 4}, QStringLiteral("X"));
    r.ligaDados(QStringLiteral("ppOutra"), &outra);
    linha(QStringLiteral("A"), 7);

    const auto paginas = geraPaginas(r);
    const auto somas = doItem(paginas[0], QStringLiteral("somaK"));
    EXPECT_EQ(textos(somas), (QStringList{QStringLiteral("3,00"), QStringLiteral("10,00")}));
    const auto fim = doItem(paginas[0], QStringLiteral("depois"));
    ASSERT_EQ(fim.size(), 1u);
    EXPECT_GE(fim[0]->area.top() + 0.001, somas[1]->area.bottom());
    EXPECT_GE(doItem(paginas[0], QStringLiteral("valor"))[0]->area.top() + 0.001, fim[0]->area.bottom());
}

TEST_F(MotorTest, BandTallerThanAPageGoesOnOverSeveralPages)
{
    // Sixty 5-high labels in a 300-high summary cannot fit on one page.
    for (int i = 0; i < 60; ++i)
        item(TipoItem::Rotulo, resumo, QStringLiteral("l%1").arg(i), {0, i * 5.0, 50, 5},
             QStringLiteral("linha %1").arg(i));
    resumo->altura = 300;
    linha(QStringLiteral("A"), 1);
    const auto paginas = geraPaginas(r);
    // The band is split over two pages, each label printing exactly once and none crossing the
    // bottom margin.
    ASSERT_EQ(paginas.size(), 2u);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(doItem(paginas, QStringLiteral("l%1").arg(i)).size(), 1u) << i;
    for (const Pagina& p : paginas)
        for (const Elemento& e : p.elementos)
            EXPECT_LE(e.area.bottom(), p.tamanho.height() - r.papel.margemBase + 0.01) << e.item.toStdString();
}

// The summary holds the total at its top and a signature area below. After 33 rows, 11.3 mm are left
// on the first page: room for the total, not for the signature area.
TEST_F(MotorTest, TheTotalStaysWithTheRowsAboveIt)
{
    // The signature region starts 10 down, below the total, and nome is its only content.
    resumo->altura = 30;
    auto* assinaturas = item(TipoItem::Regiao, resumo, QStringLiteral("assinaturas"), {0, 10, 280, 20});
    auto* nome = item(TipoItem::Rotulo, assinaturas, QStringLiteral("nome"), {0, 5, 80, 5}, QStringLiteral("ANA"));
    for (int i = 0; i < 33; ++i)
        linha(QStringLiteral("A"), 1);
    const struct {
        const char* caso;
        bool assina;
        int linhasNaSegunda;
    } casos[] = {
        {"signature area hidden: it takes no room and the total fits below the rows", false, 0},
        {"signature area shown: the last row goes over with the total", true, 1},
    };
    // With nome hidden the region takes no room, so the 6 left for the total fits in the 11.3 left
    // on the first page. With nome shown it does not fit, and the last row moves to the second
    // page with the total rather than leaving the total alone. Either way all 33 rows print once,
    // and the total sits below the last row on its page.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        nome->setVisivel(c.assina);
        const auto paginas = geraPaginas(r);
        ASSERT_EQ(paginas.size(), c.linhasNaSegunda ? 2u : 1u);
        const Pagina& ultima = paginas.back();
        EXPECT_EQ(textos(doItem(ultima, QStringLiteral("total"))), QStringList{QStringLiteral("33,00")});
        EXPECT_EQ(doItem(ultima, QStringLiteral("valor")).size(), size_t(c.linhasNaSegunda ? 1 : 33));
        EXPECT_EQ(doItem(paginas, QStringLiteral("valor")).size(), 33u) << "no row lost or printed twice";
        const auto valores = doItem(ultima, QStringLiteral("valor"));
        EXPECT_LT(valores.back()->area.bottom(), doItem(ultima, QStringLiteral("total")).front()->area.top() + 0.01);
        for (const Elemento& e : ultima.elementos)
            EXPECT_LE(e.area.bottom(), ultima.tamanho.height() - r.papel.margemBase + 0.01) << e.item.toStdString();
    }
}

TEST_F(MotorTest, TemplateSavedAndLoadedPrintsTheSame)
{
    // Options, a ruled line and a filled borderless rectangle are set so the saved file holds more
    // than defaults.
    grupo->reimprimeCabecalho = true;
    item(TipoItem::Linha, cabecalho, QStringLiteral("regua"), {0, 9, 284, 0})->espessura = 0.5;
    auto* sombra = item(TipoItem::Retangulo, detalhe, QStringLiteral("sombra"), {0, 0, 284, 5});
    sombra->preenchimento = QColor(0xE9, 0xE9, 0xE9);
    sombra->espessura = 0;
    for (int i = 0; i < 60; ++i)
        linha(QStringLiteral("G%1").arg(i / 45), i * 1000.5);
    const auto antes = geraPaginas(r);

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("modelo.json"));
    // The round trip goes through a real file in a temporary folder that is removed when the test
    // ends.
    salvaModelo(r, arquivo);
    const auto carregado = carregaModelo(arquivo);
    // The loaded copy is bound to the same cds before it runs.
    carregado->ligaDados(QStringLiteral("ppDados"), &cds);
    const auto depois = geraPaginas(*carregado);

    // The copy must lay out the same, element for element: item, text, area and fill.
    ASSERT_EQ(depois.size(), antes.size());
    for (size_t p = 0; p < antes.size(); ++p) {
        ASSERT_EQ(depois[p].elementos.size(), antes[p].elementos.size());
        for (size_t i = 0; i < antes[p].elementos.size(); ++i) {
            const Elemento& a = antes[p].elementos[i];
            const Elemento& b = depois[p].elementos[i];
            EXPECT_EQ(a.item, b.item);
            EXPECT_EQ(a.texto, b.texto);
            EXPECT_EQ(a.area, b.area);
            EXPECT_EQ(a.preenchimento, b.preenchimento);
        }
    }
}

TEST(Modelos, LoadingSomethingThatIsNotATemplateSaysSo)
{
    // Empty input, broken JSON, an array, an object without a format and an object with another
    // format all give the same opening message.
    const QByteArray casos[] = {"", "{not json", "[1, 2]", "{\"nome\": \"x\"}", "{\"formato\": \"outro\"}"};
    for (const QByteArray& texto : casos) {
        QBuffer b;
        b.setData(texto);
        // A QBuffer must be opened before it can be read.
        b.open(QIODevice::ReadOnly);
        try {
            carregaModelo(b);
            ADD_FAILURE() << texto.constData();
        } catch (const ErroModelo& e) {
            EXPECT_TRUE(e.texto().startsWith(QStringLiteral("O conteúdo lido não é um modelo de relatório")))
                << e.texto().toStdString();
        }
    }
    QBuffer tipoRuim;
    // A valid format with an unknown band kind, and a path that does not exist, must also throw
    // ErroModelo.
    tipoRuim.setData("{\"formato\": \"qarn-relatorio\", \"versao\": 1, \"bandas\": [{\"tipo\": \"lateral\"}]}");
    tipoRuim.open(QIODevice::ReadOnly);
    EXPECT_THROW(carregaModelo(tipoRuim), ErroModelo);
    EXPECT_THROW(carregaModelo(QStringLiteral("/nonexistent/modelo.json")), ErroModelo);
}
