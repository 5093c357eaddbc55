/*
 * Gives the report signature table its layout, loads it from the database's stored files, and
 * picks the row a report prints for an entity, matching entities by normalized code.
 */
#include "data/TabelaAssinatura.h"

#include "data/Caminhos.h"

namespace qarn::data {

using dataset::FieldType;

void defineCamposAssinatura(dataset::ClientDataSet& tabela)
{
    // Returning early keeps a second call from adding the fields twice.
    if (tabela.hasFieldDefs())
        return;
    struct Campo {
        const char* nome;
        FieldType tipo;
        int tamanho;
    };
    static const Campo campos[] = {
        {"COD_EMPRESA", FieldType::String, 6},     {"FAZ_ESQUERDA", FieldType::Boolean, 0},
        {"NOME_ESQUERDA", FieldType::String, 200}, {"CARGO_ESQUERDA", FieldType::String, 200},
        {"CPF_ESQUERDA", FieldType::String, 20},   {"FAZ_CENTRO", FieldType::Boolean, 0},
        {"NOME_CENTRO", FieldType::String, 200},   {"CARGO_CENTRO", FieldType::String, 200},
        {"CPF_CENTRO", FieldType::String, 20},     {"NOME_DIREITA", FieldType::String, 200},
        {"CARGO_DIREITA", FieldType::String, 200}, {"CPF_DIREITA", FieldType::String, 20},
        {"TIPO_ESQUERDA", FieldType::Integer, 0},  {"TIPO_CENTRO", FieldType::Integer, 0},
        {"TIPO_DIREITA", FieldType::Integer, 0},   {"FAZ_DIREITA", FieldType::Boolean, 0},
    };
    for (const Campo& c : campos)
        tabela.addFieldDef(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
}

QString caminhoArquivoAssinatura()
{
    return RetornaCaminho(QStringLiteral("D")) + kArquivoAssinatura;
}

void carregaAssinaturas(dataset::ClientDataSet& tabela, TArquivosBanco& arquivos)
{
    // The filter is dropped and the table closed first, so the load starts from an unfiltered,
    // closed table.
    tabela.setFiltered(false);
    tabela.setFilter(QString());
    tabela.close();
    const QString caminho = caminhoArquivoAssinatura();
    // With no stored file yet, an empty packet of the defined layout is saved first, so the load
    // below always finds one.
    if (!arquivos.XML_DB_EXISTE(caminho)) {
        tabela.createDataSet();
        tabela.emptyDataSet();
        arquivos.SAVE_XML_DB(tabela, caminho);
    }
    try {
        arquivos.LOAD_XML_DB(tabela, caminho);
    } catch (const ErroArquivoBanco&) {
        // The table is recreated before the error is passed on, so the caller still has an empty
        // table of the right layout.
        tabela.createDataSet();
        throw;
    }
    tabela.open();
}

QString normalizaCodigoEmpresa(const QString& codigo)
{
    QString digitos;
    for (const QChar c : codigo) {
        if (c >= u'0' && c <= u'9')
            digitos += c;
    }
    // Digits are kept, padded and cut to four: "A12345" gives "2345", and "7" gives "0007" and
    // then 7.
    return QString::number(digitos.rightJustified(4, u'0').right(4).toInt());
}

bool localizaAssinaturaDaEntidade(dataset::ClientDataSet& tabela, int entidade)
{
    const QString campo = QStringLiteral("COD_EMPRESA");
    // A negative entity skips its own row and goes straight to the consolidated one.
    if (entidade >= 0 && tabela.locate(campo, {normalizaCodigoEmpresa(QString::number(entidade))}))
        return true;
    if (tabela.locate(campo, {QStringLiteral("0")}))
        return true;
    tabela.first();
    return tabela.recordCount() > 0;
}

}  // namespace qarn::data
