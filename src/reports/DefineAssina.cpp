/*
 * Logic of the signature definition window, kept apart from widgets. FormShow lists the entities
 * from TABEMPRESA, starts on the consolidated code "0" and loads the stored signature table into
 * dm's CdsAssinatura; cboEmpChange switches entity the same way. ExibeAssinaturas copies the row
 * keyed by VarCodEMP into the three blocks, ComboTipoChange may replace one block with the
 * entity's registered person, and BtnConfirmaClick writes all three blocks back as one row and
 * saves the table file. The dataset stays open between calls and is closed by the destructor.
 */
#include "reports/DefineAssina.h"

#include "data/Caminhos.h"
#include "data/TabelaAssinatura.h"
#include "platform/db/Connection.h"
#include "platform/ui/Interface.h"

#include <QCoreApplication>

namespace qarn::reports {

namespace {

// Key field of the signature table: one row per entity code, matched against VarCodEMP.
const QString kCodigo = QStringLiteral("COD_EMPRESA");

// The field suffix of a block in the signature table.
QString sufixo(Lado lado)
{
    switch (lado) {
    case Lado::ESQ:
        return QStringLiteral("ESQUERDA");
    case Lado::CEN:
        return QStringLiteral("CENTRO");
    case Lado::DIR:
        return QStringLiteral("DIREITA");
    }
    // Empty suffix for a value outside the three blocks.
    return {};
}

// Order in which blocks are read and written; index matches the blocos_ slot.
constexpr Lado kLados[] = {Lado::ESQ, Lado::CEN, Lado::DIR};

struct ColunasResponsavel {
    QString nome;
    QString cargo;
    QString cpf;
};

// The TABEMPRESA columns of a role of the list (index 1 onwards).
ColunasResponsavel colunasDoTipo(int indice)
{
    // One suffix per non-empty role, in the order of tiposResponsavel; index 2 (CONTADOR) gives
    // "CONT", so NOME_CONT, CPF_CONT and the irregular CARGO_CONTADOR.
    static const char* const sufixos[] = {"AUTORID", "CONT", "TESOU", "ORDENA", "FINAN"};
    const QString s = QString::fromLatin1(sufixos[indice - 1]);
    const QString cargo = s == u"CONT" ? QStringLiteral("CARGO_CONTADOR") : QStringLiteral("CARGO_") + s;
    return {QStringLiteral("NOME_") + s, cargo, QStringLiteral("CPF_") + s};
}

// The entity code at the start of an item "EMPRESA - NOME".
QString codigoDoItem(const QString& item)
{
    // Everything before the first space: "12 - NAME" gives "12".
    return item.section(u' ', 0, 0);
}

}  // namespace

TFDefineAssinaLogica::TFDefineAssinaLogica(data::Tdm& modulo) : dm_(modulo)
{
}

TFDefineAssinaLogica::~TFDefineAssinaLogica()
{
    // CdsAssinatura was opened by ExibeAssinaturas or BtnConfirmaClick and is left open while the
    // window lives.
    dm_.CdsAssinatura.close();
}

const QStringList& TFDefineAssinaLogica::tiposResponsavel()
{
    // Item 0 stands for "no role"; items 1 to 5 line up with the column suffixes in colunasDoTipo.
    static const QStringList tipos = {QString(),
                                      QStringLiteral("AUTORIDADE"),
                                      QStringLiteral("CONTADOR"),
                                      QStringLiteral("TESOUREIRO"),
                                      QStringLiteral("AUTORIZADOR DE DESPESA"),
                                      QStringLiteral("SECRETÁRIO DE FINANÇAS")};
    return tipos;
}

QString TFDefineAssinaLogica::textoDigitado(const QString& texto)
{
    return texto.toUpper();
}

void TFDefineAssinaLogica::FormShow()
{
    // Kept for BtnConfirmaClick, which saves under this name in the "D" folder.
    NOME_XML_ASSINATURA = data::kArquivoAssinatura;
    empresas_.clear();
    db::Query q(dm_.Conexao);
    q.open(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"));
    while (q.next()) {
        // The consolidated entry is added once, and only when TABEMPRESA has rows; an empty table
        // leaves no entries and no selection (-1).
        if (empresas_.isEmpty())
            empresas_ << QStringLiteral("0 - CONSOLIDADO");
        empresas_ << q.text(QStringLiteral("EMPRESA")) + QStringLiteral(" - ") + q.text(QStringLiteral("NOME"));
    }
    empresa_ = empresas_.isEmpty() ? -1 : 0;
    // The window always starts on the consolidated code, whatever entity was chosen before.
    VarCodEMP = QStringLiteral("0");
    carregaTabela();
    ExibeAssinaturas(std::nullopt);
}

void TFDefineAssinaLogica::cboEmpChange(int indice)
{
    // An index outside the list, such as -1 from a cleared combo, changes nothing.
    if (indice < 0 || indice >= empresas_.size())
        return;
    empresa_ = indice;
    // This code is the key for both the signature row lookup and the TABEMPRESA query in
    // BuscaResponsavel.
    VarCodEMP = data::normalizaCodigoEmpresa(codigoDoItem(empresas_[indice]));
    carregaTabela();
    ExibeAssinaturas(std::nullopt);
}

// A stored file that cannot be read leaves the blocks empty; the user is told what is wrong and
// that confirming replaces it.
void TFDefineAssinaLogica::carregaTabela()
{
    try {
        // Only a file error is caught here; any other exception reaches the caller.
        data::carregaAssinaturas(dm_.CdsAssinatura, dm_.arquivos());
    } catch (const data::ErroArquivoBanco& e) {
        ui::atual().mensagem(e.texto() + QStringLiteral("\r\rAs assinaturas aparecem em branco. Ao confirmar, "
                                                        "as assinaturas gravadas serão substituídas pelas desta "
                                                        "janela."),
                             QStringLiteral("Atenção"), ui::Icone::Aviso);
    }
}

void TFDefineAssinaLogica::ExibeAssinaturas(std::optional<Lado> lado)
{
    dataset::ClientDataSet& t = dm_.CdsAssinatura;
    t.open();
    // With no row for this code, every block shows as new: visible, empty texts, role 0.
    const bool achou = t.locate(kCodigo, {VarCodEMP});
    for (Lado l : kLados) {
        // With a side given, only that block is reloaded.
        if (lado && *lado != l)
            continue;
        BlocoAssinatura& b = bloco(l);
        const QString s = sufixo(l);
        b.mostrar = achou ? t.value(QStringLiteral("FAZ_") + s).toBool() : true;
        b.nome = achou ? t.asString(QStringLiteral("NOME_") + s) : QString();
        b.cargo = achou ? t.asString(QStringLiteral("CARGO_") + s) : QString();
        b.cpf = achou ? t.asString(QStringLiteral("CPF_") + s) : QString();
        // A single-block reload keeps the role the user just chose instead of the stored one.
        if (!lado)
            b.tipo = achou ? t.asInteger(QStringLiteral("TIPO_") + s) : 0;
    }
}

void TFDefineAssinaLogica::ComboTipoChange(Lado lado, int indice)
{
    bloco(lado).tipo = indice;
    // An index outside the list counts as the empty role and restores the stored block.
    BuscaResponsavel(lado, indice >= 0 && indice < tiposResponsavel().size() ? tiposResponsavel()[indice] : QString());
}

void TFDefineAssinaLogica::BuscaResponsavel(Lado lado, const QString& Tipo)
{
    const int indice = int(tiposResponsavel().indexOf(Tipo));
    // indexOf gives -1 for an unknown role and 0 for the empty item; both bring back the stored
    // signature.
    if (Tipo.trimmed().isEmpty() || indice <= 0) {
        ExibeAssinaturas(lado);
        return;
    }
    db::Query q(dm_.Conexao);
    // The consolidated code "0" looks up EMPRESA = 0; when no row matches, the stored signature is
    // shown.
    q.open(QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = ?"), {VarCodEMP.toInt()});
    if (!q.next()) {
        ExibeAssinaturas(lado);
        return;
    }
    const ColunasResponsavel c = colunasDoTipo(indice);
    BlocoAssinatura& b = bloco(lado);
    // Only the texts change; the block's role stays as ComboTipoChange set it.
    b.nome = q.text(c.nome);
    b.cargo = q.text(c.cargo);
    b.cpf = q.text(c.cpf);
}

bool TFDefineAssinaLogica::BtnConfirmaClick()
{
    dataset::ClientDataSet& t = dm_.CdsAssinatura;
    try {
        t.open();
        // An existing row for this code is edited; otherwise a row is appended, so each entity
        // keeps one row.
        if (t.locate(kCodigo, {VarCodEMP}))
            t.edit();
        else
            t.append();
        t.setValue(kCodigo, VarCodEMP);
        for (Lado l : kLados) {
            const BlocoAssinatura& b = bloco(l);
            const QString s = sufixo(l);
            t.setValue(QStringLiteral("FAZ_") + s, b.mostrar);
            t.setValue(QStringLiteral("NOME_") + s, b.nome);
            t.setValue(QStringLiteral("CARGO_") + s, b.cargo);
            t.setValue(QStringLiteral("CPF_") + s, b.cpf);
            t.setValue(QStringLiteral("TIPO_") + s, b.tipo);
        }
        // Posted and merged first, so the file written holds the new row.
        t.post();
        t.mergeChangeLog();
        dm_.SAVE_XML_DB(t, data::RetornaCaminho(QStringLiteral("D")) + NOME_XML_ASSINATURA);
    } catch (const std::exception& e) {
        // Any failure from opening to writing the file is shown and reported as false; the success
        // message appears only when every step passed.
        ui::atual().erro(QString::fromStdString(e.what()));
        return false;
    }
    ui::atual().mensagem(QStringLiteral("Salvo com Sucesso!"), QCoreApplication::applicationName(),
                         ui::Icone::Informacao);
    return true;
}

}  // namespace qarn::reports
