/*
 * Keeps report layouts in table RB_RELATORIOS, keyed by (FORMULARIO, COMPONENTE) and filtered to
 * the entity in use. Its reads list rows, choose the default to print and check each stored
 * template against the report before it is used. Its writes insert, rename, update or delete rows,
 * each in one transaction. Two static seams hold the default picker and the manager window that
 * the desktop may install. Printing reloads the design and can stamp the page footers. Layout
 * files found in the installation folders are imported as defaults and then renamed so they are
 * not taken again.
 */
#include "reports/UdmRelatorios.h"

#include "data/BaseDados.h"
#include "data/Caminhos.h"
#include "data/TrataErroBanco.h"
#include "data/Versao.h"
#include "platform/db/Win1252.h"
#include "platform/files/FileLookup.h"
#include "platform/report/Medidas.h"
#include "platform/report/Modelos.h"
#include "platform/text/CaixaDeLetras.h"
#include "platform/ui/Interface.h"
#include "reports/ModuloQuadroSaude.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <array>

namespace qarn::reports {

namespace {

// A function-local static, so the seam exists on first use whatever the order of static
// initialisation across files.
Costura<EscolhaLayout>& escolhaInstalada()
{
    static Costura<EscolhaLayout> costura;
    return costura;
}

Costura<JanelaGerenciador>& janelaInstalada()
{
    static Costura<JanelaGerenciador> costura;
    return costura;
}

// What a protected layout answers to each change, as the manager has always said it.
const QString kProtegidoAlteracao = QStringLiteral(
    "Esse Relatório não Pode Sofrer Alteração\r\nSe Desejar Altera-lo Clique em \"Opções\" >> \"Copiar\" e Salve com "
    "outro nome!");
const QString kProtegidoNome = QStringLiteral(
    "Esse Relatório não Pode Sofre Alteração\r\nSe Desejar Altera-lo Clique em \"Opções\" >> \"Copiar\"");
const QString kProtegidoExclusao =
    QStringLiteral("Esse Relatório não Pode ser Excluído\r\nSe Desejar Altera-lo Clique em \"Opções\" >> \"Copiar\"");

const QString kTitulo = QStringLiteral("Layout de relatório");

// The statement ends inside its WHERE, so le can append the default-only filter, the entity filter
// and the ORDER BY in that order; the trailing spaces keep the pieces apart.
const QString kSelecao =
    QStringLiteral("SELECT PK_RB_RELATORIOS, NOME, MODIFICADO, PADRAO, CHAVE_BRONTEL FROM RB_RELATORIOS "
                   "WHERE PASTA = 0 AND FORMULARIO = ? AND COMPONENTE = ? ");
const QString kSoPadroes = QStringLiteral("AND PADRAO = 'S' ");
// Ties of name are ordered by key, so the picker always gets the same order.
const QString kOrdem = QStringLiteral(" ORDER BY NOME, PK_RB_RELATORIOS");
// Clears every default flag of the report (guarda and tornaPadrao append the entity filter) before
// a new default is set in the same transaction.
const QString kZeraPadroes =
    QStringLiteral("UPDATE RB_RELATORIOS SET PADRAO = 'N' WHERE PASTA = 0 AND FORMULARIO = ? AND COMPONENTE = ? ");
// PASTA, CODIGO and TIPO are fixed; the eight placeholders match, in order, the list guarda binds.
const QString kInsere = QStringLiteral(
    "INSERT INTO RB_RELATORIOS (PK_RB_RELATORIOS, DB, PASTA, CODIGO, NOME, TIPO, MODIFICADO, LAYOUT, FORMULARIO, "
    "PADRAO, COMPONENTE) VALUES (?, ?, 0, 0, ?, 1, ?, ?, ?, ?, ?)");

// A layout file is a template of some kilobytes; this bounds what a wrong file costs to read.
constexpr qint64 kTamanhoMaximoArquivo = 16 * 1024 * 1024;

// The footer stamp: the band grows to this height first.
constexpr double kAlturaMinimaRodape = 10;

// One footer label: component name, text, font size, vertical offset from the band's base height,
// and left position.
struct Carimbo {
    const char* nome;
    QString texto;
    double tamanhoFonte;
    double topo;  // from the band's height
    double esquerda;
};

// Orders newer before older, and the larger key first when the times are equal; with min_element
// this yields the most recent. Example: two rows with one time and keys 7 and 9 give 9.
bool maisRecente(const LayoutGuardado& a, const LayoutGuardado& b)
{
    return a.modificado != b.modificado ? a.modificado > b.modificado : a.chave > b.chave;
}

// Callers pass a non-empty list: padraoEmUso only with two or more, and tornaPadrao after its
// empty check.
LayoutGuardado oMaisRecente(const std::vector<LayoutGuardado>& layouts)
{
    return *std::min_element(layouts.begin(), layouts.end(), maisRecente);
}

// A name passes only when fileNameOf leaves it unchanged, so there is no folder part. "." and ".."
// are refused as well.
bool ehNomeDeArquivo(const QString& nome)
{
    return !nome.isEmpty() && files::fileNameOf(nome) == nome && nome != QLatin1String(".") &&
           nome != QLatin1String("..");
}

QByteArray leArquivoDeLayout(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroLayout(QStringLiteral("não foi possível lê-lo (%1)").arg(f.errorString()));
    // The size is checked before readAll, so an oversized file is never loaded.
    if (f.size() > kTamanhoMaximoArquivo)
        throw ErroLayout(QStringLiteral("tem mais de %1 MB, grande demais para um layout")
                             .arg(kTamanhoMaximoArquivo / (1024 * 1024)));
    return f.readAll();
}

// The labels sit at the band's height as it was after growing to the minimum; the band then grows
// to hold them, so that nothing prints in the page's bottom margin.
void carimba(report::Banda& rodape, const std::array<Carimbo, 3>& carimbos)
{
    // Example: a band 6 high becomes 10, which is the base; the program label (offset -3) starts
    // at 7, and the band then grows to the lowest label bottom.
    rodape.altura = std::max(rodape.altura, kAlturaMinimaRodape);
    const double base = rodape.altura;
    for (const Carimbo& c : carimbos) {
        // Each label is created with the band as its parent.
        auto* rotulo = new report::ItemRelatorio(report::TipoItem::Rotulo, QString::fromLatin1(c.nome), &rodape);
        rotulo->fonte.tamanho = c.tamanhoFonte;
        rotulo->setTexto(c.texto);
        rotulo->area = QRectF(c.esquerda, base + c.topo, report::larguraTexto(c.texto, rotulo->fonte),
                              report::alturaLinha(rotulo->fonte));
        rodape.altura = std::max(rodape.altura, rotulo->area.bottom());
    }
}

}  // namespace

InstalaEscolhaLayout::InstalaEscolhaLayout(EscolhaLayout escolha) : Instalacao(escolhaInstalada(), std::move(escolha))
{
}

InstalaJanelaGerenciador::InstalaJanelaGerenciador(JanelaGerenciador janela)
    : Instalacao(janelaInstalada(), std::move(janela))
{
}

// An unprotected layout passes every change; each of the three Alteracao values has its own
// message.
void confereAlteravel(const LayoutGuardado& layout, Alteracao alteracao)
{
    if (!layout.protegido)
        return;
    switch (alteracao) {
    case Alteracao::Desenho:
        throw ErroLayout(kProtegidoAlteracao);
    case Alteracao::Nome:
        throw ErroLayout(kProtegidoNome);
    case Alteracao::Exclusao:
        throw ErroLayout(kProtegidoExclusao);
    }
}

// The checks run in this order: blank (spaces alone count as blank), then length in QString
// characters against kTamanhoNomeLayout, then whether the name fits the Win-1252 code page.
void confereNomeLayout(const QString& nome)
{
    if (nome.trimmed().isEmpty())
        throw ErroLayout(QStringLiteral("Nome de Relatório Inválido: o nome do layout está em branco."));
    if (nome.size() > kTamanhoNomeLayout)
        throw ErroLayout(QStringLiteral("O nome do layout tem %1 caracteres; o limite é %2.")
                             .arg(nome.size())
                             .arg(kTamanhoNomeLayout));
    if (!db::fitsWin1252(nome))
        throw ErroLayout(
            QStringLiteral("O nome do layout \"%1\" tem caracteres que o banco de dados não guarda.").arg(nome));
}

TdmRelatorios::TdmRelatorios(data::Tdm& modulo) : dm_(modulo)
{
}

// The report's two keys, the same pair every query binds.
TdmRelatorios::Chave TdmRelatorios::chaveDe(const ModuloQuadroSaude& relatorio)
{
    return {relatorio.chaveFormulario(), relatorio.chaveComponente()};
}

// ----- reading --------------------------------------------------------------------------------

std::vector<LayoutGuardado> TdmRelatorios::le(const Chave& chave, bool soPadroes)
{
    // The two placeholders are bound to formulario and componente. A row is protected when
    // CHAVE_BRONTEL is not Null, and is a default only for exactly "S".
    db::Query q(dm_.Conexao);
    q.open(kSelecao + (soPadroes ? kSoPadroes : QString()) + dm_.CADCLI->FiltraDB(QString(), QStringLiteral("AND")) +
               kOrdem,
           {chave.formulario, chave.componente});
    std::vector<LayoutGuardado> layouts;
    while (q.next())
        layouts.push_back({q.value(QStringLiteral("PK_RB_RELATORIOS")).toLongLong(), q.text(QStringLiteral("NOME")),
                           q.value(QStringLiteral("MODIFICADO")).toDateTime(),
                           q.text(QStringLiteral("PADRAO")) == QLatin1String("S"),
                           !q.isNull(QStringLiteral("CHAVE_BRONTEL"))});
    return layouts;
}

// With no defaults the result is nothing, and with one it is that one, without asking the picker.
// With several, the installed picker's index is used when it is in range; otherwise, or with no
// picker, the most recent is used. Example: index 5 among 3 defaults falls back to the most
// recent.
std::optional<LayoutGuardado> TdmRelatorios::padraoEmUso(const Chave& chave)
{
    const std::vector<LayoutGuardado> padroes = le(chave, true);
    if (padroes.size() <= 1)
        return padroes.empty() ? std::nullopt : std::optional(padroes.front());
    if (const EscolhaLayout& escolha = escolhaInstalada().atual()) {
        const size_t escolhido = escolha(padroes);
        if (escolhido < padroes.size())
            return padroes[escolhido];
    }
    return oMaisRecente(padroes);
}

QByteArray TdmRelatorios::bytesDoLayout(qint64 chave)
{
    db::Query q(dm_.Conexao);
    q.open(QStringLiteral("SELECT LAYOUT FROM RB_RELATORIOS WHERE PK_RB_RELATORIOS = ?"), {chave});
    // An empty array when the row no longer exists.
    return q.next() ? q.value(QStringLiteral("LAYOUT")).toByteArray() : QByteArray();
}

// Only report::ErroModelo becomes a warning and an empty result; any other exception from
// confereModelo passes up.
std::optional<QByteArray> TdmRelatorios::modeloUtilizavel(const ModuloQuadroSaude& relatorio,
                                                          const LayoutGuardado& layout)
{
    QByteArray modelo = bytesDoLayout(layout.chave);
    try {
        relatorio.confereModelo(modelo);
        return modelo;
    } catch (const report::ErroModelo& e) {
        ui::atual().mensagem(QStringLiteral("O layout \"%1\" guardado para este relatório não pode ser usado; será "
                                            "impresso o layout original.\r\n%2")
                                 .arg(layout.nome, e.texto()),
                             kTitulo, ui::Icone::Aviso);
        return std::nullopt;
    }
}

std::vector<LayoutGuardado> TdmRelatorios::layouts(const ModuloQuadroSaude& relatorio)
{
    return le(chaveDe(relatorio), false);
}

// When the built-in design is returned, `nome` is left untouched.
QByteArray TdmRelatorios::layoutEmUso(const ModuloQuadroSaude& relatorio, QString* nome)
{
    if (const std::optional<LayoutGuardado> padrao = padraoEmUso(chaveDe(relatorio)))
        if (std::optional<QByteArray> modelo = modeloUtilizavel(relatorio, *padrao)) {
            if (nome)
                *nome = padrao->nome;
            return *modelo;
        }
    return relatorio.modeloOriginal();
}

// ----- before printing ------------------------------------------------------------------------

// The design is loaded anew for every print, the built-in one included, so a default dropped
// since the last print is dropped here too and the footer stamp is never added twice.
void TdmRelatorios::CarregarLayoutPadrao(ModuloQuadroSaude& FORM, const QString& NOMELAYOUT)
{
    // Unlike chaveDe, the FORMULARIO part comes from NOMELAYOUT upper-cased in ASCII; only the
    // component comes from FORM.
    const Chave chave{text::maiusculasAscii(NOMELAYOUT), FORM.chaveComponente()};
    std::optional<QByteArray> modelo;
    if (const std::optional<LayoutGuardado> padrao = padraoEmUso(chave))
        modelo = modeloUtilizavel(FORM, *padrao);
    // Exactly one design is set on every call, the stored template or the built-in one.
    if (modelo)
        FORM.usaModelo(*modelo);
    else
        FORM.usaModeloOriginal();
    if (dm_.CADCLI->GetCampo(QStringLiteral("DATAHORAREL")).trimmed() == QLatin1String("S"))
        carimbaRodape(FORM);
}

// The script number comes from the first VERSAO row, empty when there is none; the program is the
// executable's base name in lower case.
QString TdmRelatorios::textoDoPrograma()
{
    db::Query q(dm_.Conexao);
    q.open(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    const QString script = q.next() ? q.text(QStringLiteral("NROSCRIPT")) : QString();
    const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toLower();
    return QStringLiteral("Brontel S/C Ltda. Software - (%1 - %2 - %3)").arg(programa, data::VersaoArquivo(), script);
}

void TdmRelatorios::carimbaRodape(ModuloQuadroSaude& FORM)
{
    // One timestamp serves every footer of this print.
    const QDateTime agora = QDateTime::currentDateTime();
    const std::array<Carimbo, 3> carimbos{{
        {"ppCarimboPrograma", textoDoPrograma(), 8, -3, 20},
        {"ppCarimboDataHora", agora.toString(QStringLiteral("dd/MM/yyyy HH:mm")), 7, 0, 20},
        {"ppCarimboUsuario", QStringLiteral("Usuário: ") + dm_.getQARN_Usuario(), 6, 0, 140},
    }};
    // Every page-footer band among FORM's children gets all three labels.
    for (report::Banda* banda : FORM.findChildren<report::Banda*>())
        if (banda->tipo() == report::TipoBanda::RodapePagina)
            carimba(*banda, carimbos);
}

// ----- writing --------------------------------------------------------------------------------

void TdmRelatorios::guarda(const Chave& chave, const QString& nome, const QByteArray& modelo, bool padrao)
{
    // A provisional negative key; the insert trigger gives the row its real one.
    const qint64 provisoria = -(qint64(le(chave, false).size()) + QRandomGenerator::global()->bounded(1000) + 1);
    // A negative entity stores Null in DB.
    const int entidade = dm_.CADCLI->DB();
    const QString filtro = dm_.CADCLI->FiltraDB(QString(), QStringLiteral("AND"));
    db::Transaction tx = dm_.Conexao.begin();
    // Clearing the other defaults in the same transaction as the insert leaves the new row as the
    // entity's only default for this report.
    if (padrao)
        dm_.Conexao.execute(tx, kZeraPadroes + filtro, {chave.formulario, chave.componente});
    dm_.Conexao.execute(tx, kInsere,
                        {provisoria, entidade >= 0 ? QVariant(entidade) : QVariant(), nome,
                         QDateTime::currentDateTime(), modelo, chave.formulario,
                         padrao ? QStringLiteral("S") : QStringLiteral("N"), chave.componente});
    tx.commit();
}

// Every check runs before anything is written, so a refused request stores nothing.
void TdmRelatorios::importa(const ModuloQuadroSaude& relatorio, const QString& nome, const QByteArray& modelo,
                            bool padrao)
{
    confereNomeLayout(nome);
    try {
        relatorio.confereModelo(modelo);
    } catch (const report::ErroModelo& e) {
        throw ErroLayout(QStringLiteral("O layout \"%1\" não foi guardado: %2").arg(nome, e.texto()));
    }
    const Chave chave = chaveDe(relatorio);
    recusaNomeRepetido(chave, nome);
    guarda(chave, nome, modelo, padrao);
}

// Rows are told apart by name in every list; two of one name would leave the second unreachable.
void TdmRelatorios::recusaNomeRepetido(const Chave& chave, const QString& nome)
{
    // Names are compared exactly, with case.
    const std::vector<LayoutGuardado> existentes = le(chave, false);
    if (std::any_of(existentes.begin(), existentes.end(), [&](const LayoutGuardado& l) { return l.nome == nome; }))
        throw ErroLayout(
            QStringLiteral("Já existe um layout chamado \"%1\" para este relatório; escolha outro nome.").arg(nome));
}

// Only file errors are rewrapped with the path; importa's refusals pass unchanged.
void TdmRelatorios::importaArquivo(const ModuloQuadroSaude& relatorio, const QString& caminho, const QString& nome)
{
    QByteArray modelo;
    try {
        modelo = leArquivoDeLayout(caminho);
    } catch (const ErroLayout& e) {
        throw ErroLayout(QStringLiteral("O arquivo %1 não foi carregado: %2").arg(caminho, e.texto()));
    }
    importa(relatorio, nome, modelo, false);
}

QByteArray TdmRelatorios::modelo(const LayoutGuardado& layout)
{
    return bytesDoLayout(layout.chave);
}

// The column name is pasted into the statement text; the value and the key are bound.
void TdmRelatorios::alteraLinha(const QString& atribuicao, const QVariant& valor, qint64 chave)
{
    db::Transaction tx = dm_.Conexao.begin();
    dm_.Conexao.execute(tx,
                        QStringLiteral("UPDATE RB_RELATORIOS SET %1 = ? WHERE PK_RB_RELATORIOS = ?").arg(atribuicao),
                        {valor, chave});
    tx.commit();
}

// Protection is checked before the template. Only LAYOUT changes and MODIFICADO keeps its value,
// so picking by recency is unaffected.
void TdmRelatorios::grava(const ModuloQuadroSaude& relatorio, const LayoutGuardado& layout, const QByteArray& modelo)
{
    confereAlteravel(layout, Alteracao::Desenho);
    try {
        relatorio.confereModelo(modelo);
    } catch (const report::ErroModelo& e) {
        throw ErroLayout(QStringLiteral("O layout \"%1\" não foi guardado: %2").arg(layout.nome, e.texto()));
    }
    alteraLinha(QStringLiteral("LAYOUT"), modelo, layout.chave);
}

void TdmRelatorios::renomeia(const ModuloQuadroSaude& relatorio, const LayoutGuardado& layout, const QString& nome)
{
    confereAlteravel(layout, Alteracao::Nome);
    confereNomeLayout(nome);
    // Returning after the checks keeps an unchanged name from being refused as a duplicate of
    // itself.
    if (nome == layout.nome)
        return;
    recusaNomeRepetido(chaveDe(relatorio), nome);
    alteraLinha(QStringLiteral("NOME"), nome, layout.chave);
}

void TdmRelatorios::exclui(const LayoutGuardado& layout)
{
    confereAlteravel(layout, Alteracao::Exclusao);
    db::Transaction tx = dm_.Conexao.begin();
    dm_.Conexao.execute(tx, QStringLiteral("DELETE FROM RB_RELATORIOS WHERE PK_RB_RELATORIOS = ?"), {layout.chave});
    tx.commit();
}

// No other flag is cleared here, unlike tornaPadrao.
void TdmRelatorios::marcaPadrao(const LayoutGuardado& layout)
{
    alteraLinha(QStringLiteral("PADRAO"), QStringLiteral("S"), layout.chave);
}

void TdmRelatorios::AbrirGerenciadorLayout(const QString& FORMULARIO, const QString& ARQUIVO,
                                           ModuloQuadroSaude& RELATORIO)
{
    const JanelaGerenciador& janela = janelaInstalada().atual();
    // The window gets FORMULARIO upper-cased; CarregarLayoutPadrao upper-cases it again itself.
    if (janela && janela(text::maiusculasAscii(FORMULARIO), ARQUIVO, RELATORIO))
        CarregarLayoutPadrao(RELATORIO, FORMULARIO);
}

void TdmRelatorios::tornaPadrao(const ModuloQuadroSaude& relatorio, const QString& nome)
{
    const Chave chave = chaveDe(relatorio);
    std::vector<LayoutGuardado> doNome = le(chave, false);
    // Keeps only the rows with exactly this name; the most recent of them becomes the default.
    std::erase_if(doNome, [&](const LayoutGuardado& l) { return l.nome != nome; });
    if (doNome.empty())
        throw ErroLayout(QStringLiteral("Não há layout chamado \"%1\" para este relatório.").arg(nome));
    db::Transaction tx = dm_.Conexao.begin();
    dm_.Conexao.execute(tx, kZeraPadroes + dm_.CADCLI->FiltraDB(QString(), QStringLiteral("AND")),
                        {chave.formulario, chave.componente});
    dm_.Conexao.execute(tx, QStringLiteral("UPDATE RB_RELATORIOS SET PADRAO = 'S' WHERE PK_RB_RELATORIOS = ?"),
                        {oMaisRecente(doNome).chave});
    tx.commit();
}

// Only the flags are cleared; every row stays in the list.
void TdmRelatorios::original(const ModuloQuadroSaude& relatorio)
{
    const Chave chave = chaveDe(relatorio);
    db::Transaction tx = dm_.Conexao.begin();
    dm_.Conexao.execute(tx, kZeraPadroes + dm_.CADCLI->FiltraDB(QString(), QStringLiteral("AND")),
                        {chave.formulario, chave.componente});
    tx.commit();
}

// ----- layout files dropped into the installation ----------------------------------------------

void TdmRelatorios::ImportarArquivoLayout(const QString& FORMULARIO, const QString& ARQUIVO,
                                          ModuloQuadroSaude& RELATORIO)
{
    // The name is checked before any folder is searched.
    if (!ehNomeDeArquivo(ARQUIVO))
        throw ErroLayout(QStringLiteral("\"%1\" não é um nome de arquivo sem pasta.").arg(ARQUIVO));
    const Chave chave{text::maiusculasAscii(FORMULARIO), RELATORIO.chaveComponente()};
    // A file in both folders is imported twice; the one from the data folder ends as the default.
    for (const char* codigo : {"RTM", "D"})
        importaDaPasta(data::RetornaCaminho(QString::fromLatin1(codigo)), ARQUIVO, chave, RELATORIO);
}

void TdmRelatorios::importaDaPasta(const QString& pasta, const QString& ARQUIVO, const Chave& chave,
                                   ModuloQuadroSaude& RELATORIO)
{
    // The name is looked up without regard to case; when no file matches, the folder is skipped
    // silently.
    const QString arquivo = files::findCaseInsensitive(pasta, ARQUIVO);
    if (!QFileInfo(arquivo).isFile())
        return;
    const QString nome = files::fileNameOf(arquivo);
    // The renamed file stays in the same folder; example: "a/B.x" becomes "a/_IMPORTADO_B.x".
    const QString destino = arquivo.left(arquivo.size() - nome.size()) + QStringLiteral("_IMPORTADO_") + nome;
    // Checked before storing, so an existing target never leaves a stored layout whose file could
    // not be renamed.
    if (QFileInfo::exists(destino)) {
        ui::atual().mensagem(QStringLiteral("O layout %1 não foi importado: já existe o arquivo %2, que não será "
                                            "substituído. Mova ou apague esse arquivo e tente de novo.")
                                 .arg(arquivo, destino),
                             kTitulo, ui::Icone::Aviso);
        return;
    }
    QByteArray modelo;
    try {
        // The name checked and stored is ARQUIVO as given, not the matched file's own case.
        confereNomeLayout(ARQUIVO);
        modelo = leArquivoDeLayout(arquivo);
        RELATORIO.confereModelo(modelo);
    } catch (const Erro& e) {
        ui::atual().mensagem(QStringLiteral("O arquivo %1 não foi importado: %2").arg(arquivo, e.texto()), kTitulo,
                             ui::Icone::Aviso);
        return;
    }
    try {
        // Stored as the default, so earlier defaults of the report lose their flag.
        guarda(chave, ARQUIVO, modelo, true);
    } catch (const db::DbError& e) {
        // The file is not renamed when the database refuses.
        data::TrataErroBanco(e.texto());
        return;
    }
    // Storing comes first; when the rename fails, the row stays, and a later import would store
    // the file again.
    if (!QFile::rename(arquivo, destino))
        ui::atual().mensagem(QStringLiteral("O layout %1 foi importado, mas o arquivo não pôde ser renomeado para %2.")
                                 .arg(arquivo, destino),
                             kTitulo, ui::Icone::Aviso);
}

}  // namespace qarn::reports
