#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QIODevice>
#include <QString>
#include <QVariantList>
#include <stdexcept>
#include <vector>

namespace qarn::windows {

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
class ErroFiltro : public std::runtime_error {
public:
    explicit ErroFiltro(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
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

// The query text with the typed values as parameters: no typed text reaches the SQL.
struct ConsultaSql {
    QString sql;
    QVariantList parametros;
};
ConsultaSql montaConsulta(const FiltrosConsulta& filtros);

// Leaving the first subfunction box copies it into the second when that one is empty.
QString subfuncaoAteAoSair(const QString& subfuncaoDe, const QString& subfuncaoAte);

// The status line under the grid.
QString textoRegistros(qint64 quantidade);

// A search: one pass over the journal reads every grouped row (the order the query asks for has to
// see them all anyway), so the count, the total and the rows come from the same state and nothing
// is queried twice. The grid, the listing and the export read the rows by position.
class ConsultaContas {
public:
    ConsultaContas(db::Connection& conexao, const FiltrosConsulta& filtros);

    qint64 quantidade() const { return qint64(linhas_.size()); }
    double total() const { return total_; }
    const LinhaConsulta& linha(qint64 indice) const { return linhas_[size_t(indice)]; }

private:
    std::vector<LinhaConsulta> linhas_;
    double total_ = 0;
};

// Writes the rows of a search for a spreadsheet (UTF-8 with BOM, ';', decimal comma), then the total.
void gravaCsv(const ConsultaContas& consulta, QIODevice& destino);

} // namespace qarn::windows
