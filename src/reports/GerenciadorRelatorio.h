#pragma once

#include "platform/report/ListaExibicao.h"
#include "reports/UdmRelatorios.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace qarn::reports {

class ModuloQuadroSaude;

// A layout name as a file name proposes it: without , . : / * - ´ " ( ) [ ] { } and |.
QString RetiraSimbolos(const QString& texto);

// What the layout manager asks of the person using it; the window answers with its dialogs.
class PerguntasGerenciador {
public:
    virtual ~PerguntasGerenciador() = default;
    // The input box "Gerador de Relatórios"; nothing when cancelled.
    virtual std::optional<QString> nome(const QString& rotulo, const QString& atual) = 0;
    // A Yes/No question; true for Yes.
    virtual bool confirma(const QString& texto, const QString& titulo) = 0;
    virtual std::optional<QString> arquivoParaSalvar(const QString& proposto) = 0;
    virtual std::optional<QString> arquivoParaAbrir() = 0;
    // The designer on a template; the template as edited when the person kept changes.
    virtual std::optional<QByteArray> desenha(const QByteArray& modelo) = 0;
};

// Everything the layout manager window does on the stored layouts of one statement's report; the
// window shows this state and hands the person's choices back. Each command is written at once
// in a transaction of its own; errors are shown and leave the store as it was.
class TFRelatorioLogica {
public:
    TFRelatorioLogica(TdmRelatorios& loja, ModuloQuadroSaude& Relatorio, PerguntasGerenciador& perguntas);

    QString Formulario;  // the FORMULARIO key, upper-cased
    QString Arquivo;     // a file name from the opener, kept for it

    // The layouts listed, by name, and the selected line.
    const std::vector<LayoutGuardado>& layouts() const { return layouts_; }
    std::optional<size_t> selecionado() const { return selecionado_; }

    // Lists the layouts again; the selected one stays selected while it exists.
    void PreencheRelatorios();
    // Selects a line and gives its layout to the report; false (the reason shown) when it cannot be used.
    bool lvRelatoriosSelectItem(size_t linha);
    // The report's pages as it stands, on the statement's figures.
    std::vector<report::Pagina> previa();
    // The pages of any template on the statement's figures (the designer's preview); the report
    // keeps that template.
    std::vector<report::Pagina> previaDe(const QByteArray& modelo);

    void BtnNovoClick();
    void BtnAlterarClick();
    void BtnExcluirClick();
    void Renomear1Click();
    void Copiar1Click();
    void SalvaremArquivo1Click();
    void CarregardeArquivo1Click();
    void BtnPadraoClick();
    void btnOriginalClick();
    void BtnOKClick();

private:
    const LayoutGuardado* layoutSelecionado() const;
    // Asks for a name until one is given; nothing, after saying so, when the person cancels.
    std::optional<QString> pedeNomeNovo();
    // Runs a write; a refusal of the store or of the database is shown and false returned.
    bool grava(const std::function<void()>& escrita);
    void selecionaPorNome(const QString& nome);

    TdmRelatorios& loja_;
    ModuloQuadroSaude& relatorio_;
    PerguntasGerenciador& perguntas_;
    std::vector<LayoutGuardado> layouts_;
    std::optional<size_t> selecionado_;
};

}  // namespace qarn::reports
