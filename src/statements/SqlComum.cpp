/*
 * Builds the SQL fragments the statements' column queries share: the join that names revenues, the
 * signed balance sum and the quoted date literal.
 */
#include "statements/SqlComum.h"

namespace qarn::statements {

QString juncaoReceita()
{
    return QStringLiteral("LEFT JOIN RECTAB R ON R.CODRENUMERO = SUBSTRING((P.CODRE||'0000') FROM 1 FOR 10) ");
}

QString saldo(bool saldoDevedor)
{
    return saldoDevedor ? QStringLiteral("SUM(P.DEBIT)-SUM(P.CREDI)") : QStringLiteral("SUM(P.CREDI)-SUM(P.DEBIT)");
}

QString dataSql(const QDate& data)
{
    return QLatin1Char('\'') + data.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
}

}  // namespace qarn::statements
