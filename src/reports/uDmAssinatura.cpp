#include "reports/uDmAssinatura.h"

#include "data/TabelaAssinatura.h"
#include "reports/ItensAssinatura.h"

namespace qarn::reports {

TdmAssinatura* dmAssinatura = nullptr;

namespace {

struct Bloco {
    const char* prefixo;  // of the report items
    const char* lado;     // of the table's fields
};
constexpr Bloco kBlocos[] = {{"ESQ", "ESQUERDA"}, {"CEN", "CENTRO"}, {"DIR", "DIREITA"}};

ItemAssinatura* item(QObject* dono, const QString& nome)
{
    return dynamic_cast<ItemAssinatura*>(dono->findChild<QObject*>(nome));
}

}  // namespace

TdmAssinatura::TdmAssinatura(data::Tdm& modulo) : dm_(modulo), arquivos_(modulo.Conexao)
{
    data::defineCamposAssinatura(CdsAssinatura);
    dmAssinatura = this;
}

TdmAssinatura::~TdmAssinatura()
{
    if (dmAssinatura == this)
        dmAssinatura = nullptr;
}

void TdmAssinatura::SAVE_XML_DB(dataset::ClientDataSet& CDS, const QString& ARQUIVO)
{
    arquivos_.SAVE_XML_DB(CDS, ARQUIVO);
}

void TdmAssinatura::LOAD_XML_DB(dataset::ClientDataSet& CDS, const QString& ARQUIVO)
{
    arquivos_.LOAD_XML_DB(CDS, ARQUIVO);
}

bool TdmAssinatura::XML_DB_EXISTE(const QString& ARQUIVO)
{
    return arquivos_.XML_DB_EXISTE(ARQUIVO);
}

void TdmAssinatura::VerificaAssinatura(QObject* AOwner)
{
    if (!AOwner->findChild<QObject*>(QStringLiteral("RegionAssinatura")))
        return;
    data::carregaAssinaturas(CdsAssinatura, arquivos_);
    const bool temLinha = data::localizaAssinaturaDaEntidade(CdsAssinatura, dm_.CADCLI->DB());
    for (const Bloco& b : kBlocos) {
        const QString prefixo = QString::fromLatin1(b.prefixo) + u'_';
        const QString lado = QString::fromLatin1(b.lado);
        const bool faz = temLinha && CdsAssinatura.value(QStringLiteral("FAZ_") + lado).toBool();
        for (const char* parte : {"LINHA", "NOME", "CPF", "CARGO"}) {
            if (ItemAssinatura* i = item(AOwner, prefixo + QLatin1String(parte)))
                i->setVisible(faz);
        }
        if (!faz)
            continue;
        for (const char* parte : {"NOME", "CPF", "CARGO"}) {
            if (ItemAssinatura* i = item(AOwner, prefixo + QLatin1String(parte)))
                i->setCaption(CdsAssinatura.asString(QLatin1String(parte) + u'_' + lado));
        }
    }
}

}  // namespace qarn::reports
