/*
 * Copies the text and shifts each a-z code unit down to its A-Z letter.
 */
#include "platform/text/Ascii.h"

namespace qarn::text {

QString upperAscii(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return out;
}

}  // namespace qarn::text
