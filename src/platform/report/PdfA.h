#pragma once

#include <QString>

namespace qarn::report {

// The PDF writer of this Qt version sets title and creator but no author. This appends to a PDF it
// wrote an incremental update that adds the author to the document information and, as PDF/A-1
// requires the two to agree, to the XMP metadata (dc:creator). The file's original bytes stay as
// they are. An empty author leaves the file untouched. Raises std::runtime_error when the file is
// not such a PDF or cannot be written.
void acrescentaAutorPdf(const QString& arquivo, const QString& autor);

} // namespace qarn::report
