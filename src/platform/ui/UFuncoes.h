#pragma once

#include <QString>

namespace qarn::ui {

// Checks the program's help file: warns when it is missing, and returns its full path when it is
// there (empty otherwise), so the caller can open it.
QString VerificaAjuda();

}  // namespace qarn::ui
