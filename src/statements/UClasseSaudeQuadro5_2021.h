#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "statements/LeituraQuadro.h"

#include <QString>

namespace qarn::statements {

// Statement 5: the health minimum (15% of statement 1's base) against the own-resource health
// expenditure of statement 3, in three parts printed together.
class TEnsinoQ5 {
public:
    static inline QString DataFimSQL;
    static inline int Divisor = 1;
    // Written by part B and read by part C of the same printing.
    static inline double TotPrevAtual = 0;
    static inline double TotArrecadado = 0;

    static void GeraQuadroA(Leitura& Conexao, dataset::ClientDataSet& CDS);
    static void GeraQuadroB(Leitura& Conexao, dataset::ClientDataSet& CDS);
    static void GeraQuadroC(Leitura& Conexao, dataset::ClientDataSet& CDS);
};

namespace q5 {
// The filters part C applies to statement 3.
QString filtroDotacao();
QString filtroDespesa();
QString filtroAposentadorias();
QString filtroPensoes();
}  // namespace q5

}  // namespace qarn::statements
