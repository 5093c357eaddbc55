#pragma once

namespace qarn::app {

// Opens the module's help file with the system's viewer; a missing file was already reported.
void abreAjuda();

}  // namespace qarn::app
