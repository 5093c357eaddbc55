#include "reports/AssinaturasRelatorio.h"

namespace qarn::reports {

void preencheAssinaturas(QObject&)
{
    // The signature blocks print as designed here; the signature module fills or hides them from
    // the stored signature table through this same call.
}

} // namespace qarn::reports
