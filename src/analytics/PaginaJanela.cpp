#include "analytics/PaginaJanela.h"

#include <QSet>

namespace qarn::analytics {
namespace {

// Waiting, splash, log-in and picker windows of the suite, and the main windows of its other
// modules: shared with those modules, so most of them do not exist in this program.
const QSet<QString>& janelasExcluidas()
{
    static const QSet<QString> nomes{
        QStringLiteral("TfrmAguardeVista"),
        QStringLiteral("TFrmFundo"),
        QStringLiteral("TFrmFundo2"),
        QStringLiteral("TFrmFundo3"),
        QStringLiteral("TFrmFundo4"),
        QStringLiteral("TFrmFundo5"),
        QStringLiteral("TFrmAguarde"),
        QStringLiteral("TFrmPesquisaEmpresa"),
        QStringLiteral("TFrmEspera"),
        QStringLiteral("TFrmSelecionaEntidade"),
        QStringLiteral("TFrmSelEntidade"),
        QStringLiteral("TfrmCarregando"),
        QStringLiteral("TFrmConectando"),
        QStringLiteral("TFrmAtuModulo"),
        QStringLiteral("TFrmDiretorio"),
        QStringLiteral("TFrmSenha"),
        QStringLiteral("TFrmPrincipalCompras"),
        QStringLiteral("TFrmPrincipalPessoal"),
        QStringLiteral("TFrmPrincipalTributos"),
        QStringLiteral("TFrmPrincipalPatrimonio"),
        QStringLiteral("TFrmPrincipalFrotas"),
        QStringLiteral("TFrmPrincipalAlmoxarifado"),
    };
    return nomes;
}

}  // namespace

QString PaginaDaJanela(const char* nomeClasse)
{
    QString nome = QString::fromLatin1(nomeClasse);
    const qsizetype separador = nome.lastIndexOf(QLatin1String("::"));
    if (separador >= 0)
        nome = nome.mid(separador + 2);
    return janelasExcluidas().contains(nome) ? QString() : nome;
}

}  // namespace qarn::analytics
