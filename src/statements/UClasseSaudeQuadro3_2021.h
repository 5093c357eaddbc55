#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "statements/LeituraQuadro.h"

#include <QString>

namespace qarn::statements {

// Statement 3: health expenditure by subfunction, resource and category, appropriation to payment.
class TEnsinoQ3 {
public:
    static inline QString DataFimSQL;
    static inline int Divisor = 1;

    static void GeraQuadro(Leitura& Conexao, dataset::ClientDataSet& CDS);
};

}  // namespace qarn::statements
