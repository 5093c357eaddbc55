/*
 * Builds each client part as a new object owned by a shared pointer. The commands call
 * shared_from_this in their setters and in Send, and that call needs this ownership.
 */
#include "analytics/GA_Factory.h"

#include "analytics/GA_AppInfo.h"
#include "analytics/GA_Commands.h"

namespace qarn::analytics {

std::shared_ptr<IGoogleAppInfo> TGoogleAnalyticsFactory::AppInfo()
{
    // Returns a new app-info object on each call; the client asks for one in its constructor and
    // keeps it in its state.
    return std::make_shared<TGoogleAppInfo>();
}

std::shared_ptr<IGoogleScreenView> TGoogleAnalyticsFactory::ScreeView(const std::shared_ptr<TGoogleAnalytics>& AClient)
{
    return std::make_shared<TGoogleAnalyticsScreenView>(AClient);
}

std::shared_ptr<IGooglePageView> TGoogleAnalyticsFactory::PageView(const std::shared_ptr<TGoogleAnalytics>& AClient)
{
    return std::make_shared<TGoogleAnalyticsPageView>(AClient);
}

std::shared_ptr<IGoogleFirstVisit> TGoogleAnalyticsFactory::FirstVisit(const std::shared_ptr<TGoogleAnalytics>& AClient)
{
    return std::make_shared<TGoogleAnalyticsFirstVisit>(AClient);
}

std::shared_ptr<IGoogleEvent> TGoogleAnalyticsFactory::Event(const std::shared_ptr<TGoogleAnalytics>& AClient)
{
    return std::make_shared<TGoogleAnalyticsEvent>(AClient);
}

std::shared_ptr<IGoogleException> TGoogleAnalyticsFactory::Exception(const std::shared_ptr<TGoogleAnalytics>& AClient)
{
    return std::make_shared<TGoogleAnalyticsException>(AClient);
}

}  // namespace qarn::analytics
