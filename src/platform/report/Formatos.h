#pragma once

#include <QString>
#include <QVariant>

namespace qarn::report {

// Applies a display format to a value, with the program's Brazilian separators. A format has a
// positive and an optional negative section separated by ';' ("#,0.00;-#,0.00"); each section is
// literal text around one number pattern ("0.00 %"): a ',' in the pattern groups thousands, the
// zeros after '.' fix the decimals. Null prints blank; an empty format prints the value as text.
QString formataExibicao(const QVariant& valor, const QString& formato);

}  // namespace qarn::report
