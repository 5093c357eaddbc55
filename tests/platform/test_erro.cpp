/*
 * Checks the shared error base Erro. Its text comes back unchanged, and as UTF-8 through what(). A
 * numeric code is present only when one is given. Each listed layer's error class is caught as an
 * Erro carrying its text. A DbError takes its code from the first entry of its status list, and
 * Fatal and ErroGravacao keep their extra fields beside the text.
 */
#include "platform/Erro.h"

#include "analytics/GoogleAnalytics.h"
#include "cli/Cli.h"
#include "consulta/ConsultaContas.h"
#include "data/ArquivosBanco.h"
#include "data/Caminhos.h"
#include "data/demo/DemoInstalacao.h"
#include "platform/dataset/DataSetError.h"
#include "platform/db/DbError.h"
#include "platform/files/Gravacao.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/Interface.h"
#include "statements/ModuloQuadro.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace qarn;

namespace {

TEST(Erro, WhatIsTheTextInUtf8AndTheCodeIsOnlyThereWhenGiven)
{
    // The text mixes accented letters, a character outside the basic plane and bare carriage
    // returns, so a lossy conversion in what() would show as a byte mismatch.
    const QString texto = QStringLiteral("Não foi possível concluir a operação: «ação» 😀\r\rTente de novo.");
    const Erro semCodigo(texto);
    EXPECT_EQ(semCodigo.texto(), texto);
    EXPECT_EQ(QByteArray(semCodigo.what()), texto.toUtf8());
    EXPECT_FALSE(semCodigo.codigo().has_value());

    // The check is that the optional holds exactly the value passed.
    const Erro comCodigo(texto, db::fbcode::deadlock);
    EXPECT_EQ(comCodigo.codigo(), std::optional<long>(db::fbcode::deadlock));
    EXPECT_EQ(QByteArray(comCodigo.what()), texto.toUtf8());
}

TEST(Erro, ADatabaseErrorsCodeIsTheFirstOfItsStatusVector)
{
    // foreignKeyViolation comes first in the status vector, so it becomes the code, while hasCode
    // still finds dsqlError later in the list.
    const db::DbError doMotor(QStringLiteral("violation of FOREIGN KEY constraint"),
                              {db::fbcode::foreignKeyViolation, db::fbcode::dsqlError});
    const Erro& comoErro = doMotor;
    EXPECT_EQ(comoErro.codigo(), std::optional<long>(db::fbcode::foreignKeyViolation));
    EXPECT_EQ(doMotor.code(), db::fbcode::foreignKeyViolation);
    EXPECT_TRUE(doMotor.hasCode(db::fbcode::dsqlError));

    // Without a status vector, codigo() is empty while code() reports 0.
    const db::DbError daCamada(QStringLiteral("A conexão com o banco de dados não está aberta."));
    EXPECT_FALSE(daCamada.codigo().has_value());
    EXPECT_EQ(daCamada.code(), 0);
}

// One case per class: its name for the trace, a lambda that throws it, and the text Erro must
// report.
struct ErroDeCamada {
    const char* classe;
    std::function<void()> lanca;
    QString texto;
};

// Whoever handles errors of every layer in one place reads the same text through Erro, through
// std::exception and through the layer's own class.
TEST(Erro, EachLayersErrorIsAnErroWithTheTextItWasGiven)
{
    // Captured by reference in the ErroGravacao case, whose expected text shows this path with
    // native separators.
    const QString caminho = QStringLiteral("/tmp/saída/QARN.INI");
    // Most classes keep the argument as their text. ErroGravacao composes path and cause into a
    // sentence, ErroConversao quotes the value, and ErroDiretorio adds a prefix.
    const ErroDeCamada casos[] = {
        {"db::DbError", [] { throw db::DbError(QStringLiteral("I/O error"), {db::fbcode::ioError}); },
         QStringLiteral("I/O error")},
        {"dataset::DataSetError", [] { throw dataset::DataSetError(QStringLiteral("Campo inválido: ação")); },
         QStringLiteral("Campo inválido: ação")},
        {"ini::IniError", [] { throw ini::IniError(QStringLiteral("Não é possível gravar o arquivo: x")); },
         QStringLiteral("Não é possível gravar o arquivo: x")},
        {"files::ErroGravacao", [&] { throw files::ErroGravacao(caminho, QStringLiteral("sem espaço em disco")); },
         QStringLiteral("Não foi possível gravar o arquivo ") + QDir::toNativeSeparators(caminho) +
             QStringLiteral(": sem espaço em disco.")},
        {"ui::Fatal", [] { throw ui::Fatal(QStringLiteral("O Sistema será finalizado."), QStringLiteral("Erro")); },
         QStringLiteral("O Sistema será finalizado.")},
        {"cli::ErroUso", [] { throw cli::ErroUso(QStringLiteral("opção desconhecida: --x")); },
         QStringLiteral("opção desconhecida: --x")},
        {"data::demo::ErroDemo", [] { throw data::demo::ErroDemo(QStringLiteral("Ano inválido")); },
         QStringLiteral("Ano inválido")},
        {"data::ErroArquivoBanco", [] { throw data::ErroArquivoBanco(QStringLiteral("ASSINATURA.XML")); },
         QStringLiteral("ASSINATURA.XML")},
        {"data::ErroConversao", [] { throw data::ErroConversao(QStringLiteral("20x3")); },
         QStringLiteral("'20x3' não é um valor inteiro válido")},
        {"data::ErroDiretorio", [] { throw data::ErroDiretorio(QStringLiteral("/dados/ARQ2023")); },
         QStringLiteral("Não é possível criar o diretório: /dados/ARQ2023")},
        {"consulta::ErroFiltro", [] { throw consulta::ErroFiltro(QStringLiteral("Função inválida")); },
         QStringLiteral("Função inválida")},
        {"statements::ErroQuadro", [] { throw statements::ErroQuadro(QStringLiteral("Quadro não encontrado")); },
         QStringLiteral("Quadro não encontrado")},
        {"analytics::ErroAnalytics", [] { throw analytics::ErroAnalytics(QStringLiteral("TID não informado!")); },
         QStringLiteral("TID não informado!")},
    };
    for (const ErroDeCamada& c : casos) {
        SCOPED_TRACE(c.classe);
        try {
            c.lanca();
            // Reached only when the lambda returns normally; an exception not derived from Erro
            // escapes the catch and fails the test.
            ADD_FAILURE() << "nada foi lançado";
        } catch (const Erro& e) {
            EXPECT_EQ(e.texto(), c.texto);
            // Going through std::exception confirms that the standard base gives the same UTF-8
            // bytes.
            EXPECT_EQ(QByteArray(static_cast<const std::exception&>(e).what()), c.texto.toUtf8());
        }
    }
}

TEST(Erro, FatalAndWriteErrorsKeepTheirOwnData)
{
    // The second argument is kept as titulo() and the third as causa().
    const ui::Fatal fatal(QStringLiteral("texto"), QStringLiteral("Atenção"), QStringLiteral("libfbclient.so.2"));
    EXPECT_EQ(fatal.titulo(), QStringLiteral("Atenção"));
    EXPECT_EQ(fatal.causa(), QStringLiteral("libfbclient.so.2"));

    // causa() keeps only the reason, not the composed message checked above.
    const files::ErroGravacao gravacao(QStringLiteral("/tmp/x"), QStringLiteral("permissão negada"));
    EXPECT_EQ(gravacao.causa(), QStringLiteral("permissão negada"));
}

}  // namespace
