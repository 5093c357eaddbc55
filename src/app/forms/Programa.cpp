#include "app/forms/Programa.h"

#include "reports/forms/UDefineAssina.h"

#include <QApplication>

namespace qarn::app {

namespace {

// Start-up ends here: what stopped it has been shown.
struct InicioInterrompido {};

// The client library check and dm, without which the program cannot go on.
std::unique_ptr<data::Tdm> criaDm(ui::Interface& caixas)
{
    try {
        data::verificarBibliotecaCliente();
        // The application's name, not a display name: Qt would append a display name to every caption.
        QApplication::setApplicationName(QStringLiteral("Módulo Saúde (Plano de Contas Vardex)"));
        return std::make_unique<data::Tdm>();
    } catch (const ui::Fatal& e) {
        caixas.mensagem(e.texto(), e.titulo(), ui::Icone::Erro);
    } catch (const std::exception& e) {
        caixas.erro(ui::textoDoErro(e));
    }
    throw InicioInterrompido();
}

// A module the program can do without: an error creating it is shown and leaves it out.
template <class Criacao>
auto criaOuMostraErro(ui::Interface& caixas, const Criacao& criacao) -> decltype(criacao())
{
    try {
        return criacao();
    } catch (const std::exception& e) {
        caixas.erro(ui::textoDoErro(e));
        return nullptr;
    }
}

void abreAssinaturas(QWidget* pai)
{
    reports::TFDefineAssina janela(*data::dm, pai);
    janela.exec();
}

}  // namespace

Programa::Programa()
    : caixas(), instalaCaixas(caixas), dm(criaDm(caixas)), janelaAguarde(), visualizacao(),
      instalaVisualizacao(visualizacao), modulosQuadro(), definicaoAssinaturas(abreAssinaturas),
      principal(std::make_unique<TFrmPrincipalKorvane>()),
      // The exception translator is held but not installed: errors nobody catches show their own text.
      frmAppException(
          criaOuMostraErro(caixas, [] { return std::make_unique<audit::TfrmAppException>(&audit::frmAppException); })),
      dmBase(criaOuMostraErro(caixas, [] { return std::make_unique<data::TdmBase>(&data::dmBase); })),
      dmNewLog(criaOuMostraErro(caixas,
                                [this] {
                                    auto log = std::make_unique<audit::TdmNewLog>(&audit::dmNewLog);
                                    log->setConexaoProjeto(&dm->Conexao);
                                    return log;
                                })),
      dmRelatorios(std::make_unique<reports::TdmRelatorios>(*dm)),
      FRelatorio(std::make_unique<reports::TFRelatorio>(*dmRelatorios, principal.get())),
      FRelatorioImp(std::make_unique<reports::TFRelatorioImp>(principal.get())),
      janelaGerenciador([this](const QString& formulario, const QString& arquivo, reports::ModuloQuadroSaude& r) {
          return FRelatorio->abre(formulario, arquivo, r);
      }),
      escolhaLayout(
          [this](const std::vector<reports::LayoutGuardado>& padroes) { return FRelatorioImp->escolhe(padroes); })
{
}

std::unique_ptr<Programa> iniciaPrograma()
{
    try {
        return std::unique_ptr<Programa>(new Programa);
    } catch (const InicioInterrompido&) {
        return nullptr;
    }
}

}  // namespace qarn::app
