/*
 * Presents a search to a grid a page at a time. exibidas_ counts the rows offered so far, and
 * fetchMore grows it by kPagina until every stored row is shown. acrescenta takes batches from a
 * search still being read and tops the grid up to its first page. Every growth goes through
 * exibeMais, which announces the inserted rows.
 */
#include "windows/ModeloConsulta.h"

#include "platform/text/FormatosBr.h"

namespace qarn::windows {

namespace {

QString textoDaCelula(const consulta::LinhaConsulta& l, int coluna)
{
    switch (coluna) {
    case ModeloConsulta::BALCO:
        return l.balco;
    case ModeloConsulta::DATAE:
        return text::formataData(l.datae);
    case ModeloConsulta::FUNCAO:
        return l.funcao;
    case ModeloConsulta::SUBFUNCAO:
        return l.subfuncao;
    case ModeloConsulta::FONGRUPO:
        return l.fongrupo;
    case ModeloConsulta::VINGRUPO:
        return l.vingrupo;
    case ModeloConsulta::VINCODIGO:
        return l.vincodigo;
    case ModeloConsulta::CATEC:
        return l.catec;
    case ModeloConsulta::NOME:
        return l.nome;
    case ModeloConsulta::EMPENHADO:
        return text::formataValor(l.empenhado);
    default:
        // Columns outside the enum show as empty.
        return QString();
    }
}

}  // namespace

ModeloConsulta::ModeloConsulta(QObject* parent) : QAbstractTableModel(parent)
{
}

ModeloConsulta::~ModeloConsulta() = default;

void ModeloConsulta::abre(std::unique_ptr<consulta::ConsultaContas> consulta)
{
    beginResetModel();
    // The count is zeroed inside the reset, so the grid starts the new search from its first page.
    exibidas_ = 0;
    consulta_ = std::move(consulta);
    endResetModel();
}

void ModeloConsulta::acrescenta(std::vector<consulta::LinhaConsulta>&& lote)
{
    // Batches arriving before any search was opened go into a new empty search.
    if (!consulta_)
        consulta_ = std::make_unique<consulta::ConsultaContas>();
    consulta_->acrescenta(std::move(lote));
    // A grid without its first page would not ask for more by itself.
    exibeMais(kPagina - exibidas_);
}

int ModeloConsulta::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : exibidas_;
}

int ModeloConsulta::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColunas;
}

QVariant ModeloConsulta::data(const QModelIndex& index, int role) const
{
    // Stored rows not yet offered to the grid return nothing.
    if (!index.isValid() || index.row() >= exibidas_)
        return {};
    if (role == Qt::DisplayRole)
        return textoDaCelula(consulta_->linha(index.row()), index.column());
    if (role == Qt::TextAlignmentRole && index.column() == EMPENHADO)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const nomes[] = {"BALCO",    "DATAE",     "FUNCAO", "SUBFUNCAO", "FONGRUPO",
                                        "VINGRUPO", "VINCODIGO", "CATEC",  "NOME",      "EMPENHADO"};
    if (orientation != Qt::Horizontal || section < 0 || section >= kColunas)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(nomes[section]);
    return {};
}

bool ModeloConsulta::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && consulta_ && exibidas_ < consulta_->quantidade();
}

void ModeloConsulta::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        exibeMais(kPagina);
}

void ModeloConsulta::exibeMais(int quantas)
{
    // Never offers more than remain. The subtraction is done in qint64 before narrowing to int.
    const int mais = consulta_ ? int(qMin<qint64>(quantas, consulta_->quantidade() - exibidas_)) : 0;
    if (mais <= 0)
        return;
    beginInsertRows({}, exibidas_, exibidas_ + mais - 1);
    exibidas_ += mais;
    endInsertRows();
}

int ModeloConsulta::larguraDaColuna(int coluna)
{
    static const int larguras[] = {63, 68, 48, 68, 64, 59, 64, 72, 208, 79};
    // Unknown columns get 64 pixels.
    return coluna >= 0 && coluna < kColunas ? larguras[coluna] : 64;
}

}  // namespace qarn::windows
