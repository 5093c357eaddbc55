/*
 * TArquivosBanco keeps files in the table XMLFORFILES, one row per key, the key being the file
 * name without folder, uppercased, checked against WIN1252 and 100 characters. Writes go through
 * the cdsXML_DB dataset and the dspXML_DB provider and are applied in a transaction. LOAD_XML_DB
 * and XML_DB_EXISTE first import the file if it is still on disk and then rename it with the
 * _IMPORTADO_ prefix, so the database copy is used from then on. SAVE_XML_DB stores a dataset's
 * XML and renames any disk copy the same way.
 */
#include "data/ArquivosBanco.h"

#include "platform/db/Win1252.h"
#include "platform/files/FileLookup.h"
#include "platform/text/CaixaDeLetras.h"

#include <QFile>
#include <QFileInfo>

namespace qarn::data {

namespace {

const QString kConsulta = QStringLiteral("select * from XMLFORFILES where NOMEARQUIVO = ?");
const QString kPrefixoImportado = QStringLiteral("_IMPORTADO_");
constexpr int kTamanhoChave = 100;  // XMLFORFILES.NOMEARQUIVO VARCHAR(100)

// The characters of the text the database's character set does not have, each once.
QString foraDoConjunto(const QString& texto)
{
    QString fora;
    // Going through UCS-4 keeps a character outside the BMP whole rather than split into two
    // halves.
    for (const char32_t c : texto.toUcs4()) {
        const QString caractere = QString::fromUcs4(&c, 1);
        if (!db::fitsWin1252(caractere) && !fora.contains(caractere))
            fora += caractere;
    }
    return fora;
}

void confereChave(const QString& chave)
{
    // An empty key, as from a path ending in a separator, is refused.
    if (chave.isEmpty())
        throw ErroArquivoBanco(QStringLiteral("Não há nome de arquivo para guardar no banco de dados."));
    if (const QString fora = foraDoConjunto(chave); !fora.isEmpty())
        throw ErroArquivoBanco(
            QStringLiteral("O nome do arquivo %1 não pode ser guardado no banco de dados: os caracteres %2 não existem "
                           "no conjunto de caracteres do banco (WIN1252) e o nome se confundiria com o de outros "
                           "arquivos.\r\rRenomeie o arquivo usando apenas letras do português.")
                .arg(chave, fora));
    // Checked after the character set; size counts UTF-16 units.
    if (chave.size() > kTamanhoChave)
        throw ErroArquivoBanco(QStringLiteral("O nome do arquivo %1 tem %2 caracteres; o banco de dados guarda nomes "
                                              "de até %3.\r\rRenomeie o arquivo com um nome mais curto.")
                                   .arg(chave, QString::number(chave.size()), QString::number(kTamanhoChave)));
}

// The file on disk a path names, its name matched without regard to case; empty when none.
QString arquivoNoDisco(const QString& caminho)
{
    // A path without a folder is looked up in ".".
    const QString pasta = files::folderOf(caminho);
    const QString achado =
        files::findCaseInsensitive(pasta.isEmpty() ? QStringLiteral(".") : pasta, files::fileNameOf(caminho));
    // Folders and missing files give an empty string.
    return QFileInfo(achado).isFile() ? achado : QString();
}

// A rename that cannot be done (no file, the target already there) is left undone on purpose:
// the file is then imported again at the next use.
void renomeiaImportado(const QString& arquivo, const QString& caminhoDado)
{
    const QString destino = nomeImportado(caminhoDado);
    // A target already there leaves the source name as is.
    if (!arquivoNoDisco(destino).isEmpty())
        return;
    // The result is not checked.
    QFile::rename(arquivo, destino);
}

}  // namespace

QString chaveArquivo(const QString& caminho)
{
    // Uppercased before the name is taken, so "dados/Clientes.xml" and "CLIENTES.XML" share the
    // key CLIENTES.XML.
    QString chave = files::fileNameOf(text::maiusculasAscii(caminho));
    confereChave(chave);
    return chave;
}

QString nomeImportado(const QString& caminho)
{
    const QString nome = files::fileNameOf(caminho);
    // The prefix goes before the name only: "x/dados.xml" becomes "x/_IMPORTADO_dados.xml".
    return caminho.left(caminho.size() - nome.size()) + kPrefixoImportado + nome;
}

TArquivosBanco::TArquivosBanco(db::Connection& conexao)
    : conexao_(conexao), dspXML_DB(QStringLiteral("XMLFORFILES"), {QStringLiteral("NOMEARQUIVO")})
{
    cdsXML_DB.addFieldDef(QStringLiteral("NOMEARQUIVO"), dataset::FieldType::String, 100);
    cdsXML_DB.addFieldDef(QStringLiteral("ARQUIVO"), dataset::FieldType::Blob);
}

bool TArquivosBanco::abre(const QString& chave)
{
    // Closed first so the fetch replaces, rather than adds to, the previous record.
    cdsXML_DB.close();
    dspXML_DB.fetch(conexao_, kConsulta, {chave}, cdsXML_DB);
    return cdsXML_DB.recordCount() > 0;
}

void TArquivosBanco::grava(const QString& chave, const QByteArray& bytes)
{
    confereChave(chave);
    // An existing row is edited; otherwise a new one is appended with the key.
    if (abre(chave)) {
        cdsXML_DB.edit();
    } else {
        cdsXML_DB.append();
        cdsXML_DB.setValue(QStringLiteral("NOMEARQUIVO"), chave);
    }
    cdsXML_DB.setValue(QStringLiteral("ARQUIVO"), bytes);
    cdsXML_DB.post();
    db::Transaction transacao = conexao_.begin();
    const dataset::ApplyResult resultado = dspXML_DB.applyUpdates(cdsXML_DB, conexao_, transacao);
    // On any failed update the transaction is rolled back and the dataset closed, discarding the
    // pending change.
    if (resultado.failed > 0) {
        transacao.rollback();
        cdsXML_DB.close();
        throw ErroArquivoBanco(QStringLiteral("Não foi possível gravar o arquivo %1 no banco de dados.\r\r%2")
                                   .arg(chave, resultado.errors.join(QStringLiteral("\r"))));
    }
    transacao.commit();
}

void TArquivosBanco::importaDoDisco(const QString& caminho)
{
    const QString arquivo = arquivoNoDisco(caminho);
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroArquivoBanco(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(arquivo, f.errorString()));
    // The key comes from the given path, not the name found on disk, so a difference in case there
    // does not change it.
    grava(chaveArquivo(caminho), f.readAll());
    f.close();
    // Reached only when grava did not throw, so a file is renamed only once stored.
    renomeiaImportado(arquivo, caminho);
}

void TArquivosBanco::SAVE_XML_DB(dataset::ClientDataSet& CDS, const QString& ARQUIVO)
{
    // An empty dataset is not saved and the stored row is left unchanged.
    if (CDS.recordCount() == 0)
        return;
    // Pending changes are folded into the data before the XML is made.
    CDS.mergeChangeLog();
    grava(chaveArquivo(ARQUIVO), CDS.saveToXml());
    if (const QString arquivo = arquivoNoDisco(ARQUIVO); !arquivo.isEmpty())
        renomeiaImportado(arquivo, ARQUIVO);
}

void TArquivosBanco::LOAD_XML_DB(dataset::ClientDataSet& CDS, const QString& ARQUIVO)
{
    importaDoDisco(ARQUIVO);
    const QString chave = chaveArquivo(ARQUIVO);
    // With no row the caller's dataset is left untouched.
    if (abre(chave)) {
        const QByteArray pacote = cdsXML_DB.value(QStringLiteral("ARQUIVO")).toByteArray();
        cdsXML_DB.close();
        try {
            CDS.loadFromXml(pacote);
        } catch (const dataset::DataSetError& e) {
            throw ErroArquivoBanco(QStringLiteral("O arquivo %1 gravado no banco de dados não pôde ser lido.\r\r%2")
                                       .arg(chave, e.texto()));
        }
    }
    // Also closes when no row was found.
    cdsXML_DB.close();
}

bool TArquivosBanco::XML_DB_EXISTE(const QString& ARQUIVO)
{
    importaDoDisco(ARQUIVO);
    return abre(chaveArquivo(ARQUIVO)) && !cdsXML_DB.asString(QStringLiteral("NOMEARQUIVO")).isEmpty();
}

QList<ArquivoGuardado> TArquivosBanco::lista()
{
    QList<ArquivoGuardado> arquivos;
    db::Query q(conexao_);
    // OCTET_LENGTH gives each blob's size in bytes without fetching it.
    q.open(QStringLiteral("SELECT NOMEARQUIVO, OCTET_LENGTH(ARQUIVO) FROM XMLFORFILES ORDER BY NOMEARQUIVO"));
    while (q.next())
        arquivos.push_back({q.value(0).toString(), q.value(1).toLongLong()});
    return arquivos;
}

std::optional<QByteArray> TArquivosBanco::conteudo(const QString& nome)
{
    // A name chaveArquivo refuses throws instead of returning nullopt.
    if (!abre(chaveArquivo(nome)))
        return std::nullopt;
    QByteArray bytes = cdsXML_DB.value(QStringLiteral("ARQUIVO")).toByteArray();
    cdsXML_DB.close();
    return bytes;
}

}  // namespace qarn::data
