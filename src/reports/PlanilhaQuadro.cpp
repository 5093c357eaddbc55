/*
 * Builds an XLSX workbook with libxlsxwriter in a temporary folder, then copies its bytes to the
 * destination with files::gravaArquivo. Pasta owns the workbook handle: montaPlanilha creates it,
 * adds the shared heading and amount formats, and for each FolhaPlanilha writes a bold heading
 * row, sets column widths and freezes that row. It then walks the table's records, and
 * escreveCelula picks the cell type from the field definition. Every failure is raised through
 * falha as an Erro that names the destination rather than the temporary file.
 */
#include "reports/PlanilhaQuadro.h"

#include "platform/Erro.h"
#include "platform/files/Gravacao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <xlsxwriter.h>

namespace qarn::reports {

namespace {

using dataset::FieldType;

// Marked [[noreturn]] because it always throws, so callers need no return after it; the path is
// shown with native separators.
[[noreturn]] void falha(const QString& arquivo, const char* motivo)
{
    throw Erro(QStringLiteral("Não foi possível gravar a planilha %1: %2")
                   .arg(QDir::toNativeSeparators(arquivo), QString::fromUtf8(motivo)));
}

// Closes the workbook on every way out; only the explicit close reports whether the file was written.
class Pasta {
public:
    // `arquivo` is the destination the messages name; the workbook is written to `temporario`.
    Pasta(const QString& temporario, const QString& arquivo) : arquivo_(arquivo), nome_(QFile::encodeName(temporario))
    {
        pasta_ = workbook_new(nome_.constData());
        if (!pasta_)
            falha(arquivo, "arquivo não pode ser criado");
    }
    // On an exception path the workbook is still closed here, freeing the library's memory, but
    // the result is dropped.
    ~Pasta()
    {
        if (pasta_)
            workbook_close(pasta_);
    }
    Pasta(const Pasta&) = delete;
    Pasta& operator=(const Pasta&) = delete;

    lxw_workbook* get() const { return pasta_; }
    void fecha()
    {
        // The handle is cleared before the result is checked, so a failed close is never repeated
        // by the destructor.
        const lxw_error erro = workbook_close(pasta_);
        pasta_ = nullptr;
        if (erro != LXW_NO_ERROR)
            falha(arquivo_, lxw_strerror(erro));
    }

private:
    QString arquivo_;
    // Kept as a member so the encoded name lives as long as the Pasta.
    QByteArray nome_;
    lxw_workbook* pasta_ = nullptr;
};

// Writes the table's current record. An absent field, or an invalid or Null value, leaves the cell
// empty. Float values take the "#,##0.00" format, Integer values are unformatted numbers, and
// every other type is written as text.
void escreveCelula(lxw_worksheet* folha, lxw_row_t linha, lxw_col_t coluna, const dataset::ClientDataSet& t,
                   const QString& campo, lxw_format* formatoValor)
{
    const int i = t.fieldIndex(campo);
    const QVariant v = t.value(campo);
    if (i < 0 || !v.isValid() || v.isNull())
        return;
    switch (t.fieldDefs()[i].type) {
    case FieldType::Float:
        worksheet_write_number(folha, linha, coluna, v.toDouble(), formatoValor);
        break;
    case FieldType::Integer:
        worksheet_write_number(folha, linha, coluna, v.toDouble(), nullptr);
        break;
    default:
        worksheet_write_string(folha, linha, coluna, v.toString().toUtf8().constData(), nullptr);
        break;
    }
}

// Float columns are 16 wide. Other columns use the field size clamped to 8..60, or 10 when the
// field is unknown, and never less than the heading plus 2. Example: size 3 with the heading
// "Município" (9 characters) gives max(8, 11) = 11.
double larguraDaColuna(const dataset::ClientDataSet& t, const ColunaPlanilha& c)
{
    const int i = t.fieldIndex(c.campo);
    const bool valor = i >= 0 && t.fieldDefs()[i].type == FieldType::Float;
    const double conteudo = valor ? 16 : std::min(60, std::max(8, i >= 0 ? t.fieldDefs()[i].size : 10));
    return std::max(conteudo, double(c.titulo.size()) + 2);
}

void montaPlanilha(const QString& temporario, const QString& arquivo, const std::vector<FolhaPlanilha>& folhas)
{
    Pasta pasta(temporario, arquivo);
    // Both formats belong to the workbook and are shared by every sheet.
    lxw_format* cabecalho = workbook_add_format(pasta.get());
    format_set_bold(cabecalho);
    lxw_format* valor = workbook_add_format(pasta.get());
    format_set_num_format(valor, "#,##0.00");
    for (const FolhaPlanilha& f : folhas) {
        lxw_worksheet* folha = workbook_add_worksheet(pasta.get(), f.nome.toUtf8().constData());
        // The library returns null for a sheet name it rejects.
        if (!folha)
            falha(arquivo, "nome de folha inválido");
        for (size_t c = 0; c < f.colunas.size(); ++c) {
            worksheet_write_string(folha, 0, lxw_col_t(c), f.colunas[c].titulo.toUtf8().constData(), cabecalho);
            worksheet_set_column(folha, lxw_col_t(c), lxw_col_t(c), larguraDaColuna(*f.tabela, f.colunas[c]), nullptr);
        }
        // Keeps row 0, the headings, in view while scrolling.
        worksheet_freeze_panes(folha, 1, 0);
        lxw_row_t linha = 1;
        // Moves the table's cursor, which is left at eof afterwards; f.tabela must not be null.
        // Data rows start at 1, under the headings.
        for (f.tabela->first(); !f.tabela->eof(); f.tabela->next(), ++linha)
            for (size_t c = 0; c < f.colunas.size(); ++c)
                escreveCelula(folha, linha, lxw_col_t(c), *f.tabela, f.colunas[c].campo, valor);
    }
    // The file on disk is complete only after this close, so it must come before gravaPlanilha
    // reads it.
    pasta.fecha();
}

}  // namespace

// The workbook library writes only to a named file: it goes to a private folder first and reaches
// its destination in one piece, so a failure never leaves half a spreadsheet in place of the old one.
std::vector<ColunaPlanilha> colunasPlanilha(const std::vector<statements::DefinicaoCampo>& campos)
{
    // Fields with colunaPlanilha 0 or less are left out; pointers keep the sort from copying whole
    // definitions.
    std::vector<const statements::DefinicaoCampo*> naPlanilha;
    for (const statements::DefinicaoCampo& c : campos)
        if (c.colunaPlanilha > 0)
            naPlanilha.push_back(&c);
    std::sort(naPlanilha.begin(), naPlanilha.end(),
              [](const auto* a, const auto* b) { return a->colunaPlanilha < b->colunaPlanilha; });
    std::vector<ColunaPlanilha> colunas;
    for (const statements::DefinicaoCampo* c : naPlanilha)
        colunas.push_back({c->nome, c->titulo});
    return colunas;
}

void gravaPlanilha(const QString& arquivo, const std::vector<FolhaPlanilha>& folhas)
{
    // The folder and the planilha.xlsx inside it are removed when this object goes out of scope,
    // on success or on throw.
    const QTemporaryDir pastaTemporaria;
    if (!pastaTemporaria.isValid())
        falha(arquivo, "sem pasta temporária");
    const QString temporario = pastaTemporaria.filePath(QStringLiteral("planilha.xlsx"));
    montaPlanilha(temporario, arquivo, folhas);
    QFile montada(temporario);
    if (!montada.open(QIODevice::ReadOnly))
        falha(arquivo, montada.errorString().toUtf8().constData());
    files::gravaArquivo(arquivo, montada.readAll());
}

}  // namespace qarn::reports
