#include "Cli.h"

#include "data/BaseDados.h"
#include "data/FormatosBr.h"
#include "windows/ConsultaContas.h"

#include <QSaveFile>

namespace qarn::cli {

namespace {

QDate dataOpcional(const QCommandLineParser& p, const QString& opcao)
{
    if (!p.isSet(opcao))
        return QDate();
    const QDate d = data::leData(p.value(opcao));
    if (!d.isValid())
        throw ErroUso(QStringLiteral("Data inválida em --%1: %2 (use DD/MM/AAAA).").arg(opcao, p.value(opcao)));
    return d;
}

windows::FiltrosConsulta filtros(const QCommandLineParser& p)
{
    windows::FiltrosConsulta f;
    f.conta = p.value(QStringLiteral("conta"));
    f.catec = p.value(QStringLiteral("catec"));
    f.de = dataOpcional(p, QStringLiteral("de"));
    f.ate = dataOpcional(p, QStringLiteral("ate"));
    f.funcao = p.value(QStringLiteral("funcao"));
    f.subfuncaoDe = p.value(QStringLiteral("subfuncao"));
    f.subfuncaoAte = windows::subfuncaoAteAoSair(f.subfuncaoDe, p.value(QStringLiteral("subfuncao-ate")));
    f.fongrupo = p.value(QStringLiteral("fongrupo"));
    f.vingrupo = p.value(QStringLiteral("vingrupo"));
    f.vincodigo = p.value(QStringLiteral("vincodigo"));
    return f;
}

void imprime(windows::ConsultaContas& c)
{
    for (auto pagina = c.proximas(2000); !pagina.empty(); pagina = c.proximas(2000)) {
        for (const windows::LinhaConsulta& l : pagina)
            out() << l.balco.leftJustified(12) << ' ' << data::formataData(l.datae) << ' ' << l.funcao.leftJustified(3)
                  << ' ' << l.subfuncao.leftJustified(4) << ' ' << l.fongrupo.leftJustified(3) << ' '
                  << l.vingrupo.leftJustified(3) << ' ' << l.vincodigo.leftJustified(3) << ' '
                  << l.catec.leftJustified(13) << ' ' << l.nome.left(40).leftJustified(40) << ' '
                  << data::formataValor(l.empenhado).rightJustified(18) << '\n';
    }
    out() << QStringLiteral("TOTAL").leftJustified(108) << data::formataValor(c.total()).rightJustified(18) << '\n'
          << windows::textoRegistros(c.quantidade()).trimmed() << Qt::endl;
}

int executar(const QCommandLineParser& p)
{
    const windows::FiltrosConsulta f = filtros(p);
    usarInstalacao(exigirInstalacao(p));
    data::verificarBibliotecaCliente();
    data::Tdm modulo;
    std::unique_ptr<windows::ConsultaContas> consulta;
    try {
        consulta = std::make_unique<windows::ConsultaContas>(modulo.Conexao, f);
    } catch (const windows::ErroFiltro& e) {
        throw ErroUso(e.texto());
    }
    if (!p.isSet(QStringLiteral("csv"))) {
        imprime(*consulta);
        return Sucesso;
    }
    QSaveFile arquivo(p.value(QStringLiteral("csv")));
    if (!arquivo.open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                     .arg(arquivo.fileName(), arquivo.errorString())
                                     .toStdString());
    windows::gravaCsv(*consulta, arquivo);
    if (!arquivo.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                     .arg(arquivo.fileName(), arquivo.errorString())
                                     .toStdString());
    err() << windows::textoRegistros(consulta->quantidade()).trimmed() << Qt::endl;
    return Sucesso;
}

}  // namespace

Comando comandoConsulta()
{
    return {QStringLiteral("consulta"),
            QStringLiteral("soma o empenhado do diário por conta, data, função e classificação"),
            QStringLiteral("Uso: saude consulta --instalacao DIR [--conta P] [--catec P] [--de D --ate D] [--funcao N]\n"
                           "                     [--subfuncao N [--subfuncao-ate N]] [--fongrupo P] [--vingrupo P]\n"
                           "                     [--vincodigo P] [--csv ARQUIVO]\n"
                           "Soma o empenhado (créditos menos débitos) dos lançamentos do diário que têm conta, agrupado\n"
                           "por conta, data, função, subfunção, fonte, vínculo e categoria, e mostra o total.\n\n"
                           "  --conta P, --catec P, --fongrupo P, --vingrupo P, --vincodigo P\n"
                           "                      começo do código (prefixo)\n"
                           "  --de D --ate D      período (DD/MM/AAAA); só vale com as duas datas\n"
                           "  --funcao N          função (número)\n"
                           "  --subfuncao N       subfunção, ou início da faixa com --subfuncao-ate N\n"
                           "  --csv ARQUIVO       grava as linhas para planilha (';' e vírgula decimal)\n"),
            [](QCommandLineParser& p) {
                p.addOption({QStringLiteral("instalacao"), QStringLiteral("pasta"), QStringLiteral("DIR")});
                for (const char* nome : {"conta", "catec", "de", "ate", "funcao", "subfuncao", "subfuncao-ate",
                                         "fongrupo", "vingrupo", "vincodigo", "csv"})
                    p.addOption({QString::fromLatin1(nome), QString::fromLatin1(nome), QStringLiteral("VALOR")});
            },
            executar};
}

}  // namespace qarn::cli
