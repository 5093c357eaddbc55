/*
 * Tests TrataErroBanco, which turns a database error text into one or more user messages. A
 * RecordingUi captures each message and its title. Patterns for foreign key, primary key or unique
 * index, annulment check and required field each add a prefixed message, and anything unrecognised
 * gets the generic prefix plus the raw text. ExtraiRestricao cuts the constraint name out of the
 * error for these messages. The maintenance-block cases first write the block flag, user and
 * message into CADCLI of a test installation's database, because the handler reads them from
 * there.
 */
#include "InstalacaoTeste.h"
#include "RecordingUi.h"
#include "TempDatabase.h"

#include "data/TrataErroBanco.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

using namespace qarn;
using data::ExtraiRestricao;
using data::TrataErroBanco;

namespace {

// Message prefixes; the handler appends either the constraint name or the error text to them.
const QString kChaveEstrangeira = QStringLiteral(
    "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\r"
    "A Operação será cancelada.\r\r Erro de chave estrangeira:");
const QString kChavePrimaria =
    QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r");
const QString kGenerica = QStringLiteral("Ocorreram Problemas...\r");
const QString kBloqueio = QStringLiteral("Operação não permitida, banco de dados bloqueado!");

}  // namespace

// ExtraiRestricao returns an opening quote plus the text from the given index up to and including
// the next quote.
TEST(TrataErroBanco, ConstraintNameIsTakenUpToItsClosingQuote)
{
    const QString erro = QStringLiteral("violation of FOREIGN KEY constraint \"FK_Item_Rel\" on table \"ITEM\"");
    EXPECT_EQ(ExtraiRestricao(erro, erro.indexOf(QLatin1String("FK_"))), QStringLiteral("\"FK_Item_Rel\""));
    const QString semFecho = QStringLiteral("check PK_ITEM");
    // With no closing quote the name runs to the end of the text, and an index past the end leaves
    // only the opening quote.
    EXPECT_EQ(ExtraiRestricao(semFecho, 6), QStringLiteral("\"PK_ITEM"));
    EXPECT_EQ(ExtraiRestricao(semFecho, 40), QStringLiteral("\""));
}

TEST(TrataErroBanco, EachMatchingPatternShowsItsMessage)
{
    struct Case {
        const char* oQue;
        QString erro;
        QStringList mensagens;
    };
    const QString fk = QStringLiteral("violation of FOREIGN KEY constraint \"fk_item_rel\" on table \"ITEM\"");
    const QString fkEPk = QStringLiteral("FOREIGN KEY \"FK_A\" and \"PK_B\" on table \"ITEM\"");
    const QString integ =
        QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"INTEG_12\" on table \"ITEM\"");
    const QString indice = QStringLiteral("attempt to store duplicate value in unique index \"RDB$7\"");
    const QString anulado =
        QStringLiteral("Operation violates CHECK constraint Valor_Menor_Anulado on view or table X");
    const QString obrigatorio = QStringLiteral("Field 'NOME' must have a value");
    const QString maiusculas = QStringLiteral("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!");
    for (const Case& c : {
             // The constraint name keeps its case as written in the error.
             Case{"foreign key", fk, {kChaveEstrangeira + QStringLiteral("\"fk_item_rel\"")}},
             Case{"foreign and primary key names: two messages",
                  fkEPk,
                  {kChaveEstrangeira + QStringLiteral("\"FK_A\""), kChavePrimaria + fkEPk.toUpper()}},
             Case{"a unique key named INTEG_ is not recognised", integ, {kGenerica + integ}},
             Case{"unique index", indice, {kChavePrimaria + indice.toUpper()}},
             Case{"check against annulments, name without closing quote",
                  anulado,
                  {QStringLiteral("Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo "
                                  "devido já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:\"") +
                   QStringLiteral("Valor_Menor_Anulado on view or table X")}},
             Case{"required field",
                  obrigatorio,
                  {QStringLiteral("Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor")}},
             Case{"maintenance text in capitals with capital accents is not the block",
                  maiusculas,
                  {kGenerica + maiusculas}},
             Case{"anything else", QStringLiteral("lock conflict"), {kGenerica + QStringLiteral("lock conflict")}},
         }) {
        // A new RecordingUi per case starts the captured lists empty; it is not passed to
        // TrataErroBanco, so its lifetime bounds what is recorded.
        test::RecordingUi ui;
        EXPECT_TRUE(TrataErroBanco(c.erro)) << c.oQue;
        EXPECT_EQ(ui.mensagens, c.mensagens) << c.oQue;
        // Every message in these cases is shown with the title "Erro".
        for (const QString& titulo : ui.titulos)
            EXPECT_EQ(titulo, QStringLiteral("Erro")) << c.oQue;
    }
}

namespace {

// Opens the installation's database directly and sets the block flag with a fixed user and
// message; the UPDATE has no WHERE, so every client row gets them.
void bloqueia(const test::InstalacaoTeste& inst, const char* bloqueado)
{
    db::Connection con;
    con.open(test::embeddedParams(inst.caminhoBanco()));
    con.execute(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = ?, BLOQNOME = 'José Técnico', BLOQMSG = 'Fechamento "
                               "do mês'"),
                {QString::fromLatin1(bloqueado)});
}

}  // namespace

TEST(TrataErroBanco, MaintenanceBlockIsReadFromTheClientRecord)
{
    test::InstalacaoTeste inst(test::kIniLocal);
    const QString catastrofica = QStringLiteral("Falha catastrófica no servidor");

    // While blocked, both the block text and an unrelated failure produce the maintenance message
    // with the user and message from CADCLI, followed by the error.
    bloqueia(inst, "S");
    for (const QString& erro : {kBloqueio, catastrofica}) {
        test::RecordingUi ui;
        EXPECT_TRUE(TrataErroBanco(erro));
        EXPECT_EQ(
            ui.mensagens,
            QStringList{QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para "
                                       "manutenção!\r\rA Operação será cancelada.\r\rUsuário responsável pelo "
                                       "bloqueio: José Técnico\rMensagem do usuário: Fechamento do mês\r\rErro:") +
                        erro});
    }

    // With the flag 'N' the block text is shown alone, without the generic prefix.
    bloqueia(inst, "N");
    test::RecordingUi ui;
    TrataErroBanco(kBloqueio);
    EXPECT_EQ(ui.mensagens, QStringList{kBloqueio}) << "not blocked: the text alone";
}

TEST(TrataErroBanco, BlockCheckThatCannotReachTheDatabaseFallsBackToTheGenericMessage)
{
    // The false argument leaves the installation so that the block check cannot reach the
    // database.
    test::InstalacaoTeste inst(test::kIniLocal, false);
    // The error holds both an FK_ name with no closing quote and the block text, so the foreign
    // key message comes first and the failed block check then adds the generic one.
    const QString erro = QStringLiteral("FK_ITEM: ") + kBloqueio;
    test::RecordingUi ui;
    EXPECT_TRUE(TrataErroBanco(erro));
    EXPECT_EQ(ui.mensagens,
              (QStringList{kChaveEstrangeira + QStringLiteral("\"FK_ITEM: ") + kBloqueio, kGenerica + erro}))
        << "the failed check takes back the earlier handled";
}
