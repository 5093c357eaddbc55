/*
 * Creates one application object before any test runs and destroys it after they all finish, so
 * every window test in the program shares it.
 */
#include "platform/ui/qt/Aplicacao.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The window tests run inside the desktop program's application object.
class AmbienteUi final : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Static so that argc and argv outlive the application object built from them.
        static int argc = 1;
        static char nome[] = "qarn_ui_tests";
        static char* argv[] = {nome, nullptr};
        aplicacao_ = std::make_unique<qarn::ui::Aplicacao>(argc, argv);
        // Closing the last window in a test does not end the application.
        qarn::ui::Aplicacao::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override { aplicacao_.reset(); }

private:
    std::unique_ptr<qarn::ui::Aplicacao> aplicacao_;
};

const auto* const ambiente = ::testing::AddGlobalTestEnvironment(new AmbienteUi);

}  // namespace
