/*
 * Exercises page-view reporting of the analytics base classes by showing real windows, with hits
 * sent to a local recording HTTP server named in a temporary QARN.INI. The stub classes in
 * qarn::testes carry only a class name and a base class, so the tests check which names report and
 * what each hit carries. A global environment creates a single offscreen QApplication for the
 * whole suite. Each test writes the INI, sets the session login, shows windows and then waits for
 * the expected number of hits. It releases the analytics client before reading what the server
 * recorded.
 */
#include "EnvVar.h"
#include "ServidorHttpTeste.h"

#include "analytics/GA_Ajustes.h"
#include "analytics/forms/Intercept_TForm.h"
#include "data/BaseDados.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace qarn::testes {

// Windows of the program and of the suite as the base class sees them.
class TFrmPrincipalKorvane : public analytics::TForm {
    Q_OBJECT
};
// Same name as the program's wait window; the test expects this one to send no hit.
class TfrmAguardeVista : public analytics::TForm {
    Q_OBJECT
};
// Differs from the name above only in the case of one letter, and the test expects this one to
// report.
class TFrmAguardeVista : public analytics::TForm {
    Q_OBJECT
};
// Derives only from QWidget, not from the analytics base, so it sends no hit despite its name.
class TFrmConsultaContas : public QWidget {
    Q_OBJECT
};

// Built on ComPaginaVista<QDialog>, the same template the real wait window uses.
class TFrmQuadroGeral : public analytics::ComPaginaVista<QDialog> {
    Q_OBJECT
};

}  // namespace qarn::testes

using namespace qarn;
using test::RequisicaoRecebida;
using test::ServidorHttpTeste;

namespace {

class AmbienteGrafico : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Reuses an application that already exists. Offscreen is used unless the caller has
        // chosen a platform.
        if (QCoreApplication::instance() != nullptr)
            return;
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Static because QApplication keeps references to argc and argv for as long as it exists.
        static int argc = 1;
        static char nome[] = "qarn_ui_tests";
        static char* argv[] = {nome, nullptr};
        new QApplication(argc, argv);
    }
};
[[maybe_unused]] const auto* const kAmbienteGrafico = ::testing::AddGlobalTestEnvironment(new AmbienteGrafico);

// An installation whose hits go to a recording server; the signed-on user is "maria".
class JanelaComPageView : public ::testing::Test {
protected:
    void SetUp() override
    {
        escreveIni({});
        data::sessao().SessaoLogin = QStringLiteral("maria");
    }
    void TearDown() override
    {
        // Also released here, so a test that fails early does not leave the client running into
        // the next test.
        analytics::LiberarGoogleAnalytics();
        data::sessao().SessaoLogin.clear();
    }

    void escreveIni(const QString& chaves)
    {
        QFile ini(pasta_.filePath(QStringLiteral("QARN.INI")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Lines end in CRLF. url sends hits to the recording server, and first_open=N marks the
        // run as not a first visit.
        ini.write(QStringLiteral("[analytics]\r\nurl=%1\r\nfirst_open=N\r\n%2").arg(servidor_.url(), chaves).toUtf8());
    }

    // Every request of the run, once the program has let go of its client.
    std::vector<RequisicaoRecebida> requisicoesAoFinal(std::size_t esperadas)
    {
        // A failed wait is an expectation rather than an assertion, so the requests that did
        // arrive are still returned and the size check reports their count.
        EXPECT_TRUE(servidor_.aguarda(esperadas));
        analytics::LiberarGoogleAnalytics();
        return servidor_.requisicoes();
    }

    QTemporaryDir pasta_;
    test::EnvVar home_{"QARN_HOME", pasta_.path()};
    ServidorHttpTeste servidor_;
};

}  // namespace

TEST_F(JanelaComPageView, OnlyWindowsOfTheBaseClassOutsideTheExclusionListReport)
{
    struct Caso {
        const char* nome;
        std::function<std::unique_ptr<QWidget>()> cria;
    };
    const std::vector<Caso> janelas{
        {"wait window", [] { return std::make_unique<testes::TfrmAguardeVista>(); }},
        {"plain window", [] { return std::make_unique<testes::TFrmConsultaContas>(); }},
        {"name differing only in case", [] { return std::make_unique<testes::TFrmAguardeVista>(); }},
    };
    for (const Caso& caso : janelas) {
        SCOPED_TRACE(caso.nome);
        // Each window is destroyed at the end of its iteration, right after being shown.
        auto janela = caso.cria();
        janela->show();
    }

    // Three windows are shown but one hit is expected, so any hit beyond it makes the size check
    // fail.
    const auto requisicoes = requisicoesAoFinal(1);
    ASSERT_EQ(requisicoes.size(), 1u);
    EXPECT_EQ(requisicoes[0].valor("dl"), "TFrmAguardeVista");
}

TEST_F(JanelaComPageView, DialogsBuiltOnTheBaseReportLikeAnyWindow)
{
    testes::TFrmQuadroGeral janela;
    janela.show();
    const auto requisicoes = requisicoesAoFinal(1);
    ASSERT_EQ(requisicoes.size(), 1u);
    EXPECT_EQ(requisicoes[0].valor("dl"), "TFrmQuadroGeral");
}

TEST_F(JanelaComPageView, ShowingTheMainWindowTwiceReportsTwoPageViews)
{
    testes::TFrmPrincipalKorvane principal;
    principal.show();
    principal.hide();
    // Each show reports again, so the same object shown twice gives two page views.
    principal.show();

    const auto requisicoes = requisicoesAoFinal(2);
    ASSERT_EQ(requisicoes.size(), 2u);
    // sr must look like digits, an x, then digits, and sd must end in "-bits".
    const QRegularExpression resolucao(QStringLiteral("^\\d+x\\d+$"));
    for (const RequisicaoRecebida& hit : requisicoes) {
        EXPECT_EQ(hit.valor("en"), "page_view");
        EXPECT_EQ(hit.valor("dl"), "TFrmPrincipalKorvane");
        EXPECT_EQ(hit.valor("dt"), "TFrmPrincipalKorvane");
        EXPECT_EQ(hit.valor("tid"), analytics::kIdMedicaoPadrao);
        // QARN_VERSION is joined to the space literal at compile time.
        EXPECT_EQ(hit.valor("an"), analytics::kNomeAplicativoPadrao + QStringLiteral(" " QARN_VERSION));
        EXPECT_EQ(hit.valor("uid"), "maria");
        EXPECT_TRUE(resolucao.match(hit.valor("sr")).hasMatch()) << hit.valor("sr").toStdString();
        EXPECT_TRUE(hit.valor("sd").endsWith(QStringLiteral("-bits")));
    }
}

TEST_F(JanelaComPageView, EachViewCarriesTheLoginOfTheMomentAndTheInstallationsNames)
{
    escreveIni(QStringLiteral("measurement_id=G-PREFEITURA1\r\napp_name=SaudePrefeitura\r\n"));
    testes::TFrmPrincipalKorvane principal;
    principal.show();
    // The first hit is awaited before the login changes, so it goes out as "maria".
    ASSERT_TRUE(servidor_.aguarda(1));
    principal.hide();
    data::sessao().SessaoLogin = QStringLiteral("jose");
    principal.show();

    auto requisicoes = requisicoesAoFinal(2);
    ASSERT_EQ(requisicoes.size(), 2u);
    // Sorted by the integer "seg" value because the server may receive the two hits in either
    // order.
    std::sort(requisicoes.begin(), requisicoes.end(),
              [](const auto& a, const auto& b) { return a.valor("seg").toInt() < b.valor("seg").toInt(); });
    EXPECT_EQ(requisicoes[0].valor("uid"), "maria");
    EXPECT_EQ(requisicoes[1].valor("uid"), "jose");
    for (const RequisicaoRecebida& hit : requisicoes) {
        EXPECT_EQ(hit.valor("tid"), "G-PREFEITURA1");
        EXPECT_TRUE(hit.valor("an").startsWith(QStringLiteral("SaudePrefeitura ")));
    }
}

#include "test_intercept_tform.moc"
