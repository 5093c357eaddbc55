#pragma once

#include <QString>

namespace qarn::text {

// The text with the letters a-z turned to A-Z and every other character kept: keys and names the
// suite compares this way must not change with the locale or with accented letters.
QString upperAscii(const QString& text);

}  // namespace qarn::text
