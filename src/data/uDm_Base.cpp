/*
 * Base of the data modules: it owns named SQL and client datasets, binds them to one shared
 * connection, gathers the messages shown to the user, draws keys from database generators and
 * saves client datasets atomically. Every dataset is created through criaConjuntoSql or
 * criaConjuntoCliente, which keep names unique and bind the new dataset at once. SetConexao points
 * every existing dataset and the audit log at a new connection. A save loads the packages and
 * applies every dataset inside one transaction, into which the audit log also writes. It commits
 * only when nothing failed and closes the datasets however it ends.
 */
#include "data/uDm_Base.h"

#include "data/BaseDados.h"
#include "data/ClasseCadCli.h"
#include "data/ConjuntoGravavel.h"
#include "platform/dataset/DataSetError.h"
#include "platform/db/DbError.h"
#include "platform/text/CaixaDeLetras.h"
#include "platform/text/FormatosBr.h"

namespace qarn::data {

TdmBase* dmBase = nullptr;

namespace {

// Rows the audit log writes while a save runs go into the save's transaction, so a rolled-back save
// leaves no audit rows behind.
class LogNaTransacao {
public:
    // Remembers the log's current transaction and restores it on destruction, so an earlier
    // setting survives the save.
    LogNaTransacao(audit::TdmNewLog& log, db::Transaction& transacao) : log_(log), anterior_(log.transacao())
    {
        log_.setTransacao(&transacao);
    }
    ~LogNaTransacao() { log_.setTransacao(anterior_); }
    LogNaTransacao(const LogNaTransacao&) = delete;
    LogNaTransacao& operator=(const LogNaTransacao&) = delete;

private:
    audit::TdmNewLog& log_;
    db::Transaction* anterior_;
};

// Closes the datasets of a save when it ends, whether it ends by an error or not.
class FechaAoFim {
public:
    // Holds a reference to the caller's list, which must outlive the guard; both callers declare
    // it before the guard.
    explicit FechaAoFim(const QList<AplicaAlteracoes*>& conjuntos) : conjuntos_(conjuntos) {}
    ~FechaAoFim()
    {
        for (AplicaAlteracoes* conjunto : conjuntos_)
            conjunto->fechar();
    }
    FechaAoFim(const FechaAoFim&) = delete;
    FechaAoFim& operator=(const FechaAoFim&) = delete;

private:
    const QList<AplicaAlteracoes*>& conjuntos_;
};

// The logo is read by one command everywhere: dm's.
bool ehConjuntoDoLogo(const QString& nome)
{
    // Either name matches whatever its case, e.g. sqlLogo or SQLLOGO.
    const QString maiusculo = text::maiusculasAscii(nome);
    return maiusculo == u"SQLLOGO" || maiusculo == u"QRLOGO";
}

// Component names compare as the suite compares them: ASCII letters without regard to case.
template <typename Conjunto>
Conjunto* peloNome(const std::vector<std::unique_ptr<Conjunto>>& conjuntos, const QString& nome)
{
    // exigeNomeLivre keeps names unique, so the first match is the only one.
    const QString procurado = text::maiusculasAscii(nome);
    for (const auto& c : conjuntos) {
        if (text::maiusculasAscii(c->nome()) == procurado)
            return c.get();
    }
    return nullptr;
}

}  // namespace

// The auxiliaries are created in the initializer list, so the dataset vectors must already be
// constructed by then. FLog is made before SetConexao, which hands it the connection.
TdmBase::TdmBase(TdmBase** referencia)
    : sqlAux(criaAuxiliar(QStringLiteral("sqlAux"))), sqlValida(criaAuxiliar(QStringLiteral("sqlValida"))),
      sqlBusca(criaAuxiliar(QStringLiteral("sqlBusca"))), sqlAtualiza(criaAuxiliar(QStringLiteral("sqlAtualiza"))),
      sqlPGE(criaAuxiliar(QStringLiteral("sqlPGE"))), referencia_(referencia)
{
    FLog = std::make_unique<audit::TdmNewLog>();
    if (dm)
        SetConexao(&dm->Conexao);
    if (referencia_)
        *referencia_ = this;
}

TdmBase::~TdmBase()
{
    // Cleared only if it still points here, so a newer module registered in the same pointer is
    // kept.
    if (referencia_ && *referencia_ == this)
        *referencia_ = nullptr;
}

ConjuntoSql& TdmBase::criaAuxiliar(const QString& nome)
{
    ConjuntoSql& conjunto = criaConjuntoSql(nome);
    // Binding again at each open makes an auxiliary use the connection that is current at that
    // moment.
    conjunto.BeforeOpen = [this](ConjuntoSql& c) { c.setSQLConnection(FConexao); };
    return conjunto;
}

void TdmBase::SetConexao(db::Connection* conexao)
{
    FConexao = conexao;
    FLog->setConexaoProjeto(conexao);
    // Datasets created later are bound in criaConjuntoSql and criaConjuntoCliente instead.
    for (const auto& c : conjuntosSql_)
        vinculaAoModulo(*c);
    for (const auto& c : conjuntosCliente_)
        vinculaAoModulo(*c);
}

void TdmBase::vinculaAoModulo(ConjuntoSql& conjunto) const
{
    conjunto.setSQLConnection(FConexao);
    if (dm && ehConjuntoDoLogo(conjunto.nome()))
        conjunto.CommandText = dm->sqlLogo.CommandText;
}

void TdmBase::vinculaAoModulo(ConjuntoCliente& conjunto) const
{
    // Client datasets get no connection here, only the logo command text.
    if (dm && text::maiusculasAscii(conjunto.nome()) == u"CDSLOGO")
        conjunto.CommandText = dm->sqlLogo.CommandText;
}

void TdmBase::exigeNomeLivre(const QString& nome) const
{
    // Names are unique across both kinds and compare ASCII case-insensitively: adding cdsX when
    // CDSX exists raises.
    if (conjuntoSql(nome) || conjuntoCliente(nome))
        throw dataset::DataSetError(
            QStringLiteral("O módulo de dados já tem um conjunto de dados chamado %1.").arg(nome));
}

ConjuntoSql& TdmBase::criaConjuntoSql(const QString& nome)
{
    exigeNomeLivre(nome);
    // Each dataset lives in its own unique_ptr, so the returned references stay valid when the
    // vector grows.
    ConjuntoSql& conjunto = *conjuntosSql_.emplace_back(std::make_unique<ConjuntoSql>(nome));
    vinculaAoModulo(conjunto);
    return conjunto;
}

ConjuntoCliente& TdmBase::criaConjuntoCliente(const QString& nome, const QString& tabela, const QStringList& chave)
{
    exigeNomeLivre(nome);
    ConjuntoCliente& conjunto = *conjuntosCliente_.emplace_back(std::make_unique<ConjuntoCliente>(nome, tabela, chave));
    vinculaAoModulo(conjunto);
    return conjunto;
}

ConjuntoSql* TdmBase::conjuntoSql(const QString& nome) const
{
    return peloNome(conjuntosSql_, nome);
}

ConjuntoCliente* TdmBase::conjuntoCliente(const QString& nome) const
{
    return peloNome(conjuntosCliente_, nome);
}

QString TdmBase::Qarn_Empresa() const
{
    return dm ? dm->getQARN_Empresa() : QString();
}

QString TdmBase::Qarn_Usuario() const
{
    return dm ? dm->getQARN_Usuario() : QString();
}

QString TdmBase::Qarn_Codigo() const
{
    return dm ? dm->getQARN_Codigo() : QString();
}

QString TdmBase::Qarn_Login() const
{
    return dm ? dm->getQARN_Login() : QString();
}

void TdmBase::LimparMsgs()
{
    FMsgSucesso.clear();
    FMsgErro.clear();
    FMsgPergunta.clear();
    FComponenteFocus.clear();
    FComponenteClick.clear();
    FTabFocus.clear();
    FTabFocus2.clear();
}

void TdmBase::Tratar_Erro_Base(QString vErro)
{
    if (vErro.trimmed().isEmpty())
        return;
    if (vErro == u"Operation aborted")
        vErro = QStringLiteral("Operação Cancelada");
    // A message already contained in FMsgErro, even as part of a longer one, is skipped; others
    // are joined by two CRs.
    if (FMsgErro.contains(vErro))
        return;
    if (!FMsgErro.trimmed().isEmpty())
        FMsgErro += QStringLiteral("\r\r") + vErro;
    else
        FMsgErro = vErro;
}

QString TdmBase::FormataComMascara(const QString& vMascara, const QVariant& vValor)
{
    // Null or empty values format as zero; the mask is prefixed with "#," before formatting.
    const bool vazio = vValor.isNull() || vValor.toString().isEmpty();
    return text::formataComPadrao(vazio ? 0.0 : vValor.toDouble(), QStringLiteral("#,") + vMascara);
}

qint64 TdmBase::Gerar_PGE(const QString& vTabela)
{
    const QString tabela = text::maiusculasAscii(vTabela.trimmed());
    // The name becomes part of the statement, so only a plain identifier may come through.
    if (!ehIdentificador(tabela))
        return -1;
    try {
        sqlPGE.close();
        // GEN_ID with step 1 advances the table's PGE_ generator and returns the new value; for
        // table cliente, the statement uses PGE_CLIENTE.
        sqlPGE.CommandText = QStringLiteral("SELECT GEN_ID(PGE_") + tabela + QStringLiteral(",1) FROM RDB$DATABASE");
        sqlPGE.open();
        // No row or any std::exception gives -1, the same value as a refused name.
        const qint64 valor = sqlPGE.resultado().next() ? sqlPGE.resultado().value(0).toLongLong() : -1;
        sqlPGE.close();
        return valor;
    } catch (const std::exception&) {
        sqlPGE.close();
        return -1;
    }
}

bool TdmBase::aplicaEmUmaTransacao(const QList<AplicaAlteracoes*>& conjuntos)
{
    if (!FConexao)
        throw db::DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    db::Transaction transacao = FConexao->begin();
    const LogNaTransacao logNaTransacao(*FLog, transacao);
    int falhas = 0;
    // Every dataset is applied even after one fails, and any failure leaves the whole save
    // uncommitted.
    for (AplicaAlteracoes* conjunto : conjuntos)
        falhas += conjunto->aplicar(*FConexao, transacao);
    if (falhas > 0)
        return false;  // rolled back as the transaction goes out of scope, as on an error
    transacao.commit();
    return true;
}

bool TdmBase::_Salvar(const QList<AplicaAlteracoes*>& conjuntos)
{
    // Constructed before applying, so the datasets close after the transaction has been committed
    // or rolled back, and also when an exception escapes.
    const FechaAoFim fecha(conjuntos);
    return aplicaEmUmaTransacao(conjuntos);
}

QList<ConjuntoCliente*> TdmBase::conjuntosNomeados(const QStringList& nomes, qsizetype pacotes) const
{
    // Checked before any package is loaded: two names with one package raise at once.
    if (nomes.size() != pacotes)
        throw dataset::DataSetError(
            QStringLiteral("Para gravar foram dados %1 nome(s) de conjunto de dados e %2 pacote(s) de dados; cada "
                           "conjunto precisa do seu pacote.")
                .arg(nomes.size())
                .arg(pacotes));
    QList<ConjuntoCliente*> conjuntos;
    for (const QString& nome : nomes) {
        ConjuntoCliente* conjunto = conjuntoCliente(nome);
        if (!conjunto)
            throw dataset::DataSetError(
                QStringLiteral("O módulo de dados não tem o conjunto de dados \"%1\" para gravar.").arg(nome));
        conjuntos.append(conjunto);
    }
    return conjuntos;
}

QByteArray TdmBase::_Salvar(const QStringList& nomes, const QList<QByteArray>& pacotes)
{
    const QList<ConjuntoCliente*> conjuntos = conjuntosNomeados(nomes, pacotes.size());
    QList<AplicaAlteracoes*> aplicaveis;
    for (ConjuntoCliente* conjunto : conjuntos)
        aplicaveis.append(&conjunto->gravavel());
    const FechaAoFim fecha(aplicaveis);
    // Packages are matched by position; a failing load still closes every dataset through the
    // guard above.
    for (qsizetype i = 0; i < conjuntos.size(); ++i)
        conjuntos[i]->dados().loadFromXml(pacotes[i]);
    // A rolled-back save closes its datasets: there is nothing to hand back.
    if (!aplicaEmUmaTransacao(aplicaveis) || conjuntos.isEmpty())
        return QByteArray();
    // Only the first dataset's data is returned, read before the guard closes it.
    return conjuntos.first()->dados().saveToXml();
}

QByteArray TdmBase::_Salvar(const QString& nome, const QByteArray& pacote)
{
    return _Salvar(QStringList{nome}, QList<QByteArray>{pacote});
}

}  // namespace qarn::data
