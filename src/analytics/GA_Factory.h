/*
 * Declares the concrete factory that TGoogleAnalytics creates in its constructor and uses to build
 * its app info and each hit command.
 */
#pragma once

#include "analytics/GA_Interfaces.h"

namespace qarn::analytics {

class TGoogleAnalyticsFactory final : public IGoogleAnalyticsFactory {
public:
    std::shared_ptr<IGoogleAppInfo> AppInfo() override;
    std::shared_ptr<IGoogleScreenView> ScreeView(const std::shared_ptr<TGoogleAnalytics>& AClient) override;
    // PageView and FirstVisit return objects of one template that differ only in the event name
    // they send.
    std::shared_ptr<IGooglePageView> PageView(const std::shared_ptr<TGoogleAnalytics>& AClient) override;
    std::shared_ptr<IGoogleFirstVisit> FirstVisit(const std::shared_ptr<TGoogleAnalytics>& AClient) override;
    std::shared_ptr<IGoogleEvent> Event(const std::shared_ptr<TGoogleAnalytics>& AClient) override;
    std::shared_ptr<IGoogleException> Exception(const std::shared_ptr<TGoogleAnalytics>& AClient) override;
};

}  // namespace qarn::analytics
