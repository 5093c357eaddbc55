/*
 * Logic of the layout manager for one statement's report. layouts_ holds the stored layouts from
 * the store, and selecionado_ is an index into that list. Each command follows the same order. It
 * checks that a layout is selected and, for changes, that the layout is not protected. It then
 * asks the person through PerguntasGerenciador and runs the write through grava, which turns
 * refusals into messages. Finally it reloads the list with PreencheRelatorios and reselects by
 * name, because the reload replaces the vector.
 */
#include "reports/GerenciadorRelatorio.h"

#include "data/TrataErroBanco.h"
#include "platform/db/DbError.h"
#include "platform/files/Gravacao.h"
#include "platform/report/Modelos.h"
#include "platform/ui/Interface.h"
#include "reports/ModuloQuadroSaude.h"

#include <algorithm>

namespace qarn::reports {

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kValidacao = QStringLiteral("Validação");
const QString kNomeInvalido = QStringLiteral("Nome de Relatório Inválido");

void avisa(const QString& texto, const QString& titulo, ui::Icone icone)
{
    ui::atual().mensagem(texto, titulo, icone);
}

void avisaCancelamento()
{
    avisa(QStringLiteral("Você clicou em \"Cancelar\". O Relatório não foi Salvo"), kAtencao, ui::Icone::Informacao);
}

// True means refused, so callers chain it with || and dereference the layout only when it is not
// null.
bool recusaSemSelecao(const LayoutGuardado* layout)
{
    if (layout)
        return false;
    avisa(QStringLiteral("Selecione um Relatório"), kValidacao, ui::Icone::Aviso);
    return true;
}

// The manager's protected-layout refusals are information, not errors: the copy is the way out.
bool recusaProtegido(const LayoutGuardado& layout, Alteracao alteracao)
{
    try {
        // confereAlteravel signals a protected layout by throwing ErroLayout.
        confereAlteravel(layout, alteracao);
        return false;
    } catch (const ErroLayout& e) {
        avisa(e.texto(), kAtencao, ui::Icone::Informacao);
        return true;
    }
}

}  // namespace

QString RetiraSimbolos(const QString& texto)
{
    // Only these symbols are dropped; spaces stay, so "Anexo 1 - (A)" becomes "Anexo 1  A".
    static const QString simbolos = QStringLiteral(",.:/*-´\"()[]{}|");
    QString limpo;
    limpo.reserve(texto.size());
    for (const QChar c : texto)
        if (!simbolos.contains(c))
            limpo += c;
    return limpo;
}

TFRelatorioLogica::TFRelatorioLogica(TdmRelatorios& loja, ModuloQuadroSaude& Relatorio, PerguntasGerenciador& perguntas)
    : loja_(loja), relatorio_(Relatorio), perguntas_(perguntas)
{
}

const LayoutGuardado* TFRelatorioLogica::layoutSelecionado() const
{
    // Bounds-checked because the index may outlive a reload that shortened the list.
    return selecionado_ && *selecionado_ < layouts_.size() ? &layouts_[*selecionado_] : nullptr;
}

void TFRelatorioLogica::PreencheRelatorios()
{
    // The name is read before layouts_ is replaced, since the pointer points into the old vector.
    const LayoutGuardado* atual = layoutSelecionado();
    const QString nome = atual ? atual->nome : QString();
    layouts_ = loja_.layouts(relatorio_);
    selecionaPorNome(nome);
}

void TFRelatorioLogica::selecionaPorNome(const QString& nome)
{
    const auto achado =
        std::find_if(layouts_.begin(), layouts_.end(), [&](const LayoutGuardado& l) { return l.nome == nome; });
    // The first layout with that name is chosen; with no match, nothing is selected.
    selecionado_ = achado == layouts_.end() ? std::nullopt : std::optional(size_t(achado - layouts_.begin()));
}

bool TFRelatorioLogica::lvRelatoriosSelectItem(size_t linha)
{
    if (linha >= layouts_.size())
        return false;
    // The line stays selected even when its template cannot be shown.
    selecionado_ = linha;
    try {
        relatorio_.usaModeloNaPrevia(loja_.modelo(layouts_[linha]));
        return true;
    } catch (const Erro& e) {
        avisa(QStringLiteral("O layout \"%1\" não pode ser mostrado: %2").arg(layouts_[linha].nome, e.texto()),
              kAtencao, ui::Icone::Aviso);
        return false;
    }
}

std::vector<report::Pagina> TFRelatorioLogica::previa()
{
    return relatorio_.paginas();
}

std::vector<report::Pagina> TFRelatorioLogica::previaDe(const QByteArray& modelo)
{
    // The report keeps this template afterwards, so later previews use it too.
    relatorio_.usaModeloNaPrevia(modelo);
    return relatorio_.paginas();
}

// ErroLayout and ErroModelo become validation warnings and database errors go to TrataErroBanco;
// any other exception reaches the caller.
bool TFRelatorioLogica::grava(const std::function<void()>& escrita)
{
    try {
        escrita();
        return true;
    } catch (const ErroLayout& e) {
        avisa(e.texto(), kValidacao, ui::Icone::Aviso);
    } catch (const report::ErroModelo& e) {
        avisa(e.texto(), kValidacao, ui::Icone::Aviso);
    } catch (const db::DbError& e) {
        data::TrataErroBanco(e.texto());
    }
    return false;
}

std::optional<QString> TFRelatorioLogica::pedeNomeNovo()
{
    // A blank or all-space name is refused and asked for again; only Cancel leaves the loop.
    for (;;) {
        const std::optional<QString> nome = perguntas_.nome(QStringLiteral("Nome do Relatório"), QString());
        if (!nome) {
            avisaCancelamento();
            return std::nullopt;
        }
        if (!nome->trimmed().isEmpty())
            return nome;
        avisa(kNomeInvalido, kValidacao, ui::Icone::Aviso);
    }
}

// A new layout starts from the statement's built-in design.
void TFRelatorioLogica::BtnNovoClick()
{
    const std::optional<QString> nome = pedeNomeNovo();
    // modeloOriginal runs inside the write, so a missing built-in template is shown by grava like
    // any other refusal.
    if (nome && grava([&] { loja_.importa(relatorio_, *nome, relatorio_.modeloOriginal(), false); })) {
        PreencheRelatorios();
        // The new layout is selected by the name that was typed.
        selecionaPorNome(*nome);
    }
}

void TFRelatorioLogica::BtnAlterarClick()
{
    const LayoutGuardado* layout = layoutSelecionado();
    if (recusaSemSelecao(layout) || recusaProtegido(*layout, Alteracao::Desenho))
        return;
    // Copied by value so that later calls never hold a pointer into layouts_, which
    // PreencheRelatorios replaces.
    const LayoutGuardado alvo = *layout;
    const std::optional<QByteArray> editado = perguntas_.desenha(loja_.modelo(alvo));
    if (editado && perguntas_.confirma(QStringLiteral("Deseja Salvar as Alterações feitas no Relatório Selecionado?"),
                                       QStringLiteral("Salvar alterações")))
        grava([&] { loja_.grava(relatorio_, alvo, *editado); });
    // The list is reloaded whether or not anything was saved.
    PreencheRelatorios();
}

void TFRelatorioLogica::BtnExcluirClick()
{
    const LayoutGuardado* layout = layoutSelecionado();
    if (recusaSemSelecao(layout) || recusaProtegido(*layout, Alteracao::Exclusao))
        return;
    const LayoutGuardado alvo = *layout;
    if (!perguntas_.confirma(QStringLiteral("Confirma Exclusão do Relatório Selecionado?"),
                             QStringLiteral("Excluir Relatório")))
        return;
    if (grava([&] { loja_.exclui(alvo); })) {
        // Selection is cleared first so that no line stays selected after the deletion.
        selecionado_.reset();
        PreencheRelatorios();
    }
}

void TFRelatorioLogica::Renomear1Click()
{
    const LayoutGuardado* layout = layoutSelecionado();
    if (recusaSemSelecao(layout) || recusaProtegido(*layout, Alteracao::Nome))
        return;
    const LayoutGuardado alvo = *layout;
    const std::optional<QString> nome = perguntas_.nome(QStringLiteral("Novo nome do Relatório"), alvo.nome);
    if (!nome)
        return;
    // Unlike pedeNomeNovo, a blank name is refused once, and Cancel ends the command without a
    // message.
    if (nome->trimmed().isEmpty()) {
        avisa(kNomeInvalido, kValidacao, ui::Icone::Aviso);
        return;
    }
    if (grava([&] { loja_.renomeia(relatorio_, alvo, *nome); })) {
        PreencheRelatorios();
        selecionaPorNome(*nome);
    }
}

// A copy is never protected, whatever its source was.
void TFRelatorioLogica::Copiar1Click()
{
    // A copy needs only a selected layout; it skips the protection check, since reading a
    // protected layout changes nothing.
    const LayoutGuardado* layout = layoutSelecionado();
    if (recusaSemSelecao(layout))
        return;
    const LayoutGuardado fonte = *layout;
    const std::optional<QString> nome = pedeNomeNovo();
    if (nome && grava([&] { loja_.importa(relatorio_, *nome, loja_.modelo(fonte), false); }))
        PreencheRelatorios();
}

void TFRelatorioLogica::SalvaremArquivo1Click()
{
    const LayoutGuardado* layout = layoutSelecionado();
    if (recusaSemSelecao(layout))
        return;
    const LayoutGuardado alvo = *layout;
    // Proposed file name: the layout name without symbols, plus ".RTM".
    const std::optional<QString> arquivo =
        perguntas_.arquivoParaSalvar(RetiraSimbolos(alvo.nome) + QStringLiteral(".RTM"));
    if (!arquivo)
        return;
    try {
        // A file write does not go through grava: any exception is reported with the user text
        // from textoDoErro.
        files::gravaArquivo(*arquivo, loja_.modelo(alvo));
    } catch (const std::exception& e) {
        avisa(QStringLiteral("O layout não foi salvo em %1: %2").arg(*arquivo, ui::textoDoErro(e)), kAtencao,
              ui::Icone::Erro);
    }
}

void TFRelatorioLogica::CarregardeArquivo1Click()
{
    const std::optional<QString> arquivo = perguntas_.arquivoParaAbrir();
    if (!arquivo)
        return;
    const std::optional<QString> nome = pedeNomeNovo();
    // The file is chosen first, then the name; cancelling either step saves nothing.
    if (nome && grava([&] { loja_.importaArquivo(relatorio_, *arquivo, *nome); }))
        PreencheRelatorios();
}

void TFRelatorioLogica::BtnPadraoClick()
{
    const LayoutGuardado* layout = layoutSelecionado();
    if (layouts_.empty() || recusaSemSelecao(layout))
        return;
    const LayoutGuardado alvo = *layout;
    // The change of default layout is written at once, then the list reloaded to show it.
    if (grava([&] { loja_.marcaPadrao(alvo); }))
        PreencheRelatorios();
}

void TFRelatorioLogica::btnOriginalClick()
{
    if (layouts_.empty() ||
        !perguntas_.confirma(QStringLiteral("Tem certeza que deseja voltar o Layout Original ?"), kAtencao))
        return;
    // Nothing is reloaded or announced when the restore is refused.
    if (!grava([&] { loja_.original(relatorio_); }))
        return;
    PreencheRelatorios();
    avisa(QStringLiteral("Layout Padrão Restaurado Com Sucesso! será Necessário Fechar a Tela Anterior..."), kAtencao,
          ui::Icone::Informacao);
}

// Every command was written when it was given; "Ok" confirms the manager, whose opener then loads
// the report's default layout again.
void TFRelatorioLogica::BtnOKClick()
{
    // Shows a message only; every change was already written by its own command.
    avisa(QStringLiteral("Informações salvas com sucesso!"), kAtencao, ui::Icone::Informacao);
}

}  // namespace qarn::reports
