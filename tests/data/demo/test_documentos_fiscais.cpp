/*
 * Checks that completarCpf and completarCnpj append the two check digits to a CPF or CNPJ base and
 * return the punctuated number, whether the base arrives bare or already punctuated. It also
 * checks that a base with the wrong count of digits raises std::invalid_argument.
 */
#include "data/demo/DocumentosFiscais.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace qarn::data::demo;

// Pairs a base as given to the function with the full punctuated number it must return.
struct CasoDocumento {
    const char* base;
    const char* completo;
};

TEST(DocumentosFiscais, CompletaCpfComOsDigitosVerificadores)
{
    // Published examples of valid numbers, one of them with a zero check digit.
    const CasoDocumento casos[] = {
        {"529982247", "529.982.247-25"}, {"111444777", "111.444.777-35"},   {"123456789", "123.456.789-09"},
        {"000000001", "000.000.001-91"}, {"529.982.247", "529.982.247-25"},
    };
    // The base is streamed into the failure message, so a failing case names its own input.
    for (const CasoDocumento& c : casos)
        EXPECT_EQ(completarCpf(QString::fromLatin1(c.base)), QString::fromLatin1(c.completo)) << c.base;
}

TEST(DocumentosFiscais, CompletaCnpjComOsDigitosVerificadores)
{
    const CasoDocumento casos[] = {
        {"112223330001", "11.222.333/0001-81"},
        {"000000000001", "00.000.000/0001-91"},
        {"11.222.333/0001", "11.222.333/0001-81"},
    };
    for (const CasoDocumento& c : casos)
        EXPECT_EQ(completarCnpj(QString::fromLatin1(c.base)), QString::fromLatin1(c.completo)) << c.base;
}

TEST(DocumentosFiscais, RecusaBaseComNumeroErradoDeDigitos)
{
    // A CPF base is accepted with nine digits, so empty, eight and ten digits are all refused.
    for (const char* base : {"", "12345678", "1234567890"})
        EXPECT_THROW(completarCpf(QString::fromLatin1(base)), std::invalid_argument) << base;
    // A CNPJ base is accepted with twelve digits, so eleven and thirteen are refused.
    for (const char* base : {"11222333000", "1122233300011"})
        EXPECT_THROW(completarCnpj(QString::fromLatin1(base)), std::invalid_argument) << base;
}
