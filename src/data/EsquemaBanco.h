#pragma once

#include <QString>

namespace qarn::data {

// The DDL of the fiscal-year database, as the program carries it: what the demo and the tests
// create their databases from.
QString scriptDoEsquema();

}  // namespace qarn::data
