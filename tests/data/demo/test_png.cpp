/*
 * Checks codificarPngRgb by splitting its output into chunks and reading them back. A 3×2 RGB
 * image must give the PNG signature followed by exactly IHDR, IDAT and IEND. IHDR must hold the
 * width, height and 8-bit RGB fields, and IDAT must inflate to each row preceded by a zero filter
 * byte. Sizes that do not match the data are refused.
 */
#include "data/demo/Png.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace qarn::data::demo;

namespace {

struct Bloco {
    QByteArray tipo;
    QByteArray dados;
    // Kept beside the parsed parts so the fixed IEND chunk can be compared byte for byte, CRC
    // included.
    QByteArray bruto;  // length, type, data and CRC as written
};

// Walks the chunks after the 8-byte signature. Each chunk is a 4-byte big-endian length, a 4-byte
// type, the data and a 4-byte CRC, so a step is 12 bytes plus the length. The loop stops when
// fewer than 12 bytes remain, and a length running past the end only yields a shorter mid().
QList<Bloco> blocosDoPng(const QByteArray& png)
{
    QList<Bloco> blocos;
    for (qsizetype pos = 8; pos + 12 <= png.size();) {
        const quint32 tamanho = qFromBigEndian<quint32>(png.constData() + pos);
        blocos.append({png.mid(pos + 4, 4), png.mid(pos + 8, tamanho), png.mid(pos, 12 + tamanho)});
        pos += 12 + qsizetype(tamanho);
    }
    return blocos;
}

}  // namespace

TEST(Png, CodificaImagemRgbEmBlocosValidos)
{
    const int largura = 3, altura = 2;
    const QByteArray rgb("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF"
                         "\x10\x20\x30\x40\x50\x60\x70\x80\x90",
                         18);
    const QByteArray png = codificarPngRgb(largura, altura, rgb);

    ASSERT_TRUE(png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));
    const QList<Bloco> blocos = blocosDoPng(png);
    ASSERT_EQ(blocos.size(), 3);
    EXPECT_EQ(blocos[0].tipo, "IHDR");
    EXPECT_EQ(qFromBigEndian<quint32>(blocos[0].dados.constData()), quint32(largura));
    EXPECT_EQ(qFromBigEndian<quint32>(blocos[0].dados.constData() + 4), quint32(altura));
    EXPECT_EQ(blocos[0].dados.mid(8), QByteArray("\x08\x02\x00\x00\x00", 5));  // 8-bit RGB
    // The end chunk of every PNG file, CRC included, is these twelve bytes.
    EXPECT_EQ(blocos[2].bruto, QByteArray("\x00\x00\x00\x00IEND\xAE\x42\x60\x82", 12));

    EXPECT_EQ(blocos[1].tipo, "IDAT");
    // qUncompress expects the inflated size as a 4-byte big-endian prefix before the zlib stream.
    // Here that size is 2 rows × (1 filter byte + 3 pixels × 3 bytes) = 20.
    QByteArray comTamanho(4, '\0');
    qToBigEndian(quint32(altura * (1 + largura * 3)), comTamanho.data());
    const QByteArray linhas = qUncompress(comTamanho + blocos[1].dados);
    // Each 9-byte row must be preceded by filter type 0, with the pixel bytes left unchanged.
    EXPECT_EQ(linhas, QByteArray(1, '\0') + rgb.left(9) + QByteArray(1, '\0') + rgb.mid(9));
}

TEST(Png, RecusaDadosQueNaoCorrespondemAoTamanho)
{
    // A 2×2 RGB image needs 2×2×3 = 12 bytes, so 11 are refused.
    EXPECT_THROW(codificarPngRgb(2, 2, QByteArray(11, 'x')), std::invalid_argument);
    // A zero width is refused even though the empty data matches its size of zero.
    EXPECT_THROW(codificarPngRgb(0, 1, QByteArray()), std::invalid_argument);
}
