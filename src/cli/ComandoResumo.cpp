#include "Cli.h"

#include "data/BaseDados.h"
#include "platform/db/Connection.h"

namespace qarn::cli {

void imprimirResumo(data::Tdm& modulo)
{
    data::TCadCli& cad = *modulo.CADCLI;
    db::Query q(modulo.Conexao);
    q.open(QStringLiteral("SELECT COUNT(*) AS N, MIN(DATAE) AS INICIO, MAX(DATAE) AS FIM FROM CONDIA_TCE"));
    q.next();
    out() << "Entidade:    " << cad.CLNT1() << '\n'
          << "CNPJ:        " << cad.CNPJ() << '\n'
          << "Endereço:    " << cad.ENDERECO() << '\n'
          << "Município:   " << cad.CIDADE() << " - " << cad.Estado() << '\n'
          << "Exercício:   " << cad.Exercicio() << '\n'
          << "Base:        " << modulo.Conexao.params().database << '\n'
          << "Lançamentos: " << q.value(QStringLiteral("N")).toLongLong();
    if (!q.isNull(QStringLiteral("INICIO")))
        out() << " (" << q.text(QStringLiteral("INICIO")) << " a " << q.text(QStringLiteral("FIM")) << ")";
    out() << Qt::endl;
}

Comando comandoResumo()
{
    return {QStringLiteral("resumo"),
            QStringLiteral("mostra o cadastro do cliente e o tamanho do diário de uma instalação"),
            QStringLiteral("Uso: saude resumo --instalacao DIR\n"
                           "Abre a base do exercício da instalação (QARN.INI em DIR) como o programa de mesa a abre\n"
                           "e mostra o cadastro do cliente e o número de lançamentos do diário.\n\n"
                           "  --instalacao DIR  pasta que contém o QARN.INI\n"),
            [](QCommandLineParser& p) {
                p.addOption({QStringLiteral("instalacao"), QStringLiteral("pasta"), QStringLiteral("DIR")});
            },
            [](const QCommandLineParser& p) {
                usarInstalacao(exigirInstalacao(p));
                data::verificarBibliotecaCliente();
                data::Tdm modulo;
                imprimirResumo(modulo);
                return int(Sucesso);
            }};
}

}  // namespace qarn::cli
