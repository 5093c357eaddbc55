#pragma once

#include "analytics/GA_Interfaces.h"

#include <functional>
#include <memory>

namespace qarn::analytics {

struct TEstadoCliente;

// What a command adds to the common keys: its own keys (after "en") and its event parameters.
using TPreencheHit = std::function<void(TEstadoCliente& cliente, TListaParametros& chaves, TListaParametros& corpo)>;

// Where a command stands: its client, held weakly; the state its hit reads; and the client's
// last-hit time when the command was made, so that "_ss" compares with the hit before this one and
// never with the hit itself.
struct TVinculoCliente {
    explicit TVinculoCliente(const std::shared_ptr<TGoogleAnalytics>& dono);
    std::weak_ptr<TGoogleAnalytics> cliente;
    std::shared_ptr<TEstadoCliente> estado;
    qint64 ultimoHitAnterior;
};

// Runs one hit on the calling thread: the client's common keys, "en", then what `preenche` adds,
// then the send.
void ExecutaHit(const TVinculoCliente& vinculo, const QString& evento, const TPreencheHit& preenche);

// Hands the command to a new invoker when its client is alive and analytics is on.
void DisparaComando(const TVinculoCliente& vinculo, std::shared_ptr<ICommand> comando);

class TGoogleAnalyticsEvent final : public IGoogleEvent, public std::enable_shared_from_this<TGoogleAnalyticsEvent> {
public:
    explicit TGoogleAnalyticsEvent(const std::shared_ptr<TGoogleAnalytics>& AClient) : FClient(AClient) {}

    QString Action() const override { return FAction; }
    std::shared_ptr<IGoogleEvent> Action(const QString& AValue) override;
    TListaParametros EventParams() const override { return FEventParams; }
    std::shared_ptr<IGoogleEvent> EventParams(const TListaParametros& AValue) override;
    std::shared_ptr<IGoogleEvent> EventParam(const QString& Name, const QString& Value) override;
    std::shared_ptr<IGoogleEvent> Send() override;
    void Execute() override;

private:
    TVinculoCliente FClient;
    QString FAction;
    TListaParametros FEventParams;
};

class TGoogleAnalyticsException final : public IGoogleException,
                                        public std::enable_shared_from_this<TGoogleAnalyticsException> {
public:
    explicit TGoogleAnalyticsException(const std::shared_ptr<TGoogleAnalytics>& AClient) : FClient(AClient) {}

    QString Description() const override { return FDescription; }
    std::shared_ptr<IGoogleException> Description(const QString& AValue) override;
    bool isFatal() const override { return FIsFatal; }
    std::shared_ptr<IGoogleException> isFatal(bool AValue) override;
    std::shared_ptr<IGoogleException> Send() override;
    void Execute() override;

private:
    TVinculoCliente FClient;
    QString FDescription;
    bool FIsFatal = false;
};

class TGoogleAnalyticsScreenView final : public IGoogleScreenView,
                                         public std::enable_shared_from_this<TGoogleAnalyticsScreenView> {
public:
    explicit TGoogleAnalyticsScreenView(const std::shared_ptr<TGoogleAnalytics>& AClient) : FClient(AClient) {}

    QString ScreenName() const override { return FScreenName; }
    std::shared_ptr<IGoogleScreenView> ScreenName(const QString& AValue) override;
    std::shared_ptr<IGoogleScreenView> Send() override;
    void Execute() override;

private:
    TVinculoCliente FClient;
    QString FScreenName;
};

// Page view and first visit carry the same fields ("dl" the page, "dt" the title; the host name
// stays local) under different events.
template <class Interface>
class TComandoPagina : public Interface, public std::enable_shared_from_this<TComandoPagina<Interface>> {
public:
    TComandoPagina(const std::shared_ptr<TGoogleAnalytics>& AClient, QString evento)
        : FClient(AClient), FEvento(std::move(evento))
    {
    }

    QString DocumentHostName() const override { return FDocumentHostName; }
    std::shared_ptr<Interface> DocumentHostName(const QString& AValue) override
    {
        FDocumentHostName = AValue;
        return this->shared_from_this();
    }
    QString Page() const override { return FPage; }
    std::shared_ptr<Interface> Page(const QString& AValue) override
    {
        FPage = AValue;
        return this->shared_from_this();
    }
    QString Title() const override { return FTitle; }
    std::shared_ptr<Interface> Title(const QString& AValue) override
    {
        FTitle = AValue;
        return this->shared_from_this();
    }
    std::shared_ptr<Interface> Send() override
    {
        DisparaComando(FClient, this->shared_from_this());
        return this->shared_from_this();
    }
    void Execute() override
    {
        ExecutaHit(FClient, FEvento, [this](TEstadoCliente&, TListaParametros& chaves, TListaParametros&) {
            chaves.Define(QStringLiteral("dl"), FPage);
            chaves.Define(QStringLiteral("dt"), FTitle);
        });
    }

private:
    TVinculoCliente FClient;
    QString FEvento;
    QString FDocumentHostName;
    QString FPage;
    QString FTitle;
};

class TGoogleAnalyticsPageView final : public TComandoPagina<IGooglePageView> {
public:
    explicit TGoogleAnalyticsPageView(const std::shared_ptr<TGoogleAnalytics>& AClient)
        : TComandoPagina(AClient, QStringLiteral("page_view"))
    {
    }
};

class TGoogleAnalyticsFirstVisit final : public TComandoPagina<IGoogleFirstVisit> {
public:
    explicit TGoogleAnalyticsFirstVisit(const std::shared_ptr<TGoogleAnalytics>& AClient)
        : TComandoPagina(AClient, QStringLiteral("first_visit"))
    {
    }
};

}  // namespace qarn::analytics
