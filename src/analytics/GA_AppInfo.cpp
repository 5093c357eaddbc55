/*
 * Getters copy a field and setters assign it while holding the one lock, with the copy made before
 * the guard releases it; setters return the object itself for chaining, and PrepareParams sends
 * name and version as "an", joined by one space.
 */
#include "analytics/GA_AppInfo.h"

namespace qarn::analytics {

QString TGoogleAppInfo::le(const QString& campo) const
{
    std::lock_guard trava(FTrava);
    return campo;
}

std::shared_ptr<IGoogleAppInfo> TGoogleAppInfo::grava(QString& campo, const QString& valor)
{
    {
        std::lock_guard trava(FTrava);
        campo = valor;
    }
    return shared_from_this();
}

void TGoogleAppInfo::PrepareParams(TListaParametros& AParams) const
{
    std::lock_guard trava(FTrava);
    AParams.Define(QStringLiteral("an"), FAppName + QLatin1Char(' ') + FAppVersion);
}

}  // namespace qarn::analytics
