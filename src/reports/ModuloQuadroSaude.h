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
#include <QStringList>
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
    // Replaced whole when a stored layout is used, so hold no pointer to it across a print.
    report::Relatorio* Relatorio = nullptr;

    // The keys of this statement's layouts in the layout store (table RB_RELATORIOS), stable
    // because stored rows are found by them: FORMULARIO is the module's class name upper-cased
    // ("TDMQUADROSAUDE1_2021" …), COMPONENTE the report's name upper-cased ("RELATORIO").
    QString chaveFormulario() const;
    QString chaveComponente() const;

    // The statement's built-in design, the template text the program carries.
    QByteArray modeloOriginal() const;
    // Checks that a template is a design of this statement: one that lacks an item, a band or a
    // data pipeline this module fills or binds belongs to another report (or was damaged), and
    // raises report::ErroModelo like a text that is no template at all.
    void confereModelo(const QByteArray& modelo) const;
    // Prints from now on with the design of a template (checked as confereModelo does; on
    // ErroModelo the design in use stays): data, events and the version caption are bound again.
    void usaModelo(const QByteArray& modelo);
    void usaModeloOriginal();
    // Uses a template as usaModelo does and, after a print, fills it as that print did (period,
    // page header, signatures), so that layouts are previewed on the statement's figures.
    void usaModeloNaPrevia(const QByteArray& modelo);

    // Prints, as Imprime does without showing, tables generated beforehand with several statements
    // of the period in one reading (statements::geraQuadros); this statement's are copied.
    void imprimeTabelas(const QString& dataIniText, const QString& dataFimText, statements::TabelasDosQuadros& tabelas);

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
    // `modelo`: the resource path of the statement's layout template. The derived constructor
    // calls usaModeloOriginal(), since binding is its part.
    ModuloQuadroSaude(QObject* AOwner, const QString& strConn, const QString& modelo);

    // The names a design must carry for this module, beyond the common page header's items.
    struct PecasDoModelo {
        std::vector<const char*> bandas;
        std::vector<const char*> itens;
        std::vector<const char*> subRelatorios;  // items that must be sub-reports
        std::vector<const char*> pipelines;
    };
    virtual PecasDoModelo pecasExigidas() const = 0;
    // Binds the module's tables and band events to Relatorio (whose pieces were checked).
    virtual void ligaModelo() = 0;
    // Takes this statement's tables from a generation of several.
    virtual void recebeTabelas(statements::TabelasDosQuadros& tabelas) = 0;
    static void copiaTabela(dataset::ClientDataSet& origem, dataset::ClientDataSet& destino);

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
    void preencheImpressao();

    std::unique_ptr<report::Relatorio> leModelo(const QByteArray& modelo) const;
    QStringList pecasQueFaltam(const report::Relatorio& r) const;
    void carregaLayoutGuardado();

    QString modelo_;
    QString strConn_;
    db::Connection _Conn;
    QString motivoRecusa_;
    QString periodo_;       // the period line of the last print that went through
    QString sufixoVersao_;  // appended again to the version caption of every design used
};

// The report module of statement 1, 2, 3 or 5, without an owner; null for another number.
std::unique_ptr<ModuloQuadroSaude> criaModuloQuadro(int quadro, const QString& strConn);

// Makes the statement window create these modules, and open their layout manager, while it lives.
class InstalaModulosQuadro : public statements::InstalaFabricaModuloQuadro {
public:
    InstalaModulosQuadro();

private:
    statements::InstalaGerenciadorLayouts gerenciador_;
};

}  // namespace qarn::reports
