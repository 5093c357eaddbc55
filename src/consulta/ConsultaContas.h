#pragma once

#include "platform/Erro.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QIODevice>
#include <QString>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <vector>

namespace qarn::consulta {

// What the user typed in the filter boxes of the consultation; empty boxes filter nothing.
struct FiltrosConsulta {
    QString conta{};
    QString catec{};
    QDate de{};
    QDate ate{};
    QString funcao{};
    QString subfuncaoDe{};
    QString subfuncaoAte{};
    QString fongrupo{};
    QString vingrupo{};
    QString vincodigo{};
};

// A filter value the search cannot use (a function that is not a number, say).
class ErroFiltro : public Erro {
public:
    explicit ErroFiltro(const QString& texto) : Erro(texto) {}
};

struct LinhaConsulta {
    QString balco;
    QDate datae;
    QString funcao;
    QString subfuncao;
    QString fongrupo;
    QString vingrupo;
    QString vincodigo;
    QString catec;
    QString nome;
    double empenhado = 0;
};

// The filter conditions with the typed values as parameters: no typed text reaches the SQL. The
// conditions read the journal line (P), and for category, function and subfunction also its
// appropriation (D) and commitment (E).
struct FiltroSql {
    QString texto;
    QVariantList parametros;
    bool usaDotacaoEEmpenho = false;
};
FiltroSql montaFiltro(const FiltrosConsulta& filtros);

// Leaving the first subfunction box copies it into the second when that one is empty.
QString subfuncaoAteAoSair(const QString& subfuncaoDe, const QString& subfuncaoAte);

// The status line under the grid.
QString textoRegistros(qint64 quantidade);
// The status line while the search is still reading the journal.
QString textoPesquisando(qint64 quantidade);

// Receives the rows of one account, in order; returning false stops the search.
using RecebeLote = std::function<bool(std::vector<LinhaConsulta>&&)>;

// A search: every journal line with an account that passes the filters, summed by account, date,
// function, subfunction, source group, link group, link code and category, in account, date,
// function, source group, link group and category order. The engine reads the lines in one pass
// in account order, and the rows of each account are handed over as soon as the reading moves
// past it: a screen shows the first accounts while the rest is read. The grouping is done here,
// in memory, because the engine's sort of two million wide keys took most of a quarter of a
// minute. Everything comes from one snapshot. Returns false when the receiver stopped it, or
// when `abandonada`, checked at every line, became true.
bool pesquisaPorConta(db::Connection& conexao, const FiltroSql& filtro, const RecebeLote& recebe,
                      const std::atomic_bool* abandonada = nullptr);

// The rows of a search, by position, with their count and total: read whole by the constructor,
// or batch by batch as a search hands them over.
class ConsultaContas {
public:
    ConsultaContas() = default;
    ConsultaContas(db::Connection& conexao, const FiltrosConsulta& filtros);

    void acrescenta(std::vector<LinhaConsulta>&& lote);
    qint64 quantidade() const { return qint64(linhas_.size()); }
    double total() const { return double(totalCentavos_) / 100; }
    const LinhaConsulta& linha(qint64 indice) const { return linhas_[size_t(indice)]; }

private:
    std::vector<LinhaConsulta> linhas_;
    qint64 totalCentavos_ = 0;
};

// Writes the rows of a search for a spreadsheet (UTF-8 with BOM, ';', decimal comma), then the total.
void gravaCsv(const ConsultaContas& consulta, QIODevice& destino);

}  // namespace qarn::consulta
