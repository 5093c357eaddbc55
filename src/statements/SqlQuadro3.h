#pragma once

#include <QString>

namespace qarn::statements::q3 {

// Subfunctions typical of health (301 to 306 and 122) and the other subfunctions of function 10.
enum class Secao { Tipicas = 1, Atipicas = 2 };
enum class Coluna { Inicial = 1, Atualizado, Empenhado, Liquidado, Pago };

QString cabecalho(Coluna coluna);
QString clausula(Secao secao, Coluna coluna, const QString& dataFimSql);
QString cauda();
QString aliasValor(Coluna coluna);

}  // namespace qarn::statements::q3
