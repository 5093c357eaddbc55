#pragma once

#include "analytics/GA_Ajustes.h"
#include "analytics/GA_Envio.h"
#include "analytics/GA_Interfaces.h"
#include "platform/Erro.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace qarn::analytics {

// A hit asked of a client that cannot send it; the text is shown as it stands.
class ErroAnalytics : public Erro {
public:
    explicit ErroAnalytics(const QString& texto);
};

// What a hit says about the machine; empty items are left out of the hit.
struct TAmbienteSistema {
    QString nomeSistema;        // "uap"
    QString compilacaoSistema;  // "uapv"
    QString resolucaoTela;      // "sr": width + "x" + height in pixels
    QString profundidadeTela;   // "sd": bits per pixel + "-bits"
};
// The running system's name and build. The screen is the window layer's to fill in.
TAmbienteSistema AmbienteDoSistema();

// The local wall-clock time in seconds since 1970-01-01 00:00, counted as if it were UTC.
qint64 SegundosUnixLocais();
// Ten random digits, the first from 1 to 7 and the others from 0 to 8, then "." and the seconds.
QString NovoClienteID(qint64 segundos);

// What every hit reads: ids, counters, settings and the application record. The client and its
// running hits share it, so a hit in flight never keeps the client itself alive: the client ends,
// with its grace, on the thread that lets go of it last.
struct TEstadoCliente {
    TEstadoCliente(const QString& AGooglePropertyID, const QString& AUserID, const TAmbienteSistema& AAmbiente,
                   const TAjustesAnalytics& AAjustes, std::shared_ptr<IGoogleAppInfo> AAppInfo);

    QString le(const QString& campo) const;
    void grava(QString& campo, const QString& valor);

    // The common keys in their order; counts the hit. `ultimoHitAnterior` is the last-hit time the
    // "_ss" comparison sees.
    void PreparaParametros(TListaParametros& AParams, qint64 ultimoHitAnterior);
    // The request of a prepared hit with Body as event parameters; empty when the hit must not go
    // out (the user "MASTER").
    std::optional<TRequisicaoHit> MontaRequisicao(const TListaParametros& AParams, const TListaParametros& Body) const;

    const qint64 FSessaoID;
    mutable std::mutex FTrava;  // the texts the owner may change while hits read them
    QString FGooglePropertyID;
    QString FClienteID;
    QString FUserID;
    QString FURL;
    const TAmbienteSistema FAmbiente;
    const TAjustesAnalytics FAjustes;
    const std::shared_ptr<IGoogleAppInfo> FAppInfo;
    std::atomic<bool> FPrimeiraVisita;
    std::atomic<quint64> FContador{0};
    std::atomic<qint64> FUltimoHit{0};
};

// The usage-analytics client: one per process, shared by every hit.
class TGoogleAnalytics final : public IGoogleAnalytics, public std::enable_shared_from_this<TGoogleAnalytics> {
public:
    // The process's client: the first call while none lives creates it, reading section
    // "analytics" of the installation settings file; later calls only set property id and user id.
    static std::shared_ptr<IGoogleAnalytics> New(const QString& AGooglePropertyID, const QString& AUserID);
    static std::shared_ptr<IGoogleAnalytics> New(const QString& AGooglePropertyID, const QString& AUserID,
                                                 const TAmbienteSistema& AAmbiente);

    // Use New; public for make_shared.
    TGoogleAnalytics(const QString& AGooglePropertyID, const QString& AUserID, const TAmbienteSistema& AAmbiente,
                     const TAjustesAnalytics& AAjustes);
    // Gives running sends kGracaEncerramento to finish, then cuts them short.
    ~TGoogleAnalytics() override;

    QString GooglePropertyID() const override;
    std::shared_ptr<IGoogleAnalytics> GooglePropertyID(const QString& AValue) override;
    QString ClienteID() const override;
    std::shared_ptr<IGoogleAnalytics> ClienteID(const QString& AValue) override;
    QString UserID() const override;
    std::shared_ptr<IGoogleAnalytics> UserID(const QString& AValue) override;
    QString SystemPlatform() const override { return FEstado->FAmbiente.nomeSistema; }
    QString ScreenResolution() const override { return FEstado->FAmbiente.resolucaoTela; }
    QString URL() const override;
    std::shared_ptr<IGoogleAnalytics> URL(const QString& AValue) override;
    std::shared_ptr<IGoogleAppInfo> AppInfo() const override { return FEstado->FAppInfo; }

    std::shared_ptr<IGoogleAnalytics> Event(const QString& AAction, const TListaParametros& AParams) override;
    std::shared_ptr<IGoogleAnalytics> Exception(const QString& ADescription, bool AIsFatal) override;
    std::shared_ptr<IGoogleAnalytics> ScreenView(const QString& AScreenName) override;
    std::shared_ptr<IGoogleAnalytics> PageView(const QString& APage, const QString& ATitle) override;
    std::shared_ptr<IGoogleAnalytics> FirstVisit(const QString& APage, const QString& ATitle) override;
    std::shared_ptr<IGoogleAnalytics> FormOpen(const QString& pFormName) override;
    std::shared_ptr<IGoogleAnalytics> StartSession(const QString& APage, const QString& ATitle) override;
    std::shared_ptr<IGoogleAnalytics> EndSession() override;

    void PrepareParams(TListaParametros& AParams) override;
    void SendRequest(const TListaParametros& AParams, const TListaParametros& Body) override;

    // Off by the installation's "ativo=N": hits start no thread and send nothing.
    bool Ativo() const { return FEstado->FAjustes.ativo; }
    const std::shared_ptr<TEstadoCliente>& Estado() const { return FEstado; }

private:
    void ChecaPropriedade() const;
    void RegistraHit();

    const std::shared_ptr<IGoogleAnalyticsFactory> FFactory;
    const std::shared_ptr<TEstadoCliente> FEstado;
};

}  // namespace qarn::analytics
