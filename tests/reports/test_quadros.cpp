/*
 * Checks the layout and output of statement modules 1, 2, 3 and 5 on a demo installation. Most
 * tests generate a statement for the first quarter of 2023 through the fixture's
 * primeiroTrimestre, lay it out into pages, and find printed elements by item name with doItem and
 * textoDe. Others fill a module's datasets by hand, lay out a module that has no rows, or run
 * against an empty or missing database. The PDF and spreadsheet tests read their files back with
 * the external pdfinfo, pdftotext and unzip tools, which must be on the path.
 */
#include "DemoDaSuite.h"
#include "RecordingUi.h"
#include "TempDatabase.h"

#include "data/BaseDados.h"
#include "data/TabelaAssinatura.h"
#include "data/demo/DemoInstalacao.h"
#include "platform/db/DbError.h"
#include "platform/text/FormatosBr.h"
#include "reports/ModuloQuadroSaude.h"
#include "reports/uDm_QuadroSaude1_2021.h"
#include "reports/uDm_QuadroSaude2_2021.h"
#include "reports/uDm_QuadroSaude3_2021.h"
#include "reports/uDm_QuadroSaude5_2021.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace qarn;
using dataset::ClientDataSet;
using dataset::FieldType;
using report::Elemento;
using report::Pagina;
using reports::ModuloQuadroSaude;

namespace {

// Gathers, in page order, every element printed from the named item; an item repeats once per
// printed row, so the result may hold many elements or none.
std::vector<const Elemento*> doItem(const Pagina& p, const QString& nome)
{
    std::vector<const Elemento*> r;
    for (const Elemento& e : p.elementos)
        if (e.item == nome)
            r.push_back(&e);
    return r;
}

// Same search over all pages, keeping page order, for items that may land on any page.
std::vector<const Elemento*> doItem(const std::vector<Pagina>& paginas, const QString& nome)
{
    std::vector<const Elemento*> r;
    for (const Pagina& p : paginas)
        for (const Elemento* e : doItem(p, nome))
            r.push_back(e);
    return r;
}

// Returns the first element's text, or an empty string when the item is absent, so an absent item
// and an empty one compare alike.
QString textoDe(const Pagina& p, const QString& nome)
{
    const auto e = doItem(p, nome);
    return e.empty() ? QString() : e.front()->texto;
}

// Waits at most 60 seconds and returns standard output read as UTF-8. Neither a failed start nor
// the exit code is checked, so an empty answer shows up as failing contains checks.
QString executa(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One demo installation (a fictitious municipality's year, small journal) and its main data
// module for all the tests of the statements.
class QuadrosTest : public test::DemoDaSuite {
protected:
    static QString banco() { return data::dm->Conexao.params().database; }

    // Generates statement n for the first quarter of 2023 and lays it out.
    static std::vector<Pagina> primeiroTrimestre(ModuloQuadroSaude& m, int unidade = 0)
    {
        // The unit index must be set before Imprime; the header test pairs index 0 with the label
        // "R$ 1" and index 1 with "R$ 1000".
        m.grUnidIndex = unidade;
        // A refusal fails the calling test with its reason, yet the pages are still returned so
        // the caller can go on.
        EXPECT_TRUE(m.Imprime(QStringLiteral("01/01/2023"), QStringLiteral("31/03/2023"), QDate(2023, 1, 1),
                              QDate(2023, 3, 31), false, false))
            << m.motivoRecusa().toStdString();
        return m.paginas();
    }
};

}  // namespace

TEST_F(QuadrosTest, EveryPageCarriesTheCommonHeaderAndFooter)
{
    // One case per statement: its number, annex label, title, unit index, and the unit label that
    // index must print.
    struct Caso {
        int quadro;
        const char* anexo;
        const char* titulo;
        int unidade;
        const char* rotuloUnidade;
    };
    const Caso casos[] = {
        {1, "Anexo I", "Receitas de Impostos", 0, "R$ 1"},
        {2, "Anexo II", "Relatório das Receitas Vinculadas da Saúde", 1, "R$ 1000"},
        {3, "Anexo III", "Despesas com Saúde", 0, "R$ 1"},
        {5, "Anexo V", "Aplicações dos Recursos Próprios em Saúde", 1, "R$ 1000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.anexo);
        auto m = reports::criaModuloQuadro(c.quadro, banco());
        const auto paginas = primeiroTrimestre(*m, c.unidade);
        ASSERT_FALSE(paginas.empty());
        for (const Pagina& p : paginas) {
            EXPECT_EQ(textoDe(p, QStringLiteral("ppLblAnexo")), QString::fromUtf8(c.anexo));
            EXPECT_EQ(textoDe(p, QStringLiteral("ppTitulo")), QString::fromUtf8(c.titulo));
            EXPECT_EQ(textoDe(p, QStringLiteral("ppPeriodo")), QStringLiteral("Período: 01/01/2023  até  31/03/2023"));
            EXPECT_EQ(textoDe(p, QStringLiteral("ppUnidade")), QString::fromLatin1(c.rotuloUnidade));
            EXPECT_EQ(textoDe(p, QStringLiteral("ppCLNT1")), data::dm->CADCLI->CLNT1());
            EXPECT_EQ(textoDe(p, QStringLiteral("ppMEXER")), QStringLiteral("2023"));
            EXPECT_EQ(textoDe(p, QStringLiteral("ppLblExercicio")), QStringLiteral("Saúde Exercício:"));
            EXPECT_EQ(doItem(p, QStringLiteral("ppLogo")).size(), 1u);
            // Numbering counts the pages of the whole statement, so each page shows its own number
            // over the total, as in "Página 2 de 3".
            EXPECT_EQ(textoDe(p, QStringLiteral("ppSystemVariable1")),
                      QStringLiteral("Página %1 de %2").arg(p.numero).arg(paginas.size()));
            EXPECT_TRUE(textoDe(p, QStringLiteral("ppLabelVersao")).contains(QStringLiteral("VARDEX")));
            // 297 by 210 is the A4 landscape size in millimetres.
            EXPECT_DOUBLE_EQ(p.tamanho.width(), 297);
            EXPECT_DOUBLE_EQ(p.tamanho.height(), 210);
        }
    }
}

TEST_F(QuadrosTest, Statement1PrintsTitlesAndTotalsInBoldAndDetailLinesInRegularType)
{
    reports::TdmQuadroSaude1_2021 m(nullptr, banco());
    const auto paginas = primeiroTrimestre(m);
    int negritos = 0, regulares = 0;
    for (const Pagina& p : paginas) {
        const auto titulos = doItem(p, QStringLiteral("ppTITULO"));
        const auto acumulados = doItem(p, QStringLiteral("ppACUMULADO"));
        for (const Elemento* t : titulos) {
            // A title counts as a heading when any of its first ten characters is not blank; a
            // detail line starts with ten blanks. Only headings are bold, and so is the ACUMULADO
            // amount whose top lies within 0.01 of the title's, that is, on the same row.
            const bool esperado = !t->texto.left(10).trimmed().isEmpty();
            EXPECT_EQ(t->fonte.negrito, esperado) << t->texto.toStdString();
            (esperado ? negritos : regulares)++;
            for (const Elemento* a : acumulados) {
                if (qAbs(a->area.top() - t->area.top()) < 0.01) {
                    EXPECT_EQ(a->fonte.negrito, esperado) << t->texto.toStdString();
                }
            }
        }
    }
    // Both kinds must occur, so a statement printing only one kind cannot pass unnoticed.
    EXPECT_GT(negritos, 0);
    EXPECT_GT(regulares, 0);
}

TEST_F(QuadrosTest, Statement2PrintsGroupSumsAboveTheirRowsAndTheSubtotal)
{
    reports::TdmQuadroSaude2_2021 m(nullptr, banco());
    const auto paginas = primeiroTrimestre(m);

    // Expected sums of ACUMULADO by section and resource group, and in all, from the table.
    std::map<QString, double> porFonte;
    double total = 0;
    // Walks the module's own table from first row to end, summing ACUMULADO per section and
    // resource group (keyed as TITULO|FONGRUPO) and in all.
    for (m.cdsQ2.first(); !m.cdsQ2.eof(); m.cdsQ2.next()) {
        porFonte[m.cdsQ2.asString(QStringLiteral("TITULO")) + u'|' + m.cdsQ2.asString(QStringLiteral("FONGRUPO"))] +=
            m.cdsQ2.asFloat(QStringLiteral("ACUMULADO"));
        total += m.cdsQ2.asFloat(QStringLiteral("ACUMULADO"));
    }
    const auto somasFonte = doItem(paginas, QStringLiteral("ppSomaFonACUMULADO"));
    // One printed sum per key. The sums are compared as sorted texts because the page need not
    // print them in the map's key order.
    ASSERT_EQ(somasFonte.size(), porFonte.size());
    QStringList esperadas;
    for (const auto& [chave, soma] : porFonte)
        esperadas << text::formataValor(soma);
    QStringList impressas;
    for (const Elemento* e : somasFonte)
        impressas << e->texto;
    esperadas.sort();
    impressas.sort();
    EXPECT_EQ(impressas, esperadas);

    // Each group sum stands above the first row of its group, on the same page.
    const Pagina& primeira = paginas.front();
    const auto somas = doItem(primeira, QStringLiteral("ppSomaFonACUMULADO"));
    const auto linhas = doItem(primeira, QStringLiteral("ppACUMULADO"));
    ASSERT_FALSE(somas.empty());
    ASSERT_FALSE(linhas.empty());
    // On the first page, the first group sum must sit higher than the first detail amount.
    EXPECT_LT(somas.front()->area.top(), linhas.front()->area.top());

    EXPECT_EQ(doItem(paginas, QStringLiteral("ppLblSubtotal")).front()->texto, QStringLiteral("SUBTOTAL DAS RECEITAS"));
    // Both the statement sum and the grand total must show the sum over every row of the table.
    EXPECT_EQ(doItem(paginas, QStringLiteral("ppSomaQuadroACUMULADO")).front()->texto, text::formataValor(total));
    EXPECT_EQ(doItem(paginas, QStringLiteral("ppSomaTotalACUMULADO")).front()->texto, text::formataValor(total));
    EXPECT_EQ(textoDe(primeira, QStringLiteral("ppLblTitulo")), QStringLiteral("RECEITAS VINCULADAS"));
}

TEST_F(QuadrosTest, Statement3ShadesEverySecondLineWithinAPage)
{
    reports::TdmQuadroSaude3_2021 m(nullptr, banco());
    const auto paginas = primeiroTrimestre(m);
    int sombreadas = 0;
    // Rows are matched to shading bands by a top within 0.01. Along each page the shaded state
    // must flip from one row to the next; nothing ties a page's first row to the previous page's
    // last.
    for (const Pagina& p : paginas) {
        const auto linhas = doItem(p, QStringLiteral("ppNOME"));
        const auto faixas = doItem(p, QStringLiteral("ppShape1"));
        std::vector<bool> sombreada;
        for (const Elemento* l : linhas) {
            bool s = false;
            for (const Elemento* f : faixas)
                s = s || qAbs(f->area.top() - l->area.top()) < 0.01;
            sombreada.push_back(s);
        }
        for (size_t i = 1; i < sombreada.size(); ++i)
            EXPECT_NE(sombreada[i], sombreada[i - 1]) << "page " << p.numero << " line " << i;
        for (const Elemento* f : faixas) {
            // Bands are light grey, E9E9E9, with no outline.
            EXPECT_EQ(f->preenchimento, QColor(0xE9, 0xE9, 0xE9));
            EXPECT_EQ(f->espessura, 0);
        }
        sombreadas += int(faixas.size());
    }
    // At least one band must exist, so a statement with no shading fails.
    EXPECT_GT(sombreadas, 0);
}

namespace {

// Adds one field per name, 255 long for strings and of size 0 otherwise, and creates the dataset
// only after every field is defined.
void defineCampos(ClientDataSet& t, const std::vector<std::pair<const char*, FieldType>>& campos)
{
    for (const auto& [nome, tipo] : campos)
        t.addFieldDef(QString::fromLatin1(nome), tipo, tipo == FieldType::String ? 255 : 0);
    t.createDataSet();
}

// Appends one row, sets the given fields by name and posts it; fields left out stay unset, as
// DOTACAO_PER of the second row below.
void acrescenta(ClientDataSet& t, const std::vector<std::pair<const char*, QVariant>>& valores)
{
    t.append();
    for (const auto& [campo, valor] : valores)
        t.setValue(QString::fromLatin1(campo), valor);
    t.post();
}

}  // namespace

TEST_F(QuadrosTest, Statement5HidesHeadingsAndTotalOfTheMinimumGroupAndBlankSubgroups)
{
    // The three datasets are built by hand instead of by generation, so the layout works on
    // exactly these rows. cdsQ5B gets one field and no rows.
    reports::TdmQuadroSaude5_2021 m(nullptr, banco());
    defineCampos(m.cdsQ5A, {{"GRUPO", FieldType::String},
                            {"TITULO", FieldType::String},
                            {"VALOR1", FieldType::Float},
                            {"VALOR2", FieldType::Float}});
    const QString minimas = QStringLiteral("APLICAÇÕES MÍNIMAS OBRIGATÓRIAS");
    acrescenta(m.cdsQ5A, {{"GRUPO", QStringLiteral("RECEITAS DE IMPOSTOS")},
                          {"TITULO", QStringLiteral("Próprias")},
                          {"VALOR1", 10.0},
                          {"VALOR2", 5.0}});
    // The second row belongs to the minimum group, whose name is kept in minimas for the checks
    // below.
    acrescenta(m.cdsQ5A, {{"GRUPO", minimas}, {"TITULO", QStringLiteral("Mínimo")}, {"VALOR1", 1.5}, {"VALOR2", 0.75}});
    defineCampos(m.cdsQ5B, {{"GRUPO", FieldType::String}});
    defineCampos(m.cdsQ5C, {{"QUADRO", FieldType::Integer},
                            {"GRUPO", FieldType::String},
                            {"SUBGRUPO", FieldType::String},
                            {"TITULO", FieldType::String},
                            {"DOTACAO", FieldType::Float},
                            {"DOTACAO_PER", FieldType::Float}});
    acrescenta(m.cdsQ5C, {{"QUADRO", 5},
                          {"GRUPO", QStringLiteral("G")},
                          {"SUBGRUPO", QStringLiteral("DESPESAS")},
                          {"TITULO", QStringLiteral("a")},
                          {"DOTACAO", 1.0},
                          {"DOTACAO_PER", 15.237}});
    // A subgroup made only of blanks counts as none and must get no heading.
    acrescenta(m.cdsQ5C, {{"QUADRO", 5},
                          {"GRUPO", QStringLiteral("G")},
                          {"SUBGRUPO", QStringLiteral("   ")},
                          {"TITULO", QStringLiteral("b")},
                          {"DOTACAO", 2.0}});

    const auto paginas = m.paginas();
    ASSERT_EQ(paginas.size(), 1u);
    const Pagina& p = paginas[0];
    // Both groups print their name; only the first its headings and its "Total".
    EXPECT_EQ(doItem(p, QStringLiteral("ppA_GRUPO")).size(), 2u);
    for (const char* cabecalho : {"ppLblPrevAtualizada", "ppLblArrecadacao", "ppLblAtePeriodo", "ppLinhaTitulosA"})
        EXPECT_EQ(doItem(p, QString::fromLatin1(cabecalho)).size(), 1u) << cabecalho;
    const auto totais = doItem(p, QStringLiteral("ppA_LblTotal"));
    ASSERT_EQ(totais.size(), 1u);
    const auto grupos = doItem(p, QStringLiteral("ppA_GRUPO"));
    EXPECT_EQ(grupos[1]->texto, minimas);
    // The single Total stands above the minimum group's name, so it closes the first group. Its
    // sum of VALOR1 is 10,00, leaving out the minimum group's 1.5.
    EXPECT_LT(totais[0]->area.top(), grupos[1]->area.top());
    EXPECT_EQ(textoDe(p, QStringLiteral("ppA_SomaVALOR1")), QStringLiteral("10,00"));
    // Only the subgroup with a name gets a heading.
    const auto subgrupos = doItem(p, QStringLiteral("ppGrpSUBGRUPO"));
    ASSERT_EQ(subgrupos.size(), 1u);
    EXPECT_EQ(subgrupos[0]->texto, QStringLiteral("DESPESAS"));
    EXPECT_EQ(doItem(p, QStringLiteral("ppLinhaSubgrupo")).size(), 1u);
    // 15.237 prints with two decimals, rounded to 15,24, followed by a spaced percent sign.
    EXPECT_EQ(textoDe(p, QStringLiteral("ppDOTACAO_PER")), QStringLiteral("15,24 %"));
}

TEST_F(QuadrosTest, SignatureBlocksFollowWhatTheSignatureModuleSetsByName)
{
    reports::TdmQuadroSaude1_2021 m(nullptr, banco());
    // One generation serves all four cases; each case changes only the signature blocks and lays
    // out again.
    primeiroTrimestre(m);
    struct Caso {
        bool esquerda, centro, direita;
    };
    // The cases switch the left, centre and right blocks in mixed patterns, including hiding a
    // block right after a case that showed it, so stale visibility would be caught.
    const Caso casos[] = {{true, true, true}, {true, false, true}, {false, false, false}, {false, true, false}};
    for (const Caso& c : casos) {
        const std::pair<const char*, bool> blocos[] = {{"ESQ", c.esquerda}, {"CEN", c.centro}, {"DIR", c.direita}};
        for (const auto& [lado, faz] : blocos) {
            const QString l = QString::fromLatin1(lado);
            for (const char* parte : {"_LINHA", "_NOME", "_CPF", "_CARGO"})
                ASSERT_TRUE(report::defineVisivel(m, l + QString::fromLatin1(parte), faz));
            report::defineTexto(m, l + QStringLiteral("_NOME"), QStringLiteral("NOME ") + l);
            report::defineTexto(m, l + QStringLiteral("_CPF"), QStringLiteral("12345678909"));
            report::defineTexto(m, l + QStringLiteral("_CARGO"), QStringLiteral("CARGO ") + l);
        }
        const auto paginas = m.paginas();
        const Pagina& ultima = paginas.back();
        for (const auto& [lado, faz] : blocos) {
            const QString l = QString::fromLatin1(lado);
            SCOPED_TRACE(lado);
            // A shown block prints its line once in the whole statement, and its name and post on
            // the last page; a hidden block prints none of them, and its texts read empty.
            EXPECT_EQ(doItem(paginas, l + QStringLiteral("_LINHA")).size(), faz ? 1u : 0u);
            EXPECT_EQ(textoDe(ultima, l + QStringLiteral("_NOME")), faz ? QStringLiteral("NOME ") + l : QString());
            EXPECT_EQ(textoDe(ultima, l + QStringLiteral("_CARGO")), faz ? QStringLiteral("CARGO ") + l : QString());
            if (faz) {
                EXPECT_LT(doItem(ultima, l + QStringLiteral("_LINHA"))[0]->area.top(),
                          doItem(ultima, l + QStringLiteral("_NOME"))[0]->area.top());
            }
        }
    }
}

TEST_F(QuadrosTest, ReportWithoutRowsStillGivesAPage)
{
    // Without Imprime the module's tables are empty, yet layout must still give one page carrying
    // the SemDados element and the common header.
    reports::TdmQuadroSaude3_2021 m(nullptr, banco());
    const auto paginas = m.paginas();
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_FALSE(doItem(paginas[0], QStringLiteral("SemDados")).empty());
    EXPECT_EQ(textoDe(paginas[0], QStringLiteral("ppLblAnexo")), QStringLiteral("Anexo III"));
}

TEST_F(QuadrosTest, PrintingTwiceBuildsTheReportFromScratch)
{
    reports::TdmQuadroSaude3_2021 m(nullptr, banco());
    // Imprime runs twice on one module. Equal page and element counts, bands included, show that
    // no rows are kept from the first run.
    const auto primeira = primeiroTrimestre(m);
    const auto segunda = primeiroTrimestre(m);
    ASSERT_EQ(primeira.size(), segunda.size());
    for (size_t i = 0; i < primeira.size(); ++i)
        EXPECT_EQ(primeira[i].elementos.size(), segunda[i].elementos.size());
    EXPECT_EQ(doItem(primeira, QStringLiteral("ppShape1")).size(), doItem(segunda, QStringLiteral("ppShape1")).size());
}

TEST_F(QuadrosTest, DeclinedStatementsSayWhyAndCloseTheWaitWindow)
{
    // vazio is a new database with no postings; its own connection is closed before the modules,
    // given only its path, use it.
    test::TempDatabase vazio;  // a journal without postings
    vazio.connection().close();
    const QString caminho = vazio.path();
    for (int n : {2, 3, 5}) {
        SCOPED_TRACE(n);
        // A fresh recorder per statement, so each statement's wait-window count and messages start
        // empty.
        test::RecordingUi ui;
        auto m = reports::criaModuloQuadro(n, caminho);
        EXPECT_FALSE(m->Imprime(QStringLiteral("01/01/2023"), QStringLiteral("30/06/2023"), QDate(2023, 1, 1),
                                QDate(2023, 6, 30), false, false));
        // Statements 2, 3 and 5 decline. Imprime answers false, the reason is kept for
        // motivoRecusa rather than shown as a message, and the wait-window count ends at zero.
        EXPECT_TRUE(m->motivoRecusa().contains(QStringLiteral("não tem lançamentos")))
            << m->motivoRecusa().toStdString();
        EXPECT_EQ(ui.aguarde, 0);
        EXPECT_TRUE(ui.mensagens.isEmpty());
    }
    test::RecordingUi ui;
    auto m1 = reports::criaModuloQuadro(1, caminho);
    // Statement 1 still prints on an empty journal, opening the wait window and closing it again.
    EXPECT_TRUE(m1->Imprime(QStringLiteral("01/01/2023"), QStringLiteral("30/06/2023"), QDate(2023, 1, 1),
                            QDate(2023, 6, 30), false, false));
    EXPECT_TRUE(m1->motivoRecusa().isEmpty());
    EXPECT_TRUE(ui.aguardeMostrada);
    EXPECT_EQ(ui.aguarde, 0);
}

TEST_F(QuadrosTest, AFailedGenerationClosesTheWaitWindowOnTheWayOut)
{
    test::RecordingUi ui;
    QTemporaryDir pasta;
    // The path names a file that does not exist in a fresh temporary folder.
    auto m = reports::criaModuloQuadro(3, pasta.filePath(QStringLiteral("NAOEXISTE.FDB")));
    EXPECT_THROW(m->Imprime(QStringLiteral("01/01/2023"), QStringLiteral("31/03/2023"), QDate(2023, 1, 1),
                            QDate(2023, 3, 31), false, false),
                 db::DbError);
    // Although Imprime leaves by a DbError, the wait window was shown and its count is back to
    // zero.
    EXPECT_TRUE(ui.aguardeMostrada);
    EXPECT_EQ(ui.aguarde, 0);
}

TEST_F(QuadrosTest, PdfOfEachStatementIsA4LandscapeArchivalWithItsTextsAndAmounts)
{
    // The signatures come from the stored signature table, as the definition window saves it.
    dataset::ClientDataSet assinaturas;
    // Writes a signature table with only the centre block set, for company code 0, to the
    // signature file's path, so every PDF below must print that name.
    data::defineCamposAssinatura(assinaturas);
    assinaturas.createDataSet();
    assinaturas.append();
    assinaturas.setValue(QStringLiteral("COD_EMPRESA"), QStringLiteral("0"));
    assinaturas.setValue(QStringLiteral("FAZ_CENTRO"), true);
    assinaturas.setValue(QStringLiteral("NOME_CENTRO"), QStringLiteral("MARIA DA SILVA"));
    assinaturas.setValue(QStringLiteral("CARGO_CENTRO"), QStringLiteral("CONTADORA"));
    assinaturas.post();
    data::dm->SAVE_XML_DB(assinaturas, data::caminhoArquivoAssinatura());

    QTemporaryDir pasta;
    for (int n : {1, 2, 3, 5}) {
        SCOPED_TRACE(n);
        auto m = reports::criaModuloQuadro(n, banco());
        primeiroTrimestre(*m);
        const QString arquivo = pasta.filePath(QStringLiteral("q%1.pdf").arg(n));
        // gravaPdf returns the number of pages written, which pdfinfo must report.
        const int paginas = m->gravaPdf(arquivo);

        const QString info = executa(QStringLiteral("pdfinfo"), {arquivo});
        // 842 by 595 points is A4 landscape. Author must be CADCLI's CLNT1, and Title must be the
        // module's PDF title.
        EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts (A4)"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(paginas))));
        EXPECT_TRUE(info.contains(QStringLiteral("Author:          ") + data::dm->CADCLI->CLNT1()));
        EXPECT_TRUE(info.contains(QStringLiteral("Title:           ") + m->metadadosPdf().titulo));
        EXPECT_TRUE(info.contains(QStringLiteral("Creator:")));
        const QString xmp = executa(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), arquivo});
        // The XMP metadata must declare PDF/A part 1 and carry CLNT1, HTML-escaped as XML needs,
        // in an rdf:li item.
        EXPECT_TRUE(xmp.contains(QStringLiteral("pdfaid:part=\"1\"")));
        EXPECT_TRUE(xmp.contains(QStringLiteral("<rdf:li>") + data::dm->CADCLI->CLNT1().toHtmlEscaped() +
                                 QStringLiteral("</rdf:li>")));

        const QString texto =
            executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        // The text must hold the part of the title before its first " - ".
        EXPECT_TRUE(texto.contains(m->metadadosPdf().titulo.section(QStringLiteral(" - "), 0, 0)));
        // The text extraction turns runs of blanks into column gaps: the period is checked word by word.
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Período: 01/01/2023 +até +31/03/2023"))));
        EXPECT_TRUE(texto.contains(data::dm->CADCLI->CLNT1()));
        EXPECT_TRUE(texto.contains(QStringLiteral("MARIA DA SILVA")));
        // At least one amount must appear in Brazilian form with a thousands group, such as
        // 1.234,56.
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("\\d{1,3}(\\.\\d{3})+,\\d{2}"))));
    }
}

TEST_F(QuadrosTest, SpreadsheetHasOneSheetPerTableWithHeadingsAndNumericAmounts)
{
    reports::TdmQuadroSaude5_2021 m(nullptr, banco());
    primeiroTrimestre(m);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("q5.xlsx"));
    // Statement 5's folhas, one per table, go into a single workbook.
    reports::gravaPlanilha(arquivo, m.folhas());
    const QString livro =
        executa(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, QStringLiteral("xl/workbook.xml")});
    // Each of the three tables must appear as a named sheet in the workbook part.
    for (const char* folha : {"Quadro 5 A", "Quadro 5 B", "Quadro 5 C"})
        EXPECT_TRUE(livro.contains(QStringLiteral("name=\"%1\"").arg(QString::fromLatin1(folha)))) << folha;
    const QString textos =
        executa(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, QStringLiteral("xl/sharedStrings.xml")});
    EXPECT_TRUE(textos.contains(QStringLiteral("Arrecadação até o Período")));
    // Moves to the first row so its VALOR1 can be read.
    m.cdsQ5A.first();
    // Row 2 is checked because row 1 holds the headings. VALOR1 is written with 15 significant
    // digits and regex-escaped, so cell D2 must carry that exact number as a plain value.
    const QString folhaA =
        executa(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, QStringLiteral("xl/worksheets/sheet1.xml")});
    // Amounts are numbers: the first row's VALOR1 stands as a numeric value in column D.
    EXPECT_TRUE(folhaA.contains(QRegularExpression(
        QStringLiteral("<c r=\"D2\"[^>]*><v>%1</v>")
            .arg(QRegularExpression::escape(QString::number(m.cdsQ5A.asFloat(QStringLiteral("VALOR1")), 'g', 15))))))
        << folhaA.toStdString();
}
