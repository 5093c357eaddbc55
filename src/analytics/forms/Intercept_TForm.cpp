/*
 * Keeps one analytics client per process in a function-local slot and reports page views for the
 * program's windows. ObterGoogleAnalytics creates the client on its first call, using the settings
 * file's measurement id and the primary screen's size and depth, and installs
 * LiberarGoogleAnalytics once as a post routine. Every call then refreshes the application name,
 * version and login. ComPaginaVista windows call reportaPaginaVista on each show; it filters the
 * class name through PaginaDaJanela. LiberarGoogleAnalytics empties the slot and waits for running
 * sends.
 */
#include "analytics/forms/Intercept_TForm.h"

#include "analytics/GA_Ajustes.h"
#include "analytics/GA_Envio.h"
#include "analytics/GoogleAnalytics.h"
#include "analytics/PaginaJanela.h"
#include "data/BaseDados.h"
#include "data/Caminhos.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

namespace qarn::analytics {
namespace {

// The one slot that ObterGoogleAnalytics fills and LiberarGoogleAnalytics empties; a
// function-local static is built on first use.
std::shared_ptr<IGoogleAnalytics>& clienteDoProcesso()
{
    static std::shared_ptr<IGoogleAnalytics> cliente;
    return cliente;
}

TAmbienteSistema ambienteComTela()
{
    TAmbienteSistema ambiente = AmbienteDoSistema();
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        // size() is in device-independent pixels, so multiplying by the ratio gives physical
        // pixels: 1280x720 at a ratio of 1.5 reports "1920x1080".
        const QSize pixels = tela->size() * tela->devicePixelRatio();
        ambiente.resolucaoTela = QStringLiteral("%1x%2").arg(pixels.width()).arg(pixels.height());
        ambiente.profundidadeTela = QString::number(tela->depth()) + QStringLiteral("-bits");
    }
    return ambiente;
}

QString versaoDoPrograma()
{
    const QString versao = QCoreApplication::applicationVersion();
    // Falls back to the version compiled in as QARN_VERSION when the application object has no
    // version set.
    return versao.isEmpty() ? QStringLiteral(QARN_VERSION) : versao;
}

}  // namespace

TForm::TForm(QWidget* parent, Qt::WindowFlags flags) : ComPaginaVista<QWidget>(parent, flags)
{
}

void reportaPaginaVista(const QWidget& janela, const QShowEvent& evento)
{
    // A window coming back from minimised gets a show event from the window system; only the
    // program showing it counts as a view.
    if (evento.spontaneous())
        return;
    const QString pagina = PaginaDaJanela(janela.metaObject()->className());
    if (!pagina.isEmpty())
        ObterGoogleAnalytics()->PageView(pagina, pagina);
}

std::shared_ptr<IGoogleAnalytics> ObterGoogleAnalytics()
{
    // The settings file is read on every call, not only when the client is created.
    const TIdentificacaoAnalytics identificacao = LerIdentificacaoAnalytics(ini::IniFile(data::arquivoIni()));
    auto& cliente = clienteDoProcesso();
    if (!cliente) {
        cliente = TGoogleAnalytics::New(identificacao.idMedicao, QString(), ambienteComTela());
        static bool liberacaoInstalada = false;
        // qAddPostRoutine needs a live application object; the static flag keeps the routine to
        // one installation even if the client is released and created again.
        if (!liberacaoInstalada && QCoreApplication::instance() != nullptr) {
            qAddPostRoutine(LiberarGoogleAnalytics);
            liberacaoInstalada = true;
        }
    }
    // Done on every call, so the name, version and login follow the latest settings and sign-on,
    // not only those at creation.
    cliente->AppInfo()->AppName(identificacao.nomeAplicativo)->AppVersion(versaoDoPrograma());
    cliente->UserID(data::sessao().SessaoLogin);
    return cliente;
}

void LiberarGoogleAnalytics()
{
    // Drops only this slot's reference; other holders keep the client alive.
    clienteDoProcesso().reset();
    // Someone else may still hold the client; the end of the program waits for the sends all the same.
    TEnviosEmCurso::instancia().Encerra(kGracaEncerramento);
}

}  // namespace qarn::analytics
