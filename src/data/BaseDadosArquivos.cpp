/*
 * Forwards Tdm's stored-file operations to its TArquivosBanco, which the constructor creates and
 * the destructor releases before closing Conexao.
 */
#include "data/BaseDados.h"

namespace qarn::data {

void Tdm::SAVE_XML_DB(dataset::ClientDataSet& CDS, const QString& ARQUIVO)
{
    arquivos_->SAVE_XML_DB(CDS, ARQUIVO);
}

void Tdm::LOAD_XML_DB(dataset::ClientDataSet& CDS, const QString& ARQUIVO)
{
    arquivos_->LOAD_XML_DB(CDS, ARQUIVO);
}

bool Tdm::XML_DB_EXISTE(const QString& ARQUIVO)
{
    return arquivos_->XML_DB_EXISTE(ARQUIVO);
}

}  // namespace qarn::data
