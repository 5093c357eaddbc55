/*
 * Builds and holds the main data module. The Tdm constructor publishes itself in dm, then opens
 * Conexao with parameters that ConexaoBeforeConnect first proves with a throwaway test connection
 * (abreEFecha). It then builds the client record, the stored-file helper and the session from the
 * environment. Every connection's parameters come from parametrosConexao, which takes the password
 * from senhaBanco and the client library from key DLL of section QARN of the settings file. A
 * failed test leaves its reason in causaDaFalha_ and baseEmUso_, which the fatal message carries.
 * Only a failure to open Conexao stops construction; later errors are shown and start-up goes on.
 */
#include "data/BaseDados.h"

#include "data/Caminhos.h"
#include "data/TabelaAssinatura.h"
#include "platform/AoSair.h"
#include "platform/db/DbError.h"
#include "platform/ini/IniFile.h"
#include "platform/text/CaixaDeLetras.h"
#include "platform/ui/Interface.h"

namespace qarn::data {

// Set by the Tdm constructor before anything else. The destructor clears it only while it still
// points at that module, so a newer module's assignment is not undone.
Tdm* dm = nullptr;

namespace {

const QString kTituloErroBase = QStringLiteral("Erro na Base de Dados");
// The password the suite's databases were installed with; an installation may replace it.
const QString kSenhaPadrao = QStringLiteral("qarn8saude");

// The settings file is located again through arquivoIni() on each call, so the per-user or
// program-folder choice is remade every time.
QString lerQarn(const QString& chave, const QString& padrao)
{
    return ini::IniFile(arquivoIni()).readString(QStringLiteral("QARN"), chave, padrao);
}

// The fiscal year of the installation; a key present but empty counts as missing.
QString lerAno(const QString& padrao)
{
    const QString ano = lerQarn(QStringLiteral("ano"), QString());
    // A value made only of blanks counts as missing, but a filled value is returned with its
    // surrounding blanks kept.
    return ano.trimmed().isEmpty() ? padrao : ano;
}

QString mensagemBaseNaoEncontrada(bool emUso)
{
    QString texto = QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
    // The extra hint is added only when the test found the file held by another engine.
    if (emUso)
        texto += QStringLiteral("\r\r(O arquivo está aberto por outro programa. Para usar a mesma base em mais de "
                                "um programa ou estação, indique o servidor Firebird na chave Servidor do QARN.INI.)");
    return texto;
}

}  // namespace

// The checks run in a fixed order and the first match wins: the engine-incompatible code comes
// before the text tests, and the text tests come before the remaining codes. Text is matched on an
// ASCII-lower-cased, whitespace-collapsed copy, while the collapsed original is appended. For
// example, engine text "I/O error ... Permission denied" with no earlier match gives "sem
// permissão para abrir o arquivo <base> (Firebird: I/O error ... Permission denied)".
QString causaDaFalhaDeConexao(const db::DbError& erro, const QString& base)
{
    const QString motor = erro.texto().simplified();
    const QString minusculo = text::minusculasAscii(motor);
    QString causa;
    if (erro.hasCode(db::fbcode::engineIncompatible))
        causa = QStringLiteral("o arquivo está aberto por outro programa");
    else if (minusculo.contains(QLatin1String("no such file")))
        causa = QStringLiteral("o arquivo %1 não existe").arg(base);
    else if (minusculo.contains(QLatin1String("permission denied")))
        causa = QStringLiteral("sem permissão para abrir o arquivo %1").arg(base);
    else if (minusculo.contains(QLatin1String("read-only")) || minusculo.contains(QLatin1String("read only")))
        causa = QStringLiteral("o arquivo %1 só permite leitura").arg(base);
    else if (erro.hasCode(db::fbcode::badDatabaseFormat))
        causa = QStringLiteral("o arquivo %1 não é uma base de dados válida (corrompido ou de outro tipo)").arg(base);
    else if (erro.hasCode(db::fbcode::loginFailed))
        causa = QStringLiteral("o servidor recusou o usuário ou a senha");
    else if (erro.hasCode(db::fbcode::networkError))
        causa = QStringLiteral("o servidor não responde");
    else
        causa = QStringLiteral("o banco de dados recusou a conexão");
    // With no engine text, only the Portuguese cause is returned, without empty parentheses.
    return motor.isEmpty() ? causa : causa + QStringLiteral(" (Firebird: ") + motor + u')';
}

QString sufixoVersao(const QString& exercicio)
{
    return QStringLiteral(" - Planilha Saúde Versão ") + exercicio;
}

Sessao& sessao()
{
    // A function-local static, created on the first call and shared by the whole process, so every
    // Tdm fills the same session.
    static Sessao s;
    return s;
}

QString senhaBanco()
{
    // The environment wins over the settings file, and an empty variable counts as unset; an empty
    // Senha_Banco key falls back to the installation default.
    const QString ambiente = qEnvironmentVariable("QARN_DB_PASSWORD");
    if (!ambiente.isEmpty())
        return ambiente;
    const QString configurada = lerQarn(QStringLiteral("Senha_Banco"), QString());
    return configurada.isEmpty() ? kSenhaPadrao : configurada;
}

db::ConnectionParams parametrosConexao(const QString& caminho, const QString& biblioteca)
{
    db::ConnectionParams p;
    p.database = caminho;
    p.password = senhaBanco();
    p.clientLibrary = biblioteca.isEmpty() ? db::defaultClientLibrary() : biblioteca;
    // A path the platform does not take for a server path is opened by the embedded engine only.
    p.embeddedOnly = !db::isServerPath(caminho);
    return p;
}

void verificarBibliotecaCliente()
{
    QString biblioteca = lerQarn(QStringLiteral("DLL"), QString());
    // An empty DLL key means the platform default library, the same choice parametrosConexao
    // makes.
    if (biblioteca.isEmpty())
        biblioteca = db::defaultClientLibrary();
    try {
        // Only a DbError from the check becomes the fatal start-up message; other exceptions pass
        // through unchanged.
        db::checkClientLibrary(biblioteca);
    } catch (const db::DbError&) {
        throw ui::Fatal(QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi "
                                       "encontrado (%1) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o "
                                       "atualizador automático e marque a opção \"Biblioteca para Conexão Nova\" ."
                                       "\r\rO Sistema será finalizado.")
                            .arg(biblioteca),
                        kTituloErroBase);
    }
}

Tdm::Tdm()
{
    dm = this;
    {
        // dm is already set here; the guard scoped to this open call holds the step that clears it
        // again.
        const DesfazSeFalhar esqueceModulo([] { dm = nullptr; });
        Conexao.open(ConexaoBeforeConnect());
    }
    // With the connection open the program can work: a later error is shown and start-up goes on.
    try {
        // A record that fails to load is replaced by one built without loading, so CADCLI is never
        // null after construction.
        CADCLI = std::make_unique<TCadCli>(Conexao, -1);
    } catch (...) {
        ui::mostraErro(std::current_exception());
        CADCLI = TCadCli::semRegistro(Conexao, -1);
    }
    arquivos_ = std::make_unique<TArquivosBanco>(Conexao);
    defineCamposAssinatura(CdsAssinatura);
    sqlLogo.setSQLConnection(&Conexao);
    try {
        // Runs last because it may reload CADCLI for the entity number; its errors are shown and
        // do not stop start-up.
        tomarSessao();
    } catch (...) {
        ui::mostraErro(std::current_exception());
    }
}

Tdm::~Tdm()
{
    // The members that use Conexao are released before the connection is closed.
    arquivos_.reset();
    CADCLI.reset();
    Conexao.close();
    if (dm == this)
        dm = nullptr;
}

void Tdm::reconectar()
{
    Conexao.close();
    // Goes through ConexaoBeforeConnect again, so the settings file is reread, and a database that
    // now fails the test raises ui::Fatal just as at start-up.
    Conexao.open(ConexaoBeforeConnect());
}

db::ConnectionParams Tdm::ConexaoBeforeConnect()
{
    // The year falls back to "2005". With key Ano = "12" the file is QARN12.FDB in the folder of
    // code B.
    const QString ano = lerAno(QStringLiteral("2005"));
    const QString biblioteca = lerQarn(QStringLiteral("DLL"), QString());
    const QString arquivo = QStringLiteral("QARN") + ano + QStringLiteral(".FDB");
    // The test of the data folder ("D") opens its server-side twin ("B"): the database itself.
    const db::ConnectionParams parametros =
        parametrosConexao(RetornaCaminho(QStringLiteral("B")) + arquivo, biblioteca);
    // The test connection runs first so that the failure reason is kept; its flags feed the fatal
    // message and its hint.
    if (!abreEFecha(parametros))
        throw ui::Fatal(mensagemBaseNaoEncontrada(baseEmUso_), kTituloErroBase, causaDaFalha_);
    return parametros;
}

db::ConnectionParams Tdm::parametrosConexaoAnt()
{
    // Here the default is "2009" and the year must be a decimal integer, else ErroConversao is
    // thrown. The file belongs to the year before: Ano 10 gives QARN9.FDB in folder BA.
    const QString anoTexto = lerAno(QStringLiteral("2009"));
    bool ok = false;
    const int ano = anoTexto.trimmed().toInt(&ok);
    if (!ok)
        throw ErroConversao(anoTexto);
    const QString arquivo = QStringLiteral("QARN") + QString::number(ano - 1) + QStringLiteral(".FDB");
    QString biblioteca = lerQarn(QStringLiteral("DLL"), QString());
    // Unlike the other connections, an empty DLL key here names a fixed library instead of the
    // platform default.
    if (biblioteca.isEmpty())
        biblioteca = QStringLiteral("gds32.DLL");
    return parametrosConexao(RetornaCaminho(QStringLiteral("BA")) + arquivo, biblioteca);
}

bool Tdm::TestaBase(const QString& arquivo, const QString& codigo)
{
    QString codigoServidor = codigo;
    // Only the first 'D' of the code becomes 'B': "DA2" tests folder "BA2", and "TD" tests "TB".
    if (const qsizetype d = codigoServidor.indexOf(QLatin1Char('D')); d >= 0)
        codigoServidor.replace(d, 1, QLatin1Char('B'));
    return abreEFecha(
        parametrosConexao(RetornaCaminho(codigoServidor) + arquivo, lerQarn(QStringLiteral("DLL"), QString())));
}

bool Tdm::abreEFecha(const db::ConnectionParams& parametros)
{
    // Reset first so that a success leaves no reason from an earlier failure.
    baseEmUso_ = false;
    causaDaFalha_.clear();
    try {
        db::Connection teste;
        teste.open(parametros);
        teste.close();
        return true;
    } catch (const db::DbError& e) {
        baseEmUso_ = e.hasCode(db::fbcode::engineIncompatible);
        causaDaFalha_ = causaDaFalhaDeConexao(e, parametros.database);
        return false;
    } catch (const std::exception& e) {
        causaDaFalha_ = QString::fromUtf8(e.what());
        return false;
    }
}

void Tdm::tomarSessao()
{
    Sessao& s = sessao();
    // Each field is overwritten from the environment even when its variable is unset, which leaves
    // the field empty.
    s.SessaoLogin = qEnvironmentVariable("QARN_LOGIN");
    s.SessaoUsuario = qEnvironmentVariable("QARN_USUARIO");
    s.SessaoCodigo = qEnvironmentVariable("QARN_CODIGO");
    s.SessaoEntidade = qEnvironmentVariable("QARN_ENTIDADE");
    const QString entidade = s.SessaoEntidade.trimmed();
    // With no entity, CADCLI stays as the constructor loaded it, for db -1.
    if (entidade.isEmpty())
        return;
    bool ok = false;
    const int numero = entidade.toInt(&ok);
    if (!ok) {
        // Reported like any unhandled error; the record stays loaded for no entity.
        ui::atual().erro(QStringLiteral("'%1' não é um número inteiro válido.").arg(s.SessaoEntidade));
        return;
    }
    // A valid number reloads the record filtered by that entity number.
    CADCLI->refreshConnection(numero);
}

}  // namespace qarn::data
