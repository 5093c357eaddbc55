/*
 * Each function changes the copy it receives. The ASCII pair moves only a-z or A-Z code units by
 * their fixed distance.
 */
#include "platform/text/CaixaDeLetras.h"

namespace qarn::text {

QString maiusculasAscii(QString texto)
{
    for (QChar& c : texto)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return texto;
}

QString minusculasAscii(QString texto)
{
    for (QChar& c : texto)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return texto;
}

QString maiusculasComoNoBanco(QString texto)
{
    // QChar::toUpper maps one code unit to one, so the length never changes.
    for (QChar& c : texto)
        c = c.toUpper();
    return texto;
}

}  // namespace qarn::text
