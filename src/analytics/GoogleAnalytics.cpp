/*
 * Implements the analytics client: a process-wide TGoogleAnalytics whose setters and hit methods
 * work on a TEstadoCliente that it shares with every command it dispatches. Each hit method checks
 * the property id, builds a command through the factory, sends it to a background thread and then
 * records the hit time, in that order. On its thread, the command asks the state for the common
 * keys and for the final request, which carries the query and a fixed set of headers. Creating a
 * client reopens the sender; destroying one waits briefly for hits still running and cuts the
 * rest.
 */
#include "analytics/GoogleAnalytics.h"

#include "analytics/GA_Factory.h"
#include "data/Caminhos.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSysInfo>

namespace qarn::analytics {
namespace {

const QString kSemPropriedade = QStringLiteral("Google Property ID \"TID\" não informado!");

// For example, the Windows kernel "10.0.19045" gives "19045"; other systems return the kernel
// version unchanged.
QString compilacaoDoSistema()
{
    const QString nucleo = QSysInfo::kernelVersion();
    // Windows gives major.minor.build; the build is what identifies the release.
    if (QSysInfo::productType() == QLatin1String("windows"))
        return nucleo.section(QLatin1Char('.'), 2, 2);
    return nucleo;
}

QByteArray entreAspas(const QString& texto)
{
    return '"' + texto.toUtf8() + '"';
}

// The authority is the endpoint's host; for app "App" version "1.2", sec-ch-ua reads
// "App";v="1.2".
std::vector<std::pair<QByteArray, QByteArray>> cabecalhosDoHit(const QString& host, const IGoogleAppInfo& app)
{
    return {
        {"authority", host.toUtf8()},
        {"accept", "*/*"},
        {"accept-language", "pt-BR,pt;q=0.9,en-US;q=0.8,en;q=0.7"},
        {"content-length", "0"},
        {"sec-ch-ua", entreAspas(app.AppName()) + ";v=" + entreAspas(app.AppVersion())},
        {"sec-ch-ua-mobile", "?0"},
        {"sec-ch-ua-platform", "\"Windows\""},
        {"sec-fetch-mode", "no-cors"},
        {"sec-fetch-site", "cross-site"},
    };
}

}  // namespace

ErroAnalytics::ErroAnalytics(const QString& texto) : Erro(texto)
{
}

// Two fields stay empty, and Define drops empty values, so the keys those fields feed never appear
// in a hit.
TAmbienteSistema AmbienteDoSistema()
{
    return {QSysInfo::prettyProductName(), compilacaoDoSistema(), {}, {}};
}

// Local wall time is read as if it were UTC: at UTC-3 the result is 10800 seconds below the true
// Unix time.
qint64 SegundosUnixLocais()
{
    const QDateTime local = QDateTime::currentDateTime();
    return QDateTime(local.date(), local.time(), Qt::UTC).toSecsSinceEpoch();
}

// Builds a first digit from 1 to 7, nine more digits, a dot and the seconds; segundos 1000 gives
// something like "4203817562.1000".
QString NovoClienteID(qint64 segundos)
{
    auto* sorteio = QRandomGenerator::global();
    QString id = QString::number(sorteio->bounded(1, 8));
    for (int i = 0; i < 9; ++i)
        id += QString::number(sorteio->bounded(0, 9));
    return id + QLatin1Char('.') + QString::number(segundos);
}

std::shared_ptr<IGoogleAnalytics> TGoogleAnalytics::New(const QString& AGooglePropertyID, const QString& AUserID)
{
    return New(AGooglePropertyID, AUserID, AmbienteDoSistema());
}

std::shared_ptr<IGoogleAnalytics> TGoogleAnalytics::New(const QString& AGooglePropertyID, const QString& AUserID,
                                                        const TAmbienteSistema& AAmbiente)
{
    // Only one client lives at a time: the mutex and weak pointer outlive every client, and the
    // lock covers both finding a client and making one.
    static std::mutex trava;
    static std::weak_ptr<TGoogleAnalytics> existente;
    std::lock_guard guarda(trava);
    // A live client is reused and only its property and user ids change; the environment and
    // settings passed here are ignored.
    if (auto cliente = existente.lock()) {
        cliente->GooglePropertyID(AGooglePropertyID);
        cliente->UserID(AUserID);
        return cliente;
    }
    // The ini file is read only when a new client is made.
    ini::IniFile arquivo(data::arquivoIni());
    auto cliente = std::make_shared<TGoogleAnalytics>(AGooglePropertyID, AUserID, AAmbiente,
                                                      LerAjustesAnalytics(arquivo, localDoCliente()));
    existente = cliente;
    return cliente;
}

// Session id and client id come from the same seconds value, taken once per state.
TEstadoCliente::TEstadoCliente(const QString& AGooglePropertyID, const QString& AUserID,
                               const TAmbienteSistema& AAmbiente, const TAjustesAnalytics& AAjustes,
                               std::shared_ptr<IGoogleAppInfo> AAppInfo)
    : FSessaoID(SegundosUnixLocais()), FGooglePropertyID(AGooglePropertyID), FClienteID(NovoClienteID(FSessaoID)),
      FUserID(AUserID), FURL(AAjustes.url), FAmbiente(AAmbiente), FAjustes(AAjustes), FAppInfo(std::move(AAppInfo)),
      FPrimeiraVisita(AAjustes.primeiraVisita)
{
}

QString TEstadoCliente::le(const QString& campo) const
{
    // The copy is taken under the same lock that grava holds.
    std::lock_guard trava(FTrava);
    return campo;
}

void TEstadoCliente::grava(QString& campo, const QString& valor)
{
    std::lock_guard trava(FTrava);
    campo = valor;
}

// FEstado's initializer calls FFactory, so FFactory must be initialized first, which the member
// declaration order decides.
TGoogleAnalytics::TGoogleAnalytics(const QString& AGooglePropertyID, const QString& AUserID,
                                   const TAmbienteSistema& AAmbiente, const TAjustesAnalytics& AAjustes)
    : FFactory(std::make_shared<TGoogleAnalyticsFactory>()),
      FEstado(std::make_shared<TEstadoCliente>(AGooglePropertyID, AUserID, AAmbiente, AAjustes, FFactory->AppInfo()))
{
    // Clears the cut state that an earlier client's destruction may have left; otherwise new sends
    // would be refused.
    TEnviosEmCurso::instancia().Reabre();
}

TGoogleAnalytics::~TGoogleAnalytics()
{
    // Waits kGracaEncerramento for running hits, then cuts the rest; command threads hold the
    // state, not the client.
    TEnviosEmCurso::instancia().Encerra(kGracaEncerramento);
}

QString TGoogleAnalytics::GooglePropertyID() const
{
    return FEstado->le(FEstado->FGooglePropertyID);
}
std::shared_ptr<IGoogleAnalytics> TGoogleAnalytics::GooglePropertyID(const QString& AValue)
{
    FEstado->grava(FEstado->FGooglePropertyID, AValue);
    return shared_from_this();
}
QString TGoogleAnalytics::ClienteID() const
{
    return FEstado->le(FEstado->FClienteID);
}
std::shared_ptr<IGoogleAnalytics> TGoogleAnalytics::ClienteID(const QString& AValue)
{
    FEstado->grava(FEstado->FClienteID, AValue);
    return shared_from_this();
}
QString TGoogleAnalytics::UserID() const
{
    return FEstado->le(FEstado->FUserID);
}
std::shared_ptr<IGoogleAnalytics> TGoogleAnalytics::UserID(const QString& AValue)
{
    FEstado->grava(FEstado->FUserID, AValue);
    return shared_from_this();
}
QString TGoogleAnalytics::URL() const
{
    return FEstado->le(FEstado->FURL);
}
std::shared_ptr<IGoogleAnalytics> TGoogleAnalytics::URL(const QString& AValue)
{
    FEstado->grava(FEstado->FURL, AValue);
    return shared_from_this();
}

void TGoogleAnalytics::ChecaPropriedade() const
{
    // This is the only property-id check; an empty id throws before any command is made.
    if (GooglePropertyID().isEmpty())
        throw ErroAnalytics(kSemPropriedade);
}

void TGoogleAnalytics::RegistraHit()
{
    // Commands made after this compare their "_ss" with this time.
    FEstado->FUltimoHit = SegundosUnixLocais();
}

std::shared_ptr<IGoogleAnalytics> TGoogleAnalytics::Event(const QString& AAction, const TListaParametros& AParams)
{
    ChecaPropriedade();
    // The command copies the last-hit time here, before RegistraHit below updates it; swapping the
    // two would make "_ss" compare the hit with itself.
    FFactory->Event(shared_from_this())->Action(AAction)->EventParams(AParams)->Send();
    RegistraHit();
    return shared_from_this();
}

std::shared_ptr<IGoogleAnalytics> TGoogleAnalytics::Exception(const QString& ADescription, bool AIsFatal)
{
    ChecaPropriedade();
    FFactory->Exception(shared_from_this())->Description(ADescription)->isFatal(AIsFatal)->Send();
    RegistraHit();
    return shared_from_this();
}

std::shared_ptr<IGoogleAnalytics> TGoogleAnalytics::ScreenView(const QString& AScreenName)
{
    ChecaPropriedade();
    FFactory->ScreeView(shared_from_this())->ScreenName(AScreenName)->Send();
    RegistraHit();
    return shared_from_this();
}

std::shared_ptr<IGoogleAnalytics> TGoogleAnalytics::PageView(const QString& APage, const QString& ATitle)
{
    ChecaPropriedade();
    FFactory->PageView(shared_from_this())->Page(APage)->Title(ATitle)->Send();
    RegistraHit();
    return shared_from_this();
}

std::shared_ptr<IGoogleAnalytics> TGoogleAnalytics::FirstVisit(const QString& APage, const QString& ATitle)
{
    ChecaPropriedade();
    FFactory->FirstVisit(shared_from_this())->Page(APage)->Title(ATitle)->Send();
    RegistraHit();
    return shared_from_this();
}

std::shared_ptr<IGoogleAnalytics> TGoogleAnalytics::FormOpen(const QString& pFormName)
{
    ChecaPropriedade();
    // Uses the page_view command; the host name set here does not reach the hit.
    FFactory->PageView(shared_from_this())->DocumentHostName(AppInfo()->AppName())->Page(pFormName)->Send();
    RegistraHit();
    return shared_from_this();
}

std::shared_ptr<IGoogleAnalytics> TGoogleAnalytics::StartSession(const QString& APage, const QString& ATitle)
{
    const TAjustesAnalytics& local = FEstado->FAjustes;
    // Empty settings or an empty login drop their keys from the body.
    Event(QStringLiteral("session_start"), {{QStringLiteral("user_city"), local.cidade},
                                            {QStringLiteral("user_region"), local.estado},
                                            {QStringLiteral("user_country"), local.pais},
                                            {QStringLiteral("app_version"), AppInfo()->AppVersion()},
                                            {QStringLiteral("user_login"), UserID()}});
    // exchange reads and clears the flag in one step, so only the first StartSession that finds it
    // set sends first_visit; if Event above throws, the flag is kept.
    if (FEstado->FPrimeiraVisita.exchange(false))
        FirstVisit(APage, ATitle);
    return shared_from_this();
}

std::shared_ptr<IGoogleAnalytics> TGoogleAnalytics::EndSession()
{
    Event(QStringLiteral("session_end"), {});
    // Set after Event, which has already recorded this hit's time.
    FEstado->FUltimoHit = 0;
    return shared_from_this();
}

void TGoogleAnalytics::PrepareParams(TListaParametros& AParams)
{
    FEstado->PreparaParametros(AParams, FEstado->FUltimoHit);
}

void TEstadoCliente::PreparaParametros(TListaParametros& AParams, qint64 ultimoHitAnterior)
{
    // Each call takes the next counter value for "seg", whether or not the hit is later sent.
    const quint64 numeroHit = ++FContador;
    const QString sessao = QString::number(FSessaoID);
    AParams.Define(QStringLiteral("v"), QStringLiteral("2"));
    AParams.Define(QStringLiteral("tid"), le(FGooglePropertyID));
    AParams.Define(QStringLiteral("cid"), le(FClienteID));
    AParams.Define(QStringLiteral("uid"), le(FUserID));
    AParams.Define(QStringLiteral("ul"), QStringLiteral("pt-br"));
    AParams.Define(QStringLiteral("sr"), FAmbiente.resolucaoTela);
    AParams.Define(QStringLiteral("uap"), FAmbiente.nomeSistema);
    AParams.Define(QStringLiteral("uapv"), FAmbiente.compilacaoSistema);
    FAppInfo->PrepareParams(AParams);
    AParams.Define(QStringLiteral("ds"), QStringLiteral("app"));
    // Never empty: with no city, region or country, the value is ",," and the key stays.
    AParams.Define(QStringLiteral("geoid"),
                   FAjustes.cidade + QLatin1Char(',') + FAjustes.estado + QLatin1Char(',') + FAjustes.pais);
    AParams.Define(QStringLiteral("de"), QStringLiteral("UTF-8"));
    AParams.Define(QStringLiteral("sd"), FAmbiente.profundidadeTela);
    AParams.Define(QStringLiteral("gtm"), QStringLiteral("2oeb90"));
    AParams.Define(QStringLiteral("uaw"), QStringLiteral("0"));
    AParams.Define(QStringLiteral("_s"), QStringLiteral("1"));
    AParams.Define(QStringLiteral("sid"), sessao);
    AParams.Define(QStringLiteral("sct"), QStringLiteral("1"));
    AParams.Define(QStringLiteral("seg"), QString::number(numeroHit));
    AParams.Define(QStringLiteral("_ee"), QStringLiteral("1"));
    // Compares the current seconds with the last hit before this command: with a previous hit at
    // 1000, a current time of 1000 gives "0" and 1001 gives "1".
    AParams.Define(QStringLiteral("_ss"),
                   SegundosUnixLocais() > ultimoHitAnterior ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<TRequisicaoHit> TEstadoCliente::MontaRequisicao(const TListaParametros& AParams,
                                                              const TListaParametros& Body) const
{
    // A user id of MASTER, after trimming spaces, sends no hit at all.
    if (le(FUserID).trimmed() == QLatin1String("MASTER"))
        return std::nullopt;
    TListaParametros lista = AParams;
    for (const auto& [nome, valor] : Body.Pares())
        lista.Define(QStringLiteral("ep.") + nome, valor);
    const QUrl coleta(le(FURL));
    // The endpoint is taken as encoded text, and the query is appended byte for byte, so its
    // percent-encoding is kept.
    QByteArray endereco = coleta.toEncoded();
    const QByteArray consulta = MontaConsulta(lista);
    if (!consulta.isEmpty())
        endereco += '?' + consulta;
    // Parses the joined text in StrictMode; the authority header takes the endpoint's host.
    return TRequisicaoHit{QUrl::fromEncoded(endereco, QUrl::StrictMode), cabecalhosDoHit(coleta.host(), *FAppInfo)};
}

void TGoogleAnalytics::SendRequest(const TListaParametros& AParams, const TListaParametros& Body)
{
    // Blocks the caller until the send ends; no property-id check and no last-hit update happen
    // here.
    if (const auto requisicao = FEstado->MontaRequisicao(AParams, Body))
        EnviaHit(*requisicao);
}

}  // namespace qarn::analytics
