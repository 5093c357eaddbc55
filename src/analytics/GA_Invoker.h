#pragma once

#include "analytics/GA_Interfaces.h"

#include <vector>

namespace qarn::analytics {

// Runs each command on a background thread of its own; the caller never waits.
class TGoogleAnalyticsInvoker final : public IInvoker {
public:
    void Add(std::shared_ptr<ICommand> ACommand) override;
    void Execute() override;

private:
    std::vector<std::shared_ptr<ICommand>> FCommands;
};

}  // namespace qarn::analytics
