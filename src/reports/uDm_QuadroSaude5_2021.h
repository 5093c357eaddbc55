#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "reports/ModuloQuadroSaude.h"

namespace qarn::reports {

// Report module of statement 5, "Anexo V": the own-resource application summary, over table C
// with tables A and B in two sub-reports.
class TdmQuadroSaude5_2021 : public ModuloQuadroSaude {
    Q_OBJECT

public:
    TdmQuadroSaude5_2021(QObject* AOwner, const QString& strConn);

    dataset::ClientDataSet cdsQ5A;  // pipeline ppQ5A, left sub-report
    dataset::ClientDataSet cdsQ5B;  // pipeline ppQ5B, right sub-report
    dataset::ClientDataSet cdsQ5C;  // pipeline ppQ5C, the report's own

    // False, with motivoRecusa() saying why, when the journal does not reach the end month.
    // `NovoLayout` applies to the statement 1 that parts A and B read.
    bool Imprime(const QString& dataIniText, const QString& dataFimText, const QDate& dataIniDate,
                 const QDate& dataFimDate, bool imprimir, bool NovoLayout) override;

    std::vector<FolhaPlanilha> folhas() override;

protected:
    PecasDoModelo pecasExigidas() const override;
    void ligaModelo() override;
    void recebeTabelas(statements::TabelasDosQuadros& tabelas) override;

private:
    bool grupoDeAplicacoesMinimas() const;
    void ppGroupHeaderBand1BeforePrint();
    void ppGroupFooterBand1BeforePrint();
    void ppGroupHeaderBand5BeforePrint();

    report::Relatorio* subRelatorioA_ = nullptr;
};

}  // namespace qarn::reports
