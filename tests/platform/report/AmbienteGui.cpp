#include <QGuiApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fonts and painters need a GUI application; one serves every test of the binary.
class AmbienteGui : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QGuiApplication::instance())
            app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    // Destroyed while Qt is still whole; at process exit its own statics are already gone.
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char nome_[16] = "report_tests";
    char* argv_[2] = {nome_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const ambiente = ::testing::AddGlobalTestEnvironment(new AmbienteGui);

}  // namespace
