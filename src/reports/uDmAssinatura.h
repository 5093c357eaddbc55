#pragma once

#include "data/ArquivosBanco.h"
#include "data/BaseDados.h"
#include "platform/dataset/ClientDataSet.h"

#include <QObject>
#include <QString>

namespace qarn::reports {

// The signature data module of one print: its own signature table and its own access to the
// stored files, on the main connection.
class TdmAssinatura {
public:
    explicit TdmAssinatura(data::Tdm& modulo);
    ~TdmAssinatura();
    TdmAssinatura(const TdmAssinatura&) = delete;
    TdmAssinatura& operator=(const TdmAssinatura&) = delete;

    dataset::ClientDataSet CdsAssinatura;

    void SAVE_XML_DB(dataset::ClientDataSet& CDS, const QString& ARQUIVO);
    void LOAD_XML_DB(dataset::ClientDataSet& CDS, const QString& ARQUIVO);
    bool XML_DB_EXISTE(const QString& ARQUIVO);

    // Fills or hides the signature items (ESQ_/CEN_/DIR_ LINHA, NOME, CPF, CARGO) among the
    // descendants of a report module that has an item named "RegionAssinatura"; others are left
    // untouched. The signatures are those of the entity in use, else of "0 - CONSOLIDADO", else of
    // the table's first row; without any row every block is hidden. A stored signature file that
    // cannot be read hides every block too, after one message saying why.
    void VerificaAssinatura(QObject* AOwner);

private:
    bool carregaLinhaDaEntidade();

    data::Tdm& dm_;
    data::TArquivosBanco arquivos_;
};

// The global reference of the module, set while it exists.
extern TdmAssinatura* dmAssinatura;

}  // namespace qarn::reports
