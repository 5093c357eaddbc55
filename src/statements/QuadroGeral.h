#pragma once

#include "statements/ModuloQuadro.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// What the statement window decides: its texts per statement, the reference periods and their
// dates, and the checks before a printing.
namespace qarn::statements {

enum class TipoPeriodo { Trimestre = 0, Quadrimestre = 1 };

QStringList itensDoPeriodo(TipoPeriodo tipo);
QString tituloDoPeriodo(TipoPeriodo tipo);

// The day before the first day of the next month.
QDate ultimoDiaDoMes(int ano, int mes);

struct Intervalo {
    QDate inicio;
    QDate fim;
};
// The dates of the reference period `item` (it begins with the period number) in year `ano`;
// nothing when the number is not a period of that kind.
std::optional<Intervalo> datasDoPeriodo(TipoPeriodo tipo, const QString& item, int ano);

struct ConfiguracaoQuadro {
    QString legenda;
    QString titulo;
    bool mostraNovoLayout = false;
};
// Caption, title and check box of statement `tag`; nothing for a number that is no statement.
std::optional<ConfiguracaoQuadro> configuracaoDoQuadro(int tag);

struct PedidoImpressao {
    QString dataIniTexto;
    QString dataFimTexto;
    QDate dataIni;  // invalid: the field is empty
    QDate dataFim;
    int grUnidIndex = 0;
    bool novoLayout = false;
    int exercicio = 0;  // the installation's fiscal year; 0 when unknown
};

// Why a period cannot be printed on this installation: a database holds one fiscal year, and a
// date of another year would print that year's figures under a wrong heading. Empty when it can.
QString periodoForaDoExercicio(const QDate& inicio, const QDate& fim, int exercicio);

enum class ResultadoImpressao { FaltaData, ForaDoExercicio, Impresso, Recusado };

// "&Imprimir": both dates are needed (the user is told otherwise); without a module the printing
// stops with ErroQuadro; a statement that declines says why.
ResultadoImpressao imprimeQuadro(ModuloQuadro* modulo, const PedidoImpressao& pedido);
// "Layouts…": the statement is generated for the period without a preview, so that its layouts are
// shown and designed on its figures; then the installed layout manager opens.
ResultadoImpressao abreLayouts(ModuloQuadro* modulo, const PedidoImpressao& pedido);

}  // namespace qarn::statements
