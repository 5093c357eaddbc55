#pragma once

#include "consulta/ConsultaContas.h"

#include <QAbstractTableModel>
#include <memory>

namespace qarn::windows {

// The rows of a search as the grid shows them, offered a page at a time as the grid scrolls: the
// grid never lays out more rows than it has asked for; the rows themselves stay in the search.
class ModeloConsulta final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Coluna { BALCO, DATAE, FUNCAO, SUBFUNCAO, FONGRUPO, VINGRUPO, VINCODIGO, CATEC, NOME, EMPENHADO, kColunas };
    static constexpr int kPagina = 200;

    explicit ModeloConsulta(QObject* parent = nullptr);
    ~ModeloConsulta() override;

    // Shows a new search (nullptr: none).
    void abre(std::unique_ptr<consulta::ConsultaContas> consulta);
    // Rows a search still being read has handed over; the first page shows at once.
    void acrescenta(std::vector<consulta::LinhaConsulta>&& lote);
    bool aberta() const { return bool(consulta_); }
    qint64 quantidade() const { return consulta_ ? consulta_->quantidade() : 0; }
    double total() const { return consulta_ ? consulta_->total() : 0; }
    const consulta::ConsultaContas* consulta() const { return consulta_.get(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The grid's width of each column, in pixels.
    static int larguraDaColuna(int coluna);

private:
    void exibeMais(int quantas);

    std::unique_ptr<consulta::ConsultaContas> consulta_;
    int exibidas_ = 0;  // rows offered to the grid so far
};

}  // namespace qarn::windows
