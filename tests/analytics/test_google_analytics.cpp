/*
 * Drives the Google Analytics client against a recording HTTP server on loopback and checks what
 * each hit carries. The fixture writes a QARN.INI under a temporary QARN_HOME whose [analytics]
 * url points at that server, so every client made afterwards sends there. umHit calls a client
 * method and waits until one more request has arrived. Hits run in the background and are counted
 * by the TEnviosEmCurso singleton, whose Encerra, Iniciados, EmCurso and Cortados let tests wait
 * for hits or prove none started. A second fixture uses a server that holds connections open, to
 * show that hits travel together and are cut when the client ends.
 */
#include "AplicacaoQt.h"
#include "EnvVar.h"
#include "ServidorHttpTeste.h"

#include "analytics/GA_Envio.h"
#include "analytics/GoogleAnalytics.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>

using namespace qarn;
using namespace qarn::analytics;
using test::RequisicaoRecebida;
using test::ServidorHttpTeste;

namespace {

// The property id that the hits must carry as tid.
const QString kPropriedade = QStringLiteral("G-TESTE12345");
// The four fields reach the hit as uap, uapv, sr and sd in that order: the expected page view
// carries "Sistema de Teste 11", "22631", "1920x1080" and "24-bits".
const TAmbienteSistema kAmbiente{QStringLiteral("Sistema de Teste 11"), QStringLiteral("22631"),
                                 QStringLiteral("1920x1080"), QStringLiteral("24-bits")};

// Lets every hit started so far finish (they are answered at once), without ending the client.
void aguardaHits()
{
    // Used where a call may send nothing, so waiting for a request count would not work; it waits
    // up to 30 seconds for whatever is still in flight.
    TEnviosEmCurso::instancia().Encerra(std::chrono::seconds(30));
}

// An installation whose settings route hits to a recording server on loopback.
class ClienteAnalytics : public ::testing::Test {
protected:
    // The mode chooses whether the recording server answers or holds each connection. The Qt
    // application is ensured here, before any test body makes a client.
    explicit ClienteAnalytics(ServidorHttpTeste::Modo modo = ServidorHttpTeste::Modo::Responde) : servidor_(modo)
    {
        test::garantirAplicacaoQt();
    }

    // first_open=N marks the installation as already opened, so StartSession sends no extra
    // first_visit hit. The test that checks the first visit rewrites the file without this key.
    void SetUp() override { escreveIni(QStringLiteral("cidade=Campinas\r\nestado=SP\r\nfirst_open=N\r\n")); }

    // The given keys land in the [analytics] section after url; an empty url routes hits to the
    // recording server.
    void escreveIni(const QString& chaves, const QString& url = {})
    {
        QFile ini(pasta_.filePath(QStringLiteral("QARN.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[QARN]\r\nAno=2023\r\n[analytics]\r\nurl=%1\r\n%2")
                      .arg(url.isEmpty() ? servidor_.url() : url, chaves)
                      .toUtf8());
    }

    QString textoIni() const
    {
        QFile ini(pasta_.filePath(QStringLiteral("QARN.INI")));
        return ini.open(QIODevice::ReadOnly) ? QString::fromUtf8(ini.readAll()) : QString();
    }

    // AppName and AppVersion chain on the same info object, and the two values reach the hit as an
    // "QarnSaude 8.1" and in the sec-ch-ua header.
    std::shared_ptr<IGoogleAnalytics> novoCliente(const QString& usuario = QStringLiteral("joao"))
    {
        auto cliente = TGoogleAnalytics::New(kPropriedade, usuario, kAmbiente);
        cliente->AppInfo()->AppName(QStringLiteral("QarnSaude"))->AppVersion(QStringLiteral("8.1"));
        return cliente;
    }

    // The request of the one hit a call makes, once it has arrived.
    RequisicaoRecebida umHit(const std::function<void()>& chamada)
    {
        // Counting before the call makes the wait target one request more than the server already
        // holds, whatever earlier hits in the same test sent.
        const std::size_t antes = servidor_.requisicoes().size();
        chamada();
        EXPECT_TRUE(servidor_.aguarda(antes + 1));
        return servidor_.requisicoes().back();
    }

    QTemporaryDir pasta_;
    // Declared after pasta_ because members are built in declaration order and this one reads the
    // folder's path. QARN_HOME sends the client to the QARN.INI written there.
    test::EnvVar home_{"QARN_HOME", pasta_.path()};
    ServidorHttpTeste servidor_;
};

QStringList chavesDepoisDe(const RequisicaoRecebida& requisicao, const QString& chave)
{
    const QStringList chaves = requisicao.chaves();
    // If the key is absent, indexOf gives -1 and the whole list is returned.
    return chaves.mid(chaves.indexOf(chave) + 1);
}

}  // namespace

TEST_F(ClienteAnalytics, PageViewCarriesTheCommonKeysInTheirOrderThenPageAndTitle)
{
    auto cliente = novoCliente();
    const RequisicaoRecebida hit = umHit(
        [&] { cliente->PageView(QStringLiteral("TFrmPrincipalKorvane"), QStringLiteral("Título & Cia = 100%")); });

    // The hit is a GET to the path of the configured url.
    EXPECT_EQ(hit.metodo, "GET");
    EXPECT_EQ(hit.caminho, "/g/collect");
    // The keys must come in exactly this order, not merely be present.
    EXPECT_EQ(hit.chaves(),
              QStringList({"v",  "tid", "cid", "uid", "ul",  "sr",  "uap", "uapv", "an",  "ds", "geoid", "de",
                           "sd", "gtm", "uaw", "_s",  "sid", "sct", "seg", "_ee",  "_ss", "en", "dl",    "dt"}));
    // sid is the part of the client id after its dot, which is the seconds given when the id was
    // made (digits, then for example .1700000000). an joins app name and version with a space, and
    // geoid joins cidade and estado from the ini with Brasil.
    const std::vector<std::pair<QString, QString>> esperados{
        {"v", "2"},
        {"tid", kPropriedade},
        {"cid", cliente->ClienteID()},
        {"uid", "joao"},
        {"ul", "pt-br"},
        {"sr", "1920x1080"},
        {"uap", "Sistema de Teste 11"},
        {"uapv", "22631"},
        {"an", "QarnSaude 8.1"},
        {"ds", "app"},
        {"geoid", "Campinas,SP,Brasil"},
        {"de", "UTF-8"},
        {"sd", "24-bits"},
        {"gtm", "2oeb90"},
        {"uaw", "0"},
        {"_s", "1"},
        {"sid", cliente->ClienteID().section(QLatin1Char('.'), 1)},
        {"sct", "1"},
        {"seg", "1"},
        {"_ee", "1"},
        {"_ss", "1"},
        {"en", "page_view"},
        {"dl", "TFrmPrincipalKorvane"},
        {"dt", "Título & Cia = 100%"},
    };
    for (const auto& [chave, valor] : esperados)
        EXPECT_EQ(hit.valor(chave), valor) << chave.toStdString();
}

TEST_F(ClienteAnalytics, QueryValuesArePercentEncodedOneByOne)
{
    // The user name with a space and an accented letter checks that uid is encoded too.
    auto cliente = novoCliente(QStringLiteral("joão da silva"));
    const RequisicaoRecebida hit =
        umHit([&] { cliente->PageView(QStringLiteral("a&uid=intruso"), QStringLiteral("x=y#z?w")); });

    EXPECT_EQ(hit.valor("uid"), "joão da silva");
    EXPECT_EQ(hit.valor("dl"), "a&uid=intruso");
    EXPECT_EQ(hit.valor("dt"), "x=y#z?w");
    // A single uid key proves that the & and = inside dl were escaped rather than starting a key
    // of their own.
    EXPECT_EQ(hit.chaves().count("uid"), 1);
    // Only unreserved characters plus %, & and = may appear raw, so each space, #, ?, non-ASCII
    // letter and any & or = inside a value must be percent-encoded.
    const QRegularExpression seguro(QStringLiteral("^[A-Za-z0-9%&=._~-]*$"));
    EXPECT_TRUE(seguro.match(QString::fromLatin1(hit.consultaBruta)).hasMatch()) << hit.consultaBruta.toStdString();
}

TEST_F(ClienteAnalytics, EachKindOfHitAddsItsEventAndParameters)
{
    struct Caso {
        const char* nome;
        std::function<void(IGoogleAnalytics&)> chamada;
        std::vector<std::pair<QString, QString>> depoisDoEvento;  // "en" and every key after it
    };
    // An empty parameter value (vazio) is left out. Fatal exceptions send -1 and others 0,
    // ScreenView adds the app name, and FormOpen sends a page_view without a title. StartSession
    // adds city, region and country from the ini, the app version and the login.
    const std::vector<Caso> casos{
        {"event",
         [](IGoogleAnalytics& c) {
             c.Event(QStringLiteral("imprimiu"), {{"quadro", "3"}, {"vazio", ""}, {"unidade", "reais"}});
         },
         {{"en", "imprimiu"}, {"ep.quadro", "3"}, {"ep.unidade", "reais"}}},
        {"fatal exception",
         [](IGoogleAnalytics& c) { c.Exception(QStringLiteral("Acesso negado"), true); },
         {{"en", "error"}, {"ep.description", "Acesso negado"}, {"ep.fatal", "-1"}}},
        {"exception",
         [](IGoogleAnalytics& c) { c.Exception(QStringLiteral("Aviso"), false); },
         {{"en", "error"}, {"ep.description", "Aviso"}, {"ep.fatal", "0"}}},
        {"screen view",
         [](IGoogleAnalytics& c) { c.ScreenView(QStringLiteral("Quadros")); },
         {{"en", "screen_view"}, {"ep.app_name", "QarnSaude"}, {"ep.screen_name", "Quadros"}}},
        {"page view without title",
         [](IGoogleAnalytics& c) { c.PageView(QStringLiteral("TFrmQuadroGeral"), QString()); },
         {{"en", "page_view"}, {"dl", "TFrmQuadroGeral"}}},
        {"first visit",
         [](IGoogleAnalytics& c) { c.FirstVisit(QStringLiteral("TFrmPrincipalKorvane"), QStringLiteral("Início")); },
         {{"en", "first_visit"}, {"dl", "TFrmPrincipalKorvane"}, {"dt", "Início"}}},
        {"form open",
         [](IGoogleAnalytics& c) { c.FormOpen(QStringLiteral("TFDefineAssina")); },
         {{"en", "page_view"}, {"dl", "TFDefineAssina"}}},
        {"session start",
         [](IGoogleAnalytics& c) { c.StartSession(QStringLiteral("TFrmPrincipalKorvane"), QString()); },
         {{"en", "session_start"},
          {"ep.user_city", "Campinas"},
          {"ep.user_region", "SP"},
          {"ep.user_country", "Brasil"},
          {"ep.app_version", "8.1"},
          {"ep.user_login", "joao"}}},
        {"session end", [](IGoogleAnalytics& c) { c.EndSession(); }, {{"en", "session_end"}}},
    };
    auto cliente = novoCliente();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const RequisicaoRecebida hit = umHit([&] { caso.chamada(*cliente); });
        // Starting with en itself makes the comparison cover the event name and then, in order,
        // every key after it, so an extra key fails the case.
        QStringList chaves{"en"};
        chaves += chavesDepoisDe(hit, "en");
        QStringList esperadas;
        for (const auto& [chave, valor] : caso.depoisDoEvento) {
            esperadas << chave;
            EXPECT_EQ(hit.valor(chave), valor) << chave.toStdString();
        }
        EXPECT_EQ(chaves, esperadas);
    }
}

TEST_F(ClienteAnalytics, AnEmptyUserIdSendsNeitherUidNorUserLogin)
{
    // An empty user id drops both uid and ep.user_login, while the other session parameters stay.
    auto cliente = novoCliente(QString());
    const RequisicaoRecebida hit = umHit([&] { cliente->StartSession(QStringLiteral("TFrmPrincipalKorvane"), {}); });

    EXPECT_EQ(hit.valor("en"), "session_start");
    EXPECT_FALSE(hit.tem("uid"));
    EXPECT_FALSE(hit.tem("ep.user_login"));
    EXPECT_TRUE(hit.tem("ep.user_city"));
}

TEST_F(ClienteAnalytics, OnlyTheUserMasterIsNeverReported)
{
    // The check is exact on the trimmed text and case-sensitive: " MASTER " is skipped like
    // MASTER, while master and MASTERS are sent.
    const std::vector<std::pair<QString, bool>> casos{
        {" MASTER ", false}, {"MASTER", false}, {"master", true}, {"MASTERS", true}};
    auto cliente = novoCliente();
    for (const auto& [usuario, enviado] : casos) {
        SCOPED_TRACE(usuario.toStdString());
        const std::size_t antes = servidor_.requisicoes().size();
        // UserID returns the client, so the new id is in place before the page view is made.
        cliente->UserID(usuario)->PageView(QStringLiteral("TFrmQuadroGeral"), QStringLiteral("TFrmQuadroGeral"));
        // A skipped hit makes no request, so the test waits for hits in flight instead of waiting
        // for a count.
        aguardaHits();
        const auto requisicoes = servidor_.requisicoes();
        ASSERT_EQ(requisicoes.size(), antes + (enviado ? 1 : 0));
        if (enviado) {
            EXPECT_EQ(requisicoes.back().valor("uid"), usuario);
        }
    }
}

TEST_F(ClienteAnalytics, HitsAreNumberedFromOneInTheOrderTheyAreMade)
{
    auto cliente = novoCliente();
    for (int i = 1; i <= 5; ++i) {
        const RequisicaoRecebida hit = umHit([&] { cliente->PageView(QStringLiteral("TFrmQuadroGeral"), {}); });
        // The first hit of the client is numbered 1 and each later one adds one, as the five calls
        // show.
        EXPECT_EQ(hit.valor("seg"), QString::number(i));
    }
}

TEST_F(ClienteAnalytics, HitsMadeTogetherEachTakeTheirOwnNumber)
{
    constexpr int kHits = 20;
    auto cliente = novoCliente();
    // No call waits, so the 20 hits race and may arrive out of order; the numbers are sorted
    // before being compared with 1 to 20, each exactly once.
    for (int i = 0; i < kHits; ++i)
        cliente->Event(QStringLiteral("teste"), {});
    ASSERT_TRUE(servidor_.aguarda(kHits));

    std::vector<int> numeros;
    for (const auto& hit : servidor_.requisicoes())
        numeros.push_back(hit.valor("seg").toInt());
    std::sort(numeros.begin(), numeros.end());
    std::vector<int> esperados(kHits);
    std::iota(esperados.begin(), esperados.end(), 1);
    EXPECT_EQ(numeros, esperados);
}

TEST_F(ClienteAnalytics, TheFirstStartWritesFirstOpenAndSendsAFirstVisitOnce)
{
    // Without first_open, the first StartSession sends two hits, session_start and first_visit,
    // and writes first_open=N. The second sends only session_start, three requests in all.
    escreveIni(QStringLiteral("cidade=Campinas\r\nestado=SP\r\n"));
    auto cliente = novoCliente();
    cliente->StartSession(QStringLiteral("TFrmPrincipalKorvane"), QStringLiteral("Principal"));
    ASSERT_TRUE(servidor_.aguarda(2));
    cliente->StartSession(QStringLiteral("TFrmPrincipalKorvane"), QStringLiteral("Principal"));
    ASSERT_TRUE(servidor_.aguarda(3));
    aguardaHits();
    // The marker is written to the file that the next client of this installation reads.
    EXPECT_TRUE(textoIni().contains(QStringLiteral("first_open=N")));
    cliente.reset();

    // A new client reads first_open=N and sends only session_start. That gives four requests in
    // all, with a single first_visit.
    auto proximaExecucao = novoCliente();
    proximaExecucao->StartSession(QStringLiteral("TFrmPrincipalKorvane"), QStringLiteral("Principal"));
    ASSERT_TRUE(servidor_.aguarda(4));
    aguardaHits();

    QStringList eventos;
    for (const auto& hit : servidor_.requisicoes()) {
        eventos << hit.valor("en");
        if (hit.valor("en") == "first_visit") {
            EXPECT_EQ(hit.valor("dt"), "Principal");
        }
    }
    // Sorted because hits travel concurrently and may arrive in any order.
    eventos.sort();
    EXPECT_EQ(eventos, QStringList({"first_visit", "session_start", "session_start", "session_start"}));
}

TEST_F(ClienteAnalytics, TheRequestCarriesTheBrowserLikeHeadersInOrder)
{
    auto cliente = novoCliente();
    const RequisicaoRecebida hit = umHit([&] { cliente->PageView(QStringLiteral("TFrmQuadroGeral"), {}); });

    // authority is the collector's host, content-length 0 fits a GET with no body, and sec-ch-ua
    // is built from the app name and version.
    const std::vector<std::pair<QByteArray, QByteArray>> esperados{
        {"authority", "127.0.0.1"},
        {"accept", "*/*"},
        {"accept-language", "pt-BR,pt;q=0.9,en-US;q=0.8,en;q=0.7"},
        {"content-length", "0"},
        {"sec-ch-ua", "\"QarnSaude\";v=\"8.1\""},
        {"sec-ch-ua-mobile", "?0"},
        {"sec-ch-ua-platform", "\"Windows\""},
        {"sec-fetch-mode", "no-cors"},
        {"sec-fetch-site", "cross-site"},
    };
    std::vector<std::pair<QByteArray, QByteArray>> recebidos;
    // Other headers added by the HTTP stack are ignored. The expected ones are matched by name in
    // any case, lowered, and then compared in order.
    for (const auto& [nome, valor] : hit.cabecalhos) {
        const bool nosso = std::any_of(esperados.begin(), esperados.end(), [&](const auto& par) {
            return par.first.compare(nome, Qt::CaseInsensitive) == 0;
        });
        if (nosso)
            recebidos.emplace_back(nome.toLower(), valor);
    }
    EXPECT_EQ(recebidos, esperados);
}

TEST_F(ClienteAnalytics, AnEmptyPropertyIdRaisesOnTheCallerAndStartsNothing)
{
    auto cliente = TGoogleAnalytics::New(QString(), QStringLiteral("joao"), kAmbiente);
    const quint64 antes = TEnviosEmCurso::instancia().Iniciados();
    // The error reaches the caller directly, before any hit is counted as started.
    try {
        cliente->PageView(QStringLiteral("TFrmQuadroGeral"), {});
        FAIL() << "no error";
    } catch (const ErroAnalytics& erro) {
        EXPECT_EQ(erro.texto(), QStringLiteral("Google Property ID \"TID\" não informado!"));
    }
    EXPECT_EQ(TEnviosEmCurso::instancia().Iniciados(), antes);
}

TEST_F(ClienteAnalytics, SwitchedOffItSendsNothingAndStartsNoThread)
{
    // ativo=N switches the client off. None of the calls below, nor the release of the client,
    // starts a hit or contacts the server.
    escreveIni(QStringLiteral("first_open=N\r\nativo=N\r\n"));
    auto cliente = novoCliente();
    const quint64 antes = TEnviosEmCurso::instancia().Iniciados();
    cliente->PageView(QStringLiteral("TFrmQuadroGeral"), {});
    cliente->StartSession(QStringLiteral("TFrmQuadroGeral"), {});
    cliente->Exception(QStringLiteral("Falha"), true);
    cliente->EndSession();
    cliente.reset();

    EXPECT_EQ(TEnviosEmCurso::instancia().Iniciados(), antes);
    EXPECT_TRUE(servidor_.requisicoes().empty());
}

TEST_F(ClienteAnalytics, NewGivesTheLivingClientItsNewIds)
{
    auto primeiro = novoCliente(QStringLiteral("ana"));
    auto segundo = TGoogleAnalytics::New(QStringLiteral("G-OUTRA12345"), QStringLiteral("bia"), kAmbiente);

    // While a client lives, New gives back that same object and sets its property and user ids to
    // the new ones instead of making a second client.
    EXPECT_EQ(primeiro, segundo);
    EXPECT_EQ(primeiro->GooglePropertyID(), "G-OUTRA12345");
    EXPECT_EQ(primeiro->UserID(), "bia");
}

TEST(ClienteIdAnalytics, TenDigitsWithoutZeroEightOrNineFirstAndNoNineAfterThenTheSeconds)
{
    // The first digit is 1 to 7 and the nine others are 0 to 8, followed by a dot and the seconds
    // passed in. The 200 calls sample the digits, which may differ from call to call.
    const QRegularExpression forma(QStringLiteral("^[1-7][0-8]{9}\\.1700000000$"));
    for (int i = 0; i < 200; ++i) {
        const QString id = NovoClienteID(1700000000);
        EXPECT_TRUE(forma.match(id).hasMatch()) << id.toStdString();
    }
}

namespace {

class ServidorQueNaoResponde : public ClienteAnalytics {
protected:
    // Segura mode holds each connection open without answering, so hits stay in flight.
    ServidorQueNaoResponde() : ClienteAnalytics(ServidorHttpTeste::Modo::Segura) {}
};

}  // namespace

TEST_F(ServidorQueNaoResponde, HitsTravelTogetherAndTheEndCutsThemShort)
{
    auto cliente = novoCliente();
    const quint64 cortadosAntes = TEnviosEmCurso::instancia().Cortados();
    for (int i = 0; i < 3; ++i)
        cliente->PageView(QStringLiteral("TFrmQuadroGeral"), {});
    ASSERT_TRUE(servidor_.aguarda(3));
    // No call waited for an answer: all three were open at once.
    EXPECT_EQ(servidor_.requisicoes().back().conexoesAbertas, 3);

    // Releasing the client ends it: the three waiting hits are cut, none is left in progress, and
    // Cortados rises by exactly 3.
    cliente.reset();
    EXPECT_EQ(TEnviosEmCurso::instancia().EmCurso(), 0);
    EXPECT_EQ(TEnviosEmCurso::instancia().Cortados() - cortadosAntes, 3u);
}

TEST_F(ClienteAnalytics, WithTheServerDownHitsAreDroppedAndTheEndLeavesNoThread)
{
    // The url points at a closed loopback port, so every connection fails and the recording server
    // must stay empty.
    escreveIni(QStringLiteral("first_open=N\r\n"),
               QStringLiteral("http://127.0.0.1:%1/g/collect").arg(test::portaFechada()));
    auto cliente = novoCliente();
    for (int i = 0; i < 3; ++i)
        cliente->PageView(QStringLiteral("TFrmQuadroGeral"), {});
    // The end must still leave no hit in progress, although all three hits failed.
    cliente.reset();

    EXPECT_EQ(TEnviosEmCurso::instancia().EmCurso(), 0);
    EXPECT_TRUE(servidor_.requisicoes().empty());
}
