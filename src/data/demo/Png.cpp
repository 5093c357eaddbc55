#include "data/demo/Png.h"

#include <QtEndian>
#include <stdexcept>

namespace qarn::data::demo {

namespace {

quint32 crc32(const QByteArray& dados)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : dados) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray inteiro32(quint32 valor)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(valor, bytes.data());
    return bytes;
}

// A chunk: length, type, data and the CRC of type and data.
QByteArray bloco(const char* tipo, const QByteArray& dados)
{
    const QByteArray tipoEDados = QByteArray(tipo) + dados;
    return inteiro32(quint32(dados.size())) + tipoEDados + inteiro32(crc32(tipoEDados));
}

QByteArray cabecalho(int largura, int altura)
{
    QByteArray dados = inteiro32(quint32(largura)) + inteiro32(quint32(altura));
    dados.append(char(8));  // bits per sample
    dados.append(char(2));  // colour type: RGB
    dados.append(char(0));  // deflate
    dados.append(char(0));  // adaptive filtering
    dados.append(char(0));  // no interlace
    return dados;
}

// Each row starts with its filter byte (0: none); the stream is zlib, which qCompress
// writes after a four-byte length of its own.
QByteArray dadosDaImagem(int largura, int altura, const QByteArray& rgb)
{
    QByteArray linhas;
    const qsizetype bytesPorLinha = qsizetype(largura) * 3;
    for (int y = 0; y < altura; ++y) {
        linhas.append(char(0));
        linhas.append(rgb.mid(y * bytesPorLinha, bytesPorLinha));
    }
    return qCompress(linhas, 9).mid(4);
}

}  // namespace

QByteArray codificarPngRgb(int largura, int altura, const QByteArray& rgb)
{
    if (largura <= 0 || altura <= 0 || rgb.size() != qsizetype(largura) * altura * 3)
        throw std::invalid_argument("imagem RGB com tamanho incoerente");
    static const QByteArray assinatura("\x89PNG\r\n\x1a\n", 8);
    return assinatura + bloco("IHDR", cabecalho(largura, altura)) + bloco("IDAT", dadosDaImagem(largura, altura, rgb)) +
           bloco("IEND", QByteArray());
}

}  // namespace qarn::data::demo
