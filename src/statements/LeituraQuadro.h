#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Connection.h"

#include <QStringList>
#include <memory>

namespace qarn::statements {

class DiarioAgregado;
class RastroQuadro;

// How a generation reads the journal: in one pass that sums the rows it needs, or through the
// specified column queries, kept as the reference the pass is checked against and for support.
enum class ModoLeitura { UmaPassagem, Referencia };

// The connection and the one transaction every query of a generation reads through, so that
// all the columns of a statement, and the totals statement 5 reads, come from one state of the
// journal even while others post.
struct Leitura {
    Leitura(db::Connection& c, db::Transaction& t) : conexao(c), transacao(t) {}

    db::Connection& conexao;
    db::Transaction& transacao;
    // When set, every query text the generation runs is appended here (benchmarks compare the
    // generation against the bare queries).
    QStringList* registro = nullptr;
    // Statement 1 as part A of statement 5 generated it in this reading: part B reads the same
    // state of the journal with the same parameters, so it reuses the table.
    std::unique_ptr<dataset::ClientDataSet> quadro1;

    ModoLeitura modo = ModoLeitura::UmaPassagem;
    // The parts of the journal (ParteDiario) the statements of this generation will ask for, so
    // that the first pass reads them all at once.
    unsigned partesPrevistas = 0;
    // The one pass over the journal, made when a statement first asks for it.
    std::shared_ptr<DiarioAgregado> diario;
    // When set, the pass keeps the postings behind every amount and the generation records in
    // it which postings make each cell (the composition of a figure).
    RastroQuadro* rastro = nullptr;
};

}  // namespace qarn::statements
