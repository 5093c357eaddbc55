#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace qarn::statements {

struct OrigensDaLinha;

// One result row of a column query: its text columns (NULL reads as an empty text, as a query's
// text() gives it) and its amount (NULL reads as 0).
struct LinhaResultado {
    std::vector<QString> textos;
    double valor = 0;
    // The postings the amount sums, when the reading traces them (a composition asked for it).
    std::shared_ptr<const OrigensDaLinha> origens;
};

// The rows a column query of a statement returns, in the order it returns them. Both readings
// of the journal, the specified queries and the one pass, yield it, so the merge that builds the
// statement table is the same for both.
struct ResultadoColuna {
    QStringList colunas;  // the name of each text, as the query names its result column
    std::vector<LinhaResultado> linhas;
};

// One row of a result as the merge and the descriptive fields read it.
class LinhaLida {
public:
    LinhaLida(const ResultadoColuna& resultado, const LinhaResultado& linha) : resultado_(resultado), linha_(linha) {}

    // The text of a result column; raises ErroQuadro for a column the result does not have.
    QString text(const QString& coluna) const;
    double valor() const { return linha_.valor; }

private:
    const ResultadoColuna& resultado_;
    const LinhaResultado& linha_;
};

}  // namespace qarn::statements
