#pragma once

#include "platform/db/Connection.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <array>
#include <optional>
#include <vector>

namespace qarn::statements {

// The texts of one pass over the journal, each kept once and named by a number (0 is NULL), so
// that rows are grouped by small keys and the bytes are decoded only for the rows of the result.
// Texts stay in the database's encoding: its default collation orders them by those bytes.
class TextosDoDiario {
public:
    static constexpr int kNulo = 0;

    int idOuNulo(std::optional<QByteArrayView> texto) { return texto ? id(*texto) : kNulo; }
    int id(QByteArrayView texto);
    QByteArrayView bytes(int id) const { return bytes_[size_t(id - 1)]; }
    bool comeca(int id, QByteArrayView prefixo) const { return id != kNulo && bytes(id).startsWith(prefixo); }
    // The text without its trailing blanks: equality in the database ignores them.
    int semBrancosFinais(int id);
    bool igual(int id, QByteArrayView outro);
    // The value a comparison with a number converts the text to; raises ErroQuadro when it is
    // not a number, as the database refuses the query.
    double numero(int id);
    // SUBSTRING(texto FROM inicio FOR tamanho), 1-based as in SQL.
    int trecho(int id, int inicio, int tamanho);
    QString texto(int id, const db::Connection& conexao) const;

private:
    std::vector<QByteArray> bytes_;
    QHash<QByteArray, int> ids_;
    QHash<int, int> semBrancos_;
    QHash<int, double> numeros_;
};

// Text order of the database: NULL first, then the bytes, the shorter text padded with blanks.
int comparaTextos(const TextosDoDiario& textos, int a, int b);

// A group key of a column query: the texts of its result columns, unused places 0.
using ChaveGrupo = std::array<int, 11>;

struct HashChaveGrupo {
    size_t operator()(const ChaveGrupo& chave) const noexcept;
};

}  // namespace qarn::statements
