/*
 * Tests how the data layer resolves folders. montaCaminho turns a short folder code and an
 * installation's settings into a path plus an optional folder to create. pastaPorUsuario and
 * LocalizaIni decide whether the settings file is read from the program folder or from a per-user
 * copy. RetornaCaminho, lerInstalacao and lerQuadro2 read that file and create the folders a code
 * needs. The pure path tests fill InstalacaoQarn by hand with a backslash separator. The file
 * tests run in a QTemporaryDir through ContextoInstalacao, which carries the program folder, the
 * environment and the '/' separator.
 */
#include "data/Caminhos.h"

#include "platform/files/PastaDoPrograma.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qarn::data;

namespace {

// The separator is fixed for the pure tests, so their expected paths do not depend on the computer
// that runs them.
const QChar kWindows = u'\\';

// Converts the UTF-8 case literals. An empty literal becomes the empty QString that the cases use
// for "no path" and "nothing to create".
QString texto(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// ---- Folder codes as text, with the Windows separator -------------------------------------------

struct Codigo {
    const char* codigo;
    const char* caminho;
    const char* criar;  // folder that must be created; empty when none
};

// Each code is resolved once and both parts of the result are compared. SCOPED_TRACE tags each
// failure with its code, since all cases share one loop.
void expectCodes(const InstalacaoQarn& inst, std::initializer_list<Codigo> cases)
{
    for (const Codigo& c : cases) {
        SCOPED_TRACE(c.codigo);
        const CaminhoPasta caminho = montaCaminho(texto(c.codigo), inst, kWindows);
        EXPECT_EQ(caminho.caminho, texto(c.caminho));
        EXPECT_EQ(caminho.pastaACriar, texto(c.criar));
    }
}

TEST(MontaCaminho, ServerModeNamesEachFolderAsTheServerOrThisComputerSeesIt)
{
    // A Linux server makes the server-side separator differ from this computer's.
    InstalacaoQarn inst;
    inst.ano = "2023";
    inst.servidor = "srv";
    inst.soServidor = "LINUX";
    inst.caminhoBaseDados = "/dados/QARN_8/CIDADE/";
    inst.diretorioServidor = R"(\\srv\QARN_8\CIDADE\)";
    // D codes build on diretorioServidor, the share as this computer sees it. B codes prefix
    // caminhoBaseDados with servidor and ':' and use '/' on this Linux server. An 'A' after the
    // code means earlier years, and the number after it is subtracted from ano: "da3" gives 2023 −
    // 3 = 2020, and "BA-1" gives 2024. Codes are case-insensitive. For BKAB and TPB the folder to
    // create is the share path, although the returned path is the server's own. An unknown code or
    // an empty code gives empty text here.
    expectCodes(inst, {
                          {"D", R"(\\srv\QARN_8\CIDADE\ARQ2023\)", ""},
                          {"d", R"(\\srv\QARN_8\CIDADE\ARQ2023\)", ""},
                          {"B", "srv:/dados/QARN_8/CIDADE/ARQ2023/", ""},
                          {"DA", R"(\\srv\QARN_8\CIDADE\ARQ2022\)", ""},
                          {"da3", R"(\\srv\QARN_8\CIDADE\ARQ2020\)", ""},
                          {"BA", "srv:/dados/QARN_8/CIDADE/ARQ2022/", ""},
                          {"ba2", "srv:/dados/QARN_8/CIDADE/ARQ2021/", ""},
                          {"BA-1", "srv:/dados/QARN_8/CIDADE/ARQ2024/", ""},
                          {"TD", R"(\\srv\QARN_8\TABDEF\)", ""},
                          {"TB", "srv:/dados/QARN_8/TABDEF/", ""},
                          {"BK", "/dados/QARN_8/CIDADE/ARQ2023/", ""},
                          {"BKAD", R"(\\srv\QARN_8\CIDADE\ARQ2023\BCK\)", R"(\\srv\QARN_8\CIDADE\ARQ2023\BCK\)"},
                          {"BKAB", "/dados/QARN_8/CIDADE/ARQ2023/BCK/", R"(\\srv\QARN_8\CIDADE\ARQ2023\BCK\)"},
                          {"AP", R"(\\srv\QARN_8\CIDADE\)", ""},
                          {"TPD", R"(\\srv\QARN_8\CIDADE\ARQ2023\TEMP\)", R"(\\srv\QARN_8\CIDADE\ARQ2023\TEMP\)"},
                          {"TPB", "/dados/QARN_8/CIDADE/ARQ2023/TEMP/", R"(\\srv\QARN_8\CIDADE\ARQ2023\TEMP\)"},
                          {"DE", R"(\\srv\QARN_8\CIDADE\ARQ2023\EXPORTA\)", R"(\\srv\QARN_8\CIDADE\ARQ2023\EXPORTA\)"},
                          {"DI", R"(\\srv\QARN_8\CIDADE\ARQ2023\IMPORTA\)", R"(\\srv\QARN_8\CIDADE\ARQ2023\IMPORTA\)"},
                          {"rtm", R"(\\srv\QARN_8\CIDADE\RTM\)", R"(\\srv\QARN_8\CIDADE\RTM\)"},
                          {"EXE", R"(\\srv\QARN_8\)", ""},
                          {"XYZ", "", ""},
                          {"", "", ""},
                      });
}

TEST(MontaCaminho, LocalModeUsesTheDataFolderForEveryCode)
{
    // The server keys are set on purpose: a local installation ignores them.
    InstalacaoQarn inst;
    inst.ano = "2023";
    inst.soServidor = "LINUX";
    // servidor is the key left empty here. Every code resolves under caminhoBaseDados, and
    // caminhoBaseDadosTabdef is not used: TD, TB and the unknown XYZ all give the TABDEF folder
    // beside the root.
    inst.caminhoBaseDados = R"(C:\QARN_8\CIDADE\)";
    inst.diretorioServidor = R"(\\outro\QARN_8\)";
    inst.caminhoBaseDadosTabdef = R"(D:\base\)";
    expectCodes(inst, {
                          {"B", R"(C:\QARN_8\CIDADE\ARQ2023\)", ""},
                          {"D", R"(C:\QARN_8\CIDADE\ARQ2023\)", ""},
                          {"bk", R"(C:\QARN_8\CIDADE\ARQ2023\)", ""},
                          {"BA", R"(C:\QARN_8\CIDADE\ARQ2022\)", ""},
                          {"BA2", R"(C:\QARN_8\CIDADE\ARQ2021\)", ""},
                          {"DA", R"(C:\QARN_8\CIDADE\ARQ2022\)", ""},
                          {"da5", R"(C:\QARN_8\CIDADE\ARQ2018\)", ""},
                          {"AP", R"(C:\QARN_8\CIDADE\)", ""},
                          {"BKAD", R"(C:\QARN_8\CIDADE\ARQ2023\BCK\)", R"(C:\QARN_8\CIDADE\ARQ2023\BCK\)"},
                          {"BKAB", R"(C:\QARN_8\CIDADE\ARQ2023\BCK\)", R"(C:\QARN_8\CIDADE\ARQ2023\BCK\)"},
                          {"TPB", R"(C:\QARN_8\CIDADE\ARQ2023\TEMP\)", R"(C:\QARN_8\CIDADE\ARQ2023\TEMP\)"},
                          {"TPD", R"(C:\QARN_8\CIDADE\ARQ2023\TEMP\)", R"(C:\QARN_8\CIDADE\ARQ2023\TEMP\)"},
                          {"DE", R"(C:\QARN_8\CIDADE\ARQ2023\EXPORTA\)", R"(C:\QARN_8\CIDADE\ARQ2023\EXPORTA\)"},
                          {"DI", R"(C:\QARN_8\CIDADE\ARQ2023\IMPORTA\)", R"(C:\QARN_8\CIDADE\ARQ2023\IMPORTA\)"},
                          {"RTM", R"(C:\QARN_8\CIDADE\RTM\)", R"(C:\QARN_8\CIDADE\RTM\)"},
                          {"EXE", R"(C:\QARN_8\)", ""},
                          {"TD", R"(C:\QARN_8\TABDEF\)", ""},
                          {"TB", R"(C:\QARN_8\TABDEF\)", ""},
                          {"XYZ", R"(C:\QARN_8\TABDEF\)", ""},
                      });
}

// The smallest Linux-server installation; callers add keys through com().
InstalacaoQarn servidorLinux()
{
    InstalacaoQarn inst;
    inst.ano = "2023";
    inst.servidor = "srv";
    inst.soServidor = "LINUX";
    inst.caminhoBaseDados = "/dados/";
    return inst;
}

// A local installation that sets only the year and the data folder.
InstalacaoQarn local(const char* caminhoBaseDados)
{
    InstalacaoQarn inst;
    inst.ano = "2023";
    inst.caminhoBaseDados = texto(caminhoBaseDados);
    return inst;
}

// The installation is taken by value, so a variant of servidorLinux() or local() can be built in
// one expression without changing a shared object.
template <typename Change>
InstalacaoQarn com(InstalacaoQarn inst, Change change)
{
    change(inst);
    return inst;
}

TEST(MontaCaminho, InstallationsOfTheFieldGiveTheirKnownFolders)
{
    const InstalacaoQarn comDiretorio = com(servidorLinux(), [](auto& i) { i.diretorioServidor = R"(\\srv\dados\)"; });
    expectCodes(servidorLinux(), {
                                     {"B", "srv:/dados/ARQ2023/", ""},
                                     {"BA", "srv:/dados/ARQ2022/", ""},
                                     {"BA2", "srv:/dados/ARQ2021/", ""},
                                 });
    // Without diretorioServidor only the B codes are tested. With it set, RTM sits directly under
    // the share, and an unknown code stays empty in server mode, while the local installation
    // below maps it to TABDEF.
    expectCodes(comDiretorio, {
                                  {"D", R"(\\srv\dados\ARQ2023\)", ""},
                                  {"RTM", R"(\\srv\dados\RTM\)", R"(\\srv\dados\RTM\)"},
                                  {"NOVO", "", ""},
                              });
    expectCodes(local(R"(C:\QARN_8\CIDADE\)"), {
                                                   {"D", R"(C:\QARN_8\CIDADE\ARQ2023\)", ""},
                                                   {"B", R"(C:\QARN_8\CIDADE\ARQ2023\)", ""},
                                                   {"TD", R"(C:\QARN_8\TABDEF\)", ""},
                                                   {"EXE", R"(C:\QARN_8\)", ""},
                                                   {"NOVO", R"(C:\QARN_8\TABDEF\)", ""},
                                               });
}

TEST(MontaCaminho, RootIsCutAfterTheFirstQarn8InAnyCase)
{
    // The root for EXE and TD is caminhoBaseDados cut right after the first "QARN_8", matched
    // without regard to case and kept in its own case. Without that text the whole path is the
    // root, and a trailing separator is added when missing: "C:\Sistema\Dados" becomes
    // "C:\Sistema\Dados\". The match need not be a whole folder name, so "C:\XQARN_8Y\" becomes
    // "C:\XQARN_8\".
    expectCodes(local(R"(C:\Sistema\Dados)"),
                {{"EXE", R"(C:\Sistema\Dados\)", ""}, {"TD", R"(C:\Sistema\Dados\TABDEF\)", ""}});
    expectCodes(local(R"(C:\Sistema\Dados\)"), {{"EXE", R"(C:\Sistema\Dados\)", ""}});
    expectCodes(local(R"(c:\qarn_8\cidade\)"), {{"EXE", R"(c:\qarn_8\)", ""}});
    expectCodes(local(R"(C:\QARN_8\QARN_8\)"), {{"EXE", R"(C:\QARN_8\)", ""}});
    expectCodes(local(R"(C:\XQARN_8Y\)"), {{"EXE", R"(C:\XQARN_8\)", ""}});
}

TEST(MontaCaminho, TableDefinitionFoldersFollowTheirOwnKeys)
{
    // Builds a Linux-server installation with the three keys that TB depends on.
    const auto tabdef = [](const char* cbdt, const char* so, const char* srvt) {
        return com(servidorLinux(), [=](auto& i) {
            i.caminhoBaseDadosTabdef = texto(cbdt);
            i.soServidor = texto(so);
            i.servidorTabdef = texto(srvt);
        });
    };
    // TB is the server name, ':' and caminhoBaseDadosTabdef, then TABDEF and a separator. A
    // trailing separator on the base is kept as it is, and a missing one is added. The added
    // separators are '/' only when soServidor is exactly "LINUX", so "linux" gives backslashes. A
    // non-empty servidorTabdef replaces servidor.
    expectCodes(tabdef(R"(D:\base\)", "LINUX", ""), {{"TB", R"(srv:D:\base\TABDEF/)", ""}});
    expectCodes(tabdef(R"(D:\base\)", "WINDOWS", ""), {{"TB", R"(srv:D:\base\TABDEF\)", ""}});
    expectCodes(tabdef(R"(D:\base)", "LINUX", ""), {{"TB", R"(srv:D:\base/TABDEF/)", ""}});
    expectCodes(tabdef(R"(D:\base)", "linux", ""), {{"TB", R"(srv:D:\base\TABDEF\)", ""}});
    expectCodes(tabdef(R"(D:\base\)", "LINUX", "tabsrv"), {{"TB", R"(tabsrv:D:\base\TABDEF/)", ""}});

    InstalacaoQarn inst = servidorLinux();
    inst.diretorioServidor = R"(\\srv\QARN_8\cidade\)";
    // A blank diretorioServidorTabdef counts as unset, so TD uses the root of diretorioServidor.
    // Once it is set, its own root is used: cut after QARN_8, or the whole path with a separator
    // added when it has none.
    inst.diretorioServidorTabdef = "   ";
    expectCodes(inst, {{"TD", R"(\\srv\QARN_8\TABDEF\)", ""}});
    inst.diretorioServidorTabdef = R"(\\tab\QARN_8\x\)";
    expectCodes(inst, {{"TD", R"(\\tab\QARN_8\TABDEF\)", ""}});
    inst.diretorioServidorTabdef = R"(\\tab\defs)";
    expectCodes(inst, {{"TD", R"(\\tab\defs\TABDEF\)", ""}});
}

TEST(MontaCaminho, PreviousYearCodesRejectAYearOrOffsetThatIsNotAnInteger)
{
    struct Ruim {
        const char* ano;
        const char* codigo;
        const char* citado;
    };
    // citado is the text the error must show between single quotes. It is the part after 'A' when
    // that is not an integer, or the year when the offset is fine. An empty year gives ''.
    const Ruim cases[] = {
        {"", "BA", ""}, {"20x3", "DA", "20x3"}, {"2023", "BAx", "x"}, {"2023", "da1.5", "1.5"}, {"2023", "DA$1", "$1"},
    };
    // Both modes must raise ErroConversao for each case, so the check does not depend on how the
    // path is built.
    for (const InstalacaoQarn& modo : {servidorLinux(), local(R"(C:\QARN_8\)")}) {
        for (const Ruim& c : cases) {
            SCOPED_TRACE(std::string(c.ano) + " " + c.codigo);
            InstalacaoQarn inst = modo;
            inst.ano = texto(c.ano);
            try {
                montaCaminho(texto(c.codigo), inst, kWindows);
                ADD_FAILURE() << "no error";
            } catch (const ErroConversao& e) {
                EXPECT_TRUE(e.texto().contains(u'\'' + texto(c.citado) + u'\'')) << e.what();
            }
        }
    }
    // Other codes take the year as plain text.
    expectCodes(com(local(R"(C:\QARN_8\)"), [](auto& i) { i.ano = "20x3"; }), {{"D", R"(C:\QARN_8\ARQ20x3\)", ""}});
}

// ---- Location of the settings file --------------------------------------------------------------

struct PorUsuario {
    const char* pastaPrograma;
    char16_t separador;
    const char* appData;
    const char* dominio;  // nullptr: not set
    const char* esperado;
};

TEST(PastaPorUsuario, AppendsTheInstallationFolderOnlyForTheZizuzozezDomain)
{
    // The result is APPDATA, a fixed subfolder and QARN_8. The program folder's parent name, with
    // spaces turned into underscores, is inserted only when USERDOMAIN, trimmed and compared
    // without case, is the one domain the code checks for. For "C:\A\B\C\" that name is "B". An
    // empty parent name or a bare drive adds nothing. An APPDATA written with '/' keeps '/'
    // throughout, even with '\' as the separator. An empty or blank APPDATA gives empty text.
    const PorUsuario cases[] = {
        {R"(C:\A\B\C\)", u'\\', R"(C:\Users\ana\AppData\Roaming)", "ZIZUZOZEZ",
         R"(C:\Users\ana\AppData\Roaming\Brontel\B\QARN_8\)"},
        {R"(C:\A\B\C\)", u'\\', R"(C:\Users\ana\AppData\Roaming)", " zizuzozez ",
         R"(C:\Users\ana\AppData\Roaming\Brontel\B\QARN_8\)"},
        {R"(C:\A\B\C\)", u'\\', R"(C:\Users\ana\AppData\Roaming)", "PREFEITURA",
         R"(C:\Users\ana\AppData\Roaming\Brontel\QARN_8\)"},
        {R"(C:\A\B\C\)", u'\\', R"(C:\Users\ana\AppData\Roaming)", nullptr,
         R"(C:\Users\ana\AppData\Roaming\Brontel\QARN_8\)"},
        {R"(C:\Program Files\Suite Qarn\Bin\)", u'\\', R"(C:\AD)", "ZIZUZOZEZ", R"(C:\AD\Brontel\Suite_Qarn\QARN_8\)"},
        {R"(C:\A\\C\)", u'\\', R"(C:\AD)", "ZIZUZOZEZ", R"(C:\AD\Brontel\QARN_8\)"},
        {R"(C:\A\)", u'\\', R"(C:\AD)", "ZIZUZOZEZ", R"(C:\AD\Brontel\C:\QARN_8\)"},
        {R"(C:\)", u'\\', R"(C:\AD)", "ZIZUZOZEZ", R"(C:\AD\Brontel\QARN_8\)"},
        {R"(C:\A\B\C\)", u'\\', "C:/Users/ana", "ZIZUZOZEZ", "C:/Users/ana/Brontel/B/QARN_8/"},
        {"/opt/suite qarn/bin/", u'/', "/home/ana/.config", "ZIZUZOZEZ",
         "/home/ana/.config/Brontel/suite_qarn/QARN_8/"},
        {R"(C:\A\B\C\)", u'\\', "", "ZIZUZOZEZ", ""},
        {R"(C:\A\B\C\)", u'\\', "  ", "ZIZUZOZEZ", ""},
    };
    for (const PorUsuario& c : cases) {
        SCOPED_TRACE(std::string(c.pastaPrograma) + " " + c.appData + " " + (c.dominio ? c.dominio : "-"));
        // The environment starts empty, so each case sees only the variables it inserts.
        ContextoInstalacao contexto{texto(c.pastaPrograma), QProcessEnvironment(), QChar(c.separador)};
        contexto.ambiente.insert(QStringLiteral("APPDATA"), texto(c.appData));
        if (c.dominio)
            contexto.ambiente.insert(QStringLiteral("USERDOMAIN"), texto(c.dominio));
        EXPECT_EQ(pastaPorUsuario(contexto), texto(c.esperado));
    }
}

// ASSERT_TRUE returns from this helper only, not from the test, so a failed open is still reported
// without writing anything.
void grava(const QString& arquivo, const QByteArray& bytes)
{
    QFile file(arquivo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file reads as an empty array, so comparing against the original also fails when no
// copy was made.
QByteArray conteudo(const QString& arquivo)
{
    QFile file(arquivo);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An installation in a temporary folder: "programa/" is the program folder, "appdata" the user's.
class InstalacaoTest : public ::testing::Test {
protected:
    // Declared first, so the later members that call raiz.filePath see a valid temporary folder.
    // It is removed when the fixture ends.
    QTemporaryDir raiz;
    QString programa = raiz.filePath(QStringLiteral("programa/"));
    QString appData = raiz.filePath(QStringLiteral("appdata"));
    QString pastaDoUsuario = appData + QStringLiteral("/Brontel/QARN_8/");
    // No APPDATA is set by default. Only tests that call comAppData() can reach per-user mode.
    ContextoInstalacao contexto{programa, QProcessEnvironment(), u'/'};

    void SetUp() override { ASSERT_TRUE(QDir().mkpath(programa)); }

    void comAppData() { contexto.ambiente.insert(QStringLiteral("APPDATA"), appData); }

    QString iniDoPrograma() const { return programa + QStringLiteral("QARN.INI"); }

    // Reads Ano from whichever file arquivoIni picks, which shows which copy is in use.
    QString ano() const
    {
        return qarn::ini::IniFile(arquivoIni(contexto)).readString(QStringLiteral("QARN"), QStringLiteral("Ano"));
    }
};

TEST_F(InstalacaoTest, PerUserCopyIsMadeOnceAndLaterChangesDoNotReachIt)
{
    comAppData();
    const QByteArray original = "[QARN]\r\nTERMINAL_SERVICES=S\r\nAno=2023\r\n";
    grava(iniDoPrograma(), original);

    // With TERMINAL_SERVICES=S and APPDATA set, the first lookup copies the program's file byte
    // for byte into the per-user folder and returns that folder.
    EXPECT_EQ(LocalizaIni(QStringLiteral("QARN.INI"), contexto), pastaDoUsuario);
    EXPECT_EQ(conteudo(pastaDoUsuario + QStringLiteral("QARN.INI")), original);
    EXPECT_EQ(arquivoIni(contexto), pastaDoUsuario + QStringLiteral("QARN.INI"));

    qarn::ini::IniFile(iniDoPrograma())
        .writeString(QStringLiteral("QARN"), QStringLiteral("Ano"), QStringLiteral("2024"));
    // The copy already exists, so it is not replaced: the program file's new Ano never reaches it.
    EXPECT_EQ(LocalizaIni(QStringLiteral("QARN.INI"), contexto), pastaDoUsuario);
    EXPECT_EQ(ano(), u"2023");

    // The mode is always the program folder's: the user's copy cannot switch it off or on.
    const QString copia = pastaDoUsuario + QStringLiteral("QARN.INI");
    qarn::ini::IniFile(copia).writeString(QStringLiteral("QARN"), QStringLiteral("TERMINAL_SERVICES"),
                                          QStringLiteral("N"));
    EXPECT_EQ(LocalizaIni(QStringLiteral("QARN.INI"), contexto), pastaDoUsuario);
    qarn::ini::IniFile(iniDoPrograma())
        .writeString(QStringLiteral("QARN"), QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N"));
    qarn::ini::IniFile(copia).writeString(QStringLiteral("QARN"), QStringLiteral("TERMINAL_SERVICES"),
                                          QStringLiteral("S"));
    // The program file now says N, so the program folder wins even though the copy says S, and Ano
    // is read from the program file.
    EXPECT_EQ(LocalizaIni(QStringLiteral("QARN.INI"), contexto), programa);
    EXPECT_EQ(ano(), u"2024");
}

TEST(LocalizaIni, PerUserModeNeedsAppDataAndTerminalServicesExactlyS)
{
    enum class AppData { Ausente, Vazia, Pasta, Bloqueada };
    struct Caso {
        const char* ini;  // nullptr: the program folder has no settings file
        AppData appData;
        bool porUsuario;
    };
    // Per-user mode needs the value to be exactly "S" after trimming. Section and key names may
    // use any case. A lowercase 's', "SIM", "N", a missing key, a missing file, an absent or blank
    // APPDATA, and a file sitting where the folder should go all keep the program folder and make
    // no copy.
    const Caso cases[] = {
        {"[QARN]\nTERMINAL_SERVICES=S\n", AppData::Pasta, true},
        {"[qarn]\n terminal_services = S \n", AppData::Pasta, true},
        {"[QARN]\nTERMINAL_SERVICES=s\n", AppData::Pasta, false},
        {"[QARN]\nTERMINAL_SERVICES=SIM\n", AppData::Pasta, false},
        {"[QARN]\nTERMINAL_SERVICES=N\n", AppData::Pasta, false},
        {"[QARN]\nAno=2023\n", AppData::Pasta, false},
        {nullptr, AppData::Pasta, false},
        {"[QARN]\nTERMINAL_SERVICES=S\n", AppData::Ausente, false},
        {"[QARN]\nTERMINAL_SERVICES=S\n", AppData::Vazia, false},
        {"[QARN]\nTERMINAL_SERVICES=S\n", AppData::Bloqueada, false},
    };
    for (const Caso& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.ini ? c.ini : "-") << " appdata " << int(c.appData));
        QTemporaryDir raiz;
        const QString programa = raiz.filePath(QStringLiteral("programa/"));
        ASSERT_TRUE(QDir().mkpath(programa));
        if (c.ini)
            grava(programa + QStringLiteral("Qarn.ini"), c.ini);
        ContextoInstalacao contexto{programa, QProcessEnvironment(), u'/'};
        if (c.appData == AppData::Vazia)
            contexto.ambiente.insert(QStringLiteral("APPDATA"), QStringLiteral("  "));
        if (c.appData == AppData::Pasta || c.appData == AppData::Bloqueada)
            contexto.ambiente.insert(QStringLiteral("APPDATA"), raiz.filePath(QStringLiteral("appdata")));
        if (c.appData == AppData::Bloqueada)  // a file where the per-user folder should go
            grava(raiz.filePath(QStringLiteral("appdata")), "arquivo");
        // Computed before LocalizaIni, so the expected folder is known even in cases where no copy
        // is made.
        const QString porUsuario = pastaPorUsuario(contexto);
        EXPECT_EQ(LocalizaIni(QStringLiteral("QARN.INI"), contexto), c.porUsuario ? porUsuario : programa);
        EXPECT_EQ(QFileInfo::exists(porUsuario + QStringLiteral("QARN.INI")), c.porUsuario);
    }
}

TEST(ProgramFolder, QarnHomeNamesTheInstallationFolder)
{
    // The variable is saved with its null state, so an unset variable is unset again afterwards
    // rather than left empty for later tests.
    const QByteArray antes = qgetenv("QARN_HOME");
    for (const char* home : {"/opt/qarn", "/opt/qarn/"}) {
        qputenv("QARN_HOME", home);
        // With or without a trailing '/', the folder comes back with one separator at the end, in
        // native form.
        EXPECT_EQ(qarn::files::programFolder(), QDir::toNativeSeparators(QStringLiteral("/opt/qarn/")));
        EXPECT_EQ(contextoAtual().pastaPrograma, qarn::files::programFolder());
    }
    if (antes.isNull())
        qunsetenv("QARN_HOME");
    else
        qputenv("QARN_HOME", antes);
}

// ---- Folder codes from the settings file, with this computer's separator ------------------------

TEST_F(InstalacaoTest, ReadsEveryKeyOfSectionQarnWithoutRegardToCase)
{
    // Section and key names are matched without regard to case, whatever their spelling in the
    // file.
    grava(iniDoPrograma(), "[qarn]\r\nano=2023\r\nSERVIDOR=srv\r\nservidortabdef=tab\r\nso_servidor=LINUX\r\n"
                           "caminho_base_dados=/dados/\r\ndiretorio_servidor=//srv/dados/\r\n"
                           "caminho_base_dados_tabdef=/base/\r\ndiretorio_servidor_tabdef=//tab/defs/\r\n");
    const InstalacaoQarn inst = lerInstalacao(arquivoIni(contexto));
    EXPECT_EQ(inst.ano, u"2023");
    EXPECT_EQ(inst.servidor, u"srv");
    EXPECT_EQ(inst.servidorTabdef, u"tab");
    EXPECT_EQ(inst.soServidor, u"LINUX");
    EXPECT_EQ(inst.caminhoBaseDados, u"/dados/");
    EXPECT_EQ(inst.diretorioServidor, u"//srv/dados/");
    EXPECT_EQ(inst.caminhoBaseDadosTabdef, u"/base/");
    EXPECT_EQ(inst.diretorioServidorTabdef, u"//tab/defs/");

    // A missing file leaves every key at its default, and soServidor defaults to "WINDOWS".
    EXPECT_EQ(lerInstalacao(raiz.filePath(QStringLiteral("nenhum.ini"))).soServidor, u"WINDOWS");
}

TEST_F(InstalacaoTest, ServerInstallationWithThisComputersSeparator)
{
    const QString dados = raiz.filePath(QStringLiteral("dados/"));
    ASSERT_TRUE(QDir().mkpath(dados));
    grava(iniDoPrograma(), ("[QARN]\r\nAno=2023\r\nServidor=srv\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/dados/\r\n"
                            "Caminho_Base_Dados_TABDEF=/base/\r\nDiretorio_Servidor=" +
                            dados + "\r\n")
                               .toUtf8());
    const struct {
        const char* codigo;
        QString caminho;
    } cases[] = {
        {"B", "srv:/dados/ARQ2023/"}, {"BA", "srv:/dados/ARQ2022/"}, {"BA2", "srv:/dados/ARQ2021/"},
        {"TB", "srv:/base/TABDEF/"},  {"D", dados + "ARQ2023/"},     {"RTM", dados + "RTM/"},
        {"RTM", dados + "RTM/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(RetornaCaminho(texto(c.codigo), contexto), c.caminho);
    }
    // Only RTM needs a folder, and it is created under the share path. The D code creates nothing,
    // so ARQ2023 does not exist.
    EXPECT_TRUE(QFileInfo(dados + "RTM").isDir());
    EXPECT_FALSE(QFileInfo::exists(dados + "ARQ2023"));
}

TEST_F(InstalacaoTest, LocalInstallationCreatesOnlyTheFoldersItsCodesNeed)
{
    const QString dados = raiz.filePath(QStringLiteral("QARN_8/CIDADE/"));
    ASSERT_TRUE(QDir().mkpath(dados + "ARQ2023"));
    grava(iniDoPrograma(), ("[QARN]\nAno=2023\nCaminho_Base_Dados=" + dados + "\n").toUtf8());

    EXPECT_EQ(RetornaCaminho(QStringLiteral("D"), contexto), dados + "ARQ2023/");
    EXPECT_EQ(RetornaCaminho(QStringLiteral("B"), contexto), dados + "ARQ2023/");
    EXPECT_EQ(RetornaCaminho(QStringLiteral("TD"), contexto), raiz.filePath(QStringLiteral("QARN_8/TABDEF/")));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("EXE"), contexto), raiz.filePath(QStringLiteral("QARN_8/")));
    // Each of these codes creates its folder, while TD only names TABDEF without creating it.
    for (const char* codigo : {"BKAB", "TPD", "DE", "DI", "RTM"})
        EXPECT_TRUE(QFileInfo(RetornaCaminho(texto(codigo), contexto)).isDir()) << codigo;
    EXPECT_FALSE(QFileInfo::exists(raiz.filePath(QStringLiteral("QARN_8/TABDEF"))));

    // Every call reads the file again.
    qarn::ini::IniFile(iniDoPrograma())
        .writeString(QStringLiteral("QARN"), QStringLiteral("Ano"), QStringLiteral("2024"));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("D"), contexto), dados + "ARQ2024/");
}

TEST_F(InstalacaoTest, AFolderThatCannotBeCreatedRaisesNamingIt)
{
    // The data folder itself is missing, and the tests expect creation to fail rather than make
    // missing parents.
    const QString dados = raiz.filePath(QStringLiteral("falta/"));
    grava(iniDoPrograma(), ("[QARN]\nAno=2023\nCaminho_Base_Dados=" + dados + "\n").toUtf8());
    const struct {
        const char* codigo;
        QString pasta;
    } cases[] = {{"RTM", dados + "RTM/"}, {"TPB", dados + "ARQ2023/TEMP/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codigo);
        try {
            RetornaCaminho(texto(c.codigo), contexto);
            ADD_FAILURE() << "no error";
        } catch (const ErroDiretorio& e) {
            // The error names the full folder that could not be created, with its trailing
            // separator.
            EXPECT_EQ(e.texto(), QStringLiteral("Não é possível criar o diretório: ") + c.pasta);
        }
    }
    // No partial path is left behind after either failure.
    EXPECT_FALSE(QFileInfo::exists(dados));
}

TEST_F(InstalacaoTest, Quadro2DefaultsToBudget)
{
    const struct {
        const char* ini;
        const char* quadro2;
    } cases[] = {
        {nullptr, "O"},
        {"[QARN]\nAno=2023\n", "O"},
        {"[LUMARIS]\nQUADRO2=\n", "O"},
        {"[LUMARIS]\nQUADRO2=   \n", "O"},
        {"[lumaris]\nquadro2= C \n", "C"},
        {"[LUMARIS]\nQUADRO2=O\n", "O"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "-");
        // Removed before each case, so the file-less case really has no file.
        QFile::remove(iniDoPrograma());
        if (c.ini)
            grava(iniDoPrograma(), c.ini);
        EXPECT_EQ(lerQuadro2(contexto), texto(c.quadro2));
    }
}

}  // namespace
