#include "consulta/ConsultaContas.h"

#include "platform/text/FormatosBr.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <deque>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qarn::consulta {

namespace {

const QString kFuncao = QStringLiteral("COALESCE(P.CDFUNCAO,    D.FUNCAO,    SUBSTRING(E.CFPRO_ANT FROM 1 FOR 2))");
const QString kSubfuncao = QStringLiteral("COALESCE(P.CDSUBFUNCAO, D.SUBFUNCAO, SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3))");

int numero(const QString& texto, const QString& campo)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ErroFiltro(QStringLiteral("%1 deve ser um número: \"%2\".").arg(campo, texto.trimmed()));
    return n;
}

// A prefix match on a bound value: the engine serves it from an index, and no typed character
// (quote, '%', '_') is anything but itself.
void prefixo(FiltroSql& filtro, const QString& coluna, const QString& valor)
{
    if (valor.isEmpty())
        return;
    // No code is anywhere near as long as the cast: a longer text begins no code, so it matches
    // nothing, where binding it would fail on the cast.
    constexpr qsizetype kMaiorPrefixo = 255;
    if (valor.size() > kMaiorPrefixo) {
        filtro.texto += QStringLiteral(" AND (1 = 0) ");
        return;
    }
    filtro.texto += QStringLiteral(" AND (") + coluna + QStringLiteral(" STARTING WITH CAST(? AS VARCHAR(255))) ");
    filtro.parametros << valor;
}

// Each distinct text of a search kept once and named by a number, -1 being NULL. Texts that
// differ only by trailing blanks are one, as the engine groups, joins and orders them.
class Textos {
public:
    int numero(std::optional<QByteArrayView> bytes)
    {
        if (!bytes)
            return -1;
        std::string_view v(bytes->data(), size_t(bytes->size()));
        while (!v.empty() && v.back() == ' ')
            v.remove_suffix(1);
        if (const auto it = indice_.find(v); it != indice_.end())
            return it->second;
        valores_.emplace_back(v);
        indice_.emplace(valores_.back(), int(valores_.size() - 1));
        return int(valores_.size() - 1);
    }

    QString texto(const db::Connection& conexao, int numero) const
    {
        return numero < 0 ? QString() : conexao.decode(QByteArrayView(valores_[size_t(numero)]));
    }

    // NULL first, then byte by byte, a text before the longer ones it begins.
    int compara(int a, int b) const
    {
        if (a == b)
            return 0;
        if (a < 0 || b < 0)
            return a < 0 ? -1 : 1;
        const int c = valores_[size_t(a)].compare(valores_[size_t(b)]);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
    };
    std::deque<std::string> valores_;  // a deque: the index's views must not move
    std::unordered_map<std::string_view, int, Hash, std::equal_to<>> indice_;
};

int primeiro(std::initializer_list<int> numeros)
{
    for (int n : numeros)
        if (n >= 0)
            return n;
    return -1;
}

// The codes an appropriation (DESDIS) and a commitment (DESPES) give a journal line that has none.
struct Dotacao {
    int funcao = -1, subfuncao = -1, catec = -1;
};
struct Empenho {
    int funcao = -1, subfuncao = -1, catec = -1, catecAnterior = -1;
};

// A NULL date sorts first, as the engine puts NULLs first in an ascending order.
constexpr qint64 kDiaNulo = std::numeric_limits<qint64>::min();

qint64 diaDe(const std::optional<QDate>& data)
{
    return data ? data->toJulianDay() : kDiaNulo;
}

struct Chave {
    int balco, funcao, subfuncao, fongrupo, vingrupo, vincodigo, catec;
    qint64 dia;
    bool operator==(const Chave&) const = default;
};

size_t qHash(const Chave& c, size_t semente = 0)
{
    return qHashMulti(semente, c.balco, c.dia, c.funcao, c.subfuncao, c.fongrupo, c.vingrupo, c.vincodigo, c.catec);
}

// SUM(CREDI) - SUM(DEBIT) in cents; a sum over NULLs only is NULL, and so is the difference.
struct Soma {
    qint64 credito = 0, debito = 0;
    bool temCredito = false, temDebito = false;
    qint64 empenhado() const { return temCredito && temDebito ? credito - debito : 0; }
};

class Agrupamento {
public:
    Agrupamento(db::Connection& conexao, db::Transaction& transacao) : conexao_(conexao), transacao_(transacao)
    {
        leDotacoes();
        leEmpenhos();
        leCategorias();
    }

    // Reads the lines in account order and hands over the rows of an account as soon as the
    // reading moves past it. Returns false when the receiver stopped it.
    bool leLancamentos(const FiltroSql& filtro, const RecebeLote& recebe, const std::atomic_bool* abandonada)
    {
        db::Query q(conexao_, transacao_);
        q.setDecodeRows(false);
        q.open(sqlDosLancamentos(filtro), filtro.parametros);
        const int vingrupoVazio = textos_.numero(QByteArrayView("000"));
        int conta = -1;
        while (q.next()) {
            if (abandonada && abandonada->load(std::memory_order_relaxed))
                return false;
            const int balco = textos_.numero(q.rawText(0));
            if (balco != conta && !grupos_.isEmpty() && !recebe(fechaConta()))
                return false;
            conta = balco;
            const auto ficha = q.rawInteger(8);
            const auto pkemp = q.rawInteger(9);
            const Dotacao d = ficha ? dotacoes_.value(*ficha) : Dotacao{};
            const Empenho e = pkemp ? empenhos_.value(*pkemp) : Empenho{};
            const Chave chave{balco,
                              primeiro({textos_.numero(q.rawText(2)), d.funcao, e.funcao}),
                              primeiro({textos_.numero(q.rawText(3)), d.subfuncao, e.subfuncao}),
                              textos_.numero(q.rawText(4)),
                              primeiro({textos_.numero(q.rawText(5)), vingrupoVazio}),
                              primeiro({textos_.numero(q.rawText(6)), vingrupoVazio}),
                              primeiro({textos_.numero(q.rawText(7)), e.catec, d.catec, e.catecAnterior}),
                              diaDe(q.rawDate(1))};
            Soma& s = grupos_[chave];
            if (const auto c = q.rawInteger(10)) {
                s.credito += *c;
                s.temCredito = true;
            }
            if (const auto c = q.rawInteger(11)) {
                s.debito += *c;
                s.temDebito = true;
            }
        }
        return grupos_.isEmpty() || recebe(fechaConta());
    }

private:
    // The rows of the account just read, in order; its groups are then forgotten.
    std::vector<LinhaConsulta> fechaConta()
    {
        std::vector<QHash<Chave, Soma>::const_iterator> ordem;
        ordem.reserve(size_t(grupos_.size()));
        for (auto it = grupos_.cbegin(); it != grupos_.cend(); ++it)
            ordem.push_back(it);
        std::sort(ordem.begin(), ordem.end(), [this](auto a, auto b) { return antes(a.key(), b.key()); });
        std::vector<LinhaConsulta> linhas;
        linhas.reserve(ordem.size());
        for (const auto& g : ordem) {
            const Chave& k = g.key();
            linhas.push_back({texto(k.balco), k.dia == kDiaNulo ? QDate() : QDate::fromJulianDay(k.dia),
                              texto(k.funcao), texto(k.subfuncao), texto(k.fongrupo), texto(k.vingrupo),
                              texto(k.vincodigo), texto(k.catec), texto(nomes_.value(k.catec, -1)),
                              double(g.value().empenhado()) / 100});
        }
        grupos_.clear();
        return linhas;
    }

    // Each text decoded once for the whole search, and shared by the rows.
    QString texto(int numero)
    {
        auto it = decodificados_.find(numero);
        if (it == decodificados_.end())
            it = decodificados_.insert(numero, textos_.texto(conexao_, numero));
        return *it;
    }

    static QString sqlDosLancamentos(const FiltroSql& filtro)
    {
        // Amounts come as cents whatever the columns' scale.
        QString sql = QStringLiteral(
            "SELECT P.BALCO, P.DATAE, P.CDFUNCAO, P.CDSUBFUNCAO, P.FONGRUPO, P.VINGRUPO, P.VINCODIGO, P.CDCATEC, "
            "P.FICHA_DES, P.PKEMP, CAST(P.CREDI AS NUMERIC(18,2)), CAST(P.DEBIT AS NUMERIC(18,2)) "
            "FROM CONDIA_TCE P ");
        if (filtro.usaDotacaoEEmpenho)
            sql += QStringLiteral("LEFT JOIN DESDIS D ON D.FICHA = P.FICHA_DES "
                                  "LEFT JOIN DESPES E ON E.PKEMP = P.PKEMP ");
        // In account order, so that an account is complete when the next one begins; the engine
        // walks the account index for it.
        return sql + QStringLiteral("WHERE (NOT P.BALCO IS NULL) ") + filtro.texto +
               QStringLiteral(" ORDER BY P.BALCO");
    }

    // Account, date, function, source group, link group, category; then the other codes, so equal
    // rows of that order always come the same way.
    bool antes(const Chave& a, const Chave& b) const
    {
        if (int c = textos_.compara(a.balco, b.balco))
            return c < 0;
        if (a.dia != b.dia)
            return a.dia < b.dia;
        for (auto campo :
             {&Chave::funcao, &Chave::fongrupo, &Chave::vingrupo, &Chave::catec, &Chave::subfuncao, &Chave::vincodigo})
            if (int c = textos_.compara(a.*campo, b.*campo))
                return c < 0;
        return false;
    }

    void leDotacoes()
    {
        db::Query q(conexao_, transacao_);
        q.setDecodeRows(false);
        q.open(QStringLiteral("SELECT FICHA, FUNCAO, SUBFUNCAO, CATEC FROM DESDIS"));
        while (q.next())
            dotacoes_.insert(*q.rawInteger(0), {textos_.numero(q.rawText(1)), textos_.numero(q.rawText(2)),
                                                textos_.numero(q.rawText(3))});
    }

    void leEmpenhos()
    {
        // The engine cuts the former programme code, so the pieces are its characters, not bytes.
        db::Query q(conexao_, transacao_);
        q.setDecodeRows(false);
        q.open(QStringLiteral("SELECT PKEMP, SUBSTRING(CFPRO_ANT FROM 1 FOR 2), SUBSTRING(CFPRO_ANT FROM 4 FOR 3), "
                              "CATEC, CATEC_ANT FROM DESPES"));
        while (q.next())
            empenhos_.insert(*q.rawInteger(0), {textos_.numero(q.rawText(1)), textos_.numero(q.rawText(2)),
                                                textos_.numero(q.rawText(3)), textos_.numero(q.rawText(4))});
    }

    void leCategorias()
    {
        db::Query q(conexao_, transacao_);
        q.setDecodeRows(false);
        q.open(QStringLiteral("SELECT CATEC, NOME FROM TABCATEC"));
        while (q.next())
            nomes_.insert(textos_.numero(q.rawText(0)), textos_.numero(q.rawText(1)));
    }

    db::Connection& conexao_;
    db::Transaction& transacao_;
    Textos textos_;
    QHash<qint64, Dotacao> dotacoes_;
    QHash<qint64, Empenho> empenhos_;
    QHash<int, int> nomes_;
    QHash<Chave, Soma> grupos_;  // of the account being read
    QHash<int, QString> decodificados_;
};

}  // namespace

FiltroSql montaFiltro(const FiltrosConsulta& f)
{
    FiltroSql filtro;
    prefixo(filtro, QStringLiteral("P.BALCO"), f.conta);
    if (f.de.isValid() && f.ate.isValid()) {
        filtro.texto += QStringLiteral(" AND (P.DATAE >= ? AND P.DATAE <= ?)");
        filtro.parametros << f.de << f.ate;
    }
    if (!f.subfuncaoDe.isEmpty() && !f.subfuncaoAte.isEmpty()) {
        filtro.texto += QStringLiteral(" AND (((") + kSubfuncao + QStringLiteral(" >= CAST(? AS INTEGER)) ") +
                        QStringLiteral("  AND  (") + kSubfuncao + QStringLiteral(" <= CAST(? AS INTEGER)))) ");
        filtro.parametros << numero(f.subfuncaoDe, QStringLiteral("A subfunção"))
                          << numero(f.subfuncaoAte, QStringLiteral("A subfunção"));
        filtro.usaDotacaoEEmpenho = true;
    }
    if (!f.catec.isEmpty()) {
        prefixo(filtro, QStringLiteral("E.CATEC"), f.catec);
        filtro.usaDotacaoEEmpenho = true;
    }
    prefixo(filtro, QStringLiteral("P.FONGRUPO"), f.fongrupo);
    if (!f.funcao.isEmpty()) {
        filtro.texto += QStringLiteral(" AND (") + kFuncao + QStringLiteral(" =  CAST(? AS INTEGER)) ");
        filtro.parametros << numero(f.funcao, QStringLiteral("A função"));
        filtro.usaDotacaoEEmpenho = true;
    }
    prefixo(filtro, QStringLiteral("P.VINGRUPO"), f.vingrupo);
    prefixo(filtro, QStringLiteral("P.VINCODIGO"), f.vincodigo);
    return filtro;
}

QString subfuncaoAteAoSair(const QString& subfuncaoDe, const QString& subfuncaoAte)
{
    return subfuncaoAte.isEmpty() ? subfuncaoDe : subfuncaoAte;
}

QString textoRegistros(qint64 quantidade)
{
    return QStringLiteral("  ") + QString::number(quantidade) + QStringLiteral("  Registros Encontrados...");
}

QString textoPesquisando(qint64 quantidade)
{
    return QStringLiteral("  ") + QString::number(quantidade) +
           QStringLiteral("  Registros Encontrados até agora; pesquisando...");
}

bool pesquisaPorConta(db::Connection& conexao, const FiltroSql& filtro, const RecebeLote& recebe,
                      const std::atomic_bool* abandonada)
{
    db::Transaction transacao = conexao.begin(db::Isolation::ReadOnlySnapshot);
    Agrupamento agrupamento(conexao, transacao);
    return agrupamento.leLancamentos(filtro, recebe, abandonada);
}

ConsultaContas::ConsultaContas(db::Connection& conexao, const FiltrosConsulta& filtros)
{
    pesquisaPorConta(conexao, montaFiltro(filtros), [this](std::vector<LinhaConsulta>&& lote) {
        acrescenta(std::move(lote));
        return true;
    });
}

void ConsultaContas::acrescenta(std::vector<LinhaConsulta>&& lote)
{
    // Each amount is a whole number of cents: the total is summed in cents, exactly.
    for (const LinhaConsulta& l : lote)
        totalCentavos_ += qRound64(l.empenhado * 100);
    if (linhas_.empty())
        linhas_ = std::move(lote);
    else
        linhas_.insert(linhas_.end(), std::make_move_iterator(lote.begin()), std::make_move_iterator(lote.end()));
}

void gravaCsv(const ConsultaContas& consulta, QIODevice& destino)
{
    destino.write("\xEF\xBB\xBF");
    destino.write("BALCO;DATAE;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC;NOME;EMPENHADO\r\n");
    QByteArray bloco;
    for (qint64 i = 0; i < consulta.quantidade(); ++i) {
        const LinhaConsulta& l = consulta.linha(i);
        bloco += QStringList{text::campoPlanilha(l.balco),     text::formataData(l.datae),
                             text::campoPlanilha(l.funcao),    text::campoPlanilha(l.subfuncao),
                             text::campoPlanilha(l.fongrupo),  text::campoPlanilha(l.vingrupo),
                             text::campoPlanilha(l.vincodigo), text::campoPlanilha(l.catec),
                             text::campoPlanilha(l.nome),      text::valorParaPlanilha(l.empenhado)}
                     .join(QLatin1Char(';'))
                     .toUtf8() +
                 "\r\n";
        if (bloco.size() > (1 << 16)) {
            destino.write(bloco);
            bloco.clear();
        }
    }
    destino.write(bloco);
    destino.write(QStringLiteral("TOTAL;;;;;;;;;%1\r\n").arg(text::valorParaPlanilha(consulta.total())).toUtf8());
}

}  // namespace qarn::consulta
