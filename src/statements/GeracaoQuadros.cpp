/*
 * Entry points that generate statements 1, 2, 3 and 5 into datasets. Each one sets the generator
 * classes' static parameters through a scoped ParametrosDaGeracao, opens one read-only snapshot
 * transaction, and checks when asked that the journal reaches the end month. It then runs the
 * generators into emptied tables and commits. When statement 1 is generated, the revenue codes are
 * first rewritten outside the snapshot, retrying on concurrency conflicts. The parts flags tell
 * the Leitura which parts of the journal the generators will read.
 */
#include "statements/GeracaoQuadros.h"

#include "platform/db/DbError.h"
#include "platform/text/FormatosBr.h"
#include "statements/LeituraUnica.h"
#include "statements/ModuloQuadro.h"
#include "statements/SqlComum.h"
#include "statements/UClasseSaudeQuadro1_2022.h"
#include "statements/UClasseSaudeQuadro2_2022.h"
#include "statements/UClasseSaudeQuadro3_2021.h"
#include "statements/UClasseSaudeQuadro5_2021.h"

#include <QThread>

namespace qarn::statements {

namespace {

// Indexed by month - 1 for the refusal message.
const QString kMeses[] = {QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
                          QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
                          QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
                          QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro")};

void esvazia(dataset::ClientDataSet& cds)
{
    // An inactive dataset is not emptied.
    if (cds.active())
        cds.emptyDataSet();
}

// The generators' class-wide parameters hold for one generation only: set when it starts, back to
// their defaults when it ends, however it ends, so that no print inherits a choice of an earlier one.
class ParametrosDaGeracao {
public:
    ParametrosDaGeracao(const QDate& dataFim, int grUnidIndex, bool novoLayout)
    {
        // Set before any reading starts, because the generators read these static fields.
        aplica(dataSql(dataFim), divisorDaUnidade(grUnidIndex), novoLayout);
    }
    ~ParametrosDaGeracao()
    {
        // Runs however the scope ends, including when an exception is thrown: empty date, divisor
        // 1, old layout and statement 5's running totals back at 0.
        aplica(QString(), 1, false);
        TEnsinoQ5::TotPrevAtual = 0;
        TEnsinoQ5::TotArrecadado = 0;
    }
    ParametrosDaGeracao(const ParametrosDaGeracao&) = delete;
    ParametrosDaGeracao& operator=(const ParametrosDaGeracao&) = delete;

private:
    static void aplica(const QString& dataFimSql, int divisor, bool novoLayout)
    {
        // All four generator classes get the same end date and the same divisor.
        TEnsinoQ1::DataFimSQL = TEnsinoQ2::DataFimSQL = TEnsinoQ3::DataFimSQL = TEnsinoQ5::DataFimSQL = dataFimSql;
        TEnsinoQ1::Divisor = TEnsinoQ2::Divisor = TEnsinoQ3::Divisor = TEnsinoQ5::Divisor = divisor;
        // Statement 5 reads statement 1 with the same choice.
        TEnsinoQ1::NovoLayout = novoLayout;
    }
};

// What a generation reads and how.
struct ModoDaGeracao {
    ModoLeitura modo;
    unsigned partes;  // ParteDiario
    RastroQuadro* rastro = nullptr;
};

// The journal reaches the end month when a posting is dated on or after its first day, which the
// index on the date answers at once; only a refusal needs the latest date, a pass over the journal.
QString motivoDaRecusaNoDiario(db::Connection& conexao, db::Transaction& tx, const QDate& dataFim)
{
    db::Query q(conexao, tx);
    // Example: dataFim 30/06/2024 asks for any posting dated on or after 01/06/2024.
    q.open(QStringLiteral("SELECT FIRST 1 1 FROM CONDIA_TCE WHERE DATAE >= ?"),
           {QDate(dataFim.year(), dataFim.month(), 1)});
    if (q.next())
        return QString();
    q.close();
    // On an empty journal MAX returns Null, which converts to an invalid date and gives the
    // no-postings message.
    q.open(QStringLiteral("SELECT MAX(DATAE) AS \"DATA\" FROM CONDIA_TCE"));
    q.next();
    return motivoDaRecusa(q.value(QStringLiteral("DATA")).toDate(), dataFim);
}

// Runs one generation in a read-only snapshot, checking the journal first when asked to.
template <typename Gerar>
Geracao gerar(db::Connection& conexao, const QDate& dataFim, bool verificaDiario, ModoDaGeracao comoLer, Gerar&& gera)
{
    // The snapshot makes every read of one generation see the same journal state, even when
    // several statements are generated together.
    db::Transaction tx = conexao.begin(db::Isolation::ReadOnlySnapshot);
    Leitura leitura(conexao, tx);
    leitura.modo = comoLer.modo;
    leitura.partesPrevistas = comoLer.partes;
    leitura.rastro = comoLer.rastro;
    if (verificaDiario) {
        const QString motivo = motivoDaRecusaNoDiario(conexao, tx, dataFim);
        // A refusal returns before the generators run, so tables emptied inside the lambda keep
        // their earlier rows.
        if (!motivo.isEmpty())
            return {false, motivo};
    }
    // If a generator throws, commit is skipped and the exception propagates.
    gera(leitura);
    tx.commit();
    return {};
}

}  // namespace

int divisorDaUnidade(int grUnidIndex)
{
    // Index 0 means units; any other index means thousands.
    return grUnidIndex == 0 ? 1 : 1000;
}

QString motivoDaRecusa(const QDate& ultimoLancamento, const QDate& dataFim)
{
    if (!ultimoLancamento.isValid())
        return QStringLiteral("O diário contábil não tem lançamentos: o demonstrativo até %1 não pode ser gerado.")
            .arg(text::formataData(dataFim));
    // Counting months as year * 12 + month lets the comparison cross years; the day is ignored.
    // Example: a last posting in December 2023 gives 24288, below January 2024's 24289, so the
    // statement is refused.
    const int alcancado = ultimoLancamento.year() * 12 + ultimoLancamento.month();
    if (alcancado >= dataFim.year() * 12 + dataFim.month())
        return QString();
    return QStringLiteral("O diário contábil só chega a %1 de %2 (último lançamento em %3): o demonstrativo até %4 "
                          "não pode ser gerado.")
        .arg(kMeses[ultimoLancamento.month() - 1])
        .arg(ultimoLancamento.year())
        .arg(text::formataData(ultimoLancamento), text::formataData(dataFim));
}

QString motivoDaRecusaDoDiario(db::Connection& conexao, const QDate& dataFim)
{
    db::Transaction tx = conexao.begin(db::Isolation::ReadOnlySnapshot);
    const QString motivo = motivoDaRecusaNoDiario(conexao, tx, dataFim);
    tx.commit();
    return motivo;
}

// Every desk rewrites the digits-only revenue codes before statement 1. Only rows whose code is
// not yet right are touched, so after the first desk the others change nothing; two desks racing
// on the same rows make one of them meet an update conflict, and that one simply tries again.
void atualizaCodigosDeReceita(db::Connection& conexao)
{
    // Concatenates four fixed substrings of CODRE (characters 1–4, 6–7, 9–10, 12–13) into a
    // 13-character text.
    const QString digitos = QStringLiteral(
        "CAST(SUBSTRING(RECTAB.CODRE FROM 1 FOR 4)||  SUBSTRING(RECTAB.CODRE FROM 6 FOR 2)||  SUBSTRING(RECTAB.CODRE "
        "FROM 9 FOR 2)||  SUBSTRING(RECTAB.CODRE FROM 12 FOR 2) AS VARCHAR(13))");
    const QString sql = QStringLiteral("UPDATE RECTAB SET RECTAB.CODRENUMERO = ") + digitos +
                        QStringLiteral(" WHERE RECTAB.CODRENUMERO IS DISTINCT FROM ") + digitos;
    // Up to 20 tries, waiting 50 ms times the attempt number between them: at most 9.5 s of
    // waiting in all.
    constexpr int kTentativas = 20;
    for (int tentativa = 1;; ++tentativa) {
        try {
            conexao.execute(sql);
            return;
        } catch (const db::DbError& e) {
            const bool concorrencia = e.hasCode(db::fbcode::updateConflict) || e.hasCode(db::fbcode::deadlock);
            // Any other database error, or a conflict on the last try, is rethrown.
            if (!concorrencia || tentativa == kTentativas)
                throw;
            QThread::msleep(50 * tentativa);
        }
    }
}

Geracao geraQuadro1(db::Connection& conexao, const QDate& dataFim, int grUnidIndex, bool novoLayout,
                    dataset::ClientDataSet& cdsQ1, ModoLeitura modo)
{
    // Run before the snapshot begins, so the snapshot sees the rewritten codes.
    atualizaCodigosDeReceita(conexao);
    const ParametrosDaGeracao parametros(dataFim, grUnidIndex, novoLayout);
    // Statement 1 is emptied before the transaction and skips the journal check.
    esvazia(cdsQ1);
    return gerar(conexao, dataFim, false, {modo, ParteQuadro1}, [&](Leitura& l) { TEnsinoQ1::GeraQuadro(l, cdsQ1); });
}

Geracao geraQuadro2(db::Connection& conexao, const QDate& dataFim, int grUnidIndex, dataset::ClientDataSet& cdsQ2,
                    ModoLeitura modo)
{
    const ParametrosDaGeracao parametros(dataFim, grUnidIndex, false);
    return gerar(conexao, dataFim, true, {modo, ParteQuadro2}, [&](Leitura& l) {
        // Emptied only after the journal check has passed.
        esvazia(cdsQ2);
        TEnsinoQ2::GeraQuadro(l, cdsQ2, QString());
    });
}

Geracao geraQuadro3(db::Connection& conexao, const QDate& dataFim, int grUnidIndex, dataset::ClientDataSet& cdsQ3,
                    ModoLeitura modo)
{
    const ParametrosDaGeracao parametros(dataFim, grUnidIndex, false);
    return gerar(conexao, dataFim, true, {modo, ParteQuadro3}, [&](Leitura& l) {
        esvazia(cdsQ3);
        TEnsinoQ3::GeraQuadro(l, cdsQ3);
    });
}

namespace {

void geraQuadro5NaLeitura(Leitura& l, dataset::ClientDataSet& cdsQ5A, dataset::ClientDataSet& cdsQ5B,
                          dataset::ClientDataSet& cdsQ5C)
{
    esvazia(cdsQ5A);
    esvazia(cdsQ5B);
    esvazia(cdsQ5C);
    TEnsinoQ5::GeraQuadroA(l, cdsQ5A);
    TEnsinoQ5::GeraQuadroB(l, cdsQ5B);
    TEnsinoQ5::GeraQuadroC(l, cdsQ5C);
}

unsigned partesDosQuadros(const QList<int>& quadros)
{
    unsigned partes = 0;
    for (int n : quadros)
        partes |= n == 1 ? ParteQuadro1 : n == 2 ? ParteQuadro2 : n == 3 ? ParteQuadro3 : ParteQuadro1 | ParteQuadro3;
    return partes;
}

}  // namespace

Geracao geraQuadro5(db::Connection& conexao, const QDate& dataFim, int grUnidIndex, bool novoLayout,
                    dataset::ClientDataSet& cdsQ5A, dataset::ClientDataSet& cdsQ5B, dataset::ClientDataSet& cdsQ5C,
                    ModoLeitura modo)
{
    const ParametrosDaGeracao parametros(dataFim, grUnidIndex, novoLayout);
    return gerar(conexao, dataFim, true, {modo, ParteQuadro1 | ParteQuadro3},
                 [&](Leitura& l) { geraQuadro5NaLeitura(l, cdsQ5A, cdsQ5B, cdsQ5C); });
}

Geracao geraQuadros(db::Connection& conexao, const QDate& dataFim, int grUnidIndex, bool novoLayout,
                    const QList<int>& quadros, TabelasDosQuadros& t, ModoLeitura modo, RastroQuadro* rastro)
{
    if (quadros.contains(1))
        atualizaCodigosDeReceita(conexao);
    const ParametrosDaGeracao parametros(dataFim, grUnidIndex, novoLayout);
    // The journal is checked only when statement 2, 3 or 5 is in the list; statement 1 alone skips
    // the check.
    const bool verificaDiario = quadros.contains(2) || quadros.contains(3) || quadros.contains(5);
    return gerar(conexao, dataFim, verificaDiario, {modo, partesDosQuadros(quadros), rastro}, [&](Leitura& l) {
        // Statements are generated in list order. An unknown number throws after the earlier
        // statements have filled their tables, and the commit is skipped.
        for (int n : quadros) {
            switch (n) {
            case 1:
                esvazia(t.cdsQ1);
                TEnsinoQ1::GeraQuadro(l, t.cdsQ1);
                break;
            case 2:
                esvazia(t.cdsQ2);
                TEnsinoQ2::GeraQuadro(l, t.cdsQ2, QString());
                break;
            case 3:
                esvazia(t.cdsQ3);
                TEnsinoQ3::GeraQuadro(l, t.cdsQ3);
                break;
            case 5:
                geraQuadro5NaLeitura(l, t.cdsQ5A, t.cdsQ5B, t.cdsQ5C);
                break;
            default:
                throw ErroQuadro(QStringLiteral("Demonstrativo inexistente: %1.").arg(n));
            }
        }
    });
}

}  // namespace qarn::statements
