/*
 * Interns the journal's texts as numbers from 1 up, which leaves 0 free for NULL. For each id it
 * caches the derived values SQL expressions need: the text without trailing blanks, its numeric
 * value and its substrings, each of them interned again. comparaTextos orders ids the way the
 * database orders their texts. HashChaveGrupo hashes the eleven-place group keys built from these
 * ids.
 */
#include "statements/TextosDoDiario.h"

#include "statements/ModuloQuadro.h"

#include <algorithm>

namespace qarn::statements {

int TextosDoDiario::id(QByteArrayView texto)
{
    // A view over the caller's bytes: a lookup that finds the text copies nothing.
    const QByteArray chave = QByteArray::fromRawData(texto.data(), texto.size());
    if (const auto it = ids_.constFind(chave); it != ids_.cend())
        return *it;
    // A new text is copied once into bytes_. Its id is its position plus one, which bytes()
    // undoes.
    bytes_.emplace_back(texto.data(), texto.size());
    const int novo = int(bytes_.size());
    ids_.insert(bytes_.back(), novo);
    return novo;
}

int TextosDoDiario::semBrancosFinais(int id)
{
    if (id == kNulo)
        return kNulo;
    if (const auto it = semBrancos_.constFind(id); it != semBrancos_.cend())
        return *it;
    QByteArrayView b = bytes(id);
    while (!b.isEmpty() && b.back() == ' ')
        b.chop(1);
    // Keeps the same id when nothing was chopped; otherwise it interns the shorter text, so "AB  "
    // and "AB" end with the same id.
    const int r = b.size() == bytes(id).size() ? id : this->id(QByteArray(b.data(), b.size()));
    semBrancos_.insert(id, r);
    return r;
}

bool TextosDoDiario::igual(int id, QByteArrayView outro)
{
    // Only the stored side is trimmed, so outro must have no trailing blanks to match.
    return id != kNulo && bytes(semBrancosFinais(id)) == outro;
}

double TextosDoDiario::numero(int id)
{
    if (const auto it = numeros_.constFind(id); it != numeros_.cend())
        return *it;
    // Leading and trailing whitespace is ignored, so " 12 " gives 12. Only successful conversions
    // are cached.
    const QByteArray texto = bytes(id).toByteArray().trimmed();
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    if (!ok)
        throw ErroQuadro(QStringLiteral("O diário tem um código que deveria ser numérico e não é: \"%1\".")
                             .arg(QLatin1String(texto)));
    numeros_.insert(id, valor);
    return valor;
}

int TextosDoDiario::trecho(int id, int inicio, int tamanho)
{
    if (id == kNulo)
        return kNulo;
    const QByteArrayView b = bytes(id);
    // Start and length are clamped to the text. For "ABCDEF", trecho(id, 4, 10) yields "DEF", and
    // a start past the end yields the empty text rather than NULL.
    const qsizetype de = std::min<qsizetype>(inicio - 1, b.size());
    return this->id(b.sliced(de, std::min<qsizetype>(tamanho, b.size() - de)));
}

QString TextosDoDiario::texto(int id, const db::Connection& conexao) const
{
    return id == kNulo ? QString() : conexao.decode(bytes(id));
}

int comparaTextos(const TextosDoDiario& textos, int a, int b)
{
    if (a == b)
        return 0;
    if (a == TextosDoDiario::kNulo || b == TextosDoDiario::kNulo)
        return a == TextosDoDiario::kNulo ? -1 : 1;
    const QByteArrayView x = textos.bytes(a);
    const QByteArrayView y = textos.bytes(b);
    const qsizetype n = std::max(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Bytes are compared unsigned, with blanks past the end, so "AB" equals "AB " and sorts
        // before "AB!".
        const auto cx = static_cast<unsigned char>(i < x.size() ? x[i] : ' ');
        const auto cy = static_cast<unsigned char>(i < y.size() ? y[i] : ' ');
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    return 0;
}

size_t HashChaveGrupo::operator()(const ChaveGrupo& chave) const noexcept
{
    size_t h = 0;
    for (int v : chave)
        h = (h ^ size_t(v)) * 0x100000001b3ull;
    return h;
}

}  // namespace qarn::statements
