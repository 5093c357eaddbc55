#pragma once

#include "platform/dataset/ClientDataSet.h"
#include "platform/db/Connection.h"
#include "statements/LeituraQuadro.h"
#include "statements/RastroQuadro.h"

#include <QDate>
#include <QString>

namespace qarn::statements {

// The unit chosen for a printing: 0 = "R$1", 1 = "R$1000".
int divisorDaUnidade(int grUnidIndex);

// Outcome of a generation: statements 2, 3 and 5 decline when the journal does not reach the
// end of the period, and say why.
struct Geracao {
    bool gerado = true;
    QString motivo;
};

// The generation steps of a printing, on the report module's own connection; each empties its
// tables first. Every query of one generation reads one state of the journal. `novoLayout` picks the
// revenue codes of statement 1, also where statement 5 reads it.
// `modo` picks how the journal is read; the reference reading is for checks and support.
Geracao geraQuadro1(db::Connection& conexao, const QDate& dataFim, int grUnidIndex, bool novoLayout,
                    dataset::ClientDataSet& cdsQ1, ModoLeitura modo = ModoLeitura::UmaPassagem);
Geracao geraQuadro2(db::Connection& conexao, const QDate& dataFim, int grUnidIndex, dataset::ClientDataSet& cdsQ2,
                    ModoLeitura modo = ModoLeitura::UmaPassagem);
Geracao geraQuadro3(db::Connection& conexao, const QDate& dataFim, int grUnidIndex, dataset::ClientDataSet& cdsQ3,
                    ModoLeitura modo = ModoLeitura::UmaPassagem);
Geracao geraQuadro5(db::Connection& conexao, const QDate& dataFim, int grUnidIndex, bool novoLayout,
                    dataset::ClientDataSet& cdsQ5A, dataset::ClientDataSet& cdsQ5B, dataset::ClientDataSet& cdsQ5C,
                    ModoLeitura modo = ModoLeitura::UmaPassagem);

// The tables of every statement, as their report modules name them.
struct TabelasDosQuadros {
    dataset::ClientDataSet cdsQ1, cdsQ2, cdsQ3, cdsQ5A, cdsQ5B, cdsQ5C;
};

// Several statements of one period (numbers 1, 2, 3, 5) in one snapshot, from one pass over the
// journal for all of them. Declines as the statements among them that check the journal do.
// With `rastro` (and the one pass), records which postings make each amount.
Geracao geraQuadros(db::Connection& conexao, const QDate& dataFim, int grUnidIndex, bool novoLayout,
                    const QList<int>& quadros, TabelasDosQuadros& tabelas, ModoLeitura modo = ModoLeitura::UmaPassagem,
                    RastroQuadro* rastro = nullptr);

// Rewrites the digits-only revenue codes the revenue names are joined through.
void atualizaCodigosDeReceita(db::Connection& conexao);

// Why statements 2, 3 and 5 ending at `dataFim` would be declined on the journal as it stands now
// (in a read-only snapshot of its own); empty when the journal reaches the end month.
QString motivoDaRecusaDoDiario(db::Connection& conexao, const QDate& dataFim);

// Why a statement ending at `dataFim` cannot be generated from a journal whose latest posting is
// `ultimoLancamento` (invalid when the journal is empty); empty when it can.
QString motivoDaRecusa(const QDate& ultimoLancamento, const QDate& dataFim);

}  // namespace qarn::statements
