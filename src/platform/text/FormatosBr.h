#pragma once

#include <QDate>
#include <QString>

namespace qarn::text {

// The program's number and date formats are the Brazilian ones, whatever the system locale.

// "#,0.00;-#,0.00": thousands grouped with '.', decimals after ',', a leading minus.
QString formataValor(double valor, int decimais = 2);
// Decimal comma without grouping, for spreadsheets: "-1234,50".
QString valorParaPlanilha(double valor, int decimais = 2);
// A number written with a picture of the suite's kind: '0' a digit always written, '#' a digit written
// only when significant, '.' the place of the decimal separator, ',' in the integer part turns on
// thousands grouping; characters before and after the picture are copied. The value is rounded to
// the picture's decimals, and a minus goes in front unless the rounded value is zero.
// "#,0.00" gives "1.234,50"; "0.00###" with '.' as decimal separator gives "1234.50".
QString formataComPadrao(double valor, const QString& padrao, QChar decimal = u',', QChar milhar = u'.');
// A text field of a ';' spreadsheet row: quoted (inner quotes doubled) only when it must be.
QString campoPlanilha(const QString& texto);
QString formataData(const QDate& data);  // dd/mm/yyyy
// Reads dd/mm/yyyy (also with '.' or '-'); an invalid date when the text is not one.
QDate leData(const QString& texto);

}  // namespace qarn::text
