/*
 * Holds six descriptive strings of the program, all guarded by one mutex so the window layer can
 * set them while hit threads read them. Each getter returns a copy taken under the lock; each
 * setter assigns under the lock and hands back a shared pointer to the same object, so calls chain
 * as info->AppName(a)->AppVersion(b). Because setters call shared_from_this, the object must
 * already be owned by a std::shared_ptr when a setter runs.
 */
#pragma once

#include "analytics/GA_Interfaces.h"

#include <mutex>

namespace qarn::analytics {

// What the program says about itself in a hit. The window layer sets it while hits read it on
// their own threads, hence the lock.
class TGoogleAppInfo final : public IGoogleAppInfo, public std::enable_shared_from_this<TGoogleAppInfo> {
public:
    QString AppName() const override { return le(FAppName); }
    std::shared_ptr<IGoogleAppInfo> AppName(const QString& AValue) override { return grava(FAppName, AValue); }
    QString AppVersion() const override { return le(FAppVersion); }
    std::shared_ptr<IGoogleAppInfo> AppVersion(const QString& AValue) override { return grava(FAppVersion, AValue); }
    QString AppID() const override { return le(FAppID); }
    std::shared_ptr<IGoogleAppInfo> AppID(const QString& AValue) override { return grava(FAppID, AValue); }
    QString AppInstalerID() const override { return le(FAppInstalerID); }
    std::shared_ptr<IGoogleAppInfo> AppInstalerID(const QString& AValue) override
    {
        return grava(FAppInstalerID, AValue);
    }
    QString AppLicense() const override { return le(FAppLicense); }
    std::shared_ptr<IGoogleAppInfo> AppLicense(const QString& AValue) override { return grava(FAppLicense, AValue); }
    QString AppEdition() const override { return le(FAppEdition); }
    std::shared_ptr<IGoogleAppInfo> AppEdition(const QString& AValue) override { return grava(FAppEdition, AValue); }

    void PrepareParams(TListaParametros& AParams) const override;

private:
    QString le(const QString& campo) const;
    std::shared_ptr<IGoogleAppInfo> grava(QString& campo, const QString& valor);

    // Mutable so the const getters and PrepareParams can lock it.
    mutable std::mutex FTrava;
    QString FAppName;
    QString FAppVersion;
    QString FAppID;
    QString FAppInstalerID;
    QString FAppLicense;
    QString FAppEdition;
};

}  // namespace qarn::analytics
