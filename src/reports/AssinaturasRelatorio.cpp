#include "reports/AssinaturasRelatorio.h"

#include "data/BaseDados.h"
#include "reports/uDmAssinatura.h"

namespace qarn::reports {

void preencheAssinaturas(QObject& relatorio)
{
    // A signature module for this print only, reading the stored signature table afresh.
    if (!data::dm)
        return;
    TdmAssinatura assinaturas(*data::dm);
    assinaturas.VerificaAssinatura(&relatorio);
}

}  // namespace qarn::reports
