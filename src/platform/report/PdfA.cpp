/*
 * Appends an incremental update to an in-memory PDF to add an author. It reads the last
 * cross-reference table and trailer from the file's tail, fetches the catalog to find the XMP
 * metadata object, and rewrites the Info object and the metadata stream with the author. Both
 * objects are then appended with a new xref section and a trailer whose /Prev points at the old
 * table. Bytes are written only after the old end, so the existing document is left byte for byte.
 * Any structure it cannot find throws Erro through falha.
 */
#include "platform/report/PdfA.h"

#include "platform/Erro.h"

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <map>

namespace qarn::report {

namespace {

[[noreturn]] void falha(const QString& arquivo)
{
    throw Erro(
        QStringLiteral("O arquivo %1 não é um PDF que se possa completar.").arg(QDir::toNativeSeparators(arquivo)));
}

// Offsets of the objects of the file's cross-reference table, and its trailer.
struct Referencias {
    qint64 inicioXref = 0;
    // Maps object number to byte offset for each three-part entry, free or in use, of the last
    // table only. Tables reached through /Prev are not read.
    QHash<int, qint64> deslocamentos;
    int tamanho = 0;
    // Object numbers taken from the trailer; 0 stands for not found, and leReferencias rejects it.
    int info = 0;
    int raiz = 0;
    QByteArray id;
};

QByteArray leDe(QIODevice& f, qint64 posicao, qint64 quantos)
{
    f.seek(posicao);
    return f.read(quantos);
}

int numeroApos(const QByteArray& texto, const char* padrao)
{
    // Returns the first capture as an int, or 0 when the pattern does not match, so callers treat
    // 0 as missing.
    const auto m = QRegularExpression(QString::fromLatin1(padrao)).match(QString::fromLatin1(texto));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

Referencias leReferencias(QIODevice& f, const QString& arquivo)
{
    Referencias r;
    // Only the last 1024 bytes, or the whole file when it is smaller, are searched. The pattern
    // needs %%EOF at the very end, with only whitespace after it.
    const qint64 tamanhoCauda = std::min<qint64>(f.size(), 1024);
    const QByteArray cauda = leDe(f, f.size() - tamanhoCauda, tamanhoCauda);
    const auto m =
        QRegularExpression(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$")).match(QString::fromLatin1(cauda));
    if (!m.hasMatch())
        falha(arquivo);
    r.inicioXref = m.captured(1).toLongLong();
    // Reads from the xref offset to the end of the file, so the trailer dictionary lies inside
    // this slice.
    const QByteArray xref = leDe(f, r.inicioXref, f.size() - r.inicioXref);
    const qsizetype trailer = xref.indexOf("trailer");
    if (!xref.startsWith("xref") || trailer < 0)
        falha(arquivo);
    int numero = 0;
    // Skips the "xref" line. A two-part line "first count" starts a subsection, and each
    // three-part line "offset generation n|f" takes the next number. For example, "0 3" followed
    // by three entries maps objects 0, 1 and 2.
    for (const QByteArray& linha : xref.left(trailer).split('\n').mid(1)) {
        const QList<QByteArray> partes = linha.simplified().split(' ');
        if (partes.size() == 2)
            numero = partes[0].toInt();
        else if (partes.size() == 3)
            r.deslocamentos.insert(numero++, partes[0].toLongLong());
    }
    const QByteArray dicionario = xref.mid(trailer);
    r.tamanho = numeroApos(dicionario, "/Size\\s+(\\d+)");
    r.info = numeroApos(dicionario, "/Info\\s+(\\d+)\\s+0\\s+R");
    r.raiz = numeroApos(dicionario, "/Root\\s+(\\d+)\\s+0\\s+R");
    const qsizetype id = dicionario.indexOf("/ID");
    // The /ID array is kept verbatim up to its closing ']', so the new trailer can repeat it
    // unchanged.
    if (id >= 0)
        r.id = dicionario.mid(id, dicionario.indexOf(']', id) - id + 1);
    if (!r.tamanho || !r.info || !r.raiz || !r.deslocamentos.contains(r.info) || !r.deslocamentos.contains(r.raiz))
        falha(arquivo);
    return r;
}

// The text of an object from "N 0 obj" up to and including "endobj".
QByteArray leObjeto(QIODevice& f, const Referencias& r, int numero, const QString& arquivo)
{
    if (!r.deslocamentos.contains(numero))
        falha(arquivo);
    const qint64 inicio = r.deslocamentos.value(numero);
    QByteArray texto;
    // Reads 64 KiB chunks until "endobj" appears; running out of bytes first means the offset does
    // not lead to a complete object.
    for (qint64 lido = 0; !texto.contains("endobj"); lido += 65536) {
        const QByteArray parte = leDe(f, inicio + lido, 65536);
        if (parte.isEmpty())
            falha(arquivo);
        texto += parte;
    }
    // Adding 6, the length of "endobj", keeps the keyword itself in the result.
    return texto.left(texto.indexOf("endobj") + 6);
}

QByteArray textoPdf(const QString& texto)
{
    // PDF text string in UTF-16BE hex with a byte-order mark; each QChar becomes four upper-case
    // hex digits, so 'A' becomes 0041.
    QByteArray hex = "<FEFF";
    for (const QChar c : texto)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

QByteArray infoComAutor(const QByteArray& objeto, const QString& autor, const QString& arquivo)
{
    // /Author goes right after the first "<<", at the start of the Info dictionary, and the
    // existing keys follow it.
    const qsizetype abre = objeto.indexOf("<<");
    if (abre < 0)
        falha(arquivo);
    QByteArray novo = objeto;
    return novo.insert(abre + 2, "\n/Author " + textoPdf(autor));
}

QByteArray metadadosComAutor(const QByteArray& objeto, int numero, const QString& autor, const QString& arquivo)
{
    // The XMP is the text between "stream\n" and the last "endstream", and the end of the title
    // serves as the anchor for dc:creator.
    const qsizetype inicio = objeto.indexOf("stream\n");
    const qsizetype fim = objeto.lastIndexOf("endstream");
    const qsizetype tituloFim = objeto.indexOf("</dc:title>");
    if (inicio < 0 || fim < inicio || tituloFim < 0)
        falha(arquivo);
    QByteArray xmp = objeto.mid(inicio + 7, fim - inicio - 7);
    const QByteArray criador = "\n      <dc:creator>\n        <rdf:Seq>\n          <rdf:li>" +
                               autor.toHtmlEscaped().toUtf8() + "</rdf:li>\n        </rdf:Seq>\n      </dc:creator>";
    // Adding 11, the length of "</dc:title>", places dc:creator right after the title. The author
    // is escaped for XML.
    xmp.insert(xmp.indexOf("</dc:title>") + 11, criador);
    // Rebuilds the whole object with a /Length equal to the new XMP size. Its dictionary now holds
    // only Type, Subtype and Length.
    return QByteArray::number(numero) + " 0 obj\n<<\n/Type /Metadata /Subtype /XML\n/Length " +
           QByteArray::number(xmp.size()) + "\n>>\nstream\n" + xmp + "endstream\nendobj";
}

}  // namespace

void acrescentaAutorPdf(QByteArray& pdf, const QString& autor, const QString& arquivo)
{
    if (autor.isEmpty())
        return;
    QBuffer f(&pdf);
    if (!f.open(QIODevice::ReadWrite))
        falha(arquivo);
    const Referencias r = leReferencias(f, arquivo);
    const QByteArray catalogo = leObjeto(f, r, r.raiz, arquivo);
    const int metadados = numeroApos(catalogo, "/Metadata\\s+(\\d+)\\s+0\\s+R");
    if (!metadados)
        falha(arquivo);

    // std::map orders the two objects by number, so the xref lists them in ascending order, each
    // in its own one-entry subsection.
    std::map<int, QByteArray> novos;
    novos[r.info] = infoComAutor(leObjeto(f, r, r.info, arquivo), autor, arquivo);
    novos[metadados] = metadadosComAutor(leObjeto(f, r, metadados, arquivo), metadados, autor, arquivo);

    // Offsets count from the current end: one byte for the leading newline, then each object plus
    // its newline. For example, with a 1000-byte file the first object starts at 1001; if it is
    // 200 bytes long, the next starts at 1202. After the loop, posicao is where the new xref
    // begins, and startxref points there.
    qint64 posicao = f.size();
    f.seek(posicao);
    QByteArray atualizacao = "\n";
    posicao += 1;
    QByteArray xref = "xref\n";
    for (const auto& [numero, texto] : novos) {
        // Each entry is exactly 20 bytes: 10 offset digits, a space, a 5-digit generation, a
        // space, 'n', a space and a newline.
        xref +=
            QByteArray::number(numero) + " 1\n" + QByteArray::number(posicao).rightJustified(10, '0') + " 00000 n \n";
        atualizacao += texto + '\n';
        posicao += texto.size() + 1;
    }
    // /Size is copied from the old trailer because no new object numbers are added, and /Prev
    // chains the old table to the new one.
    atualizacao += xref + "trailer\n<<\n/Size " + QByteArray::number(r.tamanho) + "\n/Info " +
                   QByteArray::number(r.info) + " 0 R\n/Root " + QByteArray::number(r.raiz) + " 0 R\n/Prev " +
                   QByteArray::number(r.inicioXref) + '\n' + r.id + "\n>>\nstartxref\n" + QByteArray::number(posicao) +
                   "\n%%EOF\n";
    if (f.write(atualizacao) != atualizacao.size())
        falha(arquivo);
}

}  // namespace qarn::report
