/*
 * Tests how the statement report modules store, choose and check their layouts. The default design
 * comes from RB_RELATORIOS rows, and a bad stored design gives way to the built-in one. Imports
 * from files and direct writes keep at most one default per entity and undo everything when the
 * database refuses. The manager's logic drives these same operations. LayoutsTest builds a local
 * installation, the data module and statement 1's module; its helpers insert rows by SQL and read
 * the table back as "NAME:S/N[@entity]" strings, so a test can compare the whole table after each
 * action. GerenciadorTest adds scripted answers so manager commands run without a window, and
 * RecordingUi collects every message shown.
 */
#include "InstalacaoTeste.h"
#include "RecordingUi.h"

#include "data/BaseDados.h"
#include "data/Caminhos.h"
#include "platform/db/DbError.h"
#include "platform/report/Modelos.h"
#include "reports/GerenciadorRelatorio.h"
#include "reports/ModuloQuadroSaude.h"
#include "reports/UdmRelatorios.h"
#include "reports/uDm_QuadroSaude1_2021.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace qarn;
using reports::LayoutGuardado;
using reports::TdmRelatorios;

namespace {

// Title of statement 1's built-in design: what tituloCarregado returns whenever no stored layout
// is applied.
const QString kTituloOriginal = QStringLiteral("Receitas de Impostos");
const QString kFormulario = QStringLiteral("TDMQUADROSAUDE1_2021");
const QString kComponente = QStringLiteral("RELATORIO");

// An unopenable or missing file gives an empty array, so an absent file compares equal to an empty
// expectation, as the import cases with no former renamed file rely on.
QByteArray leArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE here only returns from this helper; the failure is recorded but the calling test
// carries on.
void gravaArquivo(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The store of a local installation with two entities, working for entity 1, and statement 1's
// report module on its database.
class LayoutsTest : public ::testing::Test {
protected:
    // Members are initialised first in declaration order: the installation, the entity and user
    // variables, then the UI. Only after that does the body build dm and the module, which needs
    // inst.caminhoBanco().
    LayoutsTest()
    {
        dm = std::make_unique<data::Tdm>();
        modulo = std::make_unique<reports::TdmQuadroSaude1_2021>(nullptr, inst.caminhoBanco());
    }

    // Statement 1's design with another title.
    QByteArray comTitulo(const QString& titulo) const
    {
        // Parses the built-in JSON design, changes only the ppTitulo item and serialises again.
        // Two calls with the same title therefore give byte-equal layouts, which tests compare
        // with stored LAYOUT columns and file contents.
        const std::unique_ptr<report::Relatorio> r = report::relatorioDeJson(modulo->modeloOriginal());
        r->item(QStringLiteral("ppTitulo"))->setTexto(titulo);
        return report::modeloEmJson(*r);
    }

    // A stored row written as the suite's other programs would, `minutos` minutes old.
    void guarda(const QString& nome, bool padrao, const QByteArray& layout, int minutos = 0, int entidade = 1,
                const QString& formulario = kFormulario)
    {
        // MODIFICADO is now minus 60 * minutos seconds, e.g. minutos = 5 gives five minutes ago;
        // the smallest minutos is the most recent row, which decides between several defaults when
        // no chooser answers.
        dm->Conexao.execute(
            QStringLiteral("INSERT INTO RB_RELATORIOS (PK_RB_RELATORIOS, DB, PASTA, CODIGO, NOME, TIPO, MODIFICADO, "
                           "LAYOUT, FORMULARIO, PADRAO, COMPONENTE) VALUES (-1, ?, 0, 0, ?, 1, ?, ?, ?, ?, ?)"),
            {entidade, nome, QDateTime::currentDateTime().addSecs(-60 * minutos), layout, formulario,
             padrao ? QStringLiteral("S") : QStringLiteral("N"), kComponente});
    }

    // "NAME:S" / "NAME:N" for every row of statement 1 in any entity, by name.
    QStringList linhas()
    {
        // Rows are ordered by name, then entity, then key, so two rows with the same name in one
        // entity come out in key order. Rows of entity 1 carry no suffix and others get "@entity",
        // e.g. "Da entidade 2:S@2".
        db::Query q(dm->Conexao);
        q.open(QStringLiteral("SELECT NOME, PADRAO, DB FROM RB_RELATORIOS WHERE FORMULARIO = ? ORDER BY NOME, DB, "
                              "PK_RB_RELATORIOS"),
               {kFormulario});
        QStringList r;
        while (q.next())
            r << q.text(QStringLiteral("NOME")) + u':' + q.text(QStringLiteral("PADRAO")) +
                     (q.text(QStringLiteral("DB")) == u"1" ? QString() : u'@' + q.text(QStringLiteral("DB")));
        return r;
    }

    // Each call builds a fresh TdmRelatorios and loads the default into the module's Relatorio.
    // The title read back reflects the table at that moment and whatever chooser is installed
    // then.
    QString tituloCarregado()
    {
        TdmRelatorios(*dm).CarregarLayoutPadrao(*modulo, QStringLiteral("TdmQuadroSaude1_2021"));
        return modulo->Relatorio->item(QStringLiteral("ppTitulo"))->texto();
    }

    test::InstalacaoTeste inst{test::kIniLocal};
    test::EnvVar entidadeEmUso{"QARN_ENTIDADE", QStringLiteral("1")};
    test::EnvVar usuario{"QARN_USUARIO", QStringLiteral("Maria José")};
    // Collects the messages shown to the user; tests clear it before an action and count or search
    // it afterwards.
    test::RecordingUi ui;
    std::unique_ptr<data::Tdm> dm;
    std::unique_ptr<reports::TdmQuadroSaude1_2021> modulo;
};

}  // namespace

TEST_F(LayoutsTest, TheDefaultsOfTheReportDecideTheDesignAndSeveralAreChosen)
{
    struct Guardado {
        const char* nome;
        bool padrao;
        int minutos;
    };
    struct Caso {
        const char* oQue;
        std::vector<Guardado> guardados;
        // When set, an InstalaEscolhaLayout is created for that case only, returning this index;
        // when empty, no chooser is installed.
        std::optional<size_t> escolha;  // installed chooser's answer
        const char* titulo;             // nullptr: the built-in title
        QStringList oferecidos;         // what the chooser was shown
    };
    // Traces: with defaults C (10 min) and A (1 min) and no chooser, A wins as the most recent.
    // With the chooser, the defaults are offered by name as {A, C}, so answer 1 picks C and
    // non-default B is never offered. Answer 7 is out of range and falls back to A. A single
    // default is loaded without calling the chooser, so nothing is offered.
    const std::vector<Caso> casos{
        {"nothing stored", {}, 0, nullptr, {}},
        {"no default", {{"A", false, 0}}, 0, nullptr, {}},
        {"one default, loaded without asking", {{"A", false, 0}, {"B", true, 5}}, 0, "B", {}},
        {"several, no chooser: the most recent", {{"C", true, 10}, {"A", true, 1}, {"B", true, 5}}, {}, "A", {}},
        {"several: the chooser picks among them by name",
         {{"C", true, 10}, {"A", true, 1}, {"B", false, 0}},
         1,
         "C",
         {"A", "C"}},
        {"a chooser's answer out of range: the most recent", {{"C", true, 10}, {"A", true, 1}}, 7, "A", {"A", "C"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oQue);
        // Each case starts from an empty table so rows of earlier cases never compete.
        dm->Conexao.execute(QStringLiteral("DELETE FROM RB_RELATORIOS"));
        for (const Guardado& g : c.guardados)
            guarda(QLatin1String(g.nome), g.padrao, comTitulo(QStringLiteral("Título %1").arg(QLatin1String(g.nome))),
                   g.minutos);
        QStringList oferecidos;
        // The chooser is scoped to one loop iteration; the "several, no chooser" case relies on no
        // earlier chooser still being in effect.
        std::optional<reports::InstalaEscolhaLayout> escolha;
        if (c.escolha)
            escolha.emplace([&](const std::vector<LayoutGuardado>& padroes) {
                for (const LayoutGuardado& l : padroes)
                    oferecidos << l.nome;
                return *c.escolha;
            });
        EXPECT_EQ(tituloCarregado(),
                  c.titulo ? QStringLiteral("Título %1").arg(QLatin1String(c.titulo)) : kTituloOriginal);
        EXPECT_EQ(oferecidos, c.oferecidos);
    }
    // No case produces a message, not even the out-of-range answer, which falls back silently.
    EXPECT_TRUE(ui.mensagens.isEmpty()) << ui.mensagens.join(u'\n').toStdString();
}

TEST_F(LayoutsTest, OnlyTheLayoutsOfTheEntityInUseAndOfThisReportCount)
{
    // Both rows are defaults, but one belongs to entity 2 and the other to statement 2, so neither
    // counts for entity 1's statement 1.
    guarda(QStringLiteral("Da entidade 2"), true, comTitulo(QStringLiteral("Entidade 2")), 0, 2);
    guarda(QStringLiteral("De outro relatório"), true, comTitulo(QStringLiteral("Outro")), 0, 1,
           QStringLiteral("TDMQUADROSAUDE2_2021"));
    EXPECT_EQ(tituloCarregado(), kTituloOriginal);
    TdmRelatorios store(*dm);
    EXPECT_TRUE(store.layouts(*modulo).empty());

    guarda(QStringLiteral("Da entidade 1"), false, comTitulo(QStringLiteral("Entidade 1")));
    // original clears entity 1's defaults first, then tornaPadrao marks the one row by name.
    store.original(*modulo);
    store.tornaPadrao(*modulo, QStringLiteral("Da entidade 1"));
    EXPECT_EQ(tituloCarregado(), QStringLiteral("Entidade 1"));
    // The default of entity 2 is still "S": defaults are reset per entity only.
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("Da entidade 1:S"), QStringLiteral("Da entidade 2:S@2")}))
        << "the other entity's default is left alone";
    // tornaPadrao finds rows by name only within the entity in use, so a name that exists only in
    // entity 2 throws.
    EXPECT_THROW(store.tornaPadrao(*modulo, QStringLiteral("Da entidade 2")), reports::ErroLayout);
}

TEST_F(LayoutsTest, AStoredLayoutThatIsNotThisReportsIsRefusedAndTheBuiltInDesignPrints)
{
    const std::unique_ptr<reports::ModuloQuadroSaude> quadro2 = reports::criaModuloQuadro(2, inst.caminhoBanco());
    // Bumps the JSON version field by text replacement; this depends on the serialiser writing
    // exactly `"versao": 1`, otherwise the layout would stay valid and the case would not test a
    // newer format.
    QByteArray maisNovo = comTitulo(QStringLiteral("Novo"));
    maisNovo.replace("\"versao\": 1", "\"versao\": 99");
    struct Caso {
        const char* oQue;
        QByteArray layout;
        const char* causa;
    };
    const Caso casos[] = {
        {"corrupted", comTitulo(QStringLiteral("Cortado")).left(300), "não é um modelo de relatório"},
        {"statement 2's design", quadro2->modeloOriginal(), "não é deste demonstrativo"},
        {"a newer format", maisNovo, "versão mais nova"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oQue);
        dm->Conexao.execute(QStringLiteral("DELETE FROM RB_RELATORIOS"));
        ui.mensagens.clear();
        // "Bom" is 5 minutes old and "Ruim" is inserted at 0, so "Ruim" is the most recent default
        // and is the one chosen. Once refused, the built-in design prints instead of "Bom".
        guarda(QStringLiteral("Bom"), true, comTitulo(QStringLiteral("Bom")), 5);
        ASSERT_EQ(tituloCarregado(), QStringLiteral("Bom"));
        guarda(QStringLiteral("Ruim"), true, c.layout, 0);
        EXPECT_EQ(tituloCarregado(), kTituloOriginal) << "the bad default is the one chosen, and refused";
        // Exactly one message, naming the refused row in quotes and giving the case's cause.
        ASSERT_EQ(ui.mensagens.size(), 1);
        EXPECT_TRUE(ui.mensagens.first().contains(QStringLiteral("\"Ruim\""))) << ui.mensagens.first().toStdString();
        EXPECT_TRUE(ui.mensagens.first().contains(QString::fromUtf8(c.causa))) << ui.mensagens.first().toStdString();
        EXPECT_EQ(linhas(), (QStringList{QStringLiteral("Bom:S"), QStringLiteral("Ruim:S")})) << "nothing deleted";
        QString nome;
        // When the chosen default is refused, layoutEmUso returns the built-in design and leaves
        // the name empty.
        EXPECT_EQ(TdmRelatorios(*dm).layoutEmUso(*modulo, &nome), modulo->modeloOriginal());
        EXPECT_TRUE(nome.isEmpty());
    }
}

TEST_F(LayoutsTest, EachStatementTakesOnlyADesignOfItsOwn)
{
    std::map<int, std::unique_ptr<reports::ModuloQuadroSaude>> modulos;
    // Statements 1, 2, 3 and 5 on the same database. The 16 pairs below expect 4 accepted (each
    // module with its own design) and 12 refused with ErroModelo.
    for (int n : {1, 2, 3, 5})
        modulos[n] = reports::criaModuloQuadro(n, inst.caminhoBanco());
    for (const auto& [n, m] : modulos)
        for (const auto& [outro, desenho] : modulos) {
            SCOPED_TRACE(QStringLiteral("statement %1, design of %2").arg(n).arg(outro).toStdString());
            if (n == outro)
                EXPECT_NO_THROW(m->usaModelo(desenho->modeloOriginal()));
            else
                EXPECT_THROW(m->confereModelo(desenho->modeloOriginal()), report::ErroModelo);
        }
    EXPECT_EQ(modulos[1]->chaveFormulario(), kFormulario);
    EXPECT_EQ(modulos[5]->chaveFormulario(), QStringLiteral("TDMQUADROSAUDE5_2021"));
    EXPECT_EQ(modulos[5]->chaveComponente(), kComponente);
}

TEST_F(LayoutsTest, TheFooterCarriesProgramDateAndUserOnlyWhenTheClientRecordAsks)
{
    const char* const carimbos[] = {"ppCarimboPrograma", "ppCarimboDataHora", "ppCarimboUsuario"};
    // Covers 'N', SQL NULL and 'S'; only 'S' adds the stamps.
    for (const char* valor : {"N", "", "S"}) {
        SCOPED_TRACE(valor);
        dm->Conexao.execute(QStringLiteral("UPDATE CADCLI SET DATAHORAREL = ?"),
                            {*valor ? QVariant(QString::fromLatin1(valor)) : QVariant()});
        // Twice: each print starts from the design again, so the labels are never doubled.
        tituloCarregado();
        tituloCarregado();
        // Footer band of the loaded design; its children are searched by object name for the three
        // stamp labels.
        const report::Banda* rodape = modulo->Relatorio->banda(report::TipoBanda::RodapePagina);
        ASSERT_TRUE(rodape);
        const bool pedido = QLatin1String(valor) == QLatin1String("S");
        for (const char* nome : carimbos)
            EXPECT_EQ(rodape->findChildren<report::ItemRelatorio*>(QLatin1String(nome)).size(), pedido ? 1 : 0) << nome;
        if (!pedido) {
            // Without stamps the footer keeps the height 5.5 expected here.
            EXPECT_DOUBLE_EQ(rodape->altura, 5.5);
            continue;
        }
        const auto rotulo = [&](const char* nome) { return modulo->Relatorio->item(QLatin1String(nome)); };
        // Only the fixed start and end of the program label are checked here, not the text between
        // them.
        EXPECT_TRUE(rotulo("ppCarimboPrograma")->texto().startsWith(QStringLiteral("Brontel S/C Ltda. Software - (")));
        EXPECT_TRUE(rotulo("ppCarimboPrograma")->texto().endsWith(QStringLiteral(" - 15400)")))
            << rotulo("ppCarimboPrograma")->texto().toStdString();
        EXPECT_EQ(rotulo("ppCarimboUsuario")->texto(), QStringLiteral("Usuário: Maria José"));
        // The date/time stamp must parse in dd/MM/yyyy HH:mm; the exact moment is not compared.
        EXPECT_TRUE(
            QDateTime::fromString(rotulo("ppCarimboDataHora")->texto(), QStringLiteral("dd/MM/yyyy HH:mm")).isValid());
        // Layout numbers: program label top at 7, user label left at 140, footer at least 10 high.
        // Each label must end inside the band and have a positive width.
        EXPECT_DOUBLE_EQ(rotulo("ppCarimboPrograma")->area.top(), 7);
        EXPECT_DOUBLE_EQ(rotulo("ppCarimboUsuario")->area.left(), 140);
        EXPECT_GE(rodape->altura, 10);
        for (const char* nome : carimbos) {
            EXPECT_LE(rotulo(nome)->area.bottom(), rodape->altura) << nome << " prints inside its band";
            EXPECT_GT(rotulo(nome)->area.width(), 0) << nome;
        }
    }
}

TEST_F(LayoutsTest, PrintingUsesTheStoredDefault)
{
    guarda(QStringLiteral("Impresso"), true, comTitulo(QStringLiteral("Título guardado")));
    modulo->completaRotuloVersao(QStringLiteral(" - sufixo"));
    ASSERT_TRUE(modulo->Imprime(QStringLiteral("01/01/2023"), QStringLiteral("31/01/2023"), QDate(2023, 1, 1),
                                QDate(2023, 1, 31), false, false));
    // Only the first page's element texts are searched for the stored title and the absence of the
    // built-in one.
    const std::vector<report::Pagina> paginas = modulo->paginas();
    ASSERT_FALSE(paginas.empty());
    QStringList textos;
    for (const report::Elemento& e : paginas.front().elementos)
        textos << e.texto;
    EXPECT_TRUE(textos.contains(QStringLiteral("Título guardado")));
    EXPECT_FALSE(textos.contains(kTituloOriginal));
    EXPECT_TRUE(modulo->Relatorio->item(QStringLiteral("ppLabelVersao"))->texto().endsWith(QStringLiteral(" - sufixo")))
        << "the version caption keeps its suffix in a stored design";
    // The period label puts two spaces on each side of "até" between the two dates passed to
    // Imprime.
    EXPECT_EQ(modulo->Relatorio->item(QStringLiteral("ppPeriodo"))->texto(),
              QStringLiteral("Período: 01/01/2023  até  31/01/2023"));
}

TEST_F(LayoutsTest, ImportingAFileStoresItAsTheOnlyDefaultAndRenamesIt)
{
    // The RTM folder and the data folder are both searched for the file to import.
    const QString rtm = data::RetornaCaminho(QStringLiteral("RTM"));
    const QString dados = data::RetornaCaminho(QStringLiteral("D"));
    guarda(QStringLiteral("Anterior"), true, comTitulo(QStringLiteral("Anterior")));
    guarda(QStringLiteral("Da entidade 2"), true, comTitulo(QStringLiteral("Entidade 2")), 0, 2);
    gravaArquivo(rtm + QStringLiteral("A.RTM"), comTitulo(QStringLiteral("Da pasta RTM")));

    // Importing A.RTM renames the file to _IMPORTADO_A.RTM with the same bytes. It stores a row
    // named after the file as the only default of entity 1, so "Anterior" turns N, and entity 2's
    // default is untouched.
    TdmRelatorios(*dm).ImportarArquivoLayout(QStringLiteral("TdmQuadroSaude1_2021"), QStringLiteral("A.RTM"), *modulo);
    EXPECT_FALSE(QFile::exists(rtm + QStringLiteral("A.RTM")));
    EXPECT_EQ(leArquivo(rtm + QStringLiteral("_IMPORTADO_A.RTM")), comTitulo(QStringLiteral("Da pasta RTM")));
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("A.RTM:S"), QStringLiteral("Anterior:N"),
                                     QStringLiteral("Da entidade 2:S@2")}));
    EXPECT_EQ(tituloCarregado(), QStringLiteral("Da pasta RTM"));

    // In both folders: each is imported, the data folder's last, so it stays the default.
    gravaArquivo(rtm + QStringLiteral("B.RTM"), comTitulo(QStringLiteral("B da pasta RTM")));
    gravaArquivo(dados + QStringLiteral("B.RTM"), comTitulo(QStringLiteral("B da pasta de dados")));
    TdmRelatorios(*dm).ImportarArquivoLayout(kFormulario, QStringLiteral("B.RTM"), *modulo);
    EXPECT_TRUE(QFile::exists(rtm + QStringLiteral("_IMPORTADO_B.RTM")));
    EXPECT_TRUE(QFile::exists(dados + QStringLiteral("_IMPORTADO_B.RTM")));
    // Two "B.RTM" rows now exist in entity 1; linhas orders them by key, and only the second, from
    // the data folder, is the default.
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("A.RTM:N"), QStringLiteral("Anterior:N"), QStringLiteral("B.RTM:N"),
                                     QStringLiteral("B.RTM:S"), QStringLiteral("Da entidade 2:S@2")}));
    EXPECT_EQ(tituloCarregado(), QStringLiteral("B da pasta de dados"));
    EXPECT_TRUE(ui.mensagens.isEmpty()) << ui.mensagens.join(u'\n').toStdString();
}

TEST_F(LayoutsTest, AFileThatCannotBeImportedStaysAsItWasAndNothingIsStored)
{
    const QString rtm = data::RetornaCaminho(QStringLiteral("RTM"));
    // 61 letters plus ".RTM" is 65 characters; the stored name keeps the extension, so it exceeds
    // the 60-character limit.
    const QString nomeLongo = QString(61, u'L') + QStringLiteral(".RTM");
    struct Caso {
        const char* oQue;
        QString arquivo;
        QByteArray conteudo;
        // Used both to pre-create the renamed file and as the content expected there afterwards.
        QByteArray jaImportado;  // a former _IMPORTADO_ file of that name, when not empty
        const char* mensagem;    // nullptr: nothing to say
    };
    const std::vector<Caso> casos{
        {"not a template", QStringLiteral("C.RTM"), QByteArray("RTM binário"), {}, "não é um modelo de relatório"},
        {"another statement's design",
         QStringLiteral("C.RTM"),
         reports::criaModuloQuadro(3, inst.caminhoBanco())->modeloOriginal(),
         {},
         "não é deste demonstrativo"},
        {"a renamed file already there", QStringLiteral("C.RTM"), comTitulo(QStringLiteral("Novo")),
         QByteArray("o de antes"), "não será substituído"},
        {"a name longer than the column", nomeLongo, comTitulo(QStringLiteral("Longo")), {}, "o limite é 60"},
        {"no such file", QString(), {}, {}, nullptr},
    };
    guarda(QStringLiteral("Anterior"), true, comTitulo(QStringLiteral("Anterior")));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oQue);
        ui.mensagens.clear();
        // The "no such file" case imports NADA.RTM, which is never written; the import stores
        // nothing and shows no message.
        const QString nome = c.arquivo.isEmpty() ? QStringLiteral("NADA.RTM") : c.arquivo;
        const QString importado = rtm + QStringLiteral("_IMPORTADO_") + nome;
        if (!c.arquivo.isEmpty())
            gravaArquivo(rtm + nome, c.conteudo);
        if (!c.jaImportado.isEmpty())
            gravaArquivo(importado, c.jaImportado);
        // Every case must leave the table, the source file and any former renamed file exactly as
        // they were.
        TdmRelatorios(*dm).ImportarArquivoLayout(kFormulario, nome, *modulo);
        EXPECT_EQ(linhas(), QStringList{QStringLiteral("Anterior:S")});
        EXPECT_EQ(leArquivo(rtm + nome), c.conteudo);
        EXPECT_EQ(leArquivo(importado), c.jaImportado);
        ASSERT_EQ(ui.mensagens.size(), c.mensagem ? 1 : 0);
        if (c.mensagem) {
            EXPECT_TRUE(ui.mensagens.first().contains(QString::fromUtf8(c.mensagem)))
                << ui.mensagens.first().toStdString();
        }
        // The file names repeat across cases (three use C.RTM), so both files are removed before
        // the next case.
        QFile::remove(rtm + nome);
        QFile::remove(importado);
    }
    // A relative name that leaves the RTM folder throws ErroLayout instead of producing a message.
    EXPECT_THROW(TdmRelatorios(*dm).ImportarArquivoLayout(kFormulario, QStringLiteral("../QARN.INI"), *modulo),
                 reports::ErroLayout);
}

TEST_F(LayoutsTest, WritesLeaveOneDefaultOrNoneAndRefuseWhatCannotBeStored)
{
    TdmRelatorios store(*dm);
    // "Antigo" is the only default at the start, ten minutes old.
    guarda(QStringLiteral("Antigo"), true, comTitulo(QStringLiteral("Antigo")), 10);
    const QString sessenta(60, u'x');
    // Exactly 60 characters is accepted, and a non-default import leaves the current default
    // alone.
    store.importa(*modulo, sessenta, comTitulo(QStringLiteral("Sessenta")), false);
    // Importing as default resets the others first, so "Antigo" becomes N.
    store.importa(*modulo, QStringLiteral("Novo"), comTitulo(QStringLiteral("Novo")), true);
    EXPECT_EQ(linhas(),
              (QStringList{QStringLiteral("Antigo:N"), QStringLiteral("Novo:S"), sessenta + QStringLiteral(":N")}));
    QString nome;
    EXPECT_EQ(store.layoutEmUso(*modulo, &nome), comTitulo(QStringLiteral("Novo")));
    EXPECT_EQ(nome, QStringLiteral("Novo"));

    store.tornaPadrao(*modulo, sessenta);
    EXPECT_EQ(linhas(),
              (QStringList{QStringLiteral("Antigo:N"), QStringLiteral("Novo:N"), sessenta + QStringLiteral(":S")}));
    const std::vector<LayoutGuardado> lista = store.layouts(*modulo);
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].nome, QStringLiteral("Antigo"));
    EXPECT_FALSE(lista[0].protegido);
    dm->Conexao.execute(QStringLiteral("UPDATE RB_RELATORIOS SET CHAVE_BRONTEL = 7 WHERE NOME = 'Antigo'"));
    EXPECT_TRUE(store.layouts(*modulo)[0].protegido);

    // original clears every default of this entity, so the built-in design is used and layoutEmUso
    // returns it.
    store.original(*modulo);
    EXPECT_EQ(linhas(),
              (QStringList{QStringLiteral("Antigo:N"), QStringLiteral("Novo:N"), sessenta + QStringLiteral(":N")}));
    EXPECT_EQ(store.layoutEmUso(*modulo, &nome), modulo->modeloOriginal());
    EXPECT_EQ(tituloCarregado(), kTituloOriginal);

    struct Recusa {
        const char* oQue;
        QString nome;
        QByteArray modelo;
        const char* motivo;
    };
    // Each refusal is checked by message text. Names of 61 characters, names of only spaces,
    // characters the database cannot store, duplicate names and "{}", which is not a template, are
    // all rejected before anything changes.
    const std::vector<Recusa> recusas{
        {"61 characters", QString(61, u'x'), comTitulo(QStringLiteral("x")), "o limite é 60"},
        {"blank", QStringLiteral("   "), comTitulo(QStringLiteral("x")), "Nome de Relatório Inválido"},
        {"outside the code page", QStringLiteral("Layout \u4e2d"), comTitulo(QStringLiteral("x")),
         "caracteres que o banco de dados não guarda"},
        {"a name taken", QStringLiteral("Novo"), comTitulo(QStringLiteral("x")), "Já existe um layout"},
        {"not a template", QStringLiteral("Outro"), QByteArray("{}"), "não é um modelo de relatório"},
    };
    for (const Recusa& r : recusas) {
        SCOPED_TRACE(r.oQue);
        // A try block instead of EXPECT_THROW, so the message of the ErroLayout can be checked
        // too.
        try {
            store.importa(*modulo, r.nome, r.modelo, true);
            ADD_FAILURE() << "stored";
        } catch (const reports::ErroLayout& e) {
            EXPECT_TRUE(e.texto().contains(QString::fromUtf8(r.motivo))) << e.texto().toStdString();
        }
    }
    EXPECT_THROW(store.tornaPadrao(*modulo, QStringLiteral("Inexistente")), reports::ErroLayout);
    EXPECT_EQ(linhas(),
              (QStringList{QStringLiteral("Antigo:N"), QStringLiteral("Novo:N"), sessenta + QStringLiteral(":N")}));
}

TEST_F(LayoutsTest, AWriteTheDatabaseRefusesIsRolledBackWhole)
{
    // The database itself refuses any insert whose name starts with FALHA, raising the test's
    // exception with its own text.
    dm->Conexao.execute(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado pelo teste'"));
    dm->Conexao.execute(QStringLiteral("CREATE TRIGGER RB_RECUSA FOR RB_RELATORIOS BEFORE INSERT AS BEGIN "
                                       "IF (NEW.NOME STARTING WITH 'FALHA') THEN EXCEPTION E_RECUSA; END"));
    guarda(QStringLiteral("Anterior"), true, comTitulo(QStringLiteral("Anterior")));
    // importa as default resets the others before inserting. The insert fails with DbError, and
    // the reset is undone as well, so "Anterior" is still S.
    EXPECT_THROW(TdmRelatorios(*dm).importa(*modulo, QStringLiteral("FALHA"), comTitulo(QStringLiteral("x")), true),
                 db::DbError);
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("Anterior:S")}) << "the reset of the defaults was undone too";

    const QString rtm = data::RetornaCaminho(QStringLiteral("RTM"));
    gravaArquivo(rtm + QStringLiteral("FALHA.RTM"), comTitulo(QStringLiteral("x")));
    // Through a file import the same refusal becomes one message instead of an exception, and the
    // file is not renamed.
    TdmRelatorios(*dm).ImportarArquivoLayout(kFormulario, QStringLiteral("FALHA.RTM"), *modulo);
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("Anterior:S")});
    EXPECT_TRUE(QFile::exists(rtm + QStringLiteral("FALHA.RTM"))) << "kept for another try";
    EXPECT_FALSE(QFile::exists(rtm + QStringLiteral("_IMPORTADO_FALHA.RTM")));
    ASSERT_EQ(ui.mensagens.size(), 1);
    EXPECT_TRUE(ui.mensagens.first().contains(QStringLiteral("recusado pelo teste")))
        << ui.mensagens.first().toStdString();
}

namespace {

// The person at the manager, answering from a script: names in turn (nothing = cancel), Yes/No,
// file names and the designer's result.
struct Respostas final : reports::PerguntasGerenciador {
    // Records "label|current" for every question, then hands out the next scripted name. An empty
    // script or a nullopt entry is a cancel.
    std::optional<QString> nome(const QString& rotulo, const QString& atual) override
    {
        perguntas << rotulo + u'|' + atual;
        if (nomes.empty())
            return std::nullopt;
        std::optional<QString> n = nomes.front();
        nomes.erase(nomes.begin());
        return n;
    }
    // Records the question text and answers with sim for every confirmation.
    bool confirma(const QString& texto, const QString&) override
    {
        perguntas << texto;
        return sim;
    }
    // Records the proposed file name so the export test can check it, then returns the scripted
    // path.
    std::optional<QString> arquivoParaSalvar(const QString& proposto) override
    {
        propostos << proposto;
        return arquivo;
    }
    std::optional<QString> arquivoParaAbrir() override { return arquivo; }
    // Keeps the template the designer was opened with, and returns the scripted result.
    std::optional<QByteArray> desenha(const QByteArray& modelo) override
    {
        desenhado = modelo;
        return desenho;
    }

    // Consumed front first; each call to nome removes one entry.
    std::vector<std::optional<QString>> nomes;
    bool sim = true;
    std::optional<QString> arquivo;
    std::optional<QByteArray> desenho;
    QByteArray desenhado;
    QStringList perguntas;
    QStringList propostos;
};

class GerenciadorTest : public LayoutsTest {
protected:
    // Base and members are built before this body runs, so the logic already holds the store,
    // statement 1's module and the answers.
    GerenciadorTest() { logica.Formulario = kFormulario; }

    // Refreshes the list from the table before searching, so rows inserted by SQL since the last
    // refresh can be selected.
    void seleciona(const QString& nome)
    {
        logica.PreencheRelatorios();
        for (size_t i = 0; i < logica.layouts().size(); ++i)
            if (logica.layouts()[i].nome == nome) {
                ASSERT_TRUE(logica.lvRelatoriosSelectItem(i));
                return;
            }
        // FAIL only returns from this helper; the calling test continues with whatever was
        // selected before.
        FAIL() << "no layout " << nome.toStdString();
    }

    // Looks up by name across all entities and returns the first row's LAYOUT, or empty when there
    // is none.
    QByteArray guardado(const QString& nome)
    {
        db::Query q(dm->Conexao);
        q.open(QStringLiteral("SELECT LAYOUT FROM RB_RELATORIOS WHERE NOME = ?"), {nome});
        return q.next() ? q.value(QStringLiteral("LAYOUT")).toByteArray() : QByteArray();
    }

    TdmRelatorios loja{*dm};
    Respostas respostas;
    reports::TFRelatorioLogica logica{loja, *modulo, respostas};
};

}  // namespace

TEST(RetiraSimbolos, DropsWhatAFileNameShouldNotCarryAndKeepsTheRest)
{
    // Colons, slashes and parentheses go while spaces stay: "Rel: 2023/01 (final)" becomes "Rel
    // 202301 final".
    EXPECT_EQ(reports::RetiraSimbolos(QStringLiteral("Rel: 2023/01 (final)")), QStringLiteral("Rel 202301 final"));
    EXPECT_EQ(reports::RetiraSimbolos(QStringLiteral("a,b.c*d-e´f\"g[h]i{j}k|l")), QStringLiteral("abcdefghijkl"));
    // Accented letters and the underscore are kept.
    EXPECT_EQ(reports::RetiraSimbolos(QStringLiteral("Saúde é_1")), QStringLiteral("Saúde é_1"));
}

TEST_F(GerenciadorTest, NewLayoutsCopiesAndFilesAskANameAndCancellingStoresNothing)
{
    guarda(QStringLiteral("Fonte"), true, comTitulo(QStringLiteral("Da fonte")));
    const QString arquivo = inst.pasta() + QStringLiteral("/layout.RTM");
    gravaArquivo(arquivo, comTitulo(QStringLiteral("Do arquivo")));
    // The file chosen for "Carregar de Arquivo"; the other two commands do not use it.
    respostas.arquivo = arquivo;
    struct Caso {
        const char* oQue;
        void (reports::TFRelatorioLogica::*comando)();
        QByteArray esperado;
    };
    const Caso casos[] = {
        {"Incluir: the built-in design", &reports::TFRelatorioLogica::BtnNovoClick, modulo->modeloOriginal()},
        {"Copiar: the selected layout", &reports::TFRelatorioLogica::Copiar1Click,
         comTitulo(QStringLiteral("Da fonte"))},
        {"Carregar de Arquivo: the file", &reports::TFRelatorioLogica::CarregardeArquivo1Click,
         comTitulo(QStringLiteral("Do arquivo"))},
    };
    // Each command runs twice. First a cancel stores nothing and shows the cancel message. Then a
    // blank name is refused and asked again, and "Novo" is stored as a non-default row with the
    // expected bytes.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oQue);
        seleciona(QStringLiteral("Fonte"));
        const QStringList antes = linhas();
        ui.mensagens.clear();
        respostas.nomes = {std::nullopt};
        (logica.*c.comando)();
        EXPECT_EQ(linhas(), antes) << "cancelled";
        EXPECT_EQ(ui.mensagens, QStringList{QStringLiteral("Você clicou em \"Cancelar\". O Relatório não foi Salvo")});

        ui.mensagens.clear();
        respostas.nomes = {QStringLiteral("  "), QStringLiteral("Novo")};
        (logica.*c.comando)();
        EXPECT_EQ(ui.mensagens, QStringList{QStringLiteral("Nome de Relatório Inválido")}) << "blank, asked again";
        EXPECT_EQ(linhas(), (QStringList{QStringLiteral("Fonte:S"), QStringLiteral("Novo:N")}));
        EXPECT_EQ(guardado(QStringLiteral("Novo")), c.esperado);
        // Removed so the next command can store "Novo" again without a duplicate name.
        dm->Conexao.execute(QStringLiteral("DELETE FROM RB_RELATORIOS WHERE NOME = 'Novo'"));
    }

    // The same path now holds bytes that are not a template; the import must refuse them with one
    // message.
    gravaArquivo(arquivo, QByteArray("não é modelo"));
    respostas.nomes = {QStringLiteral("Ruim")};
    ui.mensagens.clear();
    logica.CarregardeArquivo1Click();
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("Fonte:S")}) << "a file that is no template is not stored";
    ASSERT_EQ(ui.mensagens.size(), 1);
    EXPECT_TRUE(ui.mensagens.first().contains(QStringLiteral("não é um modelo de relatório")));
}

TEST_F(GerenciadorTest, ProtectedLayoutsRefuseDesignRenameAndDeleteButCanBeCopied)
{
    guarda(QStringLiteral("Do sistema"), true, comTitulo(QStringLiteral("Do sistema")));
    // Marks every row as protected.
    dm->Conexao.execute(QStringLiteral("UPDATE RB_RELATORIOS SET CHAVE_BRONTEL = 1"));
    respostas.desenho = comTitulo(QStringLiteral("Mudado"));
    struct Caso {
        void (reports::TFRelatorioLogica::*comando)();
        const char* inicio;
    };
    const Caso casos[] = {
        {&reports::TFRelatorioLogica::BtnAlterarClick, "Esse Relatório não Pode Sofrer Alteração\r\n"},
        {&reports::TFRelatorioLogica::Renomear1Click, "Esse Relatório não Pode Sofre Alteração\r\n"},
        {&reports::TFRelatorioLogica::BtnExcluirClick, "Esse Relatório não Pode ser Excluído\r\n"},
    };
    // Each refusal comes with one message whose start is checked, before any question is asked or
    // the designer is opened, and leaves the row and its bytes unchanged.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.inicio);
        seleciona(QStringLiteral("Do sistema"));
        ui.mensagens.clear();
        respostas.perguntas.clear();
        respostas.nomes = {QStringLiteral("Outro nome")};
        (logica.*c.comando)();
        ASSERT_EQ(ui.mensagens.size(), 1);
        EXPECT_TRUE(ui.mensagens.first().startsWith(QString::fromUtf8(c.inicio))) << ui.mensagens.first().toStdString();
        EXPECT_TRUE(respostas.perguntas.isEmpty()) << "refused before anything is asked";
        EXPECT_EQ(linhas(), QStringList{QStringLiteral("Do sistema:S")});
        EXPECT_EQ(guardado(QStringLiteral("Do sistema")), comTitulo(QStringLiteral("Do sistema")));
    }
    const LayoutGuardado protegido = loja.layouts(*modulo).front();
    // The store refuses protected rows too, not only the manager commands.
    EXPECT_THROW(loja.grava(*modulo, protegido, comTitulo(QStringLiteral("x"))), reports::ErroLayout);
    EXPECT_THROW(loja.exclui(protegido), reports::ErroLayout);

    // Copying is allowed, and the copy is not protected.
    respostas.nomes = {QStringLiteral("Minha cópia")};
    logica.Copiar1Click();
    const std::vector<LayoutGuardado> lista = loja.layouts(*modulo);
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].nome, QStringLiteral("Do sistema"));
    EXPECT_EQ(lista[1].nome, QStringLiteral("Minha cópia"));
    EXPECT_FALSE(lista[1].protegido);
}

TEST_F(GerenciadorTest, TheDesignedLayoutIsStoredOnlyWhenTheUserSaysSoAndThenPrints)
{
    guarda(QStringLiteral("Meu"), true, comTitulo(QStringLiteral("Antes")));
    ASSERT_TRUE(modulo->Imprime(QStringLiteral("01/01/2023"), QStringLiteral("31/03/2023"), QDate(2023, 1, 1),
                                QDate(2023, 3, 31), false, false));
    respostas.desenho = comTitulo(QStringLiteral("Depois"));
    // The designer always opens on "Antes": the answer No stores nothing, and only the later Yes
    // saves "Depois".
    for (bool salvar : {false, true}) {
        seleciona(QStringLiteral("Meu"));
        respostas.sim = salvar;
        respostas.perguntas.clear();
        logica.BtnAlterarClick();
        EXPECT_EQ(respostas.desenhado, comTitulo(QStringLiteral("Antes"))) << "the designer opens on the stored layout";
        EXPECT_EQ(respostas.perguntas,
                  QStringList{QStringLiteral("Deseja Salvar as Alterações feitas no Relatório Selecionado?")});
        EXPECT_EQ(tituloCarregado(), salvar ? QStringLiteral("Depois") : QStringLiteral("Antes"));
    }

    // The designer's preview lays out the statement's figures under the template it is given.
    const std::vector<report::Pagina> paginas = logica.previaDe(comTitulo(QStringLiteral("Na prévia")));
    ASSERT_FALSE(paginas.empty());
    QStringList textos;
    for (const report::Elemento& e : paginas.front().elementos)
        textos << e.texto;
    EXPECT_TRUE(textos.contains(QStringLiteral("Na prévia")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Período: 01/01/2023  até  31/03/2023")));
}

TEST_F(GerenciadorTest, DefaultsRenameDeleteAndExport)
{
    // "A" is five minutes older than "B"; both start as non-defaults and are made defaults through
    // the manager.
    guarda(QStringLiteral("A"), false, comTitulo(QStringLiteral("A")), 5);
    guarda(QStringLiteral("B"), false, comTitulo(QStringLiteral("B")));
    seleciona(QStringLiteral("A"));
    logica.BtnPadraoClick();
    seleciona(QStringLiteral("B"));
    logica.BtnPadraoClick();
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("A:S"), QStringLiteral("B:S")})) << "two defaults: a picker";
    QStringList oferecidos;
    // The chooser lives until the end of the test; answering 0 picks "A", the first name offered.
    reports::InstalaEscolhaLayout escolha([&](const std::vector<LayoutGuardado>& padroes) {
        for (const LayoutGuardado& l : padroes)
            oferecidos << l.nome;
        return size_t(0);
    });
    EXPECT_EQ(tituloCarregado(), QStringLiteral("A"));
    EXPECT_EQ(oferecidos, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    // btnOriginalClick asks first; No leaves both defaults, and Yes clears them and shows one
    // message.
    respostas.sim = false;
    logica.btnOriginalClick();
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("A:S"), QStringLiteral("B:S")})) << "answered No";
    respostas.sim = true;
    ui.mensagens.clear();
    logica.btnOriginalClick();
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("A:N"), QStringLiteral("B:N")}));
    EXPECT_EQ(ui.mensagens.size(), 1);

    seleciona(QStringLiteral("A"));
    respostas.nomes = {QStringLiteral("B")};
    ui.mensagens.clear();
    // Renaming to a name already taken is refused with a message; the question showed the current
    // name "A".
    logica.Renomear1Click();
    ASSERT_EQ(ui.mensagens.size(), 1);
    EXPECT_TRUE(ui.mensagens.first().contains(QStringLiteral("Já existe um layout chamado \"B\"")));
    EXPECT_EQ(respostas.perguntas.last(), QStringLiteral("Novo nome do Relatório|A"));
    respostas.nomes = {QStringLiteral("Rel: 2023/01 (final)")};
    logica.Renomear1Click();
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("B:N"), QStringLiteral("Rel: 2023/01 (final):N")}));

    const QString destino = inst.pasta() + QStringLiteral("/exportado.RTM");
    respostas.arquivo = destino;
    // The proposed file name is the layout name passed through RetiraSimbolos plus ".RTM", and the
    // stored bytes are written to the chosen path.
    logica.SalvaremArquivo1Click();
    EXPECT_EQ(respostas.propostos, QStringList{QStringLiteral("Rel 202301 final.RTM")});
    EXPECT_EQ(leArquivo(destino), comTitulo(QStringLiteral("A")));

    respostas.sim = false;
    logica.BtnExcluirClick();
    EXPECT_EQ(linhas().size(), 2) << "answered No";
    respostas.sim = true;
    // After deleting, nothing is selected, so exporting again only asks the user to select a
    // layout.
    logica.BtnExcluirClick();
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("B:N")});
    EXPECT_FALSE(logica.selecionado());
    ui.mensagens.clear();
    logica.SalvaremArquivo1Click();
    EXPECT_EQ(ui.mensagens, QStringList{QStringLiteral("Selecione um Relatório")});
}
