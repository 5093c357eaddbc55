/*
 * Drives the signature blocks of a printed report. It loads the signature table from stored files
 * through its own TArquivosBanco, locates the row for the entity in use, then shows or hides the
 * left, centre and right blocks of a report module and fills their NOME, CPF and CARGO captions.
 * The XML_DB methods only forward to the file access object. The constructor defines the table's
 * fields before anything loads into it and publishes the global pointer.
 */
#include "reports/uDmAssinatura.h"

#include "data/TabelaAssinatura.h"
#include "platform/ui/Interface.h"
#include "reports/ItensAssinatura.h"

namespace qarn::reports {

TdmAssinatura* dmAssinatura = nullptr;

namespace {

struct Bloco {
    const char* prefixo;  // of the report items
    const char* lado;     // of the table's fields
};
// Each entry pairs an item-name prefix with a field suffix. For example, the left block's items
// are ESQ_LINHA, ESQ_NOME and so on, its flag is FAZ_ESQUERDA and its name field is NOME_ESQUERDA.
constexpr Bloco kBlocos[] = {{"ESQ", "ESQUERDA"}, {"CEN", "CENTRO"}, {"DIR", "DIREITA"}};

ItemAssinatura* item(QObject* dono, const QString& nome)
{
    // Searches the owner's descendants by object name. A missing object, or one that is not an
    // ItemAssinatura, gives null, and the caller skips it.
    return dynamic_cast<ItemAssinatura*>(dono->findChild<QObject*>(nome));
}

}  // namespace

TdmAssinatura::TdmAssinatura(data::Tdm& modulo) : dm_(modulo), arquivos_(modulo.Conexao)
{
    // The fields must exist before carregaAssinaturas fills the table.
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

// A stored signature file that cannot be read does not stop the print: the user is told why and
// the report goes without signatures. The file stays stored as it is, for the signature window to
// replace.
bool TdmAssinatura::carregaLinhaDaEntidade()
{
    try {
        data::carregaAssinaturas(CdsAssinatura, arquivos_);
    } catch (const data::ErroArquivoBanco& e) {
        ui::atual().mensagem(e.texto() + QStringLiteral("\r\rO relatório será impresso sem as assinaturas. Para "
                                                        "corrigi-las, defina as assinaturas de novo e confirme."),
                             QStringLiteral("Atenção"), ui::Icone::Aviso);
        return false;
    }
    // True when a row was positioned to read from. False hides every block.
    return data::localizaAssinaturaDaEntidade(CdsAssinatura, dm_.CADCLI->DB());
}

void TdmAssinatura::VerificaAssinatura(QObject* AOwner)
{
    // Reports without this region are left as they are, and the signature table is not even
    // loaded.
    if (!AOwner->findChild<QObject*>(QStringLiteral("RegionAssinatura")))
        return;
    const bool temLinha = carregaLinhaDaEntidade();
    for (const Bloco& b : kBlocos) {
        const QString prefixo = QString::fromLatin1(b.prefixo) + u'_';
        const QString lado = QString::fromLatin1(b.lado);
        // A block shows only when a row was found and its FAZ_ flag is set. For example,
        // FAZ_CENTRO false hides CEN_LINHA, CEN_NOME, CEN_CPF and CEN_CARGO.
        const bool faz = temLinha && CdsAssinatura.value(QStringLiteral("FAZ_") + lado).toBool();
        for (const char* parte : {"LINHA", "NOME", "CPF", "CARGO"}) {
            if (ItemAssinatura* i = item(AOwner, prefixo + QLatin1String(parte)))
                i->setVisible(faz);
        }
        // Hidden blocks keep whatever captions they had. Only blocks being shown are refilled.
        if (!faz)
            continue;
        // LINHA is only shown or hidden and gets no caption.
        for (const char* parte : {"NOME", "CPF", "CARGO"}) {
            if (ItemAssinatura* i = item(AOwner, prefixo + QLatin1String(parte)))
                i->setCaption(CdsAssinatura.asString(QLatin1String(parte) + u'_' + lado));
        }
    }
}

}  // namespace qarn::reports
