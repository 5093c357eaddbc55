#include "reports/ModuloQuadroSaude.h"

#include "platform/ui/Aguarde.h"

#include "data/BaseDados.h"
#include "platform/report/Modelos.h"
#include "platform/report/Motor.h"
#include "platform/report/Visualizacao.h"
#include "platform/ui/Interface.h"
#include "reports/AssinaturasRelatorio.h"
#include "reports/uDm_QuadroSaude1_2021.h"
#include "reports/uDm_QuadroSaude2_2021.h"
#include "reports/uDm_QuadroSaude3_2021.h"
#include "reports/uDm_QuadroSaude5_2021.h"

#include <QCoreApplication>

namespace qarn::reports {

namespace {

QByteArray logoDaEntidade(data::Tdm& modulo)
{
    db::Query q(modulo.Conexao);
    q.open(QStringLiteral("SELECT LOGO FROM LOGO WHERE MOSTRA = 'S'") +
           modulo.CADCLI->FiltraDB(QString(), QStringLiteral("AND")));
    return q.next() ? q.value(QStringLiteral("LOGO")).toByteArray() : QByteArray();
}

}  // namespace

ModuloQuadroSaude::ModuloQuadroSaude(QObject* AOwner, const QString& strConn, const QString& modelo)
    : QObject(AOwner), strConn_(strConn)
{
    Relatorio = report::carregaModelo(modelo, this).release();
    Relatorio->setObjectName(QStringLiteral("Relatorio"));
    Relatorio->BeforePrint = [this] { RelatorioBeforePrint(); };
}

ModuloQuadroSaude::~ModuloQuadroSaude()
{
    _Conn.close();
}

db::Connection& ModuloQuadroSaude::conexao()
{
    if (!_Conn.isOpen()) {
        const QString biblioteca = data::dm ? data::dm->Conexao.params().clientLibrary : QString();
        _Conn.open(data::parametrosConexao(strConn_, biblioteca));
    }
    return _Conn;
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
    statements::Geracao g;
    {
        const ui::Aguarde aguarde;
        // Tens of seconds over a large journal: the windows keep painting meanwhile.
        ui::executaForaDaInterface([&] { g = geracao(); });
    }
    motivoRecusa_ = g.gerado ? QString() : g.motivo;
    if (!g.gerado)
        return false;
    // Set also when nothing is shown: a PDF written after this print carries the period too.
    item(QStringLiteral("ppPeriodo"))
        ->setTexto(QStringLiteral("Período: ") + dataIniText + QStringLiteral("  até  ") + dataFimText);
    preencheCabecalho();
    preencheAssinaturas(*this);
    if (imprimir) {
        if (report::Visualizacao* v = report::visualizacao())
            v->mostra(*Relatorio, metadadosPdf());
    }
    return true;
}

void ModuloQuadroSaude::RelatorioBeforePrint()
{
    item(QStringLiteral("ppUnidade"))->setTexto(grUnidIndex != 0 ? QStringLiteral("R$ 1000") : QStringLiteral("R$ 1"));
}

// The client record and the logo are read when the report starts, as the main data module has
// them at that moment.
void ModuloQuadroSaude::preencheCabecalho()
{
    if (!data::dm)
        return;
    const data::TCadCli& cliente = *data::dm->CADCLI;
    item(QStringLiteral("ppCLNT1"))->setTexto(cliente.CLNT1());
    item(QStringLiteral("ppENDERE"))->setTexto(cliente.ENDERECO());
    item(QStringLiteral("ppCGC"))->setTexto(cliente.CNPJ());
    item(QStringLiteral("ppMEXER"))->setTexto(cliente.Exercicio());
    item(QStringLiteral("ppLogo"))->imagem = logoDaEntidade(*data::dm);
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
    return {item(QStringLiteral("ppLblAnexo"))->texto() + QStringLiteral(" - ") +
                item(QStringLiteral("ppTitulo"))->texto(),
            data::dm ? data::dm->CADCLI->CLNT1() : QString(),
            QCoreApplication::applicationName() + QLatin1Char(' ') + QStringLiteral(QARN_VERSION)};
}

void ModuloQuadroSaude::completaRotuloVersao(const QString& sufixo)
{
    if (report::ItemRelatorio* rotulo = item(QStringLiteral("ppLabelVersao")))
        rotulo->setTexto(rotulo->texto() + sufixo);
}

InstalaModulosQuadro::InstalaModulosQuadro()
    : InstalaFabricaModuloQuadro([](int tag, const QString& strConn) {
          return std::unique_ptr<statements::ModuloQuadro>(criaModuloQuadro(tag, strConn).release());
      })
{
}

std::unique_ptr<ModuloQuadroSaude> criaModuloQuadro(int quadro, const QString& strConn)
{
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
    default:
        return nullptr;
    }
}

}  // namespace qarn::reports
