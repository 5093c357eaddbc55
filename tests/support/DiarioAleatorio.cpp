/*
 * Fills a database with a reproducible random journal and the lookup tables it refers to, behind a
 * pimpl. Impl draws every value from one std::mt19937 seeded by the caller, in a fixed order, so
 * the same seed and posting count give the same rows. preenche writes the catalogue first and then
 * the postings, inside the transaction it begins and commits. The connection is held by reference
 * and must outlive the object.
 */
#include "DiarioAleatorio.h"

#include <QDate>
#include <QVariant>
#include <random>

namespace qarn::test {

namespace {

// Kinds of posting: revenue statements take up to 32, statement 3 all but 34.
constexpr int kTipos[] = {1, 2, 10, 11, 20, 21, 22, 25, 28, 32, 33, 34};

}  // namespace

struct DiarioAleatorio::Impl {
    Impl(db::Connection& con, quint32 semente) : con_(con), gerador_(semente) {}

    void preenche(int lancamentos)
    {
        // Catalogue and postings share one transaction, committed only after the last insert.
        db::Transaction tx = con_.begin();
        catalogo(tx);
        db::Query q(con_, tx);
        q.prepare(QStringLiteral("INSERT INTO CONDIA_TCE (DATAE, IE, BALCO, CODRE, DEBIT, CREDI, FONGRUPO, VINGRUPO, "
                                 "VINCODIGO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FICHA_DES, PKEMP) VALUES "
                                 "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // The first posting is always on 20/12/2023; the others fall on 1/1/2023 plus 0 to 364
        // days, so from 1/1 to 31/12, since 2023 has 365 days.
        for (int i = 0; i < lancamentos; ++i)
            q.execute(lancamento(i == 0 ? QDate(2023, 12, 20) : QDate(2023, 1, 1).addDays(ate(364))));
        tx.commit();
    }

    // Inclusive at both ends: ate(2) yields 0, 1 or 2.
    int ate(int maximo) { return std::uniform_int_distribution<int>(0, maximo)(gerador_); }
    // ate(99) gives 0..99, so the test holds for porCento of the 100 values: chance(0) never,
    // chance(100) always.
    bool chance(int porCento) { return ate(99) < porCento; }
    template <typename T>
    QVariant umDe(std::initializer_list<T> valores, int nulos = 0)
    {
        // Returns a null QVariant with nulos per cent probability; otherwise one entry picked
        // uniformly, so repeated entries weigh more: {"10", "10", "10", "08"} gives "10" three
        // times in four.
        if (chance(nulos))
            return {};
        return QVariant::fromValue(QString::fromUtf8(*(valores.begin() + ate(int(valores.size()) - 1))));
    }
    QVariant centavos()
    {
        if (chance(3))
            return {};  // a NULL amount: SUM leaves it out
        // 0 to 50,000,000 cents, i.e. up to 500,000.00; 12% are negated, e.g. 12345 becomes 123.45
        // or -123.45.
        const qint64 c = std::uniform_int_distribution<qint64>(0, 50'000'000)(gerador_);
        return double(chance(12) ? -c : c) / 100.0;  // negative: a reversal
    }

    void executa(db::Transaction& tx, const char* sql, const QVariantList& valores)
    {
        con_.execute(tx, QString::fromUtf8(sql), valores);
    }

    // Lookups with accents, characters whose code-page order differs from their Unicode order,
    // descriptions shared by two keys, revenue codes named twice or not at all.
    void catalogo(db::Transaction& tx)
    {
        // Codes 02 and 07 share a description.
        const char* fontes[][2] = {{"01", "Recursos Ordinários"},
                                   {"02", "Transferências"},
                                   {"03", "Šaldo"},
                                   {"04", "Ébano"},
                                   {"05", "€ Saúde"},
                                   {"06", "abc"},
                                   {"07", "Transferências"}};
        for (const auto& f : fontes)
            executa(tx, "INSERT INTO FONGRUPO VALUES (?, ?)", {f[0], f[1]});
        // Key 312 has two codes with the same description.
        const char* vinculos[][3] = {{"300", "001", "Saúde Geral"},    {"300", "002", "Ésse"},
                                     {"310", "001", "Saúde 310"},      {"312", "001", "Atenção Básica"},
                                     {"312", "002", "Atenção Básica"}, {"351", "001", "Šaúde"},
                                     {"100", "001", "Livre"},          {"330", "001", "Ação"}};
        for (const auto& v : vinculos)
            executa(tx, "INSERT INTO VINCODIGO VALUES (?, ?, ?)", {v[0], v[1], v[2]});
        const char* subfuncoes[][2] = {{"301", "Atenção Básica"}, {"302", "Assistência Hospitalar"},
                                       {"305", "Vigilância"},     {"122", "Administração Geral"},
                                       {"331", "Proteção"},       {"362", "Ensino"}};
        for (const auto& s : subfuncoes)
            executa(tx, "INSERT INTO TABSUBFUNCAO VALUES (?, ?)", {s[0], s[1]});
        const char* categorias[][2] = {{"3.3.90.39.00", "Serviços"},     {"3.3.90.30.00", "Material"},
                                       {"3.1.90.11.01", "Vencimentos"},  {"3.1.90.01.00", "Aposentadorias"},
                                       {"3.3.90.47.12", "Contribuição"}, {"3.3.71.70.00", "Rateio"},
                                       {"4.4.90.52.00", "Équipamentos"}};
        for (const auto& c : categorias)
            executa(tx, "INSERT INTO TABCATEC VALUES (?, ?)", {c[0], c[1]});
        // 1113.03.11.00, 1711.51.11.00, 1721.50.01.00 and 1713.50.01.00 each appear twice, and one
        // 1711.51.11.00 row has no name, written as NULL NOMRE.
        const char* receitas[][2] = {{"1113.03.11.00", "Šaldo IPTU"},  {"1113.03.11.00", "Ébano IPTU"},
                                     {"1113.03.13.00", "IPTU Dívida"}, {"1711.51.11.00", nullptr},
                                     {"1112.50.01.00", "ISS"},         {"1112.01.11.00", "ITBI"},
                                     {"1711.51.11.00", "FPM"},         {"1719.51.01.00", "Outras União"},
                                     {"1721.50.01.00", "ICMS"},        {"1721.50.01.00", "ICMS (cópia)"},
                                     {"1713.50.01.00", "SUS"},         {"1713.50.01.00", "SUS"},
                                     {"1321.00.11.00", "Rendimentos"}, {"1630.00.01.00", "Serviços"},
                                     {"1113.03.12.00", "Juros IPTU"},  {"1630.00.00.00", "Serviços (código curto)"}};
        for (const auto& r : receitas) {
            const QString codigo = QString::fromUtf8(r[0]);
            // Digits only, taken from the dotted code: "1113.03.11.00" gives "1113" + "03" + "11"
            // + "00" = "1113031100", and "1630.00.00.00" gives "1630000000".
            const QString numero = codigo.mid(0, 4) + codigo.mid(5, 2) + codigo.mid(8, 2) + codigo.mid(11, 2);
            const QVariant nome = r[1] ? QVariant(QString::fromUtf8(r[1])) : QVariant();
            executa(tx, "INSERT INTO RECTAB (CODRE, CODRENUMERO, NOMRE) VALUES (?, ?, ?)", {codigo, numero, nome});
        }
        // Budget records 1 to 30 and commitments 1 to 40 (next loop) are what postings point at
        // through FICHA_DES and PKEMP; each of their classification fields is NULL 15 to 50 per
        // cent of the time.
        for (int ficha = 1; ficha <= 30; ++ficha)
            executa(tx, "INSERT INTO DESDIS (FICHA, FUNCAO, SUBFUNCAO, CATEC, MODALIDADE) VALUES (?, ?, ?, ?, ?)",
                    {ficha, umDe({"10", "10", "10", "08"}, 15), umDe({"301", "302", "122", "331", "365", "305"}, 20),
                     umDe({"3.3.90.39.00", "3.3.71.70.00", "3.1.90.01.00", "3.3.90.47.12"}, 20),
                     umDe({"90", "71", "73", "91"}, 20)});
        for (int pkemp = 1; pkemp <= 40; ++pkemp)
            executa(tx, "INSERT INTO DESPES (PKEMP, CFPRO_ANT, CATEC, CATEC_ANT, MODALIDADE) VALUES (?, ?, ?, ?, ?)",
                    {pkemp, umDe({"10.301.0010", "10.302.0011", "10.122.0001", "08.244.0001", "10.365.0002"}, 20),
                     umDe({"3.3.90.39.00", "3.3.74.39.00", "3.3.90.47.12", "3.1.91.13.10"}, 40),
                     umDe({"3.3.90.30.00", "3.1.90.11.01"}, 50), umDe({"90", "74", "71"}, 30)});
    }

    QVariantList lancamento(const QDate& data)
    {
        // 30% NULL; otherwise 5% point at budget record 99, which catalogo never writes, and the
        // rest at 1..30.
        const QVariant ficha = chance(30) ? QVariant() : QVariant(chance(5) ? 99 : 1 + ate(29));
        // Half have no commitment; of the others 5% use 999, absent from DESPES, the rest 1..40.
        const QVariant pkemp = chance(50) ? QVariant() : QVariant(chance(5) ? 999 : 1 + ate(39));
        // Values follow the column order of the prepared INSERT, and braced-list elements are
        // evaluated left to right, which keeps the draw order fixed for a seed. The kind is
        // uniform over the twelve kTipos; some drawn codes have no catalogue row: fonte 09, groups
        // 311, 320 and 361, subfunctions 306, 368, 369 and 999.
        return {data,
                kTipos[ate(int(std::size(kTipos)) - 1)],
                umDe({"521110101", "521120101", "521210101", "521210301",  "621200000",  "621320000",
                      "621390000", "621310101", "522110100", "5221101001", "522120101",  "522130100",
                      "522190101", "622130100", "622130300", "622130400",  "6221303001", "853210100",
                      "853220100", "853230100", "853240100", "111110000"},
                     2),
                umDe({"11130311", "11130313", "11125001", "11120111", "11130312", "17115111", "17195101", "17215001",
                      "17135001", "13210011", "16300001", "19999999", "11125301", "1630"},
                     5),
                centavos(),
                centavos(),
                umDe({"01", "02", "03", "04", "05", "06", "07", "09"}, 5),
                umDe({"300", "310", "311", "312", "320", "351", "361", "330", "100"}, 8),
                umDe({"001", "002"}, 8),
                umDe({"10", "10", "08"}, 45),
                umDe({"301", "302", "305", "306", "122", "331", "362", "368", "369", "999"}, 40),
                umDe({"3.3.90.39.00", "3.3.71.70.00", "3.3.73.39.00", "3.3.74.39.00", "3.3.90.47.12", "3.3.90.47.13",
                      "3.1.90.11.01", "3.1.90.01.00", "3.1.91.13.10", "3.3.90.30.00", "4.4.90.52.00"},
                     40),
                ficha,
                pkemp};
    }

    db::Connection& con_;
    std::mt19937 gerador_;
};

DiarioAleatorio::DiarioAleatorio(db::Connection& con, quint32 semente) : impl_(std::make_unique<Impl>(con, semente))
{
}

// Defined here, where Impl is complete, as std::unique_ptr needs the full type to destroy it.
DiarioAleatorio::~DiarioAleatorio() = default;

void DiarioAleatorio::preenche(int lancamentos)
{
    impl_->preenche(lancamentos);
}

}  // namespace qarn::test
