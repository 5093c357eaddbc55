/*
 * Loads and caches the client record of table CADCLI for one entity number, and reads or writes
 * its columns. Most queries add FiltraDB's condition "DB = n". That condition appears only when
 * the database structure passes EstruturaDB, judged from VERSAO.NROSCRIPT, and the number is not
 * negative. refreshConnection sets the number, opens the connection if needed, sets the engine
 * context and reloads the cached fields. RETORNA_PARAMETRO caches CONFIG_QARN on first use until
 * the next load, and each TRAVA value is cached once it is read non-blank.
 */
#include "data/ClasseCadCli.h"

#include <QDate>
#include <QRegularExpression>

namespace qarn::data {

using db::DbError;
using db::Query;

namespace {

const QString kLoadSql = QStringLiteral("select est, mexer, cgc, SEMXML, clnt1, CICLO_PPA, CONTROLE_RESERVA, cid, CGC, "
                                        "ENDERE, PCASP, CIDADE_IBGE from cadcli ");
const QString kLoadSqlComXml = QStringLiteral("select est, mexer, cgc, SEMXML, clnt1, CICLO_PPA, CONTROLE_RESERVA, "
                                              "cid, CGC, ENDERE, PCASP, CIDADE_IBGE,CARREGA_XML from cadcli ");

// Run one by one, each in its own try, after the first query fails; a statement for a column that
// already exists fails and is skipped.
const char* const kUpgrade[] = {
    "ALTER TABLE CADCLI ADD SEMXML VARCHAR(1);",
    "ALTER TABLE CADCLI ADD CICLO_PPA INTEGER;",
    "ALTER TABLE CADCLI ADD PCASP VARCHAR(1);",
    "ALTER TABLE CADCLI ADD CIDADE_IBGE VARCHAR(7);",
};

bool sim(const Query& q, const QString& coluna)
{
    return q.text(coluna) == QLatin1String("S");
}

QString chaveParametro(const QString& modulo, const QString& parametro)
{
    // The unit-separator character joins the parts, so no module and parameter pair can form
    // another pair's key by concatenation.
    return modulo + QChar(0x1F) + parametro;
}

}  // namespace

bool ehIdentificador(const QString& nome)
{
    // Column names are spliced into SQL text, so only plain identifiers pass.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}

TCadCli::TCadCli(db::Connection& conexao, int db) : FConexao(conexao)
{
    FEstruturaDB = false;
    FDB = db;
    // -1 marks the structure as not yet checked, so EstruturaDB queries VERSAO on first use.
    vNROSCRIPT = -1;
    refreshConnection(db);
}

TCadCli::TCadCli(db::Connection& conexao, int db, SemCarga) : FConexao(conexao), FDB(db)
{
}

std::unique_ptr<TCadCli> TCadCli::semRegistro(db::Connection& conexao, int db)
{
    return std::unique_ptr<TCadCli>(new TCadCli(conexao, db, SemCarga{}));
}

void TCadCli::refreshConnection(int db)
{
    FDB = db;
    // A negative number resets the structure check and opens nothing. Otherwise a closed
    // connection is reopened with its last parameters, which may throw.
    if (db < 0)
        vNROSCRIPT = -1;
    else if (!FConexao.isOpen())
        FConexao.open(FConexao.params());
    if (FConexao.isOpen()) {
        setContextoDB(FConexao);
        loadCadCli();
    }
}

void TCadCli::setContextoDB(db::Connection& conexao)
{
    if (!conexao.isOpen())
        return;
    try {
        // The number goes into the call as literal text.
        conexao.execute(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', '%1');").arg(FDB));
    } catch (const DbError&) {
        // Databases without the procedure work without the context.
    }
}

bool TCadCli::EstruturaDB()
{
    // Once VERSAO has been read, the answer comes from cache; a closed connection returns the last
    // answer.
    if (!FConexao.isOpen() || vNROSCRIPT != -1)
        return FEstruturaDB;
    FEstruturaDB = false;
    Query q(FConexao);
    q.open(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    // An empty VERSAO leaves the count at -1 and the answer false, so the next call queries again.
    if (q.next()) {
        vNROSCRIPT = q.value(0).toInt();
        // True only above the fixed script number; at or below it the DB filter is never added.
        FEstruturaDB = vNROSCRIPT > 15343;
    }
    return FEstruturaDB;
}

int TCadCli::DB()
{
    // -1 means no filtering, either because the structure is older or because the module was given
    // a negative number.
    return EstruturaDB() ? FDB : -1;
}

QString TCadCli::FiltraDB(const QString& alias, const QString& tpFiltro)
{
    const int db = DB();
    if (db < 0)
        return QString();
    QString p;
    if (!tpFiltro.trimmed().isEmpty())
        p = QLatin1Char(' ') + tpFiltro.trimmed() + QLatin1Char(' ');
    if (!alias.trimmed().isEmpty())
        p += alias.trimmed() + QLatin1Char('.');
    // Alias B, type AND and db 3 give "  AND B.DB = 3 "; an empty alias and type give " DB = 3 ".
    return QLatin1Char(' ') + p + QStringLiteral("DB = ") + QString::number(db) + QLatin1Char(' ');
}

void TCadCli::loadCadCli()
{
    if (!FConexao.isOpen())
        return;
    // The parameter cache is dropped on each load so that RETORNA_PARAMETRO rereads CONFIG_QARN.
    FCdsConfig_QARN.reset();
    const QString filtro = FiltraDB(QString(), QStringLiteral("WHERE"));
    try {
        Query probe(FConexao);
        // This query only probes: if the base column list fails, the missing columns are added
        // before the real query.
        probe.open(kLoadSql + filtro);
    } catch (const DbError&) {
        // Older databases lack some columns: add them; those that exist fail harmlessly.
        for (const char* alter : kUpgrade) {
            try {
                FConexao.execute(QString::fromLatin1(alter));
            } catch (const DbError&) {
            }
        }
    }
    Query q(FConexao);
    q.open(kLoadSqlComXml + filtro);
    preencherCache(q);
}

void TCadCli::preencherCache(Query& q)
{
    // No row for the filter clears every cached field to empty, false or zero.
    if (!q.next()) {
        FExercicio = FEstado = FCNPJ = FCLNT1 = FCidade = FENDERECO = FCidade_IBGE = QString();
        FSEMXML = FCarregaXML = FCONTROLE_RESERVA = FPCASP = false;
        FCicloPPA = 0;
        return;
    }
    FExercicio = q.text(QStringLiteral("MEXER"));
    FEstado = q.text(QStringLiteral("EST"));
    FCNPJ = q.text(QStringLiteral("CGC"));
    // Flags are true only for an exact "S".
    FSEMXML = sim(q, QStringLiteral("SEMXML"));
    FCarregaXML = sim(q, QStringLiteral("CARREGA_XML"));
    FCLNT1 = q.text(QStringLiteral("CLNT1"));
    FCicloPPA = q.value(QStringLiteral("CICLO_PPA")).toInt();
    FCONTROLE_RESERVA = sim(q, QStringLiteral("CONTROLE_RESERVA"));
    FCidade = q.text(QStringLiteral("CID"));
    FENDERECO = q.text(QStringLiteral("ENDERE"));
    FPCASP = sim(q, QStringLiteral("PCASP"));
    FCidade_IBGE = q.text(QStringLiteral("CIDADE_IBGE"));
}

QString TCadCli::valorUnico(const QString& sql, const QString& coluna)
{
    Query q(FConexao);
    q.open(sql);
    return q.next() ? q.text(coluna) : QString();
}

QString TCadCli::Empresa()
{
    if (!FConexao.isOpen())
        return QString();
    return valorUnico(QStringLiteral("select empresa from cadcli ") +
                          FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")),
                      QStringLiteral("EMPRESA"));
}

QString TCadCli::EmpresaTipo()
{
    if (!FConexao.isOpen())
        return QString();
    return valorUnico(QStringLiteral("select a.tipo from tabempresa a inner join cadcli b on b.empresa = a.empresa ") +
                          FiltraDB(QStringLiteral("B"), QStringLiteral("AND")),
                      QStringLiteral("TIPO"));
}

QString TCadCli::GetCampo(const QString& campo)
{
    if (!FConexao.isOpen())
        return QString();
    Query q(FConexao);
    q.open(QStringLiteral("select * from cadcli ") + FiltraDB(QString(), QStringLiteral("WHERE")));
    // The column is checked before any row is read, so a missing column raises even when the table
    // is empty.
    if (q.columnIndex(campo) < 0)
        throw DbError(QStringLiteral("Campo: ") + campo + QStringLiteral(" não encontrado na tabela cadcli.") +
                      QStringLiteral("\r\n") +
                      QStringLiteral("Por favor atualizar o sistema ou entra em contato com o nosso suporte"));
    return q.next() ? q.text(campo) : QString();
}

bool TCadCli::colunaDeData(const QString& coluna)
{
    Query q(FConexao);
    q.open(QStringLiteral("SELECT F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS R "
                          "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                          "WHERE R.RDB$RELATION_NAME = 'CADCLI' AND R.RDB$FIELD_NAME = ?"),
           {coluna.toUpper()});
    if (!q.next())
        return false;
    const int tipo = q.value(0).toInt();
    return tipo == 12 || tipo == 35;  // DATE, TIMESTAMP
}

void TCadCli::SetCampo(const QString& campo, const QString& valor)
{
    if (!FConexao.isOpen())
        return;
    if (!ehIdentificador(campo))
        throw DbError(QStringLiteral("Nome de campo inválido: ") + campo);
    const QString filtro = FiltraDB(QString(), QStringLiteral("WHERE"));
    if (valor.isEmpty()) {
        // An empty value writes NULL rather than empty text and skips the date check.
        FConexao.execute(QStringLiteral("UPDATE CADCLI SET ") + campo + QStringLiteral(" = NULL ") + filtro);
        return;
    }
    // Dates travel in the program's dd/mm/yyyy form; the engine would read slashes month first.
    QVariant valorLigado = valor;
    if (colunaDeData(campo)) {
        const QDate data = QDate::fromString(valor.trimmed(), QStringLiteral("dd/MM/yyyy"));
        // Text not in dd/mm/yyyy form is sent unchanged for the engine to convert.
        if (data.isValid())
            valorLigado = data;
    }
    FConexao.execute(QStringLiteral("UPDATE CADCLI SET ") + campo + QStringLiteral(" = ?") + filtro, {valorLigado});
}

QString TCadCli::lerTrava(const QString& coluna, QString& cache)
{
    // A blank cache is reread on each call; a non-blank value is kept and never reread by this
    // method.
    if (FConexao.isOpen() && cache.trimmed().isEmpty())
        cache = valorUnico(QStringLiteral("select ") + coluna + QStringLiteral(" FROM CADCLI ") +
                               FiltraDB(QString(), QStringLiteral("WHERE")),
                           coluna);
    return cache;
}

QString TCadCli::TRAVA()
{
    return lerTrava(QStringLiteral("TRAVA"), FTRAVA);
}

void TCadCli::setTRAVA(const QString& valor)
{
    if (FConexao.isOpen())
        SetCampo(QStringLiteral("TRAVA"), valor);
}

QString TCadCli::TRAVADIARIO()
{
    return lerTrava(QStringLiteral("TRAVADIARIO"), FTRAVADIARIO);
}

void TCadCli::setTRAVADIARIO(const QString& valor)
{
    if (FConexao.isOpen())
        SetCampo(QStringLiteral("TRAVADIARIO"), valor);
}

QString TCadCli::RETORNA_PARAMETRO(const QString& modulo, const QString& parametro)
{
    if (!FConexao.isOpen())
        return QString();
    // The whole table for the entity is read once into a hash keyed by module and parameter.
    if (!FCdsConfig_QARN) {
        QHash<QString, QString> cache;
        Query q(FConexao);
        q.open(QStringLiteral("SELECT A.MODULO, A.PARAMETRO, A.VALOR FROM CONFIG_QARN A ") +
               FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE")));
        while (q.next()) {
            const QString chave = chaveParametro(q.text(QStringLiteral("MODULO")), q.text(QStringLiteral("PARAMETRO")));
            if (!cache.contains(chave))  // the first row of a key wins, as a locate would find it
                cache.insert(chave, q.text(QStringLiteral("VALOR")));
        }
        FCdsConfig_QARN = std::move(cache);
    }
    // Values are trimmed on return; an unknown pair gives empty text.
    return FCdsConfig_QARN->value(chaveParametro(modulo, parametro)).trimmed();
}

}  // namespace qarn::data
