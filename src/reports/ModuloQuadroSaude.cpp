/*
 * Shared base of the health statement report modules. A template arrives as JSON and is parsed
 * into a report::Relatorio. It is refused unless it carries the module's bands, items, sub-reports
 * and data pipelines plus the common header items, and it then replaces the current report. A
 * print loads the entity's stored layout and runs the generation off the interface thread behind a
 * wait window. It then fills the period, the header and the signatures, and either shows the
 * preview or leaves the report ready for gravaPdf. periodo_ and sufixoVersao_ are kept across
 * template swaps, so a new template shown in the preview is refilled the same way.
 * criaModuloQuadro picks the module class by statement number.
 */
#include "reports/ModuloQuadroSaude.h"

#include "platform/ui/Aguarde.h"

#include "data/BaseDados.h"
#include "platform/report/Modelos.h"
#include "platform/report/Motor.h"
#include "platform/report/Visualizacao.h"
#include "platform/text/CaixaDeLetras.h"
#include "platform/ui/Interface.h"
#include "reports/AssinaturasRelatorio.h"
#include "reports/UdmRelatorios.h"
#include "reports/uDm_QuadroSaude1_2021.h"
#include "reports/uDm_QuadroSaude2_2021.h"
#include "reports/uDm_QuadroSaude3_2021.h"
#include "reports/uDm_QuadroSaude5_2021.h"

#include <QCoreApplication>
#include <QFile>
#include <array>
#include <utility>

namespace qarn::reports {

namespace {

// The items of the common page header and of the PDF's title, which every design must carry.
constexpr std::array<const char*, 9> kItensDoCabecalho{"ppPeriodo", "ppUnidade", "ppCLNT1",    "ppENDERE", "ppCGC",
                                                       "ppMEXER",   "ppLogo",    "ppLblAnexo", "ppTitulo"};

QStringList pipelinesDe(const report::Relatorio& r)
{
    // The main report's pipeline plus those of every nested sub-report found among its children.
    QStringList nomes{r.pipeline};
    for (const report::Relatorio* sub : r.findChildren<report::Relatorio*>())
        nomes << sub->pipeline;
    return nomes;
}

QByteArray logoDaEntidade(data::Tdm& modulo)
{
    db::Query q(modulo.Conexao);
    q.open(QStringLiteral("SELECT LOGO FROM LOGO WHERE MOSTRA = 'S'") +
           modulo.CADCLI->FiltraDB(QString(), QStringLiteral("AND")));
    // The first logo marked to be shown under the client filter; no row gives an empty image.
    return q.next() ? q.value(QStringLiteral("LOGO")).toByteArray() : QByteArray();
}

QString linhaDoPeriodo(const QString& dataIniText, const QString& dataFimText)
{
    // Two spaces on each side of "até" separate the two dates given as text.
    return QStringLiteral("Período: ") + dataIniText + QStringLiteral("  até  ") + dataFimText;
}

}  // namespace

ModuloQuadroSaude::ModuloQuadroSaude(QObject* AOwner, const QString& strConn, const QString& modelo)
    : QObject(AOwner), modelo_(modelo), strConn_(strConn)
{
}

ModuloQuadroSaude::~ModuloQuadroSaude()
{
    _Conn.close();
}

db::Connection& ModuloQuadroSaude::conexao()
{
    // Opened on first use only; the client library is copied from the main module's connection
    // when there is one.
    if (!_Conn.isOpen()) {
        const QString biblioteca = data::dm ? data::dm->Conexao.params().clientLibrary : QString();
        _Conn.open(data::parametrosConexao(strConn_, biblioteca));
    }
    return _Conn;
}

QString ModuloQuadroSaude::chaveFormulario() const
{
    const QString classe = QString::fromLatin1(metaObject()->className());
    // Only the last part of the class name is kept, after the final colon, so
    // "qarn::reports::TdmQuadroSaude1_2021" gives "TDMQUADROSAUDE1_2021".
    return text::maiusculasAscii(classe.mid(classe.lastIndexOf(QLatin1Char(':')) + 1));
}

QString ModuloQuadroSaude::chaveComponente() const
{
    return text::maiusculasAscii(Relatorio->objectName());
}

QByteArray ModuloQuadroSaude::modeloOriginal() const
{
    QFile recurso(modelo_);
    if (!recurso.open(QIODevice::ReadOnly))
        throw report::ErroModelo(QStringLiteral("O layout original %1 não está no programa.").arg(modelo_));
    return recurso.readAll();
}

QStringList ModuloQuadroSaude::pecasQueFaltam(const report::Relatorio& r) const
{
    const PecasDoModelo pecas = pecasExigidas();
    QStringList faltam;
    for (const char* nome : pecas.bandas)
        if (!r.findChild<report::Banda*>(QLatin1String(nome)))
            faltam << QStringLiteral("a banda \"%1\"").arg(QLatin1String(nome));
    // Each template must carry the common header items plus the module's own.
    std::vector<const char*> itens(kItensDoCabecalho.begin(), kItensDoCabecalho.end());
    itens.insert(itens.end(), pecas.itens.begin(), pecas.itens.end());
    for (const char* nome : itens)
        if (!r.item(QLatin1String(nome)))
            faltam << QStringLiteral("o item \"%1\"").arg(QLatin1String(nome));
    for (const char* nome : pecas.subRelatorios) {
        const report::ItemRelatorio* sub = r.item(QLatin1String(nome));
        // A name that exists but is not a sub-report counts as missing.
        if (!sub || !sub->subRelatorio())
            faltam << QStringLiteral("o sub-relatório \"%1\"").arg(QLatin1String(nome));
    }
    const QStringList pipelines = pipelinesDe(r);
    for (const char* nome : pecas.pipelines)
        if (!pipelines.contains(QLatin1String(nome)))
            faltam << QStringLiteral("os dados \"%1\"").arg(QLatin1String(nome));
    return faltam;
}

std::unique_ptr<report::Relatorio> ModuloQuadroSaude::leModelo(const QByteArray& modelo) const
{
    std::unique_ptr<report::Relatorio> r = report::relatorioDeJson(modelo);
    const QStringList faltam = pecasQueFaltam(*r);
    // All missing pieces are listed together, e.g. "não tem a banda "X", o item "Y"".
    if (!faltam.isEmpty())
        throw report::ErroModelo(QStringLiteral("O modelo de relatório não é deste demonstrativo: não tem %1.")
                                     .arg(faltam.join(QStringLiteral(", "))));
    return r;
}

void ModuloQuadroSaude::confereModelo(const QByteArray& modelo) const
{
    // The parsed report is discarded; only the exception matters here.
    leModelo(modelo);
}

void ModuloQuadroSaude::usaModelo(const QByteArray& modelo)
{
    std::unique_ptr<report::Relatorio> novo = leModelo(modelo);
    // Owned by this module through the QObject tree.
    novo->setParent(this);
    // COMPONENTE stays the same whatever name the template gives its report.
    novo->setObjectName(QStringLiteral("Relatorio"));
    // The old report is deleted only after the new one has been fully checked; a refused template
    // leaves the current one in place.
    delete std::exchange(Relatorio, novo.release());
    Relatorio->BeforePrint = [this] { RelatorioBeforePrint(); };
    ligaModelo();
    // The version suffix is added again, because a fresh template has only its own label text.
    if (report::ItemRelatorio* rotulo = item(QStringLiteral("ppLabelVersao")))
        rotulo->setTexto(rotulo->texto() + sufixoVersao_);
}

void ModuloQuadroSaude::usaModeloOriginal()
{
    usaModelo(modeloOriginal());
}

void ModuloQuadroSaude::usaModeloNaPrevia(const QByteArray& modelo)
{
    usaModelo(modelo);
    // An empty period means no print has run yet, so there are no figures to fill in.
    if (!periodo_.isEmpty())
        preencheImpressao();
}

void ModuloQuadroSaude::preencheImpressao()
{
    // Header items are present, since leModelo refuses templates without them.
    item(QStringLiteral("ppPeriodo"))->setTexto(periodo_);
    preencheCabecalho();
    preencheAssinaturas(*this);
}

report::Banda* ModuloQuadroSaude::banda(const QString& nome) const
{
    return Relatorio->findChild<report::Banda*>(nome);
}

report::ItemRelatorio* ModuloQuadroSaude::item(const QString& nome) const
{
    return Relatorio->item(nome);
}

bool ModuloQuadroSaude::imprimeGerado(const QString& dataIniText, const QString& dataFimText, bool imprimir,
                                      const std::function<statements::Geracao()>& geracao)
{
    motivoRecusa_.clear();
    periodo_.clear();
    // The stored default layout is installed before generating, so the figures land in the design
    // that prints.
    carregaLayoutGuardado();
    statements::Geracao g;
    {
        const ui::Aguarde aguarde;
        // Tens of seconds over a large journal: the windows keep painting meanwhile.
        ui::executaForaDaInterface([&] { g = geracao(); });
    }
    // On refusal the reason is kept for the caller and nothing is filled or shown.
    motivoRecusa_ = g.gerado ? QString() : g.motivo;
    if (!g.gerado)
        return false;
    // Set also when nothing is shown: a PDF written after this print carries the period too.
    periodo_ = linhaDoPeriodo(dataIniText, dataFimText);
    preencheImpressao();
    if (imprimir) {
        if (report::Visualizacao* v = report::visualizacao())
            v->mostra(*Relatorio, metadadosPdf());
    }
    return true;
}

// The layout store is on the main data module; without one (a module printed on its own) the
// design in use prints.
void ModuloQuadroSaude::carregaLayoutGuardado()
{
    if (data::dm)
        TdmRelatorios(*data::dm).CarregarLayoutPadrao(*this, chaveFormulario());
}

void ModuloQuadroSaude::RelatorioBeforePrint()
{
    // A non-zero unit index reports in thousands of reais.
    item(QStringLiteral("ppUnidade"))->setTexto(grUnidIndex != 0 ? QStringLiteral("R$ 1000") : QStringLiteral("R$ 1"));
}

// The client record and the logo are read when the report starts, as the main data module has
// them at that moment.
void ModuloQuadroSaude::preencheCabecalho()
{
    // Without a main data module the header keeps the template's texts.
    if (!data::dm)
        return;
    const data::TCadCli& cliente = *data::dm->CADCLI;
    item(QStringLiteral("ppCLNT1"))->setTexto(cliente.CLNT1());
    item(QStringLiteral("ppENDERE"))->setTexto(cliente.ENDERECO());
    item(QStringLiteral("ppCGC"))->setTexto(cliente.CNPJ());
    item(QStringLiteral("ppMEXER"))->setTexto(cliente.Exercicio());
    // The logo from logoDaEntidade; the image is empty when none is marked.
    item(QStringLiteral("ppLogo"))->imagem = logoDaEntidade(*data::dm);
}

// Copying the tables takes no time: no wait window, nothing off the interface thread.
void ModuloQuadroSaude::imprimeTabelas(const QString& dataIniText, const QString& dataFimText,
                                       statements::TabelasDosQuadros& tabelas)
{
    motivoRecusa_.clear();
    carregaLayoutGuardado();
    recebeTabelas(tabelas);
    periodo_ = linhaDoPeriodo(dataIniText, dataFimText);
    preencheImpressao();
}

// A statement table is a few hundred rows: its data packet carries the fields and rows whole.
void ModuloQuadroSaude::copiaTabela(dataset::ClientDataSet& origem, dataset::ClientDataSet& destino)
{
    // The XML round-trip copies fields and rows together; the index is set again and the cursor
    // put on the first row.
    destino.loadFromXml(origem.saveToXml());
    destino.setIndexFieldNames(origem.indexFieldNames());
    destino.first();
}

std::vector<report::Pagina> ModuloQuadroSaude::paginas()
{
    return report::geraPaginas(*Relatorio);
}

int ModuloQuadroSaude::gravaPdf(const QString& arquivo)
{
    return report::gravaPdf(*Relatorio, arquivo, metadadosPdf());
}

report::MetadadosPdf ModuloQuadroSaude::metadadosPdf() const
{
    // PDF metadata: "annex - title" as the title, the client name as author (empty without a main
    // module), and application name plus version as creator.
    return {item(QStringLiteral("ppLblAnexo"))->texto() + QStringLiteral(" - ") +
                item(QStringLiteral("ppTitulo"))->texto(),
            data::dm ? data::dm->CADCLI->CLNT1() : QString(),
            QCoreApplication::applicationName() + QLatin1Char(' ') + QStringLiteral(QARN_VERSION)};
}

void ModuloQuadroSaude::completaRotuloVersao(const QString& sufixo)
{
    // Accumulated so that usaModelo can reapply the whole suffix after a template swap.
    sufixoVersao_ += sufixo;
    if (report::ItemRelatorio* rotulo = item(QStringLiteral("ppLabelVersao")))
        rotulo->setTexto(rotulo->texto() + sufixo);
}

InstalaModulosQuadro::InstalaModulosQuadro()
    : InstalaFabricaModuloQuadro([](int tag, const QString& strConn) {
          // Adapts the derived pointer to the statement layer's base type; an unknown number stays
          // null.
          return std::unique_ptr<statements::ModuloQuadro>(criaModuloQuadro(tag, strConn).release());
      }),
      gerenciador_([](statements::ModuloQuadro& modulo) {
          // A module that is not a ModuloQuadroSaude makes this reference cast throw
          // std::bad_cast.
          auto& relatorio = dynamic_cast<ModuloQuadroSaude&>(modulo);
          if (data::dm)
              TdmRelatorios(*data::dm).AbrirGerenciadorLayout(relatorio.chaveFormulario(), QString(), relatorio);
      })
{
}

std::unique_ptr<ModuloQuadroSaude> criaModuloQuadro(int quadro, const QString& strConn)
{
    // Created without a Qt owner: the returned unique_ptr alone owns the module.
    QObject* const AOwner = nullptr;
    switch (quadro) {
    case 1:
        return std::make_unique<TdmQuadroSaude1_2021>(AOwner, strConn);
    case 2:
        return std::make_unique<TdmQuadroSaude2_2021>(AOwner, strConn);
    case 3:
        return std::make_unique<TdmQuadroSaude3_2021>(AOwner, strConn);
    case 5:
        return std::make_unique<TdmQuadroSaude5_2021>(AOwner, strConn);
    // Any other number, such as 4, has no module and yields null.
    default:
        return nullptr;
    }
}

}  // namespace qarn::reports
