#pragma once

#include <QByteArray>
#include <QString>

namespace qarn::data {

// The program's version text major.minor.release.build, from the version resource the build
// embeds in the program.
QString VersaoArquivo();
// The text of the two 32-bit words of a fixed version information.
QString textoVersao(quint32 maisSignificativa, quint32 menosSignificativa);
// Reads "FILEVERSION a,b,c,d" (the resource's text) into the two words; false when it is not one.
bool leVersaoFixa(const QByteArray& recurso, quint32& maisSignificativa, quint32& menosSignificativa);

}  // namespace qarn::data
