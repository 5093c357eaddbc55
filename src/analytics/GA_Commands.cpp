/*
 * Implements the hit commands that the client's factory builds. Setters fill a command and return
 * it for chaining. Send checks through TVinculoCliente that the client is still alive and hands
 * the command to a fresh invoker; Execute later runs on a background thread. Each Execute goes
 * through ExecutaHit, which asks the shared client state for the common keys, adds "en", lets the
 * command add its own keys or body, and sends the result. A command keeps the client state alive
 * itself, so a hit already dispatched still completes after the client is gone.
 */
#include "analytics/GA_Commands.h"

#include "analytics/GA_Invoker.h"
#include "analytics/GoogleAnalytics.h"

namespace qarn::analytics {

// dono must not be null, since it is dereferenced twice here. The last-hit time is copied now,
// before the client's RegistraHit updates it after Send.
TVinculoCliente::TVinculoCliente(const std::shared_ptr<TGoogleAnalytics>& dono)
    : cliente(dono), estado(dono->Estado()), ultimoHitAnterior(dono->Estado()->FUltimoHit)
{
}

void ExecutaHit(const TVinculoCliente& vinculo, const QString& evento, const TPreencheHit& preenche)
{
    TListaParametros chaves;
    TListaParametros corpo;
    // The hit counter advances here even when MontaRequisicao later refuses the hit.
    vinculo.estado->PreparaParametros(chaves, vinculo.ultimoHitAnterior);
    chaves.Define(QStringLiteral("en"), evento);
    preenche(*vinculo.estado, chaves, corpo);
    // An empty optional means the state refused the hit, and nothing is sent.
    if (const auto requisicao = vinculo.estado->MontaRequisicao(chaves, corpo))
        EnviaHit(*requisicao);
}

void DisparaComando(const TVinculoCliente& vinculo, std::shared_ptr<ICommand> comando)
{
    // A client that is already destroyed or inactive drops the command silently.
    const auto vivo = vinculo.cliente.lock();
    if (!vivo || !vivo->Ativo())
        return;
    TGoogleAnalyticsInvoker invoker;
    invoker.Add(std::move(comando));
    invoker.Execute();
}

std::shared_ptr<IGoogleEvent> TGoogleAnalyticsEvent::Action(const QString& AValue)
{
    FAction = AValue;
    return shared_from_this();
}

std::shared_ptr<IGoogleEvent> TGoogleAnalyticsEvent::EventParams(const TListaParametros& AValue)
{
    FEventParams = AValue;
    return shared_from_this();
}

std::shared_ptr<IGoogleEvent> TGoogleAnalyticsEvent::EventParam(const QString& Name, const QString& Value)
{
    FEventParams.Define(Name, Value);
    return shared_from_this();
}

std::shared_ptr<IGoogleEvent> TGoogleAnalyticsEvent::Send()
{
    DisparaComando(FClient, shared_from_this());
    return shared_from_this();
}

void TGoogleAnalyticsEvent::Execute()
{
    // The body is replaced wholesale, so each event parameter becomes one "ep." key.
    ExecutaHit(FClient, FAction,
               [this](TEstadoCliente&, TListaParametros&, TListaParametros& corpo) { corpo = FEventParams; });
}

std::shared_ptr<IGoogleException> TGoogleAnalyticsException::Description(const QString& AValue)
{
    FDescription = AValue;
    return shared_from_this();
}

std::shared_ptr<IGoogleException> TGoogleAnalyticsException::isFatal(bool AValue)
{
    FIsFatal = AValue;
    return shared_from_this();
}

std::shared_ptr<IGoogleException> TGoogleAnalyticsException::Send()
{
    DisparaComando(FClient, shared_from_this());
    return shared_from_this();
}

void TGoogleAnalyticsException::Execute()
{
    ExecutaHit(FClient, QStringLiteral("error"), [this](TEstadoCliente&, TListaParametros&, TListaParametros& corpo) {
        corpo.Define(QStringLiteral("description"), FDescription);
        corpo.Define(QStringLiteral("fatal"), FIsFatal ? QStringLiteral("-1") : QStringLiteral("0"));
    });
}

std::shared_ptr<IGoogleScreenView> TGoogleAnalyticsScreenView::ScreenName(const QString& AValue)
{
    FScreenName = AValue;
    return shared_from_this();
}

std::shared_ptr<IGoogleScreenView> TGoogleAnalyticsScreenView::Send()
{
    DisparaComando(FClient, shared_from_this());
    return shared_from_this();
}

void TGoogleAnalyticsScreenView::Execute()
{
    ExecutaHit(FClient, QStringLiteral("screen_view"),
               [this](TEstadoCliente& cliente, TListaParametros&, TListaParametros& corpo) {
                   corpo.Define(QStringLiteral("app_name"), cliente.FAppInfo->AppName());
                   corpo.Define(QStringLiteral("screen_name"), FScreenName);
               });
}

}  // namespace qarn::analytics
