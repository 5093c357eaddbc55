/*
 * Hands each added command to TEnviosEmCurso. Each lambda holds a shared pointer, which keeps its
 * command alive until its thread ends.
 */
#include "analytics/GA_Invoker.h"

#include "analytics/GA_Envio.h"

namespace qarn::analytics {

void TGoogleAnalyticsInvoker::Add(std::shared_ptr<ICommand> ACommand)
{
    FCommands.push_back(std::move(ACommand));
}

void TGoogleAnalyticsInvoker::Execute()
{
    for (const auto& command : FCommands)
        TEnviosEmCurso::instancia().Dispara([command] { command->Execute(); });
}

}  // namespace qarn::analytics
