/*
 * Completes CPF and CNPJ numbers: the digits of the base are extracted and counted, and two
 * modulus-11 check digits are appended, the second computed over the base plus the first. The
 * result is then formatted with the usual punctuation.
 */
#include "data/demo/DocumentosFiscais.h"

#include <QList>
#include <stdexcept>

namespace qarn::data::demo {

namespace {

QList<int> digitosDe(const QString& texto, qsizetype esperados, const char* documento)
{
    QList<int> digitos;
    // Non-digits are dropped before counting, so "123.456.789" counts as nine digits.
    for (const QChar c : texto)
        if (c.isDigit())
            digitos.append(c.digitValue());
    if (digitos.size() != esperados)
        throw std::invalid_argument(std::string("base de ") + documento + " com número de dígitos errado");
    return digitos;
}

// The modulus-11 check digit both documents use: a remainder below 2 gives 0.
int digitoModulo11(const QList<int>& digitos, const QList<int>& pesos)
{
    int soma = 0;
    for (qsizetype i = 0; i < digitos.size(); ++i)
        soma += digitos[i] * pesos[i];
    const int resto = soma % 11;
    // For base 123456789, the CPF weights 10..2 give 210, remainder 1, so the first digit is 0;
    // weights 11..2 over 1234567890 give 255, remainder 2, so the second is 9: 123.456.789-09.
    return resto < 2 ? 0 : 11 - resto;
}

QList<int> pesosDecrescentes(int inicial, qsizetype quantidade)
{
    QList<int> pesos;
    for (qsizetype i = 0; i < quantidade; ++i)
        pesos.append(inicial - int(i));
    return pesos;
}

// CNPJ weights run 5..2 then 9..2 (first digit) and 6..2 then 9..2 (second digit).
QList<int> pesosCnpj(qsizetype quantidade)
{
    QList<int> pesos;
    // Prepending 2,3,...,9,2,... reverses the cycle: 12 weights give 5,4,3,2,9..2 and 13 give
    // 6,5,4,3,2,9..2.
    for (qsizetype i = 0; i < quantidade; ++i)
        pesos.prepend(2 + int(i % 8));
    return pesos;
}

QString textoDosDigitos(const QList<int>& digitos)
{
    QString texto;
    for (const int d : digitos)
        texto.append(QChar(u'0' + d));
    return texto;
}

}  // namespace

QString completarCpf(const QString& base)
{
    QList<int> digitos = digitosDe(base, 9, "CPF");
    digitos.append(digitoModulo11(digitos, pesosDecrescentes(10, 9)));
    digitos.append(digitoModulo11(digitos, pesosDecrescentes(11, 10)));
    const QString d = textoDosDigitos(digitos);
    return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.right(2);
}

QString completarCnpj(const QString& base)
{
    QList<int> digitos = digitosDe(base, 12, "CNPJ");
    digitos.append(digitoModulo11(digitos, pesosCnpj(12)));
    digitos.append(digitoModulo11(digitos, pesosCnpj(13)));
    const QString d = textoDosDigitos(digitos);
    return d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.right(2);
}

}  // namespace qarn::data::demo
