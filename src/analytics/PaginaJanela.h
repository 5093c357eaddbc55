#pragma once

#include <QString>

namespace qarn::analytics {

// The page a shown window reports: its class name without namespaces (the name the suite's
// analytics knows it by); empty when the class is one of the windows that are never reported
// (the names are compared exactly, case included).
QString PaginaDaJanela(const char* nomeClasse);

}  // namespace qarn::analytics
