#include "data/uDm_Base.h"

#include "data/BaseDados.h"
#include "data/ClasseCadCli.h"
#include "data/FormatosBr.h"
#include "platform/db/DbError.h"
#include "platform/text/CaixaDeLetras.h"

namespace qarn::data {

TdmBase* dmBase = nullptr;

namespace {

// Rows the audit log writes while a save runs go into the save's transaction, so a rolled-back save
// leaves no audit rows behind.
class LogNaTransacao {
public:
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

void fechaTodos(const QList<AplicaAlteracoes*>& conjuntos)
{
    for (AplicaAlteracoes* conjunto : conjuntos)
        conjunto->fechar();
}

}  // namespace

TdmBase::TdmBase(TdmBase** referencia) : referencia_(referencia)
{
    FLog = std::make_unique<audit::TdmNewLog>();
    if (dm)
        SetConexao(&dm->Conexao);
    if (referencia_)
        *referencia_ = this;
}

TdmBase::~TdmBase()
{
    if (referencia_ && *referencia_ == this)
        *referencia_ = nullptr;
}

void TdmBase::SetConexao(db::Connection* conexao)
{
    FConexao = conexao;
    FLog->setConexaoProjeto(conexao);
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
    if (FMsgErro.contains(vErro))
        return;
    if (!FMsgErro.trimmed().isEmpty())
        FMsgErro += QStringLiteral("\r\r") + vErro;
    else
        FMsgErro = vErro;
}

QString TdmBase::FormataComMascara(const QString& vMascara, const QVariant& vValor)
{
    const bool vazio = vValor.isNull() || vValor.toString().isEmpty();
    return formataComPadrao(vazio ? 0.0 : vValor.toDouble(), QStringLiteral("#,") + vMascara);
}

qint64 TdmBase::Gerar_PGE(const QString& vTabela)
{
    const QString tabela = text::maiusculasAscii(vTabela.trimmed());
    // The name becomes part of the statement, so only a plain identifier may come through.
    if (!FConexao || !ehIdentificador(tabela))
        return -1;
    try {
        db::Query sqlPGE(*FConexao);
        sqlPGE.open(QStringLiteral("SELECT GEN_ID(PGE_") + tabela + QStringLiteral(",1) FROM RDB$DATABASE"));
        return sqlPGE.next() ? sqlPGE.value(0).toLongLong() : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

bool TdmBase::_Salvar(const QList<AplicaAlteracoes*>& conjuntos)
{
    bool salvou = false;
    try {
        if (!FConexao)
            throw db::DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
        db::Transaction transacao = FConexao->begin();
        const LogNaTransacao logNaTransacao(*FLog, transacao);
        int falhas = 0;
        for (AplicaAlteracoes* conjunto : conjuntos)
            falhas += conjunto->aplicar(*FConexao, transacao);
        if (falhas == 0) {
            transacao.commit();
            salvou = true;
        }
        // Otherwise the transaction rolls back as it goes out of scope, and so on an error.
    } catch (...) {
        fechaTodos(conjuntos);
        throw;
    }
    fechaTodos(conjuntos);
    return salvou;
}

}  // namespace qarn::data
