#pragma once

#include <QString>

namespace qarn::text {

// Case changes of the letters A-Z only: the suite's error patterns and identifiers are matched this
// way, so accented letters keep their case (QString::toUpper would change them).
QString maiusculasAscii(QString texto);
QString minusculasAscii(QString texto);

// Every letter by its own upper-case letter, one for one ("ß" stays), as the database's UPPER does
// with the suite's character set: for texts compared with UPPER(column) on the server.
QString maiusculasComoNoBanco(QString texto);

}  // namespace qarn::text
