/*
 * Turns database error texts into Portuguese messages by searching an upper-cased copy for known
 * markers. The checks are independent, so one text can show several messages. For the maintenance
 * block it reads CADCLI on a new connection built from the INI settings. It falls back to the raw
 * text when nothing matched or when the block could not be read.
 */
#include "data/TrataErroBanco.h"

#include "data/BaseDados.h"
#include "data/Caminhos.h"
#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"
#include "platform/text/CaixaDeLetras.h"
#include "platform/ui/Interface.h"

namespace qarn::data {

namespace {

const QString kAtencao = QStringLiteral("Atenção!!! \r\r");

void mostra(const QString& texto)
{
    ui::atual().mensagem(texto, QStringLiteral("Erro"), ui::Icone::Erro);
}

struct Bloqueio {
    bool bloqueado = false;
    QString nome;
    QString mensagem;
};

// The block columns of the client record, read on a connection of its own so that the program's
// connection is left alone.
Bloqueio leBloqueio()
{
    const ini::IniFile ini(arquivoIni());
    const QString ano = ini.readString(QStringLiteral("QARN"), QStringLiteral("Ano"));
    const QString biblioteca = ini.readString(QStringLiteral("QARN"), QStringLiteral("DLL"));
    db::Connection conexao;
    // The file name joins QARN, the INI's Ano value and .FDB, inside the folder RetornaCaminho
    // gives for "B"; the library comes from the INI's DLL entry.
    conexao.open(parametrosConexao(
        RetornaCaminho(QStringLiteral("B")) + QStringLiteral("QARN") + ano + QStringLiteral(".FDB"), biblioteca));
    db::Query q(conexao);
    q.open(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
    Bloqueio b;
    // Only the first CADCLI row counts; with no row the database is treated as not blocked.
    if (q.next()) {
        b.bloqueado = q.text(QStringLiteral("BLOQBANCO")) == u"S";
        b.nome = q.text(QStringLiteral("BLOQNOME"));
        b.mensagem = q.text(QStringLiteral("BLOQMSG"));
    }
    return b;
}

// True when the block could be read and its message shown.
bool mostraBloqueio(const QString& erro)
{
    try {
        const Bloqueio b = leBloqueio();
        // When the database is not blocked, the original error text is shown as it is.
        if (!b.bloqueado) {
            mostra(erro);
            return true;
        }
        mostra(kAtencao +
               QStringLiteral("Operação não permitida, banco de dados bloqueado para manutenção!\r\r"
                              "A Operação será cancelada.\r\rUsuário responsável pelo bloqueio: ") +
               b.nome + QStringLiteral("\rMensagem do usuário: ") + b.mensagem + QStringLiteral("\r\rErro:") + erro);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

QString ExtraiRestricao(const QString& erro, qsizetype posicao)
{
    QString nome = QStringLiteral("\"");
    // A negative position is treated as 0. For the text constraint "FK_A" on, starting at the F,
    // the result is "FK_A" with both quotes.
    for (qsizetype i = std::max<qsizetype>(posicao, 0); i < erro.size(); ++i) {
        nome += erro[i];
        if (erro[i] == u'"')
            break;
    }
    return nome;
}

bool TrataErroBanco(const QString& erro)
{
    // Markers are searched in an ASCII upper-cased copy, so "fk_" matches like "FK_", while the
    // constraint name is cut from the original text at the same position.
    const QString maiusculo = text::maiusculasAscii(erro);
    bool tratado = false;
    if (const qsizetype p = maiusculo.indexOf(QLatin1String("VALOR_MENOR_ANULADO")); p >= 0) {
        mostra(kAtencao +
               QStringLiteral("Erro de checagem! Com essa alteração o valor poderá ficar negativo devido "
                              "já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:") +
               ExtraiRestricao(erro, p));
        tratado = true;
    }
    if (const qsizetype p = maiusculo.indexOf(QLatin1String("FK_")); p >= 0) {
        mostra(kAtencao +
               QStringLiteral("Existem Registros que dependem do Registro que você está tentando alterar "
                              "ou excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:") +
               ExtraiRestricao(erro, p));
        tratado = true;
    }
    // This message shows the upper-cased text rather than the original.
    if (maiusculo.contains(QLatin1String("UNIQUE INDEX")) || maiusculo.contains(QLatin1String("PK_"))) {
        mostra(kAtencao +
               QStringLiteral("Violação de Chave Primária! Registro já Existe...\r\r"
                              "A Operação será cancelada.\r") +
               maiusculo);
        tratado = true;
    }
    if (maiusculo.contains(QLatin1String("MUST HAVE A VALUE"))) {
        mostra(kAtencao + QStringLiteral("Campo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor"));
        tratado = true;
    }
    // Upper-casing leaves accented letters as they are, hence the lower-case ones in the patterns.
    if (maiusculo.contains(QStringLiteral("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!")) ||
        maiusculo.contains(QStringLiteral("FALHA CATASTRóFICA")))
        tratado = mostraBloqueio(erro);
    // The block result replaces the flag, so when the block cannot be read the generic message
    // follows even after an earlier message.
    if (!tratado)
        mostra(QStringLiteral("Ocorreram Problemas...\r") + erro);
    return true;
}

}  // namespace qarn::data
