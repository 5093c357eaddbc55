/*
 * Maps the stored QUADRO2 value to a radio item: empty or "O" gives 0, and anything else gives 1.
 * Item 0 is written back as "O", and any other item as "C".
 */
#include "windows/Parametros.h"

#include "data/Caminhos.h"

namespace qarn::windows {

int itemDoQuadro2(const QString& valorGravado)
{
    return valorGravado.isEmpty() || valorGravado == QLatin1String("O") ? 0 : 1;
}

QString valorDoQuadro2(int item)
{
    return item == 0 ? QStringLiteral("O") : QStringLiteral("C");
}

int leItemQuadro2()
{
    return itemDoQuadro2(data::lerQuadro2());
}

void gravaItemQuadro2(int item)
{
    data::gravaQuadro2(valorDoQuadro2(item));
}

}  // namespace qarn::windows
