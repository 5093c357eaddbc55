/*
 * Finds the installation settings file and turns folder codes into paths. LocalizaIni picks the
 * program folder, or a per-user folder under APPDATA when the program folder's file sets
 * TERMINAL_SERVICES to S; that folder receives a copy on first use. RetornaCaminho rereads section
 * QARN at each call. montaCaminho builds the path as text from the Textos gathered by textos(): it
 * uses the server table when Servidor is set and the local table otherwise. Only then is the
 * code's one folder created. Every routine also takes a ContextoInstalacao, so callers can supply
 * the program folder, environment and separator.
 */
#include "data/Caminhos.h"

#include "platform/files/FileLookup.h"
#include "platform/files/PastaDoPrograma.h"
#include "platform/ini/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qarn::data {
namespace {

const QString kSecaoQarn = QStringLiteral("QARN");
const QString kRaiz = QStringLiteral("QARN_8");

QString comSeparadorFinal(const QString& pasta, QChar separador)
{
    return pasta.endsWith(separador) ? pasta : pasta + separador;
}

bool existe(const QString& pasta, const QString& nome)
{
    // The name is looked up without regard to case, so a per-user copy named in another case still
    // counts as present.
    return QFileInfo::exists(files::findCaseInsensitive(pasta, nome));
}

// The program folder's own settings file decides whether each user works on a private copy.
bool modoPorUsuario(const ContextoInstalacao& contexto)
{
    const ini::IniFile ini(files::findCaseInsensitive(contexto.pastaPrograma, QStringLiteral("QARN.INI")));
    // Only an exact "S" turns the mode on; a missing key reads as "N".
    return ini.readString(kSecaoQarn, QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N")) == u"S";
}

// The item of the program folder two levels above its last one ("B" in C:\A\B\C\), blanks as "_".
QString pastaDaInstalacao(const ContextoInstalacao& contexto)
{
    QString caminho = contexto.pastaPrograma;
    // Blanks become '_' before splitting, and a trailing separator leaves an empty last item.
    // "C:\A B\C\D\" splits into C:, A_B, C, D and "", and gives "C".
    const QStringList itens = caminho.replace(u' ', u'_').trimmed().split(contexto.separador);
    return itens.size() > 2 ? itens[itens.size() - 3].trimmed() : QString();
}

void copiaParaUsuario(const ContextoInstalacao& contexto, const QString& pasta, const QString& fileName)
{
    // mkpath also succeeds when the folder already exists. A failed copy is not reported here; the
    // caller's second existence check notices it.
    if (QDir().mkpath(pasta))
        QFile::copy(files::findCaseInsensitive(contexto.pastaPrograma, fileName), pasta + fileName);
}

// root(x): x up to and including its first "QARN_8" in any case; x itself when it has none.
QString raiz(const QString& x)
{
    const qsizetype inicio = x.indexOf(kRaiz, 0, Qt::CaseInsensitive);
    // "D:\Qarn_8\Dados\" gives "D:\Qarn_8", without a trailing separator, which callers add back
    // with comSeparadorFinal.
    return inicio < 0 ? x : x.left(inicio + kRaiz.size());
}

int paraInteiro(const QString& texto)
{
    bool ok = false;
    // Base 10 only; empty or non-numeric text throws ErroConversao carrying that text.
    const int valor = texto.toInt(&ok, 10);
    if (!ok)
        throw ErroConversao(texto);
    return valor;
}

// The year of "DA"/"BA": the year less the offset written after the code, one when none is.
QString anoAnterior(const QString& ano, const QString& deslocamento)
{
    const int anoBase = paraInteiro(ano);
    // An empty offset means one year back. Ano 10 with code "DA" gives 9, with "DA3" gives 7, and
    // "DAX" throws.
    return QString::number(anoBase - (deslocamento.isEmpty() ? 1 : paraInteiro(deslocamento)));
}

bool temDeslocamentoDeAno(const QString& codigo)
{
    return codigo.startsWith(u"DA") || codigo.startsWith(u"BA");
}

// The texts the folder tables are made of. bs separates this computer's paths, sep the server's;
// deslocamento is what follows "DA"/"BA" in the code, as written.
struct Textos {
    QString ano, ds, cbd, srv, dst, cbdt, srvt, deslocamento;
    QChar bs, sep;

    QString anoDoCodigo() const { return anoAnterior(ano, deslocamento); }
};

Textos textos(const InstalacaoQarn& inst, const QString& codigo, QChar bs)
{
    Textos t;
    // Everything after the first two characters; only codes starting with DA or BA use it.
    t.deslocamento = codigo.mid(2);
    t.ano = inst.ano;
    t.ds = inst.diretorioServidor;
    t.cbd = inst.caminhoBaseDados;
    t.srv = inst.servidor;
    // Each TABDEF key falls back to its general counterpart. The directory falls back when blank,
    // the base path when empty (and then only up to its QARN_8 root), and the server when empty.
    t.dst = inst.diretorioServidorTabdef.trimmed().isEmpty() ? inst.diretorioServidor : inst.diretorioServidorTabdef;
    t.cbdt = inst.caminhoBaseDadosTabdef.isEmpty() ? raiz(inst.caminhoBaseDados) : inst.caminhoBaseDadosTabdef;
    t.srvt = inst.servidorTabdef.isEmpty() ? inst.servidor : inst.servidorTabdef;
    t.bs = bs;
    // Only the exact value LINUX switches the server separator to '/'; the default WINDOWS and any
    // other value keep this computer's separator.
    t.sep = inst.soServidor == u"LINUX" ? QChar(u'/') : bs;
    return t;
}

// CBDT followed by the server's separator, unless it already ends with this computer's one.
QString comSeparadorDoServidor(const Textos& t)
{
    return t.cbdt.endsWith(t.bs) ? t.cbdt : t.cbdt + t.sep;
}

CaminhoPasta semCriar(const QString& caminho)
{
    return {caminho, {}};
}

CaminhoPasta criada(const QString& pasta)
{
    return {pasta, pasta};
}

CaminhoPasta caminhoServidor(const QString& codigo, const Textos& t)
{
    // Local codes build on Diretorio_Servidor with this computer's separator, and server codes on
    // Servidor:Caminho_Base_Dados with the server's. With Servidor SRV, Caminho_Base_Dados
    // /dados/, Ano 10 and SO_Servidor LINUX, "B" gives SRV:/dados/ARQ10/.
    const QString arqLocal = t.ds + "ARQ" + t.ano + t.bs;
    const QString arqServidor = t.cbd + "ARQ" + t.ano + t.sep;
    if (codigo == u"D")
        return semCriar(arqLocal);
    if (codigo == u"B")
        return semCriar(t.srv + u':' + arqServidor);
    if (codigo.startsWith(u"DA"))
        return semCriar(t.ds + "ARQ" + t.anoDoCodigo() + t.bs);
    if (codigo.startsWith(u"BA"))
        return semCriar(t.srv + u':' + t.cbd + "ARQ" + t.anoDoCodigo() + t.sep);
    if (codigo == u"TD")
        return semCriar(comSeparadorFinal(raiz(t.dst), t.bs) + "TABDEF" + t.bs);
    if (codigo == u"TB")
        return semCriar(t.srvt + u':' + comSeparadorDoServidor(t) + "TABDEF" + t.sep);
    if (codigo == u"BK")
        return semCriar(arqServidor);
    if (codigo == u"BKAD")
        return criada(arqLocal + "BCK" + t.bs);
    // The path returned is on the server, but the folder created is the one under
    // Diretorio_Servidor.
    if (codigo == u"BKAB")
        return {arqServidor + "BCK" + t.sep, arqLocal + "BCK" + t.bs};
    if (codigo == u"AP")
        return semCriar(t.ds);
    if (codigo == u"TPD")
        return criada(arqLocal + "TEMP" + t.bs);
    if (codigo == u"TPB")
        return {arqServidor + "TEMP" + t.sep, arqLocal + "TEMP" + t.bs};
    if (codigo == u"DE")
        return criada(arqLocal + "EXPORTA" + t.bs);
    if (codigo == u"DI")
        return criada(arqLocal + "IMPORTA" + t.bs);
    if (codigo == u"RTM")
        return criada(t.ds + "RTM" + t.bs);
    if (codigo == u"EXE")
        return semCriar(comSeparadorFinal(raiz(t.ds), t.bs));
    // An unknown code yields an empty path and no folder, unlike the local table.
    return {};
}

CaminhoPasta caminhoLocal(const QString& codigo, const Textos& t)
{
    const QString arq = t.cbd + "ARQ" + t.ano + t.bs;
    // Without a server, the data codes and their server twins give the same folder under
    // Caminho_Base_Dados.
    if (codigo == u"B" || codigo == u"D" || codigo == u"BK")
        return semCriar(arq);
    if (temDeslocamentoDeAno(codigo))
        return semCriar(t.cbd + "ARQ" + t.anoDoCodigo() + t.bs);
    if (codigo == u"AP")
        return semCriar(t.cbd);
    if (codigo == u"BKAD" || codigo == u"BKAB")
        return criada(arq + "BCK" + t.bs);
    if (codigo == u"TPB" || codigo == u"TPD")
        return criada(arq + "TEMP" + t.bs);
    if (codigo == u"DE")
        return criada(arq + "EXPORTA" + t.bs);
    if (codigo == u"DI")
        return criada(arq + "IMPORTA" + t.bs);
    if (codigo == u"RTM")
        return criada(t.cbd + "RTM" + t.bs);
    if (codigo == u"EXE")
        return semCriar(comSeparadorFinal(raiz(t.cbd), t.bs));
    // Any other code, TD and TB included, falls to the TABDEF folder beside the root.
    return semCriar(comSeparadorFinal(raiz(t.cbd), t.bs) + "TABDEF" + t.bs);
}

void criaPasta(const QString& pasta)
{
    // Creates one level only: mkdir fails when the parent is missing, which raises ErroDiretorio.
    // A folder that already exists is left alone.
    if (!QFileInfo(pasta).isDir() && !QDir().mkdir(pasta))
        throw ErroDiretorio(pasta);
}

}  // namespace

ErroConversao::ErroConversao(const QString& texto)
    : Erro(u'\'' + texto + QStringLiteral("' não é um valor inteiro válido"))
{
}

ErroDiretorio::ErroDiretorio(const QString& pasta) : Erro(QStringLiteral("Não é possível criar o diretório: ") + pasta)
{
}

QChar separadorLocal()
{
    return QDir::separator();
}

ContextoInstalacao contextoAtual()
{
    return {files::programFolder(), QProcessEnvironment::systemEnvironment(), separadorLocal()};
}

QString pastaPorUsuario(const ContextoInstalacao& contexto)
{
    const QString appData = contexto.ambiente.value(QStringLiteral("APPDATA"));
    if (appData.trimmed().isEmpty())
        return {};
    // The separator follows APPDATA itself when it holds a '/', so the built path uses the same
    // separator throughout.
    const QChar sep = appData.contains(u'/') ? QChar(u'/') : contexto.separador;
    QString pasta = appData + sep + "Brontel" + sep;
    // Only for one fixed domain name is the installation's folder item inserted between the base
    // and QARN_8.
    if (contexto.ambiente.value(QStringLiteral("USERDOMAIN")).trimmed().toUpper() == u"ZIZUZOZEZ") {
        const QString item = pastaDaInstalacao(contexto);
        if (!item.isEmpty())
            pasta += item + sep;
    }
    return pasta + kRaiz + sep;
}

QString LocalizaIni(const QString& fileName)
{
    return LocalizaIni(fileName, contextoAtual());
}

// A failure to create the per-user folder or to copy the file is not reported: the program
// folder's file is used instead.
QString LocalizaIni(const QString& fileName, const ContextoInstalacao& contexto)
{
    const QString pasta = pastaPorUsuario(contexto);
    // If either condition is missing, the program folder is returned without touching the per-user
    // folder.
    if (pasta.isEmpty() || !modoPorUsuario(contexto))
        return contexto.pastaPrograma;
    if (!existe(pasta, fileName))
        copiaParaUsuario(contexto, pasta, fileName);
    // Checked again after the copy attempt, so a failed copy falls back to the program folder.
    return existe(pasta, fileName) ? pasta : contexto.pastaPrograma;
}

QString arquivoIni()
{
    return arquivoIni(contextoAtual());
}

QString arquivoIni(const ContextoInstalacao& contexto)
{
    return files::findCaseInsensitive(LocalizaIni(QStringLiteral("QARN.INI"), contexto), QStringLiteral("Qarn.ini"));
}

InstalacaoQarn lerInstalacao(const QString& arquivo)
{
    const ini::IniSection qarn = ini::IniFile(arquivo).readSection(kSecaoQarn);
    const auto chave = [&qarn](const char* nome, const QString& padrao = {}) {
        return qarn.value(QString::fromLatin1(nome), padrao);
    };
    InstalacaoQarn inst;
    inst.ano = chave("Ano");
    inst.servidor = chave("Servidor");
    inst.servidorTabdef = chave("ServidorTABDEF");
    // SO_Servidor keeps the struct's default WINDOWS when absent; the other keys default to empty.
    inst.soServidor = chave("SO_Servidor", inst.soServidor);
    inst.caminhoBaseDados = chave("Caminho_Base_Dados");
    inst.diretorioServidor = chave("Diretorio_Servidor");
    inst.caminhoBaseDadosTabdef = chave("Caminho_Base_Dados_TABDEF");
    inst.diretorioServidorTabdef = chave("Diretorio_Servidor_TABDEF");
    return inst;
}

CaminhoPasta montaCaminho(const QString& codigo, const InstalacaoQarn& instalacao, QChar separador)
{
    const Textos t = textos(instalacao, codigo, separador);
    const QString codigoMaiusculo = codigo.toUpper();
    // A blank Servidor picks the local table. The code is upper-cased, so "da2" works as "DA2".
    return t.srv.isEmpty() ? caminhoLocal(codigoMaiusculo, t) : caminhoServidor(codigoMaiusculo, t);
}

QString RetornaCaminho(const QString& codigo)
{
    return RetornaCaminho(codigo, contextoAtual());
}

QString RetornaCaminho(const QString& codigo, const ContextoInstalacao& contexto)
{
    const CaminhoPasta caminho = montaCaminho(codigo, lerInstalacao(arquivoIni(contexto)), contexto.separador);
    // The folder is created only after the whole path has been computed, so a conversion error
    // leaves the disk untouched.
    if (!caminho.pastaACriar.isEmpty())
        criaPasta(caminho.pastaACriar);
    return caminho.caminho;
}

QString lerQuadro2()
{
    return lerQuadro2(contextoAtual());
}

namespace {

const QString kSecaoQuadro2 = QStringLiteral("LUMARIS");
const QString kChaveQuadro2 = QStringLiteral("QUADRO2");

}  // namespace

QString lerQuadro2(const ContextoInstalacao& contexto)
{
    const QString valor = ini::IniFile(arquivoIni(contexto)).readString(kSecaoQuadro2, kChaveQuadro2);
    // An empty or absent value reads as "O".
    return valor.isEmpty() ? QStringLiteral("O") : valor;
}

void gravaQuadro2(const QString& valor)
{
    ini::IniFile(arquivoIni()).writeString(kSecaoQuadro2, kChaveQuadro2, valor);
}

}  // namespace qarn::data
