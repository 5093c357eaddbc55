/*
 * Tests the signature logic and how signatures are applied when a report prints, without the
 * window's widgets. The fixture installs a test database, clears `QARN_ENTIDADE` and inserts two
 * entities; the first has authority and accountant data, the second only a name.
 * `TFDefineAssinaLogica` chooses an entity, fills the three blocks and saves them into the stored
 * signature file. `TdmAssinatura::VerificaAssinatura` later reads that file and rewrites or hides
 * the items of a `RelatorioTeste` tree. Other tests cover damaged files, a save refused by the
 * database and two windows saving in turn.
 */
#include "InstalacaoTeste.h"
#include "RecordingUi.h"

#include "data/ArquivosBanco.h"
#include "data/BaseDados.h"
#include "data/TabelaAssinatura.h"
#include "platform/report/ListaExibicao.h"
#include "reports/DefineAssina.h"
#include "reports/ItensAssinatura.h"
#include "reports/ModuloQuadroSaude.h"
#include "reports/uDmAssinatura.h"

#include <QFile>
#include <QObject>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

using namespace qarn;
using reports::Lado;
using reports::TFDefineAssinaLogica;

namespace {

// Shorthand for string literals that contain accented letters.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// A report label or line as the signature module sees it.
class ItemTeste : public QObject, public reports::ItemAssinatura {
public:
    // The object name is what the signature module looks the item up by. The starting caption
    // "projetado <name>" lets tests tell whether the module rewrote it.
    ItemTeste(const QString& nome, QObject* pai) : QObject(pai)
    {
        setObjectName(nome);
        caption = QStringLiteral("projetado ") + nome;
    }
    void setVisible(bool v) override { visible = v; }
    void setCaption(const QString& c) override { caption = c; }

    // Starts visible, so any hiding done by the module shows up as false.
    bool visible = true;
    QString caption;
};

// A report module whose signature items sit inside the signature region of a band.
class RelatorioTeste {
public:
    // Builds the tree module → band → "RegionAssinatura" → 12 items (three sides times four
    // parts). Without the region, the items sit directly under the band.
    explicit RelatorioTeste(bool comRegiao = true)
    {
        auto* banda = new QObject(&modulo);
        QObject* pai = banda;
        if (comRegiao) {
            pai = new QObject(banda);
            pai->setObjectName(QStringLiteral("RegionAssinatura"));
        }
        for (const char* lado : {"ESQ", "CEN", "DIR"})
            for (const char* parte : {"LINHA", "NOME", "CPF", "CARGO"})
                new ItemTeste(QStringLiteral("%1_%2").arg(QLatin1String(lado), QLatin1String(parte)), pai);
    }
    // `findChild` searches recursively; the named item must exist, because the result is
    // dereferenced.
    ItemTeste& item(const char* nome) { return *modulo.findChild<ItemTeste*>(QLatin1String(nome)); }
    bool blocoVisivel(const char* lado)
    {
        bool todos = true, algum = false;
        for (const char* parte : {"LINHA", "NOME", "CPF", "CARGO"}) {
            const bool v =
                item(QStringLiteral("%1_%2").arg(QLatin1String(lado), QLatin1String(parte)).toLatin1()).visible;
            todos = todos && v;
            algum = algum || v;
        }
        EXPECT_EQ(todos, algum) << lado << ": the rule and the labels of a block go together";
        return todos;
    }

    // Root of the tree; the band, the region and every item are its children and are destroyed
    // with it.
    QObject modulo;
};

class AssinaturaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        inst = std::make_unique<test::InstalacaoTeste>(test::kIniLocal);
        // `QARN_ENTIDADE` is empty for every test; tests that need an entity set it in an inner
        // scope.
        entidade = std::make_unique<test::EnvVar>("QARN_ENTIDADE", QString());
        dm = std::make_unique<data::Tdm>();
        dm->Conexao.execute(u8("INSERT INTO TABEMPRESA (EMPRESA, NOME, NOME_AUTORID, CARGO_AUTORID, CPF_AUTORID, "
                               "NOME_CONT, CARGO_CONTADOR, CPF_CONT) VALUES (1, 'PREFEITURA MUNICIPAL', 'ANTÔNIO "
                               "PREFEITO', 'PREFEITO MUNICIPAL', '111.111.111-11', 'CÉLIA CONTADORA', 'CONTADORA "
                               "CRC 1SP', '222.222.222-22')"));
        // Entity 2 has no role data, so a role chosen for it fills nothing.
        dm->Conexao.execute(u8("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'FUNDO MUNICIPAL DE SAÚDE')"));
    }

    // Confirms the blocks for the entity at `indice` of the window's list.
    void confirma(TFDefineAssinaLogica& janela, int indice, const QString& nomeEsquerda, bool direita = true)
    {
        // Selects the entity at `indice`, fills the left block and the right name, sets whether
        // the right block shows, then asserts that the save succeeded.
        janela.cboEmpChange(indice);
        janela.bloco(Lado::ESQ).nome = nomeEsquerda;
        janela.bloco(Lado::ESQ).cargo = QStringLiteral("PREFEITO");
        janela.bloco(Lado::DIR).mostrar = direita;
        janela.bloco(Lado::DIR).nome = QStringLiteral("DIREITA ") + nomeEsquerda;
        ASSERT_TRUE(janela.BtnConfirmaClick());
    }

    // The stored signature rows as "code:left name".
    QStringList guardadas()
    {
        // Loads the stored signature file into a dataset with the signature fields. The result is
        // an empty list when the dataset did not open.
        dataset::ClientDataSet t;
        data::defineCamposAssinatura(t);
        dm->LOAD_XML_DB(t, data::kArquivoAssinatura);
        QStringList rows;
        if (!t.active())
            return rows;
        for (t.first(); !t.eof(); t.next())
            rows << t.asString(QStringLiteral("COD_EMPRESA")) + u':' + t.asString(QStringLiteral("NOME_ESQUERDA"));
        return rows;
    }

    test::RecordingUi ui;
    std::unique_ptr<test::InstalacaoTeste> inst;
    std::unique_ptr<test::EnvVar> entidade;
    std::unique_ptr<data::Tdm> dm;
};

}  // namespace

TEST_F(AssinaturaTest, FirstUseShowsTickedEmptyBlocksAndReportsPrintNoSignature)
{
    TFDefineAssinaLogica janela(*dm);
    janela.FormShow();
    // The consolidated entry "0 - CONSOLIDADO" comes first, then one entry per entity row.
    EXPECT_EQ(janela.empresas(),
              (QStringList{QStringLiteral("0 - CONSOLIDADO"), QStringLiteral("1 - PREFEITURA MUNICIPAL"),
                           u8("2 - FUNDO MUNICIPAL DE SAÚDE")}));
    EXPECT_EQ(janela.empresaSelecionada(), 0);
    EXPECT_EQ(janela.VarCodEMP, QStringLiteral("0"));
    EXPECT_EQ(janela.NOME_XML_ASSINATURA, QStringLiteral("ASSINATURA_RELATORIO_SAUDE.XML"));
    for (Lado lado : {Lado::ESQ, Lado::CEN, Lado::DIR}) {
        const reports::BlocoAssinatura& b = janela.bloco(lado);
        EXPECT_TRUE(b.mostrar);
        EXPECT_EQ(b.tipo, 0);
        EXPECT_TRUE(b.nome.isEmpty() && b.cargo.isEmpty() && b.cpf.isEmpty());
    }
    EXPECT_TRUE(dm->arquivos().lista().isEmpty()) << "nothing is stored before the first confirmation";

    RelatorioTeste relatorio;
    // With nothing stored, every block is hidden and no caption is rewritten.
    reports::TdmAssinatura(*dm).VerificaAssinatura(&relatorio.modulo);
    for (const char* lado : {"ESQ", "CEN", "DIR"})
        EXPECT_FALSE(relatorio.blocoVisivel(lado)) << lado;
    EXPECT_EQ(relatorio.item("ESQ_NOME").caption, QStringLiteral("projetado ESQ_NOME"));
}

TEST_F(AssinaturaTest, RolesFillFromTheEntityAndTheEmptyRoleBringsBackTheStoredBlock)
{
    TFDefineAssinaLogica janela(*dm);
    janela.FormShow();
    janela.cboEmpChange(1);
    EXPECT_EQ(janela.VarCodEMP, QStringLiteral("1"));
    janela.bloco(Lado::CEN).mostrar = false;
    janela.ComboTipoChange(Lado::CEN, 2);  // CONTADOR
    // Role 2 fills the block from entity 1's accountant columns.
    const reports::BlocoAssinatura centro = janela.bloco(Lado::CEN);
    EXPECT_EQ(centro.nome, u8("CÉLIA CONTADORA"));
    EXPECT_EQ(centro.cargo, QStringLiteral("CONTADORA CRC 1SP"));
    EXPECT_EQ(centro.cpf, QStringLiteral("222.222.222-22"));
    EXPECT_FALSE(centro.mostrar) << "choosing a role leaves the check box alone";
    EXPECT_TRUE(janela.bloco(Lado::ESQ).nome.isEmpty()) << "other blocks are untouched";
    ASSERT_TRUE(janela.BtnConfirmaClick());
    EXPECT_EQ(ui.mensagens, QStringList{QStringLiteral("Salvo com Sucesso!")});

    janela.bloco(Lado::CEN).nome = QStringLiteral("DIGITADO E NÃO CONFIRMADO");
    janela.bloco(Lado::CEN).tipo = 1;
    // After a confirmation, role 0 brings back the confirmed block and discards the typed name.
    // The `mostrar` flag stays as confirmed, and the role index stays at the value chosen here.
    janela.ComboTipoChange(Lado::CEN, 0);
    EXPECT_EQ(janela.bloco(Lado::CEN).nome, u8("CÉLIA CONTADORA"));
    EXPECT_FALSE(janela.bloco(Lado::CEN).mostrar);
    EXPECT_EQ(janela.bloco(Lado::CEN).tipo, 0) << "the role list stays as the user set it";

    // An entity without a TABEMPRESA row (the consolidated one) keeps its stored block.
    janela.cboEmpChange(0);
    janela.bloco(Lado::ESQ).nome = QStringLiteral("DIGITADO");
    janela.ComboTipoChange(Lado::ESQ, 1);
    // The consolidated entity has no row and nothing stored, so the role empties the typed name.
    EXPECT_TRUE(janela.bloco(Lado::ESQ).nome.isEmpty());

    // The same entity again shows what was confirmed, role index included.
    janela.cboEmpChange(1);
    // Returning to entity 1 restores the confirmed role index 2 and its data.
    EXPECT_EQ(janela.bloco(Lado::CEN).tipo, 2);
    EXPECT_EQ(janela.bloco(Lado::CEN).cpf, QStringLiteral("222.222.222-22"));
}

TEST_F(AssinaturaTest, ConsolidatedEntityIsStoredUnderCodeZeroWithEveryFieldAsConfirmed)
{
    TFDefineAssinaLogica janela(*dm);
    janela.FormShow();
    // Confirms the consolidated entity with the right block hidden.
    confirma(janela, 0, u8("JOÃO D'ÁVILA"), false);
    EXPECT_EQ(guardadas(), QStringList{u8("0:JOÃO D'ÁVILA")});
    EXPECT_EQ(dm->arquivos().lista().size(), 1);
    // The single stored file has the name the window reports.
    EXPECT_EQ(dm->arquivos().lista().first().nome, QStringLiteral("ASSINATURA_RELATORIO_SAUDE.XML"));

    // A second logic object reads back what the first one confirmed.
    TFDefineAssinaLogica outra(*dm);
    outra.FormShow();
    EXPECT_EQ(outra.bloco(Lado::ESQ).nome, u8("JOÃO D'ÁVILA"));
    EXPECT_EQ(outra.bloco(Lado::ESQ).cargo, QStringLiteral("PREFEITO"));
    EXPECT_TRUE(outra.bloco(Lado::ESQ).mostrar);
    EXPECT_FALSE(outra.bloco(Lado::DIR).mostrar);
    EXPECT_TRUE(outra.bloco(Lado::CEN).cpf.isEmpty());
}

TEST_F(AssinaturaTest, ReportPrintsTheEntitysRowElseTheConsolidatedElseTheFirst)
{
    {
        TFDefineAssinaLogica janela(*dm);
        janela.FormShow();
        // Stores a row for entity 2, then one for the consolidated entity 0 with the right block
        // hidden.
        confirma(janela, 2, QStringLiteral("FUNDO"));
        confirma(janela, 0, QStringLiteral("CONSOLIDADO"), false);
    }
    struct Case {
        const char* entidade;
        const char* nome;
        bool direita;
    };
    // Entity 2 has its own row. Entity 1 has none, so it falls back to the consolidated row, and
    // so does an empty entity.
    for (const Case& c : {Case{"2", "FUNDO", true}, Case{"1", "CONSOLIDADO", false}, Case{"", "CONSOLIDADO", false}}) {
        test::EnvVar env("QARN_ENTIDADE", QString::fromLatin1(c.entidade));
        // A fresh `Tdm` and a fresh report for each case.
        data::Tdm modulo;
        RelatorioTeste relatorio;
        reports::TdmAssinatura(modulo).VerificaAssinatura(&relatorio.modulo);
        EXPECT_EQ(relatorio.item("ESQ_NOME").caption, QLatin1String(c.nome)) << c.entidade;
        EXPECT_EQ(relatorio.item("ESQ_CARGO").caption, QStringLiteral("PREFEITO")) << c.entidade;
        EXPECT_TRUE(relatorio.blocoVisivel("ESQ")) << c.entidade;
        EXPECT_EQ(relatorio.blocoVisivel("DIR"), c.direita) << c.entidade;
        if (!c.direita) {
            // A hidden block keeps its design caption.
            EXPECT_EQ(relatorio.item("DIR_NOME").caption, QStringLiteral("projetado DIR_NOME"))
                << "hidden keeps its design";
        }
    }

    // Without a row of the entity nor a consolidated one, the first row.
    dataset::ClientDataSet t;
    data::defineCamposAssinatura(t);
    dm->LOAD_XML_DB(t, data::kArquivoAssinatura);
    ASSERT_TRUE(t.locate(QStringLiteral("COD_EMPRESA"), {QStringLiteral("0")}));
    // Deleting the consolidated row leaves only entity 2's row, which entity 1 then receives as
    // the first row.
    t.deleteRecord();
    dm->SAVE_XML_DB(t, data::kArquivoAssinatura);
    test::EnvVar env("QARN_ENTIDADE", QStringLiteral("1"));
    data::Tdm modulo;
    RelatorioTeste relatorio;
    reports::TdmAssinatura(modulo).VerificaAssinatura(&relatorio.modulo);
    EXPECT_EQ(relatorio.item("ESQ_NOME").caption, QStringLiteral("FUNDO"));
}

TEST_F(AssinaturaTest, ReportWithoutASignatureRegionIsLeftUntouched)
{
    TFDefineAssinaLogica janela(*dm);
    janela.FormShow();
    confirma(janela, 0, QStringLiteral("ANA"), false);
    RelatorioTeste relatorio(false);
    // Without the region, nothing changes, even though the stored right block is hidden.
    reports::TdmAssinatura(*dm).VerificaAssinatura(&relatorio.modulo);
    EXPECT_TRUE(relatorio.blocoVisivel("DIR"));
    EXPECT_EQ(relatorio.item("ESQ_NOME").caption, QStringLiteral("projetado ESQ_NOME"));
}

TEST_F(AssinaturaTest, DamagedStoredFileIsReportedAndTheWindowStillOpens)
{
    // A data packet cut off partway through.
    const QByteArray estragado = "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METAD";
    dm->arquivos().grava(data::kArquivoAssinatura, estragado);

    TFDefineAssinaLogica janela(*dm);
    janela.FormShow();
    // Opening shows one message that names the file and the cause.
    ASSERT_EQ(ui.mensagens.size(), 1);
    EXPECT_TRUE(ui.mensagens[0].contains(QStringLiteral("ASSINATURA_RELATORIO_SAUDE.XML")))
        << ui.mensagens[0].toStdString();
    EXPECT_TRUE(ui.mensagens[0].contains(QStringLiteral("Pacote de dados inválido"))) << ui.mensagens[0].toStdString();
    EXPECT_EQ(janela.empresas().size(), 3);
    EXPECT_TRUE(janela.bloco(Lado::ESQ).mostrar);
    EXPECT_TRUE(janela.bloco(Lado::ESQ).nome.isEmpty());
    EXPECT_EQ(dm->arquivos().conteudo(data::kArquivoAssinatura), estragado) << "opening destroys nothing";

    ui.mensagens.clear();
    RelatorioTeste relatorio;
    // Printing over the damaged file hides every block and shows one message.
    reports::TdmAssinatura(*dm).VerificaAssinatura(&relatorio.modulo);
    for (const char* lado : {"ESQ", "CEN", "DIR"})
        EXPECT_FALSE(relatorio.blocoVisivel(lado)) << lado;
    ASSERT_EQ(ui.mensagens.size(), 1);
    EXPECT_TRUE(ui.mensagens[0].contains(QStringLiteral("sem as assinaturas"))) << ui.mensagens[0].toStdString();
    EXPECT_EQ(dm->arquivos().conteudo(data::kArquivoAssinatura), estragado) << "printing destroys nothing";
}

// A stored signature file that breaks the reader (rows before the fields, nested rows, a change
// log pointing nowhere) lets the statement print through the path `saude quadro` takes, without
// signatures, after one message saying why; the stored file stays as it was.
TEST_F(AssinaturaTest, StatementPrintsWithoutSignaturesOverAStoredFileThatCannotBeRead)
{
    {
        TFDefineAssinaLogica janela(*dm);
        janela.FormShow();
        confirma(janela, 0, QStringLiteral("CONSOLIDADO"));
    }
    // Builds a new statement module on each call and collects every element whose item starts with
    // ESQ_, CEN_ or DIR_ as "item=text".
    const auto imprime = [&] {
        const auto quadro = reports::criaModuloQuadro(1, dm->Conexao.params().database);
        EXPECT_TRUE(quadro->Imprime(QStringLiteral("01/01/2023"), QStringLiteral("31/12/2023"), QDate(2023, 1, 1),
                                    QDate(2023, 12, 31), false, false))
            << quadro->motivoRecusa().toStdString();
        QStringList assinaturas;
        for (const report::Pagina& p : quadro->paginas())
            for (const report::Elemento& e : p.elementos)
                if (e.item.contains(QRegularExpression(QStringLiteral("^(ESQ|CEN|DIR)_"))))
                    assinaturas << e.item + u'=' + e.texto;
        return assinaturas;
    };
    EXPECT_TRUE(imprime().contains(QStringLiteral("ESQ_NOME=CONSOLIDADO"))) << "a readable file prints its signatures";

    // `QARN_SOURCE_DIR` must be defined by the build for this path to compile.
    const QString fixtures = QStringLiteral(QARN_SOURCE_DIR "/tests/platform/dataset/fixtures/");
    struct Caso {
        const char* pacote;
        const char* causa;
    };
    for (const Caso& c : {Caso{"rowdata_antes_de_metadata.xml", "ROWDATA aparece antes das definições de campos"},
                          Caso{"rowdata_aninhado.xml", "ROWDATA dentro de ROWDATA"},
                          Caso{"log_altera_linha_excluida.xml", "CHANGE_LOG altera a linha 1"}}) {
        SCOPED_TRACE(c.pacote);
        QFile arquivo(fixtures + QLatin1String(c.pacote));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        const QByteArray estragado = arquivo.readAll();
        dm->arquivos().grava(data::kArquivoAssinatura, estragado);
        // Cleared in each case, so the single expected message belongs to that case.
        ui.mensagens.clear();

        // No signature element is printed, yet the print itself still succeeds.
        EXPECT_EQ(imprime(), QStringList());
        ASSERT_EQ(ui.mensagens.size(), 1) << ui.mensagens.join(u'|').toStdString();
        EXPECT_TRUE(ui.mensagens[0].contains(QStringLiteral("ASSINATURA_RELATORIO_SAUDE.XML")));
        EXPECT_TRUE(ui.mensagens[0].contains(u8(c.causa))) << ui.mensagens[0].toStdString();
        EXPECT_TRUE(ui.mensagens[0].contains(QStringLiteral("sem as assinaturas"))) << ui.mensagens[0].toStdString();
        // The problem is reported as a message, never as an error.
        EXPECT_TRUE(ui.erros.isEmpty());
        EXPECT_EQ(dm->arquivos().conteudo(data::kArquivoAssinatura), estragado);
    }
}

TEST_F(AssinaturaTest, LaterOfTwoWindowsWinsWhole)
{
    {
        TFDefineAssinaLogica antes(*dm);
        antes.FormShow();
        confirma(antes, 0, QStringLiteral("CONSOLIDADO"));
    }
    dm->arquivos().grava(QStringLiteral("OUTRO.XML"), "outro arquivo");
    // A second data module on the same database holds its own copy of the stored table.
    data::Tdm outraEstacao;  // a second desk on the same database
    TFDefineAssinaLogica primeira(*dm);
    TFDefineAssinaLogica segunda(outraEstacao);
    primeira.FormShow();
    segunda.FormShow();
    primeira.cboEmpChange(1);
    segunda.cboEmpChange(2);  // each window holds the table as it was when its entity was chosen
    primeira.bloco(Lado::ESQ).nome = QStringLiteral("PRIMEIRA");
    ASSERT_TRUE(primeira.BtnConfirmaClick());
    // The first save adds row 1 to the consolidated row.
    EXPECT_EQ(guardadas(), (QStringList{QStringLiteral("0:CONSOLIDADO"), QStringLiteral("1:PRIMEIRA")}));
    segunda.bloco(Lado::ESQ).nome = QStringLiteral("SEGUNDA");
    ASSERT_TRUE(segunda.BtnConfirmaClick());
    // The second save writes its whole snapshot, so row 1 disappears and row 2 takes its place.
    EXPECT_EQ(guardadas(), (QStringList{QStringLiteral("0:CONSOLIDADO"), QStringLiteral("2:SEGUNDA")}));
    // Files other than the signature file are untouched.
    EXPECT_EQ(dm->arquivos().conteudo(QStringLiteral("OUTRO.XML")), QByteArray("outro arquivo"));
}

TEST_F(AssinaturaTest, RefusedSaveShowsTheErrorInsteadOfSuccess)
{
    // The exception and the trigger make every insert or update on `XMLFORFILES` fail, so the
    // signature file cannot be saved.
    dm->Conexao.execute(QStringLiteral("CREATE EXCEPTION E_BLOQUEADO 'gravação bloqueada'"));
    dm->Conexao.execute(QStringLiteral("CREATE TRIGGER XMLFORFILES_BLOQ FOR XMLFORFILES BEFORE INSERT OR UPDATE AS "
                                       "BEGIN EXCEPTION E_BLOQUEADO; END"));
    TFDefineAssinaLogica janela(*dm);
    janela.FormShow();
    janela.cboEmpChange(1);
    janela.bloco(Lado::ESQ).nome = QStringLiteral("ANA");
    // The refused save returns false, shows the database error and never shows the success
    // message.
    EXPECT_FALSE(janela.BtnConfirmaClick());
    EXPECT_TRUE(ui.mensagens.isEmpty()) << ui.mensagens.join(u'|').toStdString();
    ASSERT_EQ(ui.erros.size(), 1);
    EXPECT_TRUE(ui.erros[0].contains(QStringLiteral("ASSINATURA_RELATORIO_SAUDE.XML"))) << ui.erros[0].toStdString();
    EXPECT_TRUE(ui.erros[0].contains(u8("gravação bloqueada"))) << ui.erros[0].toStdString();
    // No file is stored after the refusal.
    EXPECT_TRUE(dm->arquivos().lista().isEmpty());
}

TEST(DefineAssina, CodesAreNormalisedAndTypingIsUpperCase)
{
    struct Case {
        const char* codigo;
        const char* normalizado;
    };
    // A leading zero is dropped ("01" gives "1"); an empty or non-numeric code gives "0"; a
    // five-digit code such as 12345 comes back as 2345.
    for (const Case& c : {Case{"1", "1"}, Case{"01", "1"}, Case{"0", "0"}, Case{"", "0"}, Case{"ABC", "0"},
                          Case{"12345", "2345"}, Case{"100", "100"}})
        EXPECT_EQ(data::normalizaCodigoEmpresa(QLatin1String(c.codigo)), QLatin1String(c.normalizado)) << c.codigo;
    // Typed text is upper-cased, accented letters included.
    EXPECT_EQ(TFDefineAssinaLogica::textoDigitado(u8("joão da conceição")), u8("JOÃO DA CONCEIÇÃO"));
}
