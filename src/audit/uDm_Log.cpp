/*
 * Writes audit rows into the LOG_DB table for data changes, executed statements, messages, logins
 * and logouts. Each Log method returns at once when FIgnoraLog is set; otherwise it builds a LOG
 * text and an action word and hands them to grava. grava rebuilds the insert for the current
 * single- or multi-entity layout, resolves the user's CPF and runs the insert. The CPF comes from
 * a cache of the last user and CPF, filled by setUsuarioCPF, by getUsuarioCPF or by a lookup in
 * SENHA. Statements run on FConexao, inside FTransacao while it is active, and data::dm's CADCLI
 * decides the layout.
 */
#include "audit/uDm_Log.h"

#include "audit/DadosMaquina.h"
#include "data/BaseDados.h"
#include "data/ClasseCadCli.h"
#include "platform/db/DbError.h"
#include "platform/files/FileLookup.h"
#include "platform/text/CaixaDeLetras.h"

#include <QCoreApplication>

namespace qarn::audit {

// Global slot that a TdmNewLog built with this address fills on construction and clears on
// destruction.
TdmNewLog* dmNewLog = nullptr;

namespace {

// Lists the primary-key columns of the table passed as the only parameter, read from the engine's
// system tables. Only CAMPO is read back.
const QString kQrPK =
    QStringLiteral("SELECT C.RDB$RELATION_NAME AS TABELA, I.RDB$FIELD_NAME AS CAMPO,\n"
                   "I.RDB$FIELD_POSITION AS POSICAO, F.RDB$FIELD_TYPE AS TIPO,\n"
                   "T.RDB$TYPE_NAME AS TIPO_NOME, F.RDB$FIELD_LENGTH AS TAMANHO\n"
                   "FROM RDB$INDEX_SEGMENTS I\n"
                   "INNER JOIN RDB$RELATION_CONSTRAINTS C ON C.RDB$INDEX_NAME=I.RDB$INDEX_NAME AND\n"
                   "C.RDB$RELATION_NAME= ? AND C.RDB$CONSTRAINT_TYPE='PRIMARY KEY'\n"
                   "LEFT JOIN RDB$RELATION_FIELDS R ON R.RDB$RELATION_NAME=C.RDB$RELATION_NAME AND\n"
                   "R.RDB$FIELD_NAME=I.RDB$FIELD_NAME\n"
                   "LEFT JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=R.RDB$FIELD_SOURCE\n"
                   "LEFT JOIN RDB$TYPES T ON T.RDB$TYPE=F.RDB$FIELD_TYPE AND T.RDB$FIELD_NAME='RDB$FIELD_TYPE'");

// Same columns for the table's unique constraints picked by the name pattern, ordered by index and
// then by column position.
const QString kQrUnqIXU = QStringLiteral(
    "SELECT C.RDB$RELATION_NAME AS TABELA, I.RDB$FIELD_NAME AS CAMPO,\n"
    "I.RDB$FIELD_POSITION AS POSICAO, F.RDB$FIELD_TYPE AS TIPO,\n"
    "T.RDB$TYPE_NAME AS TIPO_NOME, F.RDB$FIELD_LENGTH AS TAMANHO\n"
    "FROM RDB$INDEX_SEGMENTS I\n"
    "INNER JOIN RDB$RELATION_CONSTRAINTS C ON C.RDB$INDEX_NAME=I.RDB$INDEX_NAME AND\n"
    "C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'UNIQUE' AND C.RDB$CONSTRAINT_NAME LIKE 'IXU_%'\n"
    "LEFT JOIN RDB$RELATION_FIELDS R ON R.RDB$RELATION_NAME=C.RDB$RELATION_NAME AND\n"
    "R.RDB$FIELD_NAME=I.RDB$FIELD_NAME\n"
    "LEFT JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=R.RDB$FIELD_SOURCE\n"
    "LEFT JOIN RDB$TYPES T ON T.RDB$TYPE=F.RDB$FIELD_TYPE AND T.RDB$FIELD_NAME = 'RDB$FIELD_TYPE'\n"
    "ORDER BY I.RDB$INDEX_NAME, I.RDB$FIELD_POSITION");

// Line break that ends every line of a LOG text.
const QString kFimDeLinha = QStringLiteral("\r\n");

QString citado(const QString& texto)
{
    // Doubles inner quotes, so O'Neil becomes 'O''Neil'. The program's path, name and version go
    // into the statement this way rather than as parameters.
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// A CPF counts when something besides its punctuation and blanks was typed.
bool cpfPresente(const QString& cpf)
{
    QString digitos = cpf;
    // A mask typed empty, such as "   .   .   -  ", is only blanks after this and counts as
    // absent; "123.456.789-00" counts.
    digitos.remove(u'.').remove(u'-');
    return !digitos.trimmed().isEmpty();
}

// A typed value compared with a column: cast to a long text, so that a value longer than the column
// finds nothing instead of failing the statement.
const QString kValorDigitado = QStringLiteral("CAST(? AS VARCHAR(32765))");

// User names are compared the way the server upper-cases NOME.
QString nomeComparavel(const QString& usuario)
{
    return text::maiusculasComoNoBanco(usuario.trimmed());
}

bool dado(const QString& texto)
{
    // A text of blanks only counts as not given.
    return !texto.trimmed().isEmpty();
}

// The columns' lengths; the statement repeats these cuts on the server.
QString usuarioDaLinha(const QString& usuario)
{
    // The second trim drops any blanks that the cut at 255 leaves at the end.
    return usuario.trimmed().left(255).trimmed();
}

QVariant cpfDaLinha(const QVariant& cpf)
{
    // An invalid QVariant passes through unchanged, so the row gets a null CPF. A valid one is cut
    // to 18 characters.
    return cpf.isValid() ? QVariant(cpf.toString().trimmed().left(18).trimmed()) : cpf;
}

// Lines of a LOG text, each ended by a line break.
QString texto(const QStringList& linhas)
{
    QString t;
    // Every line, the last included, gets its own break. An empty trailing line therefore adds a
    // blank line, and an empty list gives an empty text.
    for (const QString& linha : linhas)
        t += linha + kFimDeLinha;
    return t;
}

QStringList linhasDoComputador(const QString& computador, const QString& ip, const QString& usuarioWindows)
{
    return {QStringLiteral("Computador utilizado: ") + computador + QStringLiteral(" (") + ip + QLatin1Char(')'),
            QStringLiteral("Usuário do Windows: ") + usuarioWindows};
}

}  // namespace

QString palavraDaAcao(TAcao acao)
{
    switch (acao) {
    case TAcao::acIncluiu:
        return QStringLiteral("INCLUIU");
    case TAcao::acAlterou:
        return QStringLiteral("ALTEROU");
    case TAcao::acExcluiu:
        return QStringLiteral("EXCLUIU");
    case TAcao::acExecutou:
        return QStringLiteral("EXECUTOU");
    case TAcao::acEntrou:
        return QStringLiteral("ENTROU");
    case TAcao::acSaiu:
        return QStringLiteral("SAIU");
    case TAcao::acSQL:
        return QStringLiteral("SQL");
    case TAcao::acErro:
        return QStringLiteral("ERRO");
    case TAcao::acMsg:
        return QStringLiteral("MSG");
    case TAcao::acLayout:
        return QStringLiteral("LAYOUT");
    case TAcao::acImplanta:
        return QStringLiteral("IMPLANTA");
    case TAcao::acTermo:
        return QStringLiteral("TERMO");
    case TAcao::acAutoriza:
        return QStringLiteral("AUTORIZA");
    case TAcao::acBackup:
        return QStringLiteral("BACKUP");
    }
    // A value outside the enumerators gives an empty word.
    return QString();
}

IdentidadePrograma identidadeDoPrograma(const QString& caminhoDoPrograma, const QString& versao)
{
    IdentidadePrograma p;
    p.caminho = caminhoDoPrograma.trimmed();
    // The name is the file-name part of the trimmed path.
    p.nome = files::fileNameOf(p.caminho).trimmed();
    // An empty version is logged as 0.0.0.0.
    p.versao = versao.isEmpty() ? QStringLiteral("0.0.0.0") : versao;
    return p;
}

// Without an application object, the path logged is empty.
IdentidadePrograma identidadeDoPrograma()
{
    // The first command-line element is whatever the caller typed ("./Korvane2022", a name found in
    // PATH); the log names the file that ran.
    const QString caminho = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    return identidadeDoPrograma(caminho, QCoreApplication::applicationVersion());
}

// Placeholders, in order: PK_LOG_DB and DB (multi-entity form only), then USUARIO and CPF, each
// trimmed and cut on the server, then ACAO, TABELA, LOG and SQL. The program's identity follows as
// quoted literals. grava's parameter list must keep this order: 6 values, or 8 with several
// entities.
QString sqlInsercaoLog(bool variasEntidades, const IdentidadePrograma& programa)
{
    const QString comuns =
        QStringLiteral("TRIM(SUBSTRING(TRIM(?) FROM 1 FOR 255)), TRIM(SUBSTRING(TRIM(?) FROM 1 FOR 18)), ?, ?, ?, ?,");
    const QString identidade = citado(programa.caminho) + QStringLiteral(", ") + citado(programa.nome) +
                               QStringLiteral(", ") + citado(programa.versao) + QLatin1Char(')');
    if (variasEntidades)
        return QStringLiteral("INSERT INTO LOG_DB (PK_LOG_DB, DB, USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, "
                              "NOMEARQ, VERSAOARQ) VALUES (?, ?, ") +
               comuns + identidade;
    return QStringLiteral("INSERT INTO LOG_DB (USUARIO, CPF, ACAO, TABELA, LOG, SQL, CAMINHOARQ, NOMEARQ, VERSAOARQ) "
                          "VALUES (") +
           comuns + identidade;
}

TdmNewLog::TdmNewLog(TdmNewLog** referencia) : referencia_(referencia)
{
    FIgnoraLog = false;
    // Prepares the insert for the layout seen now. grava prepares it again before each write.
    logEstruturaDB();
    if (referencia_)
        *referencia_ = this;
}

TdmNewLog::~TdmNewLog()
{
    if (referencia_ && *referencia_ == this)
        *referencia_ = nullptr;
}

data::TCadCli* TdmNewLog::_CadCli() const
{
    // Null while data::dm does not exist.
    return data::dm ? data::dm->CADCLI.get() : nullptr;
}

bool TdmNewLog::variasEntidades() const
{
    data::TCadCli* cadCli = _CadCli();
    // There are several entities only when CADCLI exists and reports the multi-entity structure.
    return cadCli && cadCli->EstruturaDB();
}

bool TdmNewLog::conectado() const
{
    return FConexao && FConexao->isOpen();
}

QString TdmNewLog::filtroEntidade() const
{
    // Empty with one entity. Otherwise it is CADCLI's filter joined with AND, plus a space that
    // keeps it apart from ORDER BY.
    return variasEntidades() ? _CadCli()->FiltraDB(QString(), QStringLiteral("AND")) + QLatin1Char(' ') : QString();
}

std::unique_ptr<db::Query> TdmNewLog::consulta() const
{
    // Its text is one the translator lists as a closed connection. A query joins the transaction
    // only while that transaction is active.
    if (!FConexao)
        throw db::DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    if (FTransacao && FTransacao->isActive())
        return std::make_unique<db::Query>(*FConexao, *FTransacao);
    return std::make_unique<db::Query>(*FConexao);
}

void TdmNewLog::logEstruturaDB()
{
    sqlLogVariasEntidades = variasEntidades();
    // sqlLogDB is -1 with one entity, where it is never sent.
    sqlLogDB = sqlLogVariasEntidades ? _CadCli()->DB() : -1;
    sqlLog = sqlInsercaoLog(sqlLogVariasEntidades, identidadeDoPrograma());
}

// Gives nothing when not connected or when the query returns no row. Otherwise it gives the first
// row's columns as text, in the order asked. Query errors propagate.
std::optional<QStringList> TdmNewLog::primeiraLinhaSenha(const QString& sql, const QVariantList& valores,
                                                         const QStringList& colunas)
{
    if (!conectado())
        return std::nullopt;
    const std::unique_ptr<db::Query> q = consulta();
    q->open(sql, valores);
    if (!q->next())
        return std::nullopt;
    QStringList linha;
    for (const QString& coluna : colunas)
        linha << q->text(coluna);
    return linha;
}

// Resolves the CPF to log, trying in order: the CPF given, the cached CPF of the same user
// (compared by upper-cased name), then SENHA. Example: the first call for "ana" without a CPF
// finds the highest CPF of NOME ANA and caches it; the next call for "Ana" returns it without a
// query. Returns an invalid QVariant when none is found.
QVariant TdmNewLog::getUsuarioCPF(const QString& _Usuario, const QString& _CPF)
{
    if (cpfPresente(_CPF)) {
        lembra(_Usuario, _CPF);
        return vUsuarioCPF;
    }
    // With an empty name and nothing cached, both sides are empty, so no lookup happens and no CPF
    // is returned.
    if (nomeComparavel(_Usuario) == nomeComparavel(vUsuarioAtivo))
        return dado(vUsuarioCPF) ? QVariant(vUsuarioCPF) : QVariant();
    if (!conectado())
        return QVariant();
    // The user is cached with an empty CPF before the lookup. A user with no CPF in SENHA is
    // therefore looked up only once; later calls stop at the test above.
    lembra(_Usuario, QString());
    // FIRST 1 with ORDER BY CPF DESC picks the highest CPF when several rows share the name.
    const auto linha = primeiraLinhaSenha(
        QStringLiteral("SELECT FIRST 1 CPF FROM SENHA WHERE (TRIM(UPPER(NOME)) LIKE ") + kValorDigitado +
            QStringLiteral(") ") + filtroEntidade() + QStringLiteral("ORDER BY CPF DESC"),
        {nomeComparavel(_Usuario)}, {QStringLiteral("CPF")});
    if (!linha || !cpfPresente(linha->at(0)))
        return QVariant();
    vUsuarioCPF = linha->at(0).trimmed();
    return vUsuarioCPF;
}

// Fills the cache in five steps and stops at the first that succeeds: name and CPF given; login
// and CPF, with the name read from SENHA; login and name, to find the CPF; login alone, for name
// and CPF; name alone, for the CPF. A step finding no row or a blank CPF lets the next one try. If
// all fail, the cache keeps its previous user.
void TdmNewLog::setUsuarioCPF(const QString& _vQARN_Login, const QString& _vQARN_Usuario,
                              const QString& _vQARN_UsuarioCPF)
{
    const QString login = _vQARN_Login.trimmed();
    const QString usuario = _vQARN_Usuario.trimmed();
    const bool comCpf = cpfPresente(_vQARN_UsuarioCPF);
    // The login is compared as typed, while the name is compared upper-cased.
    const QString porLogin = QStringLiteral("(TRIM(LOGIN) LIKE  ") + kValorDigitado + QStringLiteral(") ");
    const QString porNome = QStringLiteral("(TRIM(UPPER(NOME)) LIKE ") + kValorDigitado + QStringLiteral(") ");
    const QString ordem = filtroEntidade() + QStringLiteral("ORDER BY CPF DESC");
    const QString nomeMaiusculo = nomeComparavel(usuario);

    if (dado(usuario) && comCpf) {
        lembra(usuario, _vQARN_UsuarioCPF);
        return;
    }
    if (dado(login) && comCpf) {
        if (const auto linha =
                primeiraLinhaSenha(QStringLiteral("SELECT FIRST 1 NOME FROM SENHA WHERE ") + porLogin + ordem, {login},
                                   {QStringLiteral("NOME")})) {
            // The CPF given is kept; only the name comes from SENHA.
            lembra(linha->at(0), _vQARN_UsuarioCPF);
            return;
        }
    }
    if (dado(login) && dado(usuario)) {
        const auto linha = primeiraLinhaSenha(QStringLiteral("SELECT FIRST 1 CPF FROM SENHA WHERE ") + porLogin +
                                                  QStringLiteral("AND ") + porNome + ordem,
                                              {login, nomeMaiusculo}, {QStringLiteral("CPF")});
        if (linha && cpfPresente(linha->at(0))) {
            lembra(usuario, linha->at(0));
            return;
        }
    }
    if (dado(login) && !comCpf) {
        const auto linha =
            primeiraLinhaSenha(QStringLiteral("SELECT FIRST 1 NOME, CPF FROM SENHA WHERE ") + porLogin + ordem, {login},
                               {QStringLiteral("NOME"), QStringLiteral("CPF")});
        if (linha && cpfPresente(linha->at(1))) {
            lembra(linha->at(0), linha->at(1));
            return;
        }
    }
    if (dado(usuario) && !comCpf) {
        const auto linha = primeiraLinhaSenha(QStringLiteral("SELECT FIRST 1 CPF FROM SENHA WHERE ") + porNome + ordem,
                                              {nomeMaiusculo}, {QStringLiteral("CPF")});
        if (linha && cpfPresente(linha->at(0)))
            lembra(usuario, linha->at(0));
    }
}

void TdmNewLog::lembra(const QString& usuario, const QString& cpf)
{
    vUsuarioAtivo = usuario.trimmed();
    vUsuarioCPF = cpf.trimmed();
}

QStringList TdmNewLog::colunasDaChave(const QString& sql, const QString& tabela)
{
    // Unlike primeiraLinhaSenha, this throws through consulta when there is no connection object.
    const std::unique_ptr<db::Query> q = consulta();
    q->open(sql, {tabela});
    QStringList colunas;
    while (q->next())
        colunas << q->text(QStringLiteral("CAMPO")).trimmed();
    return colunas;
}

ChavesTabela TdmNewLog::chavesDaTabela(const QString& tabela)
{
    // Primary-key columns come first, then the unique ones. Both queries take the upper-cased
    // table name that Log passes.
    return {colunasDaChave(kQrPK, tabela), colunasDaChave(kQrUnqIXU, tabela)};
}

void TdmNewLog::grava(const QString& usuario, const QString& cpf, const QString& acao, const QVariant& tabela,
                      const QString& log)
{
    // Rebuilt on every write, so a change in CADCLI's layout since construction is followed.
    logEstruturaDB();
    QVariantList parametros;
    if (sqlLogVariasEntidades)
        parametros << -1 << sqlLogDB;
    // The order must match sqlInsercaoLog's placeholders, and the SQL column is always null here.
    // Resolving the CPF may cost a SENHA lookup first.
    parametros << usuarioDaLinha(usuario) << cpfDaLinha(getUsuarioCPF(usuario, cpf)) << acao << tabela << log
               << QVariant();
    // Errors of the insert are raised to the caller; only Log_Logout catches them.
    consulta()->execute(sqlLog, parametros);
}

void TdmNewLog::Log(const QString& _Usuario, const QString& _Tabela, const Delta& _DataSet, TipoDelta _UpdateKind)
{
    Log(_Usuario, QString(), _Tabela, _DataSet, _UpdateKind);
}

void TdmNewLog::Log(const QString& _Usuario, const QString& _CPF, const QString& _Tabela, const Delta& _DataSet,
                    TipoDelta _UpdateKind)
{
    if (FIgnoraLog)
        return;
    // Upper-cased before the key lookup and the row, so the system tables are searched by that
    // name.
    const QString tabela = text::maiusculasAscii(_Tabela);
    const QStringList linhas = linhasDaAlteracao(chavesDaTabela(tabela), _DataSet, _UpdateKind);
    grava(_Usuario, _CPF, acaoDaAlteracao(_UpdateKind), tabela, texto(linhas));
}

void TdmNewLog::Log_SQL(const QString& _Usuario, const QString& _Log, TAcao _Acao)
{
    Log_SQL(_Usuario, QString(), _Log, _Acao);
}

void TdmNewLog::Log_SQL(const QString& _Usuario, const QString& _CPF, const QString& _Log, TAcao _Acao)
{
    if (FIgnoraLog)
        return;
    grava(_Usuario, _CPF, palavraDaAcao(_Acao), QVariant(), _Log);
}

void TdmNewLog::Log_ExecSQL(const QString& _Usuario, const QString& _Log, const QVector<ParametroSql>& _Params)
{
    Log_ExecSQL(_Usuario, QString(), _Log, _Params);
}

void TdmNewLog::Log_ExecSQL(const QString& _Usuario, const QString& _CPF, const QString& _Log,
                            const QVector<ParametroSql>& _Params)
{
    if (FIgnoraLog)
        return;
    QString log = _Log;
    // With parameters, the LOG text is the statement, a blank line, a heading, another blank line,
    // then one name=value line per parameter, joined with no final break. For "UPDATE T SET X=:A"
    // with A whose text is 5, it reads "UPDATE T SET X=:A\r\n\r\n---[ Parâmetros ]---\r\n\r\nA=5".
    if (!_Params.isEmpty()) {
        QStringList linhas{_Log, QString(), QStringLiteral("---[ Parâmetros ]---"), QString()};
        for (const ParametroSql& p : _Params)
            linhas << p.nome + QLatin1Char('=') + textoSimples(p.valor);
        log = linhas.join(kFimDeLinha);
    }
    grava(_Usuario, _CPF, palavraDaAcao(TAcao::acExecutou), QVariant(), log);
}

void TdmNewLog::Log_Msg(const QString& _Usuario, const QString& _Log)
{
    // Messages go through Log_SQL with the MSG word, so FIgnoraLog is checked there.
    Log_SQL(_Usuario, QString(), _Log, TAcao::acMsg);
}

void TdmNewLog::Log_Msg(const QString& _Usuario, const QString& _CPF, const QString& _Log)
{
    Log_SQL(_Usuario, _CPF, _Log, TAcao::acMsg);
}

void TdmNewLog::Log_Implanta(const QString& _Usuario, const QString& _Log)
{
    // Same route as Log_Msg, under the IMPLANTA word.
    Log_SQL(_Usuario, QString(), _Log, TAcao::acImplanta);
}

void TdmNewLog::Log_Implanta(const QString& _Usuario, const QString& _CPF, const QString& _Log)
{
    Log_SQL(_Usuario, _CPF, _Log, TAcao::acImplanta);
}

void TdmNewLog::Log_Login(const QString& _Usuario)
{
    Log_Login(_Usuario, QString());
}

void TdmNewLog::Log_Login(const QString& _Usuario, const QString& _CPF)
{
    if (FIgnoraLog)
        return;
    // The machine data is gathered only when logging is on.
    Log_Login_Completo(_Usuario, _CPF, NomeComputador(), UsuarioWindows(), IPComputador());
}

void TdmNewLog::Log_Login_Completo(const QString& _Usuario, const QString& _Computador, const QString& _UserWindows,
                                   const QString& _Ip)
{
    Log_Login_Completo(_Usuario, QString(), _Computador, _UserWindows, _Ip);
}

void TdmNewLog::Log_Login_Completo(const QString& _Usuario, const QString& _CPF, const QString& _Computador,
                                   const QString& _UserWindows, const QString& _Ip)
{
    if (FIgnoraLog)
        return;
    grava(_Usuario, _CPF, palavraDaAcao(TAcao::acEntrou), QVariant(),
          texto(linhasDoComputador(_Computador, _Ip, _UserWindows) << QString()));
}

void TdmNewLog::Log_Login_Erro(const QString& _Usuario)
{
    Log_Login_Erro(_Usuario, QString());
}

void TdmNewLog::Log_Login_Erro(const QString& _Usuario, const QString& _CPF)
{
    if (FIgnoraLog)
        return;
    QStringList linhas = linhasDoComputador(NomeComputador(), IPComputador(), UsuarioWindows());
    linhas << QStringLiteral("Tentativa de acesso com usuário '") + _Usuario +
                  QStringLiteral("' não cadastrado ou senha inválida.")
           << QString();
    // Logged under the word ACESSO, which has no enumerator in palavraDaAcao. The CPF lookup still
    // runs for the name typed.
    grava(_Usuario, _CPF, QStringLiteral("ACESSO"), QVariant(), texto(linhas));
}

void TdmNewLog::Log_Logout(const QString& _Usuario)
{
    Log_Logout(_Usuario, QString());
}

void TdmNewLog::Log_Logout(const QString& _Usuario, const QString& _CPF)
{
    if (FIgnoraLog)
        return;
    try {
        // The row carries an empty LOG text.
        grava(_Usuario, _CPF, palavraDaAcao(TAcao::acSaiu), QVariant(), QString());
    } catch (const std::exception&) {
        // Leaving the program must not fail because its row could not be written.
    }
}

}  // namespace qarn::audit
