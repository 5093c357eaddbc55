#pragma once

#include "platform/db/Connection.h"

#include <QStringList>
#include <QtGlobal>

namespace qarn::statements {

// The connection and the one transaction every query of a generation reads through, so that
// all the columns of a statement, and the totals statement 5 reads, come from one state of the
// journal even while others post.
struct Leitura {
    Leitura(db::Connection& c, db::Transaction& t) : conexao(c), transacao(t), id(proximoId()) {}

    db::Connection& conexao;
    db::Transaction& transacao;
    const quint64 id; // tells two readings apart, also when one reuses the other's address
    // When set, every query text the generation runs is appended here (benchmarks compare the
    // generation against the bare queries).
    QStringList* registro = nullptr;

private:
    static quint64 proximoId()
    {
        static quint64 ultimo = 0;
        return ++ultimo;
    }
};

} // namespace qarn::statements
