#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "reports/ModuloQuadroSaude.h"

namespace qarn::reports {

// Report module of statement 3, "Anexo III": health expenditure.
class TdmQuadroSaude3_2021 : public ModuloQuadroSaude {
    Q_OBJECT

public:
    TdmQuadroSaude3_2021(QObject* AOwner, const QString& strConn);

    dataset::ClientDataSet cdsQ3;  // pipeline ppDados

    // False, with motivoRecusa() saying why, when the journal does not reach the end month.
    bool Imprime(const QString& dataIniText, const QString& dataFimText, const QDate& dataIniDate,
                 const QDate& dataFimDate, bool imprimir, bool NovoLayout) override;

    std::vector<FolhaPlanilha> folhas() override;

protected:
    PecasDoModelo pecasExigidas() const override;
    void ligaModelo() override;
    void recebeTabelas(statements::TabelasDosQuadros& tabelas) override;

private:
    void ppDetailBand1BeforePrint();
};

}  // namespace qarn::reports
