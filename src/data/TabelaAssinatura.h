#pragma once

#include "data/ArquivosBanco.h"
#include "platform/dataset/ClientDataSet.h"

#include <QString>

// The signature table: one row per entity with the three signature blocks of the reports, stored
// as one file in the database.
namespace qarn::data {

inline const QString kArquivoAssinatura = QStringLiteral("ASSINATURA_RELATORIO_SAUDE.XML");

// Gives the table the signature record layout (in the order of the stored packet) unless it has
// fields already.
void defineCamposAssinatura(dataset::ClientDataSet& tabela);

// Where the stored file is looked for on disk before it is imported: the year's data folder.
QString caminhoArquivoAssinatura();

// Loads the stored signatures into the table; without a stored file the table is open and empty.
// A stored file that cannot be read leaves the table open and empty and raises ErroArquivoBanco.
void carregaAssinaturas(dataset::ClientDataSet& tabela, TArquivosBanco& arquivos);

// The entity code as the signature table keeps it: its digits, the last four of them, without
// leading zeros ("01" and "1" give "1"; no digits give "0").
QString normalizaCodigoEmpresa(const QString& codigo);

// Makes current the row whose signatures a report of `entidade` prints: the entity's own row
// (when the entity is 0 or more), else the consolidated row "0", else the first row. False when
// the table is empty.
bool localizaAssinaturaDaEntidade(dataset::ClientDataSet& tabela, int entidade);

}  // namespace qarn::data
