#pragma once

#include "platform/Erro.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSetProvider.h"
#include "platform/db/Connection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace qarn::data {

// A stored file that could not be written or read; the text names the file.
class ErroArquivoBanco : public Erro {
public:
    explicit ErroArquivoBanco(const QString& texto) : Erro(texto) {}
};

// The key a path is stored under: the file-name part of the path upper-cased (ASCII letters only);
// both separators count, so "C:\Dados\Assinatura.xml" and "assinatura.XML" give ASSINATURA.XML.
// A name the database cannot keep as it is raises ErroArquivoBanco: a character outside its
// character set (Windows-1252) would become '?', and a name past the column's 100 characters would
// be cut, either way landing on the key of other files.
QString chaveArquivo(const QString& caminho);

// Where a file goes once stored: its folder, "_IMPORTADO_" and its name as given.
QString nomeImportado(const QString& caminho);

struct ArquivoGuardado {
    QString nome;
    qint64 tamanho = 0;
};

// Small files kept in table XMLFORFILES, one row per file name: an in-memory table is stored as its
// XML data packet and loaded back from it. A file still lying on disk under the name is imported
// once by LOAD_XML_DB or XML_DB_EXISTE and then renamed, so it is not imported twice.
//
// The operations share one query table and must not overlap (one user-interface thread).
class TArquivosBanco {
public:
    explicit TArquivosBanco(db::Connection& conexao);

    // Stores the table's rows (its change log merged first) under the key of ARQUIVO, then renames
    // the file at ARQUIVO, if any. An empty table stores nothing. A write the database refuses is
    // rolled back and raises ErroArquivoBanco.
    void SAVE_XML_DB(dataset::ClientDataSet& CDS, const QString& ARQUIVO);
    // Replaces the table's content with the stored file; without one the table is left as it was.
    // A stored packet that cannot be read raises ErroArquivoBanco and leaves the table as it was.
    void LOAD_XML_DB(dataset::ClientDataSet& CDS, const QString& ARQUIVO);
    bool XML_DB_EXISTE(const QString& ARQUIVO);

    // The stored files by name, with their sizes in bytes.
    QList<ArquivoGuardado> lista();
    // The stored bytes under the key of `nome`; nothing when there is no such file.
    std::optional<QByteArray> conteudo(const QString& nome);
    // Stores the bytes under the key (inserting or replacing the row), in a transaction of its own.
    // A key chaveArquivo would refuse is refused here too.
    void grava(const QString& chave, const QByteArray& bytes);

private:
    bool abre(const QString& chave);
    void importaDoDisco(const QString& caminho);

    db::Connection& conexao_;
    dataset::ClientDataSet cdsXML_DB;
    dataset::DataSetProvider dspXML_DB;
};

}  // namespace qarn::data
