/*
 * Builds statement rows from query results read column by column. leColunasSql runs one query per
 * column in the reading's transaction. GeraLinhas merges the results into a dataset keyed by
 * QUADRO and the key columns; any column beyond the valued ones is applied as a deduction to the
 * third amount field. somaFiltrada and TotalizaSeq then add rows up through dataset filters. With
 * a RastroQuadro, each written cell records the postings it is made of as signed parcels, and each
 * total gathers the parcels of the rows it adds, with the sign flipped for a subtracted term.
 */
#include "statements/GeraLinhas.h"

#include "platform/db/Connection.h"
#include "platform/text/Arredonda.h"
#include "statements/ModuloQuadro.h"

#include <cmath>

namespace qarn::statements {

using text::Arredonda;

using dataset::ClientDataSet;

namespace {

QVariantList chaveDaLinha(int quadro, const FamiliaColunas& familia, const LinhaLida& q)
{
    // The values follow the order of camposChave: QUADRO first, then the text of each key column,
    // which is what locate in GeraLinhas compares.
    QVariantList chave{quadro};
    for (const QString& coluna : familia.colunasChave)
        chave << q.text(coluna);
    return chave;
}

// A new row: its key and descriptive fields, `campo` holding the amount and every other amount 0.
void acrescentaLinha(const FamiliaColunas& familia, int quadro, int seq, const QString& titulo, ClientDataSet& cds,
                     const LinhaLida& q, const QString& campo, double valor, RastroQuadro* rastro,
                     const Parcela& parcela)
{
    cds.append();
    cds.setValue(QStringLiteral("QUADRO"), quadro);
    cds.setValue(QStringLiteral("SEQ"), seq);
    familia.descritivos(cds, q, titulo);
    for (const QString& c : familia.camposValor)
        cds.setValue(c, c == campo ? valor : 0.0);
    cds.post();
    // Every amount field gets a cell, an empty one when the field is not the one being set, so a
    // later define or acrescenta on the row finds it already there.
    if (rastro)
        for (const QString& c : familia.camposValor)
            rastro->define(cds, c, c == campo ? Celula{parcela} : Celula{});
}

// The result column holding column `coluna`'s amount: deductions come back under the collection's.
QString aliasDaColuna(const FamiliaColunas& familia, int coluna)
{
    // A column at or past the count of valued fields reads the third alias; if aliasesValor has
    // fewer than three entries, value() returns an empty name.
    return coluna >= familia.camposValor.size() ? familia.aliasesValor.value(2) : familia.aliasesValor[coluna];
}

// The collection after a deduction of `bruto` (unscaled) and `valor` (scaled and rounded).
double aplicaDeducao(RegraDeducao regra, bool existe, double atual, double bruto, double valor)
{
    // The sign comes from the unscaled amount, so a deduction that rounds to 0 after dividing
    // still has a definite sign. Example: atual 100, bruto -30000, divisor 1000: valor -30,
    // absoluto 30, result 70; with no row yet, the result is -30.
    if (regra == RegraDeducao::ValorAbsoluto) {
        const double absoluto = bruto >= 0 ? valor : -valor;
        return Arredonda(2, (existe ? atual : 0.0) - absoluto);
    }
    // Under any other rule, a row that exists has the amount subtracted (100 - 30 = 70); a row
    // that does not exist yet takes the amount as it comes (30), without negating it.
    return existe ? Arredonda(2, atual - valor) : valor;
}

// The sign a deduction's own balance enters the collection with, as `aplicaDeducao` applies it.
int sinalDaDeducao(RegraDeducao regra, bool existe, double bruto)
{
    if (regra == RegraDeducao::ValorAbsoluto)
        return bruto >= 0 ? -1 : 1;
    // An amount entered as it comes into a new row keeps sign +1, matching aplicaDeducao's
    // non-existing case.
    return existe ? -1 : 1;
}

}  // namespace

QString LinhaLida::text(const QString& coluna) const
{
    // Columns are found by name; a name missing from the result throws ErroQuadro instead of
    // reading past the row's texts.
    const qsizetype i = resultado_.colunas.indexOf(coluna);
    if (i < 0)
        throw ErroQuadro(QStringLiteral("A coluna %1 não está no resultado da consulta.").arg(coluna));
    return linha_.textos[size_t(i)];
}

std::function<void(ClientDataSet&, const LinhaLida&, const QString&)> descritivosPorNome(QStringList campos)
{
    // The field list is moved into the function, so it lives as long as the function does; each
    // field also has to be a result column, or text() throws.
    return [campos = std::move(campos)](ClientDataSet& cds, const LinhaLida& q, const QString& titulo) {
        cds.setValue(QStringLiteral("TITULO"), titulo);
        for (const QString& campo : campos)
            cds.setValue(campo, q.text(campo));
    };
}

void preparaTabela(ClientDataSet& cds, const std::vector<DefinicaoCampo>& campos)
{
    // Closed first so that field definitions can be added; the definitions are added only when the
    // table has none, so later generations reuse the structure.
    cds.close();
    if (!cds.hasFieldDefs()) {
        for (const DefinicaoCampo& c : campos)
            cds.addFieldDef(c.nome, c.tipo, c.tamanho);
        cds.createDataSet();
    }
    cds.open();
}

void GeraTitulo(int quadro, int seq, const QString& titulo, ClientDataSet& cds)
{
    cds.open();
    cds.append();
    cds.setValue(QStringLiteral("QUADRO"), quadro);
    cds.setValue(QStringLiteral("SEQ"), seq);
    cds.setValue(QStringLiteral("TITULO"), titulo);
    cds.post();
}

std::vector<ResultadoColuna> leColunasSql(const FamiliaColunas& familia, const QStringList& clausulas, Leitura& conexao)
{
    std::vector<ResultadoColuna> colunas;
    // One query object serves every column, closed after each one; the head builder receives the
    // column number counted from 1.
    db::Query q(conexao.conexao, conexao.transacao);
    for (int coluna = 0; coluna < clausulas.size(); ++coluna) {
        const QString sql = familia.cabecalho(coluna + 1) + clausulas[coluna] + familia.cauda;
        // The SQL is logged before it runs, so the log holds a statement even when that statement
        // then fails.
        if (conexao.registro)
            conexao.registro->append(sql);
        const QString alias = aliasDaColuna(familia, coluna);
        ResultadoColuna r{familia.colunasTexto, {}};
        q.open(sql);
        while (q.next()) {
            LinhaResultado linha;
            for (const QString& c : familia.colunasTexto)
                linha.textos.push_back(q.text(c));
            // A deduction column's amount is read under the collection's alias; see aliasDaColuna.
            linha.valor = q.number(alias);
            r.linhas.push_back(std::move(linha));
        }
        q.close();
        colunas.push_back(std::move(r));
    }
    return colunas;
}

void GeraLinhas(const FamiliaColunas& familia, int quadro, int seq, const QString& titulo,
                const std::vector<ResultadoColuna>& colunas, ClientDataSet& cds, int divisor, RastroQuadro* rastro)
{
    cds.open();
    const QString campoDeducao = familia.camposValor.value(2);
    for (size_t coluna = 0; coluna < colunas.size(); ++coluna) {
        const bool ehDeducao = qsizetype(coluna) >= familia.camposValor.size();
        const QString campo = ehDeducao ? campoDeducao : familia.camposValor[qsizetype(coluna)];
        for (const LinhaResultado& linha : colunas[coluna].linhas) {
            const LinhaLida q(colunas[coluna], linha);
            const double bruto = q.valor();
            // Example: bruto 1234567.891 with divisor 1000 gives 1234.57.
            const double valor = Arredonda(2, bruto / divisor);
            if (coluna == 0) {
                acrescentaLinha(familia, quadro, seq, titulo, cds, q, campo, valor, rastro, {linha.origens, 1});
                // The first column appends without any lookup, so two result rows with the same
                // key give two dataset rows.
                continue;
            }
            // A successful locate leaves the cursor on the matching row, which the edit below then
            // changes.
            const bool existe = cds.locate(familia.camposChave, chaveDaLinha(quadro, familia, q));
            const double novo =
                ehDeducao ? aplicaDeducao(familia.deducao, existe, cds.asFloat(campo), bruto, valor) : valor;
            const Parcela parcela{linha.origens, ehDeducao ? sinalDaDeducao(familia.deducao, existe, bruto) : 1};
            if (existe) {
                cds.edit();
                cds.setValue(campo, novo);
                cds.post();
                if (rastro && ehDeducao)
                    rastro->acrescenta(cds, campo, {parcela}, 1);
                else if (rastro)
                    rastro->define(cds, campo, {parcela});
            } else {
                acrescentaLinha(familia, quadro, seq, titulo, cds, q, campo, novo, rastro, parcela);
            }
        }
    }
}

double somaFiltrada(ClientDataSet& cds, const QString& filtro, const QString& campo, const RastroQuadro* rastro,
                    Celula* origens)
{
    // The filter stays on the dataset for the whole loop and is switched off afterwards, leaving
    // the cursor wherever the loop ended.
    cds.setFilter(filtro);
    cds.setFiltered(true);
    double soma = 0;
    for (cds.first(); !cds.eof(); cds.next()) {
        soma += cds.asFloat(campo);
        // Origins are gathered only when both a trace and a receiving cell are given.
        if (const Celula* c = rastro ? rastro->celula(cds, campo) : nullptr; c && origens)
            origens->insert(origens->end(), c->begin(), c->end());
    }
    cds.setFiltered(false);
    cds.setFilter(QString());
    return soma;
}

void TotalizaSeq(const QString& campoChave, int valorChave, const QString& formula, ClientDataSet& cds,
                 RastroQuadro* rastro)
{
    static const QString campos[] = {QStringLiteral("PREV_INICIAL"), QStringLiteral("PREV_ATUAL"),
                                     QStringLiteral("ACUMULADO")};
    double totais[3] = {0, 0, 0};
    Celula origens[3];
    QString termo;
    // A term is applied when the sign after it is read, and takes that sign. In "3+10-20+", SEQ 3
    // and SEQ 20 are added and SEQ 10 is subtracted. Digits after the last sign are never applied.
    for (const QChar c : formula) {
        if (c != u'+' && c != u'-') {
            termo += c;
            continue;
        }
        const double sinal = c == u'+' ? 1.0 : -1.0;
        // The filter text is built by concatenation, e.g. "SEQ = 10".
        cds.setFilter(campoChave + QStringLiteral(" = ") + termo);
        cds.setFiltered(true);
        for (cds.first(); !cds.eof(); cds.next())
            for (int i = 0; i < 3; ++i) {
                totais[i] += sinal * cds.asFloat(campos[i]);
                if (const Celula* celula = rastro ? rastro->celula(cds, campos[i]) : nullptr)
                    for (const Parcela& p : *celula)
                        origens[i].push_back({p.origens, p.sinal * int(sinal)});
            }
        termo.clear();
    }
    cds.setFilter(QString());
    cds.setFiltered(false);
    // With no row whose key is `valorChave`, the sums are dropped and nothing is written.
    if (!cds.locate(campoChave, {valorChave}))
        return;
    cds.edit();
    for (int i = 0; i < 3; ++i)
        cds.setValue(campos[i], Arredonda(2, totais[i]));
    cds.post();
    if (rastro)
        for (int i = 0; i < 3; ++i)
            rastro->define(cds, campos[i], std::move(origens[i]));
}

}  // namespace qarn::statements
