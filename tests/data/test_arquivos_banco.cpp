/*
 * Exercises TArquivosBanco, which keeps files such as the signature XML packet in the database
 * under a key made from the file name, together with the helpers chaveArquivo and nomeImportado.
 * The fixture gives each test its own temporary database, a temporary folder and a ClientDataSet
 * with the signature fields. The tests cover saving a table as an XML packet, loading it back, and
 * importing a file found on disk once before renaming it with the _IMPORTADO_ prefix. They also
 * check that refused names, damaged packets and refused writes raise ErroArquivoBanco and leave
 * the stored entries, the table and the disk files as they were.
 */
#include "InstalacaoTeste.h"
#include "TempDatabase.h"

#include "data/ArquivosBanco.h"
#include "data/BaseDados.h"
#include "data/Caminhos.h"
#include "data/TabelaAssinatura.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>

using namespace qarn;
using data::TArquivosBanco;
using dataset::ClientDataSet;

namespace {

// Decodes a UTF-8 source literal, so accented and non-Latin names reach the code as the intended
// characters.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// ASSERT inside a void helper ends only this helper on failure, not the test. The file is closed
// when f goes out of scope, before the caller reads the folder.
void escreve(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// One signature row for an entity, with accents, an empty text and Null values.
void assinatura(ClientDataSet& t, const QString& codigo, const QString& nome)
{
    // append plus post adds one row as a pending change: a single call leaves changeCount at 1
    // until the table is saved.
    t.append();
    t.setValue(QStringLiteral("COD_EMPRESA"), codigo);
    t.setValue(QStringLiteral("FAZ_ESQUERDA"), true);
    t.setValue(QStringLiteral("NOME_ESQUERDA"), nome);
    t.setValue(QStringLiteral("CARGO_ESQUERDA"), u8("SECRETÁRIO DE FINANÇAS"));
    t.setValue(QStringLiteral("CPF_ESQUERDA"), QStringLiteral("123.456.789-09"));
    t.setValue(QStringLiteral("FAZ_CENTRO"), false);
    t.setValue(QStringLiteral("NOME_CENTRO"), QString(""));
    t.setValue(QStringLiteral("TIPO_ESQUERDA"), 5);
    t.setValue(QStringLiteral("TIPO_CENTRO"), 0);
    t.setValue(QStringLiteral("FAZ_DIREITA"), true);
    t.post();
}

// Snapshots every row as its values in field order, walking from first to eof. Two tables compare
// equal only when rows, order and values all match, and the cursor is left at eof.
QVector<QVector<QVariant>> linhas(ClientDataSet& t)
{
    QVector<QVector<QVariant>> rows;
    for (t.first(); !t.eof(); t.next()) {
        QVector<QVariant> row;
        for (int f = 0; f < t.fieldCount(); ++f)
            row.push_back(t.value(f));
        rows.push_back(row);
    }
    return rows;
}

// Members are built in declaration order, so base exists before arquivos takes its connection.
// SetUp then gives tabela the signature fields and an empty dataset.
class ArquivosBancoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data::defineCamposAssinatura(tabela);
        tabela.createDataSet();
    }

    // Path of a file inside this test's temporary folder.
    QString caminho(const QString& nome) const { return pasta.filePath(nome); }

    // The stored keys, in the order lista() reports them.
    QStringList guardados()
    {
        QStringList nomes;
        for (const data::ArquivoGuardado& a : arquivos.lista())
            nomes << a.nome;
        return nomes;
    }

    // Files only, sorted by name, so comparisons with a literal list do not depend on directory
    // order.
    QStringList noDisco() const { return QDir(pasta.path()).entryList(QDir::Files, QDir::Name); }

    test::TempDatabase base;
    QTemporaryDir pasta;
    TArquivosBanco arquivos{base.connection()};
    ClientDataSet tabela;
};

}  // namespace

// The key is the bare file name upper-cased, whatever the separator style. nomeImportado puts
// _IMPORTADO_ before the file name and keeps the folder and the case as given.
TEST(ChaveArquivo, IsTheUpperCasedFileNameAndTheImportedNameKeepsTheGivenOne)
{
    struct Case {
        QString caminho;
        QString chave;
        QString importado;
    };
    for (const Case& c : {
             Case{QStringLiteral("C:\\Dados\\Assinatura.xml"), QStringLiteral("ASSINATURA.XML"),
                  QStringLiteral("C:\\Dados\\_IMPORTADO_Assinatura.xml")},
             Case{QStringLiteral("assinatura.XML"), QStringLiteral("ASSINATURA.XML"),
                  QStringLiteral("_IMPORTADO_assinatura.XML")},
             Case{u8("/srv/dados/ARQ2023/relação.xml"), u8("RELAçãO.XML"),
                  u8("/srv/dados/ARQ2023/_IMPORTADO_relação.xml")},
         }) {
        // Only ASCII letters are upper-cased: relação becomes RELAçãO, with ç and ã left as they
        // were.
        EXPECT_EQ(data::chaveArquivo(c.caminho), c.chave) << c.caminho.toStdString();
        EXPECT_EQ(data::nomeImportado(c.caminho), c.importado) << c.caminho.toStdString();
    }
}

// The database keeps names in Windows-1252 and at most 100 characters: "日本.xml" and "中国.xml"
// would both become "??.XML", and two long names sharing their first 100 characters one key.
TEST_F(ArquivosBancoTest, NamesTheDatabaseCannotKeepAsTheyAreAreRefusedNotFolded)
{
    // These are the keys a folded name would land on, so a refusal can be told from a silent
    // overwrite: both entries must keep their contents at the end.
    arquivos.grava(data::chaveArquivo(QStringLiteral("??.xml")), "interrogações");
    const QString longo = QStringLiteral("A").repeated(100);
    arquivos.grava(data::chaveArquivo(longo), "cem letras");
    struct Caso {
        QString nome;
        QString causa;
    };
    const Caso casos[] = {
        {u8("日本.xml"), u8("os caracteres 日本 não existem no conjunto de caracteres do banco (WIN1252)")},
        {u8("C:\\Dados\\中国.xml"), u8("os caracteres 中国 não existem")},
        {u8("relatório 😀.xml"), u8("os caracteres 😀 não existem")},
        {longo + QStringLiteral("B"), u8("tem 101 caracteres; o banco de dados guarda nomes de até 100")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        // Key derivation, writing and reading must each refuse the same name with the same cause
        // in the message.
        for (const auto& usa : std::initializer_list<std::function<void()>>{
                 [&] { data::chaveArquivo(c.nome); },
                 [&] { arquivos.grava(c.nome, "outro conteúdo"); },
                 [&] { arquivos.conteudo(c.nome); },
             }) {
            try {
                usa();
                // Reached only when usa() returned instead of throwing.
                ADD_FAILURE() << "accepted";
            } catch (const data::ErroArquivoBanco& e) {
                EXPECT_TRUE(e.texto().contains(c.causa)) << e.texto().toStdString();
            }
        }
    }
    // Only the two entries written before the loop exist; no refused name produced a row.
    EXPECT_EQ(guardados(), (QStringList{QStringLiteral("??.XML"), longo}));
    EXPECT_EQ(arquivos.conteudo(QStringLiteral("??.XML")), QByteArray("interrogações"));
    EXPECT_EQ(arquivos.conteudo(longo), QByteArray("cem letras"));
    // € is in Windows-1252, so the name is accepted, with its ASCII letters upper-cased.
    EXPECT_EQ(data::chaveArquivo(u8("C:\\Dados\\Relação €.xml")), u8("RELAçãO €.XML")) << "Windows-1252 is kept";
    // A path ending in a separator has no file name to make a key from.
    EXPECT_THROW(data::chaveArquivo(QStringLiteral("/srv/dados/")), data::ErroArquivoBanco) << "a folder has no name";
}

// Two saves under names that differ only in case land on one key, and the second replaces the
// first. Loading by a lower-case bare name, and checking existence through another folder, both
// reach that key, because only the upper-cased file name counts.
TEST_F(ArquivosBancoTest, SignatureRecordSurvivesSaveAndLoadUnderOneKeyWhateverTheCase)
{
    assinatura(tabela, QStringLiteral("0"), u8("JOÃO D'ÁVILA & FILHOS"));
    assinatura(tabela, QStringLiteral("1"), QString(""));
    arquivos.SAVE_XML_DB(tabela, caminho(QStringLiteral("Assinatura.xml")));
    tabela.edit();
    tabela.setValue(QStringLiteral("NOME_ESQUERDA"), u8("MARIA CONCEIÇÃO"));
    tabela.post();
    arquivos.SAVE_XML_DB(tabela, caminho(QStringLiteral("ASSINATURA.XML")));
    // Taken after the second save, so the load is compared with what was stored last.
    const QVector<QVector<QVariant>> salvas = linhas(tabela);
    EXPECT_EQ(tabela.changeCount(), 0) << "a saved table holds no pending change";
    EXPECT_EQ(guardados(), QStringList{QStringLiteral("ASSINATURA.XML")});

    ClientDataSet lida;
    data::defineCamposAssinatura(lida);
    // lida gets its fields but is never created; the load alone must fill it.
    arquivos.LOAD_XML_DB(lida, QStringLiteral("assinatura.xml"));
    EXPECT_EQ(linhas(lida), salvas);
    EXPECT_EQ(lida.changeCount(), 0);
    // The folder is ignored, so a path that does not exist still finds the stored key.
    EXPECT_TRUE(arquivos.XML_DB_EXISTE(QStringLiteral("C:\\Outra\\assinatura.XML")));
}

// With no rows, SAVE_XML_DB stores no entry and leaves a same-named file on disk untouched.
TEST_F(ArquivosBancoTest, EmptyTableStoresNothingAndTouchesNoFile)
{
    escreve(caminho(QStringLiteral("ASSINATURA.XML")), "no disco");
    arquivos.SAVE_XML_DB(tabela, caminho(QStringLiteral("ASSINATURA.XML")));
    EXPECT_TRUE(guardados().isEmpty());
    EXPECT_EQ(noDisco(), QStringList{QStringLiteral("ASSINATURA.XML")});
}

// Saving over a name that also exists on disk stores the table's packet, not the disk bytes. The
// disk file is then moved aside under the _IMPORTADO_ name without being imported.
TEST_F(ArquivosBancoTest, SaveRenamesAFileLyingOnDiskWithoutImportingIt)
{
    escreve(caminho(QStringLiteral("Assinatura.xml")), "velho");
    assinatura(tabela, QStringLiteral("1"), QStringLiteral("ANA"));
    arquivos.SAVE_XML_DB(tabela, caminho(QStringLiteral("Assinatura.xml")));
    EXPECT_EQ(noDisco(), QStringList{QStringLiteral("_IMPORTADO_Assinatura.xml")});
    EXPECT_TRUE(arquivos.conteudo(QStringLiteral("ASSINATURA.XML"))->startsWith("<?xml"));
}

// XML_DB_EXISTE is the step that imports. It finds the disk file regardless of case, stores its
// bytes unchanged under the key, then renames the file.
TEST_F(ArquivosBancoTest, FileOnDiskIsImportedOnceAndRenamed)
{
    ClientDataSet outra;
    data::defineCamposAssinatura(outra);
    outra.createDataSet();
    assinatura(outra, QStringLiteral("2"), u8("JOSÉ"));
    const QByteArray pacote = outra.saveToXml();
    escreve(caminho(QStringLiteral("assinatura.xml")), pacote);

    // the name given differs in case from the file's: it is found all the same
    EXPECT_TRUE(arquivos.XML_DB_EXISTE(caminho(QStringLiteral("Assinatura.XML"))));
    // The renamed file takes the name as given (Assinatura.XML), not the file's own spelling.
    EXPECT_EQ(noDisco(), QStringList{QStringLiteral("_IMPORTADO_Assinatura.XML")});
    EXPECT_EQ(arquivos.conteudo(QStringLiteral("assinatura.xml")), pacote);

    // This load reads the stored packet, because the disk file now carries the prefix.
    arquivos.LOAD_XML_DB(tabela, caminho(QStringLiteral("Assinatura.XML")));
    EXPECT_EQ(tabela.recordCount(), 1);
    EXPECT_EQ(tabela.asString(QStringLiteral("NOME_ESQUERDA")), u8("JOSÉ"));
}

// A _IMPORTADO_ file already in the way makes the rename fail. The import is kept anyway and the
// file stays under its own name, so the next check imports its new contents over the same key.
TEST_F(ArquivosBancoTest, FileWhoseRenameFailsStaysAndIsImportedAgain)
{
    escreve(caminho(QStringLiteral("_IMPORTADO_ASSINATURA.XML")), "renomeado antes");
    escreve(caminho(QStringLiteral("ASSINATURA.XML")), "primeiro");
    EXPECT_TRUE(arquivos.XML_DB_EXISTE(caminho(QStringLiteral("ASSINATURA.XML"))));
    EXPECT_EQ(noDisco(), (QStringList{QStringLiteral("ASSINATURA.XML"), QStringLiteral("_IMPORTADO_ASSINATURA.XML")}));
    EXPECT_EQ(arquivos.conteudo(QStringLiteral("ASSINATURA.XML")), QByteArray("primeiro"));

    // New contents under the same name replace the stored ones; no second entry appears.
    escreve(caminho(QStringLiteral("ASSINATURA.XML")), "segundo");
    EXPECT_TRUE(arquivos.XML_DB_EXISTE(caminho(QStringLiteral("ASSINATURA.XML"))));
    EXPECT_EQ(arquivos.conteudo(QStringLiteral("ASSINATURA.XML")), QByteArray("segundo"));
    EXPECT_EQ(guardados().size(), 1);
}

// With neither a stored row nor a file, XML_DB_EXISTE answers false and LOAD_XML_DB returns
// without touching the table.
TEST_F(ArquivosBancoTest, NameWithNeitherRowNorFileLeavesTheTableAsItWas)
{
    assinatura(tabela, QStringLiteral("3"), QStringLiteral("ANA"));
    const auto antes = linhas(tabela);
    EXPECT_FALSE(arquivos.XML_DB_EXISTE(caminho(QStringLiteral("ASSINATURA.XML"))));
    arquivos.LOAD_XML_DB(tabela, caminho(QStringLiteral("ASSINATURA.XML")));
    EXPECT_EQ(linhas(tabela), antes);
    // The row appended above is still pending, so the table was neither reloaded nor cleared.
    EXPECT_EQ(tabela.changeCount(), 1);
}

// There are two kinds of damage here: the first half of a valid packet, and bytes that are not XML
// at all. Each must raise with the key and the invalid-packet text, keep the table's existing row,
// and leave the damaged bytes stored.
TEST_F(ArquivosBancoTest, DamagedStoredPacketRaisesNamingTheFileAndStaysStored)
{
    assinatura(tabela, QStringLiteral("1"), QStringLiteral("ANA"));
    arquivos.SAVE_XML_DB(tabela, QStringLiteral("ASSINATURA.XML"));
    const QByteArray inteiro = *arquivos.conteudo(QStringLiteral("ASSINATURA.XML"));
    for (const QByteArray& estragado : {inteiro.left(inteiro.size() / 2), QByteArray("lixo")}) {
        arquivos.grava(QStringLiteral("ASSINATURA.XML"), estragado);
        ClientDataSet lida;
        data::defineCamposAssinatura(lida);
        lida.createDataSet();
        // A known row that a partial load would overwrite or clear.
        assinatura(lida, QStringLiteral("9"), QStringLiteral("ANTES"));
        try {
            arquivos.LOAD_XML_DB(lida, QStringLiteral("ASSINATURA.XML"));
            ADD_FAILURE() << "loaded a damaged packet";
        } catch (const data::ErroArquivoBanco& e) {
            EXPECT_TRUE(e.texto().contains(QStringLiteral("ASSINATURA.XML"))) << e.texto().toStdString();
            EXPECT_TRUE(e.texto().contains(QStringLiteral("Pacote de dados inválido"))) << e.texto().toStdString();
        }
        EXPECT_EQ(lida.asString(QStringLiteral("NOME_ESQUERDA")), QStringLiteral("ANTES"));
        // A failed load does not delete or repair the stored entry.
        EXPECT_EQ(arquivos.conteudo(QStringLiteral("ASSINATURA.XML")), estragado);
    }
}

// A trigger raising an exception on every insert or update of XMLFORFILES makes the database
// refuse each write. The save must fail with the fixed sentence naming the key followed by the
// engine's text. It must keep the previously stored packet and leave the disk file unrenamed.
TEST_F(ArquivosBancoTest, WriteTheDatabaseRefusesIsRolledBackAndReported)
{
    assinatura(tabela, QStringLiteral("1"), QStringLiteral("ANA"));
    arquivos.SAVE_XML_DB(tabela, QStringLiteral("ASSINATURA.XML"));
    const QByteArray guardado = *arquivos.conteudo(QStringLiteral("ASSINATURA.XML"));
    db::Connection& con = base.connection();
    con.execute(QStringLiteral("CREATE EXCEPTION E_SOMENTE_LEITURA 'arquivos somente para leitura'"));
    con.execute(QStringLiteral("CREATE TRIGGER XMLFORFILES_RO FOR XMLFORFILES BEFORE INSERT OR UPDATE AS "
                               "BEGIN EXCEPTION E_SOMENTE_LEITURA; END"));

    // A disk file with the same name, which must still be under its own name after the failure.
    escreve(caminho(QStringLiteral("ASSINATURA.XML")), "no disco");
    assinatura(tabela, QStringLiteral("2"), QStringLiteral("BIA"));
    try {
        arquivos.SAVE_XML_DB(tabela, caminho(QStringLiteral("ASSINATURA.XML")));
        ADD_FAILURE() << "a refused write reported no error";
    } catch (const data::ErroArquivoBanco& e) {
        EXPECT_TRUE(
            e.texto().startsWith(QStringLiteral("Não foi possível gravar o arquivo ASSINATURA.XML no banco de dados.")))
            << e.texto().toStdString();
        EXPECT_TRUE(e.texto().contains(QStringLiteral("somente para leitura"))) << e.texto().toStdString();
    }
    EXPECT_EQ(arquivos.conteudo(QStringLiteral("ASSINATURA.XML")), guardado);
    EXPECT_EQ(noDisco(), QStringList{QStringLiteral("ASSINATURA.XML")}) << "nothing renamed after a failure";

    // Writing a new key is refused the same way and adds no entry.
    EXPECT_THROW(arquivos.grava(QStringLiteral("NOVO.XML"), "x"), data::ErroArquivoBanco);
    EXPECT_EQ(guardados(), QStringList{QStringLiteral("ASSINATURA.XML")});
}

// With a test installation, the main data module's signature path lies in the data folder's
// ARQ2023. The module imports a file there on the existence check and round-trips its own
// signature table through the database.
TEST(BaseDadosArquivos, MainDataModuleStoresItsFilesInTheYearsDatabase)
{
    test::InstalacaoTeste inst(test::kIniLocal);
    data::Tdm modulo;
    const QString caminho = data::caminhoArquivoAssinatura();
    EXPECT_TRUE(caminho.startsWith(inst.dados() + QStringLiteral("ARQ2023"))) << caminho.toStdString();
    escreve(caminho, "do disco");
    EXPECT_TRUE(modulo.XML_DB_EXISTE(caminho));
    // The module's store is read directly by the signature key, proving the import went into the
    // year's database.
    EXPECT_EQ(modulo.arquivos().conteudo(data::kArquivoAssinatura), QByteArray("do disco"));
    EXPECT_TRUE(QFile::exists(data::nomeImportado(caminho)));

    modulo.CdsAssinatura.createDataSet();
    assinatura(modulo.CdsAssinatura, QStringLiteral("1"), u8("CÉLIA"));
    modulo.SAVE_XML_DB(modulo.CdsAssinatura, caminho);
    // Clearing the rows means NOME_ESQUERDA can only come back from the load.
    modulo.CdsAssinatura.emptyDataSet();
    modulo.LOAD_XML_DB(modulo.CdsAssinatura, caminho);
    EXPECT_EQ(modulo.CdsAssinatura.asString(QStringLiteral("NOME_ESQUERDA")), u8("CÉLIA"));
}
