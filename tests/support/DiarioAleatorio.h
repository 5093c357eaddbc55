#pragma once

#include "platform/db/Connection.h"

#include <QtGlobal>
#include <memory>

namespace qarn::test {

// A seeded random journal of fiscal year 2023 (one posting on 20/12, the others over the year) and
// the catalogue it refers to, full of the rows that trip a classification up: NULL amounts and
// codes, reversals, kinds of posting either side of each statement's limit, lookups with accents,
// descriptions shared by two keys, revenue codes named twice or not at all.
class DiarioAleatorio {
public:
    DiarioAleatorio(db::Connection& con, quint32 semente);
    ~DiarioAleatorio();
    DiarioAleatorio(const DiarioAleatorio&) = delete;
    DiarioAleatorio& operator=(const DiarioAleatorio&) = delete;

    // Writes the catalogue and `lancamentos` postings in one transaction.
    void preenche(int lancamentos);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qarn::test
