#pragma once

#include <QString>
#include <QStringList>

namespace qarn::statements::q1 {

// Line groups of the tax-revenue base, each with its revenue-code prefixes.
enum class Grupo { Impostos, DividaAtiva, JurosMultas, Federais, Estaduais };

// Columns of a data group: initial forecast, updated forecast, collection, deductions.
enum class Coluna { PrevisaoInicial = 1, PrevisaoAtual, Arrecadado, Deducoes };

QStringList prefixos(Grupo grupo, bool novoLayout);
QString cabecalho(Coluna coluna);
QString clausula(Grupo grupo, Coluna coluna, const QString& dataFimSql, bool novoLayout);
QString cauda();
// Alias under which each column query returns its amount.
QString aliasValor(Coluna coluna);

}  // namespace qarn::statements::q1
