/*
 * Implements the ordered parameter list on a plain vector with linear search, and encodes a list
 * into a query string.
 */
#include "analytics/GA_Parametros.h"

#include <QUrl>
#include <algorithm>

namespace qarn::analytics {

TListaParametros::TListaParametros(std::initializer_list<Par> pares)
{
    // Goes through Define, so {{"a","1"},{"b",""},{"a","2"}} leaves only a=2.
    for (const Par& par : pares)
        Define(par.first, par.second);
}

std::vector<TListaParametros::Par>::iterator TListaParametros::procura(const QString& nome)
{
    return std::find_if(pares_.begin(), pares_.end(), [&](const Par& par) { return par.first == nome; });
}

void TListaParametros::Define(const QString& nome, const QString& valor)
{
    const auto existente = procura(nome);
    // A name is removed only if present; an empty value for an absent name changes nothing.
    if (valor.isEmpty()) {
        if (existente != pares_.end())
            pares_.erase(existente);
    } else if (existente != pares_.end()) {
        existente->second = valor;
    } else {
        pares_.emplace_back(nome, valor);
    }
}

QString TListaParametros::Valor(const QString& nome) const
{
    for (const Par& par : pares_)
        if (par.first == nome)
            return par.second;
    // Empty values are never stored, so an empty result means the name is absent.
    return {};
}

bool TListaParametros::Contem(const QString& nome) const
{
    return std::any_of(pares_.begin(), pares_.end(), [&](const Par& par) { return par.first == nome; });
}

QByteArray MontaConsulta(const TListaParametros& lista)
{
    QByteArray consulta;
    for (const auto& [nome, valor] : lista.Pares()) {
        if (!consulta.isEmpty())
            consulta += '&';
        // For example, "ep.x" with the value "a&b=c" gives "ep.x=a%26b%3Dc"; an empty list gives
        // an empty array.
        consulta += QUrl::toPercentEncoding(nome) + '=' + QUrl::toPercentEncoding(valor);
    }
    return consulta;
}

}  // namespace qarn::analytics
