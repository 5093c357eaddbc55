#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "reports/ModuloQuadroSaude.h"

namespace qarn::reports {

// Report module of statement 1, "Anexo I": tax revenues, the base of the health minimum.
class TdmQuadroSaude1_2021 : public ModuloQuadroSaude {
    Q_OBJECT

public:
    TdmQuadroSaude1_2021(QObject* AOwner, const QString& strConn);

    dataset::ClientDataSet cdsQ1;  // pipeline ppDados

    // Generates statement 1 up to `dataFimDate` and prints it; always true (statement 1 has no
    // journal check).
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
