#pragma once

#include <QDate>
#include <QString>

namespace qarn::data {

// The program's number and date formats are the Brazilian ones, whatever the system locale.

// "#,0.00;-#,0.00": thousands grouped with '.', decimals after ',', a leading minus.
QString formataValor(double valor, int decimais = 2);
// Decimal comma without grouping, for spreadsheets: "-1234,50".
QString valorParaPlanilha(double valor, int decimais = 2);
QString formataData(const QDate& data);  // dd/mm/yyyy
// Reads dd/mm/yyyy (also with '.' or '-'); an invalid date when the text is not one.
QDate leData(const QString& texto);

}  // namespace qarn::data
