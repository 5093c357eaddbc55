#pragma once

#include <QString>

namespace qarn::files {

// The executable's folder, or the folder named by QARN_HOME when set; with a trailing separator.
// Without an application object the current folder stands for the executable's.
QString programFolder();

}  // namespace qarn::files
