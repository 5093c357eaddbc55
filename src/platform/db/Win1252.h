#pragma once

#include <QByteArray>
#include <QString>

namespace qarn::db {

// The database speaks Windows-1252. The five bytes the code page leaves undefined (81 8D 8F 90 9D)
// decode to the C1 code points of the same value, so that every stored byte survives a round
// trip; characters the code page cannot hold are written as '?'.
QString fromWin1252(const QByteArray& bytes);
QString fromWin1252(const char* data, int size);
QByteArray toWin1252(const QString& text);
// True when every character of the text can be stored in the database unchanged.
bool fitsWin1252(const QString& text);

}  // namespace qarn::db
