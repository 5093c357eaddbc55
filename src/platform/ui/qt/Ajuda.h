#pragma once

namespace qarn::ui {

// Opens the module's help file with the system's viewer; a missing file was already reported.
void abreAjuda();

}  // namespace qarn::ui
