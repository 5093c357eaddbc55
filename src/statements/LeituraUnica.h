#pragma once

#include "statements/GeraLinhas.h"
#include "statements/LeituraQuadro.h"
#include "statements/ResultadoColuna.h"
#include "statements/SqlQuadro1.h"
#include "statements/SqlQuadro2.h"
#include "statements/SqlQuadro3.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace qarn::statements {

// The statements' parts one pass over the journal gathers (statement 5 needs those of 1 and 3).
enum ParteDiario : unsigned { ParteQuadro1 = 1, ParteQuadro2 = 2, ParteQuadro3 = 4 };

// What a pass reads: the parts, the end date as an SQL literal and statement 1's revenue codes.
struct PedidoLeitura {
    unsigned partes = 0;
    QString dataFimSql;
    bool novoLayout = false;
    // Also reads each posting's number, date and history and keeps the postings of every group.
    bool rastreia = false;
};

struct DiarioAgregadoImpl;

// The journal rows a generation needs, read once: each row is classified into the columns and
// sections whose clauses it meets and summed by the group keys of those column queries, so that
// each column yields the rows its query returns, in the order the query returns them.
class DiarioAgregado {
public:
    DiarioAgregado(Leitura& leitura, const PedidoLeitura& pedido);
    ~DiarioAgregado();
    DiarioAgregado(const DiarioAgregado&) = delete;
    DiarioAgregado& operator=(const DiarioAgregado&) = delete;

    const PedidoLeitura& pedido() const;
    ResultadoColuna quadro1(q1::Grupo grupo, q1::Coluna coluna) const;
    ResultadoColuna quadro2(q2::Secao secao, q2::Coluna coluna) const;
    ResultadoColuna quadro3(q3::Secao secao, q3::Coluna coluna) const;

private:
    std::unique_ptr<DiarioAgregadoImpl> impl_;
};

// The reading's pass up to `dataFimSql` with statement 1's current layout, made on first use with
// the parts asked for and those the generation announced; a pass that lacks a part, or read
// another date or layout, is made again.
const DiarioAgregado& diarioDaLeitura(Leitura& leitura, unsigned partes, const QString& dataFimSql);

// The columns of one section or group as the generation's reading gives them: the reference
// reading runs each column's clause; the one pass takes each column from the pass of `parte`.
template <class Coluna, size_t N, class Clausula, class DaPassagem>
std::vector<ResultadoColuna> colunasDaLeitura(Leitura& leitura, const FamiliaColunas& familia,
                                              const Coluna (&colunas)[N], unsigned parte, const QString& dataFimSql,
                                              Clausula clausula, DaPassagem daPassagem)
{
    if (leitura.modo == ModoLeitura::Referencia) {
        QStringList clausulas;
        for (Coluna c : colunas)
            clausulas << clausula(c);
        return leColunasSql(familia, clausulas, leitura);
    }
    const DiarioAgregado& diario = diarioDaLeitura(leitura, parte, dataFimSql);
    std::vector<ResultadoColuna> r;
    for (Coluna c : colunas)
        r.push_back(daPassagem(diario, c));
    return r;
}

// The text of the one query a pass runs over the journal (benchmarks time it alone).
QString sqlDaPassagem(const PedidoLeitura& pedido);

}  // namespace qarn::statements
