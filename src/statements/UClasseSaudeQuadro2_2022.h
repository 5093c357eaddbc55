#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "statements/LeituraQuadro.h"

#include <QString>

namespace qarn::statements {

// Statement 2: the revenues earmarked for health and the earnings of their investments.
class TEnsinoQ2 {
public:
    static inline QString DataFimSQL;
    static inline int Divisor = 1;

    static void GeraQuadro(Leitura& Conexao, dataset::ClientDataSet& CDS, const QString& tipo = QString());
};

}  // namespace qarn::statements
