/*
 * Builds a ready-to-use local demo installation in a chosen folder, and reads back a summary of an
 * installed database. criarInstalacaoDemo first validates the options and refuses when the
 * database or QARN.INI already exists. It encodes the settings text before creating any folder,
 * then creates and fills the database, and only afterwards writes the settings file. A failure
 * while writing the settings removes the database just made. Progress passes through a wrapper
 * that forwards only rising percentages. resumirInstalacao queries CADCLI and CONDIA_TCE over a
 * connection that is already open.
 */
#include "data/demo/DemoInstalacao.h"

#include "data/demo/DemoBanco.h"
#include "platform/AoSair.h"
#include "platform/db/Connection.h"
#include "platform/db/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace qarn::data::demo {

ErroDemo::ErroDemo(const QString& texto) : Erro(texto)
{
}

namespace {

QString pastaAbsoluta(const QString& pasta)
{
    return QDir(pasta).absolutePath();
}

QString pastaDosDados(const QString& pasta)
{
    // Ends with a slash so the database path can be appended directly; the settings file stores
    // this same folder with native separators.
    return pastaAbsoluta(pasta) + QStringLiteral("/dados/");
}

// The settings of a local installation: no server, the data folder beside the settings file.
QByteArray conteudoDoIni(const QString& pasta, int ano)
{
    const QStringList linhas{
        QStringLiteral("[QARN]"),
        QStringLiteral("Ano=%1").arg(ano),
        QStringLiteral("Servidor="),
        QStringLiteral("Caminho_Base_Dados=") + QDir::toNativeSeparators(pastaDosDados(pasta)),
        QStringLiteral("TERMINAL_SERVICES=N"),
        QString(),
        QStringLiteral("[LUMARIS]"),
        QStringLiteral("QUADRO2=O"),
        QString(),
        // A fictitious municipality has no business in the suite's usage statistics.
        QStringLiteral("[analytics]"),
        QStringLiteral("ativo=N"),
    };
    // Every line, the last included, ends in CR LF.
    const QString texto = linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // The whole text is checked, so a folder whose name has characters outside Windows-1252 stops
    // the installation; since this runs before criarPasta, nothing has been created yet.
    if (!db::fitsWin1252(texto))
        throw ErroDemo(QStringLiteral("O caminho \"%1\" tem caracteres que o arquivo QARN.INI não comporta.\r\r"
                                      "Escolha uma pasta cujo nome use apenas letras do português.")
                           .arg(QDir::toNativeSeparators(pastaAbsoluta(pasta))));
    return db::toWin1252(texto);
}

void recusarSeExistir(const QString& arquivo, const QString& oQue)
{
    if (QFileInfo::exists(arquivo))
        throw ErroDemo(QStringLiteral("%1 \"%2\" já existe.\r\rA instalação de demonstração não substitui arquivos "
                                      "existentes: escolha outra pasta ou apague o arquivo.")
                           .arg(oQue, QDir::toNativeSeparators(arquivo)));
}

void criarPasta(const QString& pasta)
{
    // mkpath creates any missing parent folders and also succeeds when the folder already exists.
    if (!QDir().mkpath(pasta))
        throw ErroDemo(QStringLiteral("Não é possível criar o diretório: ") + QDir::toNativeSeparators(pasta));
}

void gravarIni(const QString& arquivo, const QByteArray& conteudo)
{
    QFile ini(arquivo);
    // NewOnly makes the open fail if the file appeared after recusarSeExistir checked; a short
    // write or a failed flush also raises, with the device's error text.
    if (!ini.open(QIODevice::WriteOnly | QIODevice::NewOnly) || ini.write(conteudo) != conteudo.size() || !ini.flush())
        throw ErroDemo(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                           .arg(QDir::toNativeSeparators(arquivo), ini.errorString()));
}

db::ConnectionParams parametrosDoBanco(const QString& arquivo, const QString& senha)
{
    db::ConnectionParams p;
    p.database = arquivo;
    p.password = senha;
    p.embeddedOnly = true;
    return p;
}

// Reports each percentage once and never backwards, whatever the steps report.
std::function<void(int)> progressoCrescente(const std::function<void(int)>& progresso)
{
    // Each wrapper keeps its own last value, starting at -1 so the first 0 passes. Values are
    // clamped first: reporting 10, 5, 10, 120 forwards 10 and then 100. With no function given,
    // every call returns at once.
    return [progresso, ultimo = -1](int percentual) mutable {
        const int valor = std::clamp(percentual, 0, 100);
        if (!progresso || valor <= ultimo)
            return;
        ultimo = valor;
        progresso(valor);
    };
}

// Builds the database; a database left half-filled by a failure is removed.
void criarBanco(const QString& arquivo, const DemoOpcoes& opcoes, const std::function<void(int)>& progresso)
{
    const db::ConnectionParams parametros = parametrosDoBanco(arquivo, opcoes.senhaBanco);
    db::Connection::createDatabase(parametros);
    db::Connection conexao;
    // Set up only after creation succeeds; from then on, a failure to open or fill closes the
    // connection and then deletes the file.
    const DesfazSeFalhar apagaBanco([&conexao, &arquivo] {
        conexao.close();
        QFile::remove(arquivo);
    });
    conexao.open(parametros);
    demo::preencherBancoDemo(conexao, opcoes, progresso);
    conexao.close();
}

void validar(const DemoOpcoes& opcoes)
{
    if (opcoes.ano < 1901 || opcoes.ano > 9998)
        throw ErroDemo(QStringLiteral("Ano inválido para a instalação de demonstração: %1.").arg(opcoes.ano));
    if (opcoes.lancamentos < 0)
        throw ErroDemo(QStringLiteral("O número de lançamentos não pode ser negativo: %1.").arg(opcoes.lancamentos));
}

}  // namespace

QString caminhoIniDemo(const QString& pasta)
{
    return pastaAbsoluta(pasta) + QStringLiteral("/QARN.INI");
}

QString caminhoBancoDemo(const QString& pasta, int ano)
{
    return pastaDosDados(pasta) + QStringLiteral("ARQ%1/QARN%1.FDB").arg(ano);
}

void criarInstalacaoDemo(const QString& pasta, const DemoOpcoes& opcoes, const std::function<void(int)>& progresso)
{
    validar(opcoes);
    const QString banco = caminhoBancoDemo(pasta, opcoes.ano);
    const QString ini = caminhoIniDemo(pasta);
    recusarSeExistir(banco, QStringLiteral("O banco de dados"));
    recusarSeExistir(ini, QStringLiteral("O arquivo de configuração"));
    // Built before the folder is created, so an unencodable path leaves the disk untouched.
    const QByteArray conteudo = conteudoDoIni(pasta, opcoes.ano);
    criarPasta(QFileInfo(banco).path());

    const auto avancar = progressoCrescente(progresso);
    // Sends 0 before the slow database step, so the caller sees a start even if filling reports
    // nothing.
    avancar(0);
    criarBanco(banco, opcoes, avancar);
    {
        // This guard covers only the settings write: if QARN.INI cannot be written, the database
        // just filled is deleted, so the folder does not keep a database without its settings
        // file, which would make a retry stop at recusarSeExistir.
        const DesfazSeFalhar apagaBanco([&banco] { QFile::remove(banco); });
        gravarIni(ini, conteudo);
    }
    avancar(100);
}

DemoResumo resumirInstalacao(db::Connection& conexao)
{
    DemoResumo resumo;
    db::Query q(conexao);
    // FIRST 1 with ORDER BY DB reads the row with the lowest DB; an empty CADCLI leaves the three
    // fields empty.
    q.open(QStringLiteral("SELECT FIRST 1 CLNT1, CGC, MEXER FROM CADCLI ORDER BY DB"));
    if (q.next()) {
        resumo.cliente = q.text(QStringLiteral("CLNT1"));
        resumo.cnpj = q.text(QStringLiteral("CGC"));
        resumo.exercicio = q.text(QStringLiteral("MEXER"));
    }
    q.close();
    // One pass over the journal. Revenue sums take IE up to 32, which excludes both closing kinds,
    // and the forecast skips 521120101, the forecast education-fund share. Expense sums exclude
    // only IE 34, the closing of expense accounts. Empenhada sums all three 62213 accounts,
    // Liquidada the liquidated and paid ones, and Paga only paid, so each total includes the
    // balances of the later stages.
    q.open(QStringLiteral(
        "SELECT COUNT(*) AS N, MIN(DATAE) AS PRIMEIRO, MAX(DATAE) AS ULTIMO, "
        "SUM(CASE WHEN BALCO LIKE '5211%' AND BALCO NOT LIKE '521120101%' AND IE <= 32 THEN DEBIT - CREDI ELSE 0 END) "
        "AS PREVISTA, "
        "SUM(CASE WHEN BALCO LIKE '6212%' AND IE <= 32 THEN CREDI - DEBIT ELSE 0 END) AS ARRECADADA, "
        "SUM(CASE WHEN BALCO = '522110100' AND IE <> 34 THEN DEBIT - CREDI ELSE 0 END) AS DOTACAO, "
        "SUM(CASE WHEN BALCO LIKE '62213%' AND IE <> 34 THEN CREDI - DEBIT ELSE 0 END) AS EMPENHADA, "
        "SUM(CASE WHEN BALCO IN ('622130300', '622130400') AND IE <> 34 THEN CREDI - DEBIT ELSE 0 END) "
        "AS LIQUIDADA, "
        "SUM(CASE WHEN BALCO = '622130400' AND IE <> 34 THEN CREDI - DEBIT ELSE 0 END) AS PAGA "
        "FROM CONDIA_TCE"));
    // An empty journal gives N 0 and null dates, which become invalid QDates.
    if (q.next()) {
        resumo.lancamentos = q.value(QStringLiteral("N")).toLongLong();
        resumo.primeiroLancamento = q.value(QStringLiteral("PRIMEIRO")).toDate();
        resumo.ultimoLancamento = q.value(QStringLiteral("ULTIMO")).toDate();
        const std::pair<const char*, const char*> totais[] = {{"PREVISTA", "Receita prevista (inicial)"},
                                                              {"ARRECADADA", "Receita arrecadada"},
                                                              {"DOTACAO", "Dotação inicial"},
                                                              {"EMPENHADA", "Despesa empenhada"},
                                                              {"LIQUIDADA", "Despesa liquidada"},
                                                              {"PAGA", "Despesa paga"}};
        // resumo.totais follows the order of the array; the descriptions are read as UTF-8 because
        // they hold accented letters.
        for (const auto& [coluna, descricao] : totais)
            resumo.totais.append({QString::fromUtf8(descricao), q.number(QString::fromLatin1(coluna))});
    }
    return resumo;
}

}  // namespace qarn::data::demo
