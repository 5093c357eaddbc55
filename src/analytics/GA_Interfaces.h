/*
 * Declares the interfaces of the analytics client as a command pattern. Each hit kind is an
 * ICommand filled through chained setters, queued on an IInvoker and executed on a background
 * thread. IGoogleAnalytics is the front: it builds those commands through an
 * IGoogleAnalyticsFactory and supplies the keys common to every hit. Getters and setters come in
 * same-named pairs, and each setter returns its object.
 */
#pragma once

#include "analytics/GA_Parametros.h"

#include <QString>
#include <memory>

// The analytics client and its parts. Every object lives behind a shared pointer; setters and hit
// operations return the object they were called on, so calls chain.
namespace qarn::analytics {

// Execute builds and sends one hit. The invoker calls it on a background thread, so it must read
// only state that can be shared across threads.
class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void Execute() = 0;
};

// Add only collects commands; nothing runs until Execute, which hands each command off and returns
// without waiting.
class IInvoker {
public:
    virtual ~IInvoker() = default;
    virtual void Add(std::shared_ptr<ICommand> ACommand) = 0;
    virtual void Execute() = 0;
};

// App name and version feed the "an" key, the sec-ch-ua header, the screen_view app_name and the
// session_start app_version.
class IGoogleAppInfo {
public:
    virtual ~IGoogleAppInfo() = default;
    virtual QString AppName() const = 0;
    virtual std::shared_ptr<IGoogleAppInfo> AppName(const QString& AValue) = 0;
    virtual QString AppVersion() const = 0;
    virtual std::shared_ptr<IGoogleAppInfo> AppVersion(const QString& AValue) = 0;
    virtual QString AppID() const = 0;
    virtual std::shared_ptr<IGoogleAppInfo> AppID(const QString& AValue) = 0;
    virtual QString AppInstalerID() const = 0;
    virtual std::shared_ptr<IGoogleAppInfo> AppInstalerID(const QString& AValue) = 0;
    virtual QString AppLicense() const = 0;
    virtual std::shared_ptr<IGoogleAppInfo> AppLicense(const QString& AValue) = 0;
    virtual QString AppEdition() const = 0;
    virtual std::shared_ptr<IGoogleAppInfo> AppEdition(const QString& AValue) = 0;
    // Puts "an" = AppName + " " + AppVersion into the list.
    virtual void PrepareParams(TListaParametros& AParams) const = 0;
};

// Getters and setters work on state shared, under one lock, with commands already dispatched, so a
// change reaches hits that have not yet built their request.
class IGoogleAnalytics {
public:
    virtual ~IGoogleAnalytics() = default;

    virtual QString GooglePropertyID() const = 0;
    virtual std::shared_ptr<IGoogleAnalytics> GooglePropertyID(const QString& AValue) = 0;
    virtual QString ClienteID() const = 0;
    virtual std::shared_ptr<IGoogleAnalytics> ClienteID(const QString& AValue) = 0;
    virtual QString UserID() const = 0;
    virtual std::shared_ptr<IGoogleAnalytics> UserID(const QString& AValue) = 0;
    virtual QString SystemPlatform() const = 0;
    virtual QString ScreenResolution() const = 0;
    // This is the collection endpoint; each hit reads it when it builds its request on its own
    // thread.
    virtual QString URL() const = 0;
    virtual std::shared_ptr<IGoogleAnalytics> URL(const QString& AValue) = 0;
    virtual std::shared_ptr<IGoogleAppInfo> AppInfo() const = 0;

    // Hits: each one goes out on a thread of its own and is never waited for. An empty property id
    // raises ErroAnalytics on the caller's thread.
    virtual std::shared_ptr<IGoogleAnalytics> Event(const QString& AAction, const TListaParametros& AParams) = 0;
    // Sent as event "error", with the flag as "fatal" = "-1" when true and "0" otherwise.
    virtual std::shared_ptr<IGoogleAnalytics> Exception(const QString& ADescription, bool AIsFatal) = 0;
    virtual std::shared_ptr<IGoogleAnalytics> ScreenView(const QString& AScreenName) = 0;
    virtual std::shared_ptr<IGoogleAnalytics> PageView(const QString& APage, const QString& ATitle) = 0;
    virtual std::shared_ptr<IGoogleAnalytics> FirstVisit(const QString& APage, const QString& ATitle) = 0;
    // Sends a page_view with the form name as the page; no title is set, so "dt" is left out.
    virtual std::shared_ptr<IGoogleAnalytics> FormOpen(const QString& pFormName) = 0;
    // Sends session_start with the configured city, region and country, the app version and the
    // user login. It then sends first_visit only when the settings mark a first visit, and only
    // once per client.
    virtual std::shared_ptr<IGoogleAnalytics> StartSession(const QString& APage, const QString& ATitle) = 0;
    // Resets the last-hit time to zero, so the next hit reports "_ss" = "1".
    virtual std::shared_ptr<IGoogleAnalytics> EndSession() = 0;

    // The keys every hit carries, in their order; counts the hit.
    virtual void PrepareParams(TListaParametros& AParams) = 0;
    // Sends a prepared hit on the calling thread, Body as event parameters; errors are ignored.
    virtual void SendRequest(const TListaParametros& AParams, const TListaParametros& Body) = 0;
};

// Action becomes "en", and each parameter goes out as "ep." plus its name. Calling Send directly
// skips the client's property-id check.
class IGoogleEvent : public ICommand {
public:
    virtual QString Action() const = 0;
    virtual std::shared_ptr<IGoogleEvent> Action(const QString& AValue) = 0;
    virtual TListaParametros EventParams() const = 0;
    virtual std::shared_ptr<IGoogleEvent> EventParams(const TListaParametros& AValue) = 0;
    virtual std::shared_ptr<IGoogleEvent> EventParam(const QString& Name, const QString& Value) = 0;
    virtual std::shared_ptr<IGoogleEvent> Send() = 0;
};

class IGoogleException : public ICommand {
public:
    virtual QString Description() const = 0;
    virtual std::shared_ptr<IGoogleException> Description(const QString& AValue) = 0;
    virtual bool isFatal() const = 0;
    virtual std::shared_ptr<IGoogleException> isFatal(bool AValue) = 0;
    virtual std::shared_ptr<IGoogleException> Send() = 0;
};

// DocumentHostName is kept on the object but is put into no key of the hit.
class IGooglePageView : public ICommand {
public:
    virtual QString DocumentHostName() const = 0;
    virtual std::shared_ptr<IGooglePageView> DocumentHostName(const QString& AValue) = 0;
    virtual QString Page() const = 0;
    virtual std::shared_ptr<IGooglePageView> Page(const QString& AValue) = 0;
    virtual QString Title() const = 0;
    virtual std::shared_ptr<IGooglePageView> Title(const QString& AValue) = 0;
    virtual std::shared_ptr<IGooglePageView> Send() = 0;
};

class IGoogleFirstVisit : public ICommand {
public:
    virtual QString DocumentHostName() const = 0;
    virtual std::shared_ptr<IGoogleFirstVisit> DocumentHostName(const QString& AValue) = 0;
    virtual QString Page() const = 0;
    virtual std::shared_ptr<IGoogleFirstVisit> Page(const QString& AValue) = 0;
    virtual QString Title() const = 0;
    virtual std::shared_ptr<IGoogleFirstVisit> Title(const QString& AValue) = 0;
    virtual std::shared_ptr<IGoogleFirstVisit> Send() = 0;
};

// Sends "screen_view" with the screen name and the client's app name as parameters.
class IGoogleScreenView : public ICommand {
public:
    virtual QString ScreenName() const = 0;
    virtual std::shared_ptr<IGoogleScreenView> ScreenName(const QString& AValue) = 0;
    virtual std::shared_ptr<IGoogleScreenView> Send() = 0;
};

class TGoogleAnalytics;

// Makes the parts of one client; the commands hold their client by a weak reference.
class IGoogleAnalyticsFactory {
public:
    virtual ~IGoogleAnalyticsFactory() = default;
    virtual std::shared_ptr<IGoogleAppInfo> AppInfo() = 0;
    // Each method takes the client that the command will hold weakly; the returned object is new
    // on every call.
    virtual std::shared_ptr<IGoogleScreenView> ScreeView(const std::shared_ptr<TGoogleAnalytics>& AClient) = 0;
    virtual std::shared_ptr<IGooglePageView> PageView(const std::shared_ptr<TGoogleAnalytics>& AClient) = 0;
    virtual std::shared_ptr<IGoogleFirstVisit> FirstVisit(const std::shared_ptr<TGoogleAnalytics>& AClient) = 0;
    virtual std::shared_ptr<IGoogleEvent> Event(const std::shared_ptr<TGoogleAnalytics>& AClient) = 0;
    virtual std::shared_ptr<IGoogleException> Exception(const std::shared_ptr<TGoogleAnalytics>& AClient) = 0;
};

}  // namespace qarn::analytics
