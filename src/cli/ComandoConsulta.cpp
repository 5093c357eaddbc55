/*
 * The consulta command builds account-query filters from the options, runs ConsultaContas on the
 * installation's connection, and then prints a fixed-width table with a total or writes CSV. All
 * filters, including date checks, are read before the installation is opened. An ErroFiltro raised
 * while ConsultaContas is constructed becomes ErroUso. In CSV mode the rows collect in a memory
 * buffer and go to the file in one write, and the record count goes to stderr, so nothing is
 * written to stdout.
 */
#include "Cli.h"

#include "consulta/ConsultaContas.h"
#include "data/BaseDados.h"
#include "platform/files/Gravacao.h"
#include "platform/text/FormatosBr.h"

#include <QBuffer>

namespace qarn::cli {

namespace {

consulta::FiltrosConsulta filtros(const QCommandLineParser& p)
{
    consulta::FiltrosConsulta f;
    // An option that is not given yields an empty string here.
    f.conta = p.value(QStringLiteral("conta"));
    f.catec = p.value(QStringLiteral("catec"));
    // Each date is invalid when its option is absent; a malformed date raises ErroUso at this
    // point.
    f.de = dataDaOpcao(p, QStringLiteral("de"));
    f.ate = dataDaOpcao(p, QStringLiteral("ate"));
    f.funcao = p.value(QStringLiteral("funcao"));
    f.subfuncaoDe = p.value(QStringLiteral("subfuncao"));
    // The end of the subfunction range comes from subfuncaoAteAoSair, given both the start and the
    // raw --subfuncao-ate text, not straight from the option.
    f.subfuncaoAte = consulta::subfuncaoAteAoSair(f.subfuncaoDe, p.value(QStringLiteral("subfuncao-ate")));
    f.fongrupo = p.value(QStringLiteral("fongrupo"));
    f.vingrupo = p.value(QStringLiteral("vingrupo"));
    f.vincodigo = p.value(QStringLiteral("vincodigo"));
    return f;
}

void imprime(const consulta::ConsultaContas& c)
{
    for (qint64 i = 0; i < c.quantidade(); ++i) {
        const consulta::LinhaConsulta& l = c.linha(i);
        // Every field is padded to a fixed width, and the name is also cut to 40 characters, so
        // the values line up in one right-justified 18-character column.
        out() << l.balco.leftJustified(12) << ' ' << text::formataData(l.datae) << ' ' << l.funcao.leftJustified(3)
              << ' ' << l.subfuncao.leftJustified(4) << ' ' << l.fongrupo.leftJustified(3) << ' '
              << l.vingrupo.leftJustified(3) << ' ' << l.vincodigo.leftJustified(3) << ' ' << l.catec.leftJustified(13)
              << ' ' << l.nome.left(40).leftJustified(40) << ' ' << text::formataValor(l.empenhado).rightJustified(18)
              << '\n';
    }
    // TOTAL is padded to 108 characters before the total, which is right-justified like the row
    // values; the record-count text is trimmed before it is printed.
    out() << QStringLiteral("TOTAL").leftJustified(108) << text::formataValor(c.total()).rightJustified(18) << '\n'
          << consulta::textoRegistros(c.quantidade()).trimmed() << Qt::endl;
}

int executar(const QCommandLineParser& p)
{
    const consulta::FiltrosConsulta f = filtros(p);
    const std::unique_ptr<data::Tdm> modulo = abreInstalacao(p);
    std::unique_ptr<consulta::ConsultaContas> consulta;
    try {
        // Only the constructor is inside the try, so only ErroFiltro from building the query
        // becomes ErroUso; any other error passes through unchanged.
        consulta = std::make_unique<consulta::ConsultaContas>(modulo->Conexao, f);
    } catch (const consulta::ErroFiltro& e) {
        throw ErroUso(e.texto());
    }
    if (!p.isSet(QStringLiteral("csv"))) {
        imprime(*consulta);
        return Sucesso;
    }
    // The QBuffer is opened for writing so that gravaCsv can write into it like a file; data()
    // then holds the whole CSV for one gravaArquivo call.
    QBuffer csv;
    csv.open(QIODevice::WriteOnly);
    consulta::gravaCsv(*consulta, csv);
    files::gravaArquivo(p.value(QStringLiteral("csv")), csv.data());
    err() << consulta::textoRegistros(consulta->quantidade()).trimmed() << Qt::endl;
    return Sucesso;
}

}  // namespace

Comando comandoConsulta()
{
    return {
        QStringLiteral("consulta"),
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
            // Each filter option takes a value named VALOR and uses its own name as its
            // description.
            for (const char* nome : {"conta", "catec", "de", "ate", "funcao", "subfuncao", "subfuncao-ate", "fongrupo",
                                     "vingrupo", "vincodigo", "csv"})
                p.addOption({QString::fromLatin1(nome), QString::fromLatin1(nome), QStringLiteral("VALOR")});
        },
        executar};
}

}  // namespace qarn::cli
