#pragma once

#include <QDate>
#include <QString>

namespace qarn::statements {

// Revenue names: the journal's code padded with zeros to the ten digits RECTAB.CODRENUMERO holds.
QString juncaoReceita();

// Forecasts and appropriations are debit balances; collections, commitments, liquidations and
// payments credit balances.
QString saldo(bool saldoDevedor);

// The end date as an SQL date literal with its quotes: '31.03.2023'.
QString dataSql(const QDate& data);

}  // namespace qarn::statements
