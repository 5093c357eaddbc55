/*
 * Reads the installation's "analytics" settings into plain structs. Place, country and first_open
 * are written back with their defaults when absent, so later runs read what this run used; a
 * failed write is swallowed and the default is still returned. The collector url and the
 * identification fall back to their defaults when read empty, without writing anything.
 */
#include "analytics/GA_Ajustes.h"

#include "data/BaseDados.h"

namespace qarn::analytics {
namespace {

const QString kSecao = QStringLiteral("analytics");

// A default that cannot be written is still used for this run.
void gravaPadrao(ini::IniFile& arquivo, const QString& chave, const QString& padrao)
{
    try {
        arquivo.writeString(kSecao, chave, padrao);
    } catch (const ini::IniError&) {
    }
}

QString leOuGravaPadrao(ini::IniFile& arquivo, const QString& chave, const QString& padrao)
{
    // A present key wins even when blank; only an absent one gets the default.
    if (std::optional<QString> valor = arquivo.find(kSecao, chave))
        return *std::move(valor);
    gravaPadrao(arquivo, chave, padrao);
    return padrao;
}

bool lePrimeiraVisita(ini::IniFile& arquivo)
{
    const QString chave = QStringLiteral("first_open");
    const std::optional<QString> valor = arquivo.find(kSecao, chave);
    if (!valor) {
        // Writing "N" ends the first visit: this run reports one, the next reads "N" and does not.
        gravaPadrao(arquivo, chave, QStringLiteral("N"));
        return true;
    }
    // Only an exact "S" counts; "s" or anything else is not a first visit.
    return *valor == QLatin1String("S");
}

QString leNaoVazio(const ini::IniFile& arquivo, const QString& chave, const QString& padrao)
{
    const QString valor = arquivo.readString(kSecao, chave);
    return valor.isEmpty() ? padrao : valor;
}

}  // namespace

TLocalCliente localDoCliente()
{
    if (data::dm == nullptr || !data::dm->CADCLI)
        return {};
    return {data::dm->CADCLI->CIDADE(), data::dm->CADCLI->Estado()};
}

TAjustesAnalytics LerAjustesAnalytics(ini::IniFile& arquivo, const TLocalCliente& local)
{
    TAjustesAnalytics ajustes;
    ajustes.cidade = leOuGravaPadrao(arquivo, QStringLiteral("cidade"), local.cidade);
    ajustes.estado = leOuGravaPadrao(arquivo, QStringLiteral("estado"), local.estado);
    ajustes.pais = leOuGravaPadrao(arquivo, QStringLiteral("pais"), QStringLiteral("Brasil"));
    ajustes.primeiraVisita = lePrimeiraVisita(arquivo);
    ajustes.url = leNaoVazio(arquivo, QStringLiteral("url"), kUrlColetaPadrao);
    // Case-insensitive: "N" or "n" turns analytics off; any other text leaves it on.
    ajustes.ativo =
        arquivo.readString(kSecao, QStringLiteral("ativo")).compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
    return ajustes;
}

TIdentificacaoAnalytics LerIdentificacaoAnalytics(const ini::IniFile& arquivo)
{
    return {leNaoVazio(arquivo, QStringLiteral("measurement_id"), kIdMedicaoPadrao),
            leNaoVazio(arquivo, QStringLiteral("app_name"), kNomeAplicativoPadrao)};
}

}  // namespace qarn::analytics
