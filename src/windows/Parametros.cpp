#include "windows/Parametros.h"

#include "data/Caminhos.h"
#include "platform/ini/IniFile.h"

namespace qarn::windows {

namespace {

const QString kSecao = QStringLiteral("LUMARIS");
const QString kChave = QStringLiteral("QUADRO2");

}  // namespace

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
    return itemDoQuadro2(ini::IniFile(data::arquivoIni()).readString(kSecao, kChave));
}

void gravaItemQuadro2(int item)
{
    ini::IniFile(data::arquivoIni()).writeString(kSecao, kChave, valorDoQuadro2(item));
}

}  // namespace qarn::windows
