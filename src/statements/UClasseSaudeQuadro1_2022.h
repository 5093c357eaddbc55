#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "statements/LeituraQuadro.h"

#include <QString>

namespace qarn::statements {

// Statement 1: the tax revenues and transfers that form the base of the health minimum.
class TEnsinoQ1 {
public:
    static inline QString DataFimSQL;
    static inline int Divisor = 1;
    static inline bool NovoLayout = false;

    static void GeraQuadro(Leitura& Conexao, dataset::ClientDataSet& CDS);
};

}  // namespace qarn::statements
