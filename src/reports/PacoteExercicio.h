#pragma once

#include "statements/Conferencia.h"
#include "statements/Exercicio.h"

#include <QString>
#include <functional>
#include <vector>

namespace qarn::data {
class Tdm;
}

namespace qarn::reports {

// The year's package: for each period the journal reaches, statements 1, 2, 3 and 5 as PDF, XLSX and
// JSON in PASTA/<period>/, then the cross-checks (conferencia.csv, conferencia.pdf) and the follow-up
// of the 15% minimum (acompanhamento.pdf, acompanhamento.png).
struct PedidoPacote {
    QString pasta;
    int ano = 0;
    int unidade = 0;  // 0 = R$ 1, 1 = R$ 1000
};

struct Pacote {
    std::vector<statements::PeriodoExercicio> periodos;  // those written
    std::vector<statements::LinhaConferencia> conferencia;
    std::vector<statements::FigurasAcompanhamento> figuras;
    QString motivoRecusa;  // why nothing was written: the journal reaches no period of the year
    bool cancelado = false;
};

// Told before each step (`feitos` of `total`, what comes next), on the calling thread (a window can
// update its progress and take a click there); returning false stops the package before that step.
// Every file already written is complete: each goes to disk in one piece.
using ProgressoPacote = std::function<bool(int feitos, int total, const QString& etapa)>;

// Writes the package from the installation of the main data module `modulo` (its connection, client
// record and layouts). Each period's statements come from one snapshot and one pass over the
// journal, run off the interface thread; periods that end on the same day (T4 and Q3) share it.
// Raises qarn::Erro when a file cannot be written.
Pacote geraPacoteExercicio(data::Tdm& modulo, const PedidoPacote& pedido, const ProgressoPacote& progresso = {});

// What a person reads when the package ends: the folder and periods, the checks and each one that
// diverged; or why nothing was written, or that it was stopped.
QString resumoDoPacote(const Pacote& pacote, const QString& pasta);

// The follow-up figures of the installation's year, under the wait window and off the interface thread.
std::vector<statements::FigurasAcompanhamento> acompanhamentoDoAno(data::Tdm& modulo, int unidade);

// The follow-up page of the figures, written as PDF/A and as PNG.
void gravaAcompanhamento(const std::vector<statements::FigurasAcompanhamento>& figuras, const QString& entidade,
                         int ano, int unidade, const QString& arquivoPdf, const QString& arquivoPng);

}  // namespace qarn::reports
