#pragma once

#include "platform/db/Connection.h"
#include "platform/report/ListaExibicao.h"
#include "platform/report/Modelo.h"
#include "platform/report/Renderizador.h"
#include "reports/PlanilhaQuadro.h"
#include "statements/GeracaoQuadros.h"
#include "statements/ModuloQuadro.h"

#include <QDate>

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace qarn::reports {

// What the four statement report modules share: their own connection to the year's database, the
// unit chosen in the statement window, the printed layout loaded from its template, the common
// page header (client record and logo of the main data module), and the printing half of Imprime.
class ModuloQuadroSaude : public QObject, public statements::ModuloQuadro {
    Q_OBJECT

public:
    ~ModuloQuadroSaude() override;

    // The printed layout; its items are found by name (ppPeriodo, RegionAssinatura, ppLabelVersao …).
    report::Relatorio* Relatorio = nullptr;

    // The statement tables with the column headings of the printed layout.
    virtual std::vector<FolhaPlanilha> folhas() = 0;

    // Why the last Imprime returned false (the journal does not reach the end date); empty after
    // a print that went through.
    QString motivoRecusa() const override { return motivoRecusa_; }
    void completaRotuloVersao(const QString& sufixo) override;

    // The report laid out as it stands after Imprime, as a display list or as a PDF/A file.
    std::vector<report::Pagina> paginas();
    int gravaPdf(const QString& arquivo);
    report::MetadadosPdf metadadosPdf() const;

protected:
    // `modelo`: the resource path of the statement's layout template.
    ModuloQuadroSaude(QObject* AOwner, const QString& strConn, const QString& modelo);

    // The module's own connection, opened by the first statement of the first print.
    db::Connection& conexao();

    report::Banda* banda(const QString& nome) const;
    report::ItemRelatorio* item(const QString& nome) const;

    // Every statement's Imprime: the generation under the wait window (closed on every way out);
    // when the generation declines, false and the reason in motivoRecusa(); otherwise the period,
    // page header and signatures, and the preview when asked.
    bool imprimeGerado(const QString& dataIniText, const QString& dataFimText, bool imprimir,
                       const std::function<statements::Geracao()>& geracao);

private:
    void RelatorioBeforePrint();
    void preencheCabecalho();

    QString strConn_;
    db::Connection _Conn;
    QString motivoRecusa_;
};

// The report module of statement 1, 2, 3 or 5, without an owner; null for another number.
std::unique_ptr<ModuloQuadroSaude> criaModuloQuadro(int quadro, const QString& strConn);

// Makes the statement window create these modules while it lives.
class InstalaModulosQuadro : public statements::InstalaFabricaModuloQuadro {
public:
    InstalaModulosQuadro();
};

}  // namespace qarn::reports
