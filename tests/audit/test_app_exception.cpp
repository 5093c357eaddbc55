/*
 * Checks how uAppException turns errors into messages: traduzErro maps an exception to an optional
 * MensagemErro with text, title, icon and whether the main connection must be reopened. Engine
 * errors are chosen by the first listed code in their status vector, and dataset and database
 * layer texts go through a shared list of known wordings. Other exceptions get structure,
 * connection or generic messages. Later tests raise the errors for real from the dataset, query,
 * provider and connection layers, so a change of wording there fails here, and TfrmAppException is
 * shown to display the message and reopen a lost connection.
 */
#include "InstalacaoTeste.h"
#include "RecordingUi.h"

#include "audit/uAppException.h"
#include "data/BaseDados.h"
#include "data/Caminhos.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/DataSetProvider.h"
#include "platform/db/DbError.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace qarn;
using namespace qarn::audit;

namespace {

const QString kMotor = QStringLiteral("engine text");
const QString kAtencao = QStringLiteral("Atenção");
const QString kEstrutura = QStringLiteral("ERRO DE ESTRUTURA");
const QString kAtualize = QStringLiteral("Atualize a estrutura dos arquivos!!!");
const QString kComo =
    QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!");
const QString kCaso1 = QStringLiteral(
    "Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" pelo \"ATUALIZADOR "
    "AUTOMÁTICO\" ou pela internet no site.");

// An expectation with no message means traduzErro must give none; a present one must agree in
// text, title, icon and reconnect flag.
void comparaMensagem(const std::exception& erro, const std::optional<MensagemErro>& esperada, const std::string& caso)
{
    const std::optional<MensagemErro> m = traduzErro(erro);
    ASSERT_EQ(m.has_value(), esperada.has_value()) << caso;
    if (!m)
        return;
    EXPECT_EQ(m->texto, esperada->texto) << caso;
    EXPECT_EQ(m->titulo, esperada->titulo) << caso;
    EXPECT_EQ(m->icone, esperada->icone) << caso;
    EXPECT_EQ(m->reconectar, esperada->reconectar) << caso;
}

// The defaults are the common case, an informational message under Atenção with no reconnect, so
// only other cases pass the later arguments.
MensagemErro msg(const QString& texto, const QString& titulo = kAtencao, ui::Icone icone = ui::Icone::Informacao,
                 bool reconectar = false)
{
    return {texto, titulo, icone, reconectar};
}

}  // namespace

TEST(AppException, EngineErrorsAreTranslatedByTheirStatusCode)
{
    struct Case {
        long codigo;
        std::optional<QString> texto;
    };
    // Each entry gives a listed code's text. Entries ending in kMotor append the engine's own
    // words to the fixed text.
    const Case casos[] = {
        {335544321, QStringLiteral("Expressão numérica inválida ou string truncada. Contate Suporte")},
        {335544324, QStringLiteral("Endereço inválido para o Banco de dados. Conexão não está Ativa") + kMotor},
        {335544346, QStringLiteral("Tabelas de Sistema Corrompidas")},
        {335544363, QStringLiteral("Operação inválida. Transação inválida ou Nula. Reinicie o Computador ")},
        {335544375,
         QStringLiteral("O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi "
                        "instalado\r(*) O Interbase Server foi desinstalado do Servidor\r(*) O Serviço do Interbase "
                        "Server não está sendo ativado na inicalização do Windows\rdigite CTRL+ALT+DEL Verifique se o "
                        "serviço INTERBASE SERVER está ativo")},
        {335544402, QStringLiteral("Internal ERROR. ") + kMotor},
        {335544415, QStringLiteral("Internal ERROR. ") + kMotor},
        {335544451,
         QStringLiteral("A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo "
                        "atualizado por outro Usuário")},
        {335544466,
         QStringLiteral("Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram "
                        "excluídos")},
        {335544472,
         QStringLiteral("Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador") + kMotor},
        {335544517, QStringLiteral("Exceção encontrata no banco de dados. ") + kMotor},
        {335544531, QStringLiteral("Voce não pode entrar com um Registro NULO.")},
        {335544665, QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado")},
        {335544676, QStringLiteral("Falta de Memória no Servidor Interbase")},
        {335544706, QStringLiteral("O Nome do Servidor não foi Encontrado ") + kMotor},
        {335544721, QStringLiteral("O servidor de rede selecionado no SetupServer não foi encontrado ") + kMotor},
        {335544722, QStringLiteral("Erro na Conexão de Rede Local ") + kMotor},
        {335544726, QStringLiteral("Erro Lendo dados da Conexão. Contate o Adminstrador da Rede")},
        {335544741,
         QStringLiteral("Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na "
                        "\rlocalidade selecionada ou tente mais tarde.")},
        {335544751, QStringLiteral("O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido")},
        {335544753, QStringLiteral("Usuário Já Existente no Interbase")},
        {335544754, QStringLiteral("Erro Adicionando Usuário")},
        {335544755, QStringLiteral("Erro Modificando dados do Usuário")},
        {335544756, QStringLiteral("Erro deletando Usuário do Servidor Interbase")},
        // Unlisted codes: the engine's own words.
        {335544752, kMotor},
        {335544569, kMotor},
    };
    for (const Case& c : casos) {
        // Each code is put first, with a code after it that the unlisted cases show is itself
        // unlisted, so the translation can only come from the first.
        const db::DbError erro(kMotor, {c.codigo, 335544580});
        comparaMensagem(erro, c.texto ? std::optional(msg(*c.texto)) : std::nullopt, std::to_string(c.codigo));
    }
    // The first listed code of the whole status vector decides: the engine puts a general one first.
    comparaMensagem(db::DbError(kMotor, {335544336, 335544451, 335544878}),
                    msg(QStringLiteral("A atualização atual conflita com outro processo na rede\rO Registro pode estar "
                                       "sendo atualizado por outro Usuário")),
                    "deadlock, then update conflict");
    // This code has a text of its own, and only its mention of corrupção is checked.
    const auto corrupcao = traduzErro(db::DbError(kMotor, {335544404}));
    ASSERT_TRUE(corrupcao.has_value());
    EXPECT_TRUE(corrupcao->texto.contains(QStringLiteral("corrupção"))) << "a message of its own";
}

TEST(AppException, DatasetAndDatabaseLayerErrorsGoThroughTheListOfKnownTexts)
{
    // The field and the dataset are taken from "cdsItem: Field 'NOME' not found", followed by the
    // structure update steps.
    const QString campoNaoEncontrado = QStringLiteral("O Campo \"NOME\" não foi encontrado na tabela cdsItem!! \r") +
                                       kAtualize + u'\r' + kComo + QStringLiteral("\r\r") + kCaso1;
    const QString tipoMudou =
        QStringLiteral("O Tipo do Campo \"VALOR\" foi modificado !!  \r") + kAtualize +
        QStringLiteral("\rEntre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - "
                       "\"Correção da Estrutura\"!!!\r\rCaso a atualização não resolver o problema, atualize a "
                       "\"Definição das tabelas\" pela internet no site.");
    struct Case {
        const char* linha;
        QString erro;
        std::optional<MensagemErro> esperada;
    };
    // Letters label the known wordings. For range errors the field's name is replaced by a label
    // and % follows the value and the upper bound: PercConsumo becomes Percentual de Consumo, and
    // 150 with range 0 to 100 reads <150%> and <100%>. The network text asks for a reconnect,
    // unknown text is shown as it is, and empty text gives no message. Suffixed cases pin what
    // oddly shaped texts give.
    const Case casos[] = {
        {"a", QStringLiteral("cdsItem: Field 'NOME' not found"), msg(campoNaoEncontrado, kEstrutura)},
        {"b", QStringLiteral("cdsItem: Field 'VALOR' is not of the expected type"), msg(tipoMudou, kEstrutura)},
        {"c", QStringLiteral("Key violation"),
         msg(QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"), kAtencao,
             ui::Icone::Aviso)},
        {"d", QStringLiteral("Master has detail records. Cannot delete or modify."),
         msg(QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\r"
                            "Verifique e tente novamente..."))},
        {"e", QStringLiteral("'31/02/2023' is not a valid date"),
         msg(QStringLiteral("Data inválida, favor redigitá-la."))},
        {"f", QStringLiteral("Field 'NOME' must have a value"),
         msg(QStringLiteral("O Campo 'NOME' deve ser preenchido!!"))},
        {"g", QStringLiteral("Record locked by another user. Table: ITEM"),
         msg(QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou "
                            "tente mais tarde."))},
        {"h", QStringLiteral("Record/Key deleted"),
         msg(QStringLiteral("Este registro foi excluído por outro usuário!!"))},
        {"i", QStringLiteral("Field value required. Field: NOME"),
         msg(QStringLiteral("O Campo NOME deve ser preenchido!!"))},
        {"j", QStringLiteral("Cannot perform this operation on a closed dataset"),
         msg(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"))},
        {"k", QStringLiteral("There is no default printer currently selected"),
         msg(QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão."))},
        {"l", QStringLiteral("Table does not exist. File: ITEM.DB"),
         msg(QStringLiteral("O Arquivo não existe. -> ITEM.DB"))},
        {"m", QStringLiteral("Dataset not in edit or insert mode"),
         msg(QStringLiteral("O Arquivo não está em modo edição ou inserção!!"))},
        {"n", QStringLiteral("Cannot focus a disabled or invisible window"),
         msg(QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!"))},
        {"o", QStringLiteral("Cannot perform this operation on an empty dataset"),
         msg(QStringLiteral("Operação inválida em uma tabela vazia!!"))},
        {"p", QStringLiteral("Circular datalinks are not allowed"),
         msg(QStringLiteral("Ocorreu um Circular Datalink!!"))},
        {"q", QStringLiteral("'1,2,3' is not a valid floating point value"),
         msg(QStringLiteral("Número inválido favor redigitá-lo!"))},
        {"r", QStringLiteral("Key violation."),
         msg(QStringLiteral("Violação de chave primária! Código já existe! Verifique! \rKey violation."))},
        {"s", QStringLiteral("Invalid input value.  Use escape key to abandon changes"),
         msg(QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o "
                            "conteúdo anterior"))},
        {"t", QStringLiteral("150 is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100"),
         msg(QStringLiteral(
             "O Valor Informado de: <150%> é Inválido!!  O Valor do Campo  <Percentual de Consumo>  deve "
             "estar entre  <0>  e  <100%>"))},
        {"t, the other renamed field",
         QStringLiteral("7 is not a valid value for field 'PercPerda'. The allowed range is 1 to 5"),
         msg(QStringLiteral("O Valor Informado de: <7%> é Inválido!!  O Valor do Campo  <Percentual da Perda>  deve "
                            "estar entre  <1>  e  <5%>"))},
        {"u", QStringLiteral("Unable to complete network request to host \"srv\""),
         msg(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!Unable to complete network request to host \"srv\""),
             kAtencao, ui::Icone::Informacao, true)},
        {"v", QStringLiteral("Quantidade acima do estoque"), msg(QStringLiteral("Quantidade acima do estoque"))},
        {"v, empty", QString(), std::nullopt},
        // Texts of an unexpected shape give shorter messages.
        {"a without dataset name", QStringLiteral("Field 'NOME' not found"),
         msg(QStringLiteral("O Campo \"NOME\" não foi encontrado na tabela !! \r") + kAtualize + u'\r' + kComo +
                 QStringLiteral("\r\r") + kCaso1,
             kEstrutura)},
        {"a without field name", QStringLiteral("x: Field not found"),
         msg(QStringLiteral("O Campo \"ot found\" não foi encontrado na tabela x!! \r") + kAtualize + u'\r' + kComo +
                 QStringLiteral("\r\r") + kCaso1,
             kEstrutura)},
        {"f at the start", QStringLiteral("must have a value"), msg(QStringLiteral("O Campo  deve ser preenchido!!"))},
        {"i without Field:", QStringLiteral("Field value required"),
         msg(QStringLiteral("O Campo value required deve ser preenchido!!"))},
        {"l without File:", QStringLiteral("Table does not exist"),
         msg(QStringLiteral("O Arquivo não existe. ->  does not exist"))},
        {"t without range", QStringLiteral("5 is not a valid value for field 'X'"),
         msg(QStringLiteral(
             "O Valor Informado de: <5%> é Inválido!!  O Valor do Campo  <>  deve estar entre  <>  e  <is "
             "not a valid value for field 'X'%>"))},
    };
    // Each text is raised both as a dataset error and as a database layer error, and both must
    // give the same message.
    for (const Case& c : casos) {
        comparaMensagem(dataset::DataSetError(c.erro), c.esperada, c.linha);
        comparaMensagem(db::DbError(c.erro), c.esperada, std::string(c.linha) + " (database layer)");
    }
}

TEST(AppException, ClientLibraryOfAnotherBuildIsNamedByTheDatabaseLayerOnly)
{
    const QString erro = QStringLiteral("Cannot load vendor library: wrong ARCHITECTURE");
    // Only the database layer gives this text its own message with the error icon; as a dataset
    // error it is an unknown text and is shown unchanged.
    comparaMensagem(db::DbError(erro),
                    msg(QStringLiteral("DLL de conexão “FBCLIENT.DLL” do Firebird instalado no servidor deve ser de "
                                       "mesma versão e 32 bits (x86).\r\r") +
                            erro,
                        kAtencao, ui::Icone::Erro),
                    "database layer");
    comparaMensagem(dataset::DataSetError(erro), msg(erro), "dataset: the list");
}

TEST(AppException, ConversionAndOtherErrors)
{
    // The conversion message puts the error's own text after a fixed explanation.
    const data::ErroConversao conversao(QStringLiteral("12/13/2023"));
    comparaMensagem(
        conversao,
        msg(QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa "
                           "permitida! O seguinte Erro Ocorreu:") +
            conversao.texto()),
        "conversion");

    struct Case {
        const char* oQue;
        const char* erro;
        std::optional<MensagemErro> esperada;
    };
    // The table name is the second line of the text, so with a single line it is empty. An unknown
    // column gets a different closing advice than an unknown table. The network text is matched
    // here in lower case and asks for a reconnect, and any other text is shown after a generic
    // prefix.
    const Case casos[] = {
        {"table unknown", "Table unknown\nITEMS\nAt line 1, column 15",
         msg(QStringLiteral("A Tabela \"ITEMS\" não foi encontrada no banco de dados !! \r") + kAtualize + u'\r' +
                 kComo +
                 QStringLiteral("\r\rCaso a atualização não resolver o problema, atualize a \"Definição das "
                                "tabelas\"-\"TABDEF\" pelo atualizador automático ou pela internet no site. "),
             kEstrutura)},
        {"table unknown, short", "Table unknown",
         msg(QStringLiteral("A Tabela \"\" não foi encontrada no banco de dados !! \r") + kAtualize + u'\r' + kComo +
                 QStringLiteral("\r\rCaso a atualização não resolver o "
                                "problema, atualize a \"Definição das "
                                "tabelas\"-\"TABDEF\" pelo atualizador "
                                "automático ou pela internet no site. "),
             kEstrutura)},
        {"column unknown", "Column unknown\nI.NOME\nAt line 1",
         msg(QStringLiteral("O Campo \"I.NOME\" não foi encontrado na tabela !! \r") + kAtualize + u'\r' + kComo +
                 QStringLiteral(
                     "\r\rCaso a atualização não resolver o problema, atualize a \"Definição das "
                     "tabelas\"-\"TABDEF\" através do módulo \"atualizador automático via internet\" ou pelo "
                     "site."),
             kEstrutura)},
        {"connection lost", "unable to complete network request",
         msg(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!unable to complete network request"), kAtencao,
             ui::Icone::Informacao, true)},
        {"anything else", "disco cheio", msg(QStringLiteral("O seguinte erro ocorreu...\rErro:disco cheio"))},
    };
    for (const Case& c : casos)
        comparaMensagem(std::runtime_error(c.erro), c.esperada, c.oQue);
}

TEST(AppException, ShowsTheMessageAndReopensTheMainConnectionWhenItWasLost)
{
    test::InstalacaoTeste inst(test::kIniLocal);
    data::Tdm modulo;
    // Passing the address of the global makes the form register itself there, as the next check
    // confirms.
    TfrmAppException form(&frmAppException);
    EXPECT_EQ(frmAppException, &form);
    test::RecordingUi ui;

    form.AppException(nullptr, db::DbError(kMotor, {335544752}));
    ASSERT_EQ(ui.mensagens.size(), 1);
    // A status vector with only an unlisted code still yields a message: the engine's text.
    EXPECT_EQ(ui.mensagens.first(), kMotor) << "an unlisted status code is shown in the engine's words";

    // Closing first lets the test prove that the form reopens the connection after a network
    // error.
    modulo.Conexao.close();
    form.AppException(nullptr, std::runtime_error("Unable to complete network request"));
    ASSERT_EQ(ui.mensagens.size(), 2);
    EXPECT_EQ(ui.titulos.last(), kAtencao);
    EXPECT_TRUE(modulo.Conexao.isOpen());
    // Two rows updated shows that the reopened connection runs statements on the installation's
    // data.
    EXPECT_EQ(modulo.Conexao.execute(QStringLiteral("UPDATE CADCLI SET CLNT2 = 'x'")), 2) << "the connection works";

    // What the database layer itself raises on a closed connection reopens it too.
    modulo.Conexao.close();
    try {
        // The closed connection raises its own error, whose text must reach the same reconnect
        // path.
        modulo.Conexao.execute(QStringLiteral("UPDATE CADCLI SET CLNT2 = 'y'"));
        FAIL() << "ran on a closed connection";
    } catch (const db::DbError& e) {
        form.AppException(nullptr, e);
    }
    ASSERT_EQ(ui.mensagens.size(), 3);
    EXPECT_TRUE(ui.mensagens.last().startsWith(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!")))
        << ui.mensagens.last().toStdString();
    EXPECT_TRUE(modulo.Conexao.isOpen());
}

namespace {

// Builds the missing-field structure message for a field with no table name, as the program's own
// layers raise it.
QString campoNaoEncontrado(const QString& campo)
{
    return QStringLiteral("O Campo \"") + campo + QStringLiteral("\" não foi encontrado na tabela !! \r") + kAtualize +
           u'\r' + kComo + QStringLiteral("\r\r") + kCaso1;
}

// Builds the changed-type structure message for a field.
QString tipoDoCampoMudou(const QString& campo)
{
    return QStringLiteral("O Tipo do Campo \"") + campo + QStringLiteral("\" foi modificado !!  \r") + kAtualize +
           QStringLiteral("\rEntre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - "
                          "\"Correção da Estrutura\"!!!\r\rCaso a atualização não resolver o problema, atualize a "
                          "\"Definição das tabelas\" pela internet no site.");
}

// Runs what raises the error and translates the error it raised.
void comparaOQueLanca(const std::function<void()>& provoca, const MensagemErro& esperada, const std::string& caso)
{
    try {
        provoca();
    } catch (const std::exception& e) {
        // The caught text is added to the case name so that a failure shows what was raised.
        comparaMensagem(e, esperada, caso + ": " + e.what());
        return;
    }
    // Reached only when the call returned without raising.
    ADD_FAILURE() << caso << ": nothing was raised";
}

// A table of every field type the texts below are about, with no row yet.
struct TabelaDeTipos {
    // Four fields of four types; after createDataSet the table is open and empty, which the edit
    // case relies on.
    TabelaDeTipos()
    {
        cds.addFieldDef(QStringLiteral("NOME"), dataset::FieldType::String, 20);
        cds.addFieldDef(QStringLiteral("DATA"), dataset::FieldType::Date);
        cds.addFieldDef(QStringLiteral("VALOR"), dataset::FieldType::Float);
        cds.addFieldDef(QStringLiteral("QTD"), dataset::FieldType::Integer);
        cds.createDataSet();
    }
    dataset::ClientDataSet cds;
};

// The packet has only NOME, of the given type, to be loaded into the four-field table.
QByteArray pacoteSoComNome(dataset::FieldType tipo)
{
    dataset::ClientDataSet outro;
    outro.addFieldDef(QStringLiteral("NOME"), tipo, 20);
    outro.createDataSet();
    return outro.saveToXml();
}

}  // namespace

// The texts our own dataset and database layers raise reach the list, raised for real here: a
// change of wording in a layer shows up as a failure.
TEST(AppException, TextsOfTheProgramsOwnLayersAreTranslated)
{
    // A real database whose ITEM table has the row with ID 1, for the query, provider and
    // duplicate-key cases to read and clash with.
    test::TempDatabase base;
    db::Connection& con = base.connection();
    con.execute(QStringLiteral("CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20))"));
    con.execute(QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (1, 'caneta')"));

    const MensagemErro vazia = msg(QStringLiteral("Operação inválida em uma tabela vazia!!"));
    struct Caso {
        const char* oQue;
        std::function<void(dataset::ClientDataSet&)> provoca;
        MensagemErro esperada;
    };
    // With a String NOME the packet matches that field, so the first missing one, DATA, is
    // reported. With an Integer NOME the changed type is reported instead of the missing fields.
    const Caso casos[] = {
        {"a field the table does not have", [](dataset::ClientDataSet& t) { t.value(QStringLiteral("PRECO")); },
         msg(campoNaoEncontrado(QStringLiteral("PRECO")), kEstrutura)},
        {"a packet without a field of the table",
         [](dataset::ClientDataSet& t) { t.loadFromXml(pacoteSoComNome(dataset::FieldType::String)); },
         msg(campoNaoEncontrado(QStringLiteral("DATA")), kEstrutura)},
        {"a packet whose field changed type",
         [](dataset::ClientDataSet& t) { t.loadFromXml(pacoteSoComNome(dataset::FieldType::Integer)); },
         msg(tipoDoCampoMudou(QStringLiteral("NOME")), kEstrutura)},
        {"a closed table",
         [](dataset::ClientDataSet& t) {
             t.close();
             t.append();
         },
         msg(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"))},
        {"a value set outside edit",
         [](dataset::ClientDataSet& t) { t.setValue(QStringLiteral("NOME"), QStringLiteral("x")); },
         msg(QStringLiteral("O Arquivo não está em modo edição ou inserção!!"))},
        {"an edit of an empty table", [](dataset::ClientDataSet& t) { t.edit(); }, vazia},
        {"an impossible date",
         [](dataset::ClientDataSet& t) {
             t.append();
             t.setValue(QStringLiteral("DATA"), QStringLiteral("31/02/2023"));
         },
         msg(QStringLiteral("Data inválida, favor redigitá-la."))},
        {"a number that is none",
         [](dataset::ClientDataSet& t) {
             t.append();
             t.setValue(QStringLiteral("VALOR"), QStringLiteral("1,2,3"));
         },
         msg(QStringLiteral("Número inválido favor redigitá-lo!"))},
        {"an integer that is none",
         [](dataset::ClientDataSet& t) {
             t.append();
             // Text that is no integer gets the same message as a bad floating value.
             t.setValue(QStringLiteral("QTD"), QStringLiteral("doze"));
         },
         msg(QStringLiteral("Número inválido favor redigitá-lo!"))},
        {"a column the result does not have",
         [&con](dataset::ClientDataSet&) {
             db::Query q(con);
             q.open(QStringLiteral("SELECT ID FROM ITEM"));
             q.next();
             q.value(QStringLiteral("PRECO"));
         },
         msg(campoNaoEncontrado(QStringLiteral("PRECO")), kEstrutura)},
        {"a column of another type",
         [&con](dataset::ClientDataSet&) {
             db::Query q(con);
             // With rows left undecoded, reading the VARCHAR column as a raw integer raises the
             // changed-type error.
             q.setDecodeRows(false);
             q.open(QStringLiteral("SELECT NOME FROM ITEM"));
             q.next();
             q.rawInteger(0);
         },
         msg(tipoDoCampoMudou(QStringLiteral("NOME")), kEstrutura)},
        {"a key field the table does not have",
         [&con](dataset::ClientDataSet&) {
             dataset::ClientDataSet itens;
             itens.addFieldDef(QStringLiteral("ID"), dataset::FieldType::Integer);
             itens.addFieldDef(QStringLiteral("NOME"), dataset::FieldType::String, 20);
             itens.createDataSet();
             // The provider is given CODIGO as key, which ITEM lacks, so applying the posted edit
             // must fail on that field.
             const dataset::DataSetProvider semChave(QStringLiteral("ITEM"), {QStringLiteral("CODIGO")});
             semChave.fetch(con, QStringLiteral("SELECT ID, NOME FROM ITEM"), {}, itens);
             itens.edit();
             itens.setValue(QStringLiteral("NOME"), QStringLiteral("lápis"));
             itens.post();
             db::Transaction t = con.begin();
             semChave.applyUpdates(itens, con, t);
         },
         msg(campoNaoEncontrado(QStringLiteral("CODIGO")), kEstrutura)},
        {"a connection that is not open",
         [](dataset::ClientDataSet&) {
             // A connection that was never opened.
             db::Connection fechada;
             fechada.execute(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
         },
         msg(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!A conexão com o banco de dados não está aberta."),
             kAtencao, ui::Icone::Informacao, true)},
        {"a key that exists (engine)",
         [&con](dataset::ClientDataSet&) {
             // ID 1 already exists from the setup insert, so the engine raises its duplicate-key
             // error.
             con.execute(QStringLiteral("INSERT INTO ITEM (ID, NOME) VALUES (1, 'repetido')"));
         },
         msg(QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado"))},
    };
    for (const Caso& c : casos) {
        // A fresh table for each case, since cases close it, append to it or edit it.
        TabelaDeTipos tabela;
        comparaOQueLanca([&] { c.provoca(tabela.cds); }, c.esperada, c.oQue);
    }
}

TEST(AppException, AnEngineErrorOfAnUnlistedCodeIsShownInItsOwnWords)
{
    test::TempDatabase base;
    try {
        base.connection().execute(QStringLiteral("SELECT * FROM NAO_EXISTE"));
        FAIL() << "read a table that does not exist";
    } catch (const db::DbError& e) {
        // This code is not on the list, so the engine's text, which names the table, is shown
        // unchanged.
        ASSERT_TRUE(e.hasCode(db::fbcode::tableUnknown));
        comparaMensagem(e, msg(e.texto()), "table unknown");
        EXPECT_TRUE(e.texto().contains(QStringLiteral("NAO_EXISTE")));
    }
}

TEST(AppException, AClientLibraryOfAnotherBuildIsNamedAsSuch)
{
    // The first bytes of a 32-bit ELF library: the loader of a 64-bit program refuses it by its class.
    QTemporaryDir pasta;
    const QString biblioteca = pasta.filePath(QStringLiteral("libfbclient32.so"));
    QFile arquivo(biblioteca);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    QByteArray cabecalho = QByteArray::fromHex("7f454c46010101");
    // The header bytes are padded with zeros to 64 bytes.
    cabecalho.resize(64, '\0');
    arquivo.write(cabecalho);
    arquivo.close();
    try {
        // The check raises a DbError. Its message puts the required-build text before the raised
        // text and uses the error icon.
        db::checkClientLibrary(biblioteca);
        FAIL() << "loaded a library of another build";
    } catch (const db::DbError& e) {
        comparaMensagem(e,
                        msg(QStringLiteral("DLL de conexão “FBCLIENT.DLL” do Firebird instalado no servidor deve ser "
                                           "de mesma versão e 32 bits (x86).\r\r") +
                                e.texto(),
                            kAtencao, ui::Icone::Erro),
                        e.what());
    }
}
