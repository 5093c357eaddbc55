#pragma once

#include <QString>
#include <span>

namespace qarn::statements::q2 {

// Sections of the earmarked revenues: revenues proper and the earnings of their investments.
enum class Secao { ReceitasVinculadas = 1, AplicacoesFinanceiras = 2 };
enum class Coluna { PrevisaoInicial = 1, PrevisaoAtual, Arrecadado, Deducoes };

// Earmarked revenue codes listed besides those starting with 163.
std::span<const char* const> prefixosDeReceitas();
QString cabecalho(Coluna coluna);
QString clausula(Secao secao, Coluna coluna, const QString& dataFimSql);
QString cauda();
QString aliasValor(Coluna coluna);

}  // namespace qarn::statements::q2
