#pragma once

#include <QByteArray>
#include <QString>

namespace qarn::report {

// The PDF writer of this Qt version sets title and creator but no author. This appends to a PDF it
// wrote an incremental update that adds the author to the document information and, as PDF/A-1
// requires the two to agree, to the XMP metadata (dc:creator). The document's original bytes stay
// as they are. An empty author leaves it untouched. Raises std::runtime_error naming `arquivo` when
// the bytes are not such a PDF.
void acrescentaAutorPdf(QByteArray& pdf, const QString& autor, const QString& arquivo);

}  // namespace qarn::report
