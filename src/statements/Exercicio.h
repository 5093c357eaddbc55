#pragma once

#include "platform/db/Connection.h"
#include "statements/GeracaoQuadros.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

namespace qarn::statements {

// A period the year's package covers: a quarter (T1 … T4) or a four-month period (Q1 … Q3). The
// statements are cumulative, so every period runs from 1 January to its end.
struct PeriodoExercicio {
    QString nome;
    QDate fim;
};

// The seven periods of a year in order of their ends: T1, Q1, T2, Q2, T3, T4, Q3.
std::vector<PeriodoExercicio> periodosDoAno(int ano);

// The periods of the year whose end month the journal reaches (what statements 2, 3 and 5 require
// before they are generated), in the same order.
std::vector<PeriodoExercicio> periodosAlcancados(db::Connection& conexao, int ano);

// What the follow-up of the 15% minimum shows for one period, read from statement 5's tables: the
// own-resource revenue collected (the base), its 15%, and the net health expenditure with its
// shares of the base as statement 5 prints them (Null when the base is zero).
struct FigurasAcompanhamento {
    QString periodo;
    QDate fim;
    double receita = 0;
    double minimo = 0;
    double empenhado = 0, liquidado = 0, pago = 0;
    QVariant empenhadoPer, liquidadoPer, pagoPer;
};

FigurasAcompanhamento figurasDoPeriodo(const PeriodoExercicio& periodo, TabelasDosQuadros& tabelas);

// The figures of every period of the year the journal reaches, statement 5 generated once per
// period end (T4 and Q3 share theirs).
std::vector<FigurasAcompanhamento> figurasDoAno(db::Connection& conexao, int ano, int unidade);

}  // namespace qarn::statements
