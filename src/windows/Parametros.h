#pragma once

#include <QString>

// Where statement 2 takes its forecast values from: key QUADRO2 of section LUMARIS of the
// installation settings file, "O" (budget, radio item 0) or "C" (collection schedule, item 1).
namespace qarn::windows {

int itemDoQuadro2(const QString& valorGravado);
QString valorDoQuadro2(int item);

// The item the stored value selects; the file is read at this call.
int leItemQuadro2();
// Stores the item's value, changed or not.
void gravaItemQuadro2(int item);

}  // namespace qarn::windows
