#pragma once

#include <QString>

namespace qarn::data::demo {

// Completes the nine base digits of a CPF with its two check digits: "123.456.789-09".
// Characters other than digits in the base are ignored; raises std::invalid_argument when
// the base does not hold exactly nine digits.
QString completarCpf(const QString& base);

// Completes the twelve base digits of a CNPJ (root and branch) with its two check digits:
// "11.222.333/0001-81". Raises std::invalid_argument when the base does not hold twelve digits.
QString completarCnpj(const QString& base);

}  // namespace qarn::data::demo
