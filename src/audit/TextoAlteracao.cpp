/*
 * Builds the audit log's text for one changed record. linhasDaAlteracao writes a primary key line
 * (or an error line when the key list is empty), a unique-key line when IXU_ columns exist, then a
 * heading and the field lines the kind of change calls for. Field values pass through
 * FormataValor, which chooses a format by field type; textoSimples is both its fallback and the
 * test for an empty value.
 */
#include "audit/TextoAlteracao.h"

#include "platform/dataset/FieldValue.h"
#include "platform/text/FormatosBr.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace qarn::audit {

using dataset::FieldType;
using dataset::isNullValue;

namespace {

const QString kPadraoData = QStringLiteral("dd/MM/yyyy");
const QString kPadraoDataHora = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// Integer variants are written exactly; any other is rounded half away from zero, so 2.5 gives "3"
// and -2.5 gives "-3".
QString comoInteiro(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(valor.toLongLong());
    default:
        return QString::number(std::llround(valor.toDouble()));
    }
}

// Null, an empty string and an empty byte array all count as having no text.
bool semTexto(const QVariant& valor)
{
    return textoSimples(valor).isEmpty();
}

// First field whose name matches, ignoring case; nullptr when none does.
const CampoDelta* campo(const Delta& delta, const QString& nome)
{
    for (const CampoDelta& c : delta)
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

enum class Valores { Antigos, Novos, Ausentes };

QString valoresDaChave(const QStringList& colunas, const Delta& delta, Valores quais)
{
    QString texto;
    for (const QString& coluna : colunas) {
        // With Ausentes every column is written as -1; with keys {ID, ANO} and ANO missing from
        // the delta, the old values read " ID=5 ANO=-1".
        const CampoDelta* c = quais == Valores::Ausentes ? nullptr : campo(delta, coluna);
        // A key column the dataset lacks is written as -1, so the line still names every column.
        const QString valor =
            !c ? QStringLiteral("-1") : FormataValor(c->tipo, quais == Valores::Antigos ? c->antigo : c->novo);
        texto += QLatin1Char(' ') + coluna + QLatin1Char('=') + valor;
    }
    return texto;
}

// "Old PK: A=1 -> New PK: A=2": the new part only when the first key column got a new value.
QString linhaDaChave(const QString& rotulo, const QStringList& colunas, const Delta& delta, TipoDelta tipo)
{
    QString linha;
    // An inclusion has no old key, so its line starts directly with " -> New".
    if (tipo != TipoDelta::Inclusao)
        linha = QStringLiteral("Old ") + rotulo + QLatin1Char(':') + valoresDaChave(colunas, delta, Valores::Antigos);
    if (tipo == TipoDelta::Exclusao)
        return linha;
    // Only the first key column decides whether a new key is written; with ID changed from 5 to 6
    // the line is "Old PK: ID=5 -> New PK: ID=6", while a change only to a later key column adds
    // nothing.
    const CampoDelta* primeira = campo(delta, colunas.first());
    if (!primeira)
        linha +=
            QStringLiteral(" -> New ") + rotulo + QLatin1Char(':') + valoresDaChave(colunas, delta, Valores::Ausentes);
    else if (primeira->alterado && !isNullValue(primeira->novo))
        linha +=
            QStringLiteral(" -> New ") + rotulo + QLatin1Char(':') + valoresDaChave(colunas, delta, Valores::Novos);
    return linha;
}

void acrescentaCabecalho(QStringList& linhas, const QString& titulo)
{
    // The heading is set off by an empty line before and after it.
    linhas << QString() << QStringLiteral("---[ ") + titulo + QStringLiteral(" ]---") << QString();
}

void acrescentaIncluidos(QStringList& linhas, const Delta& delta)
{
    acrescentaCabecalho(linhas, QStringLiteral("Registro Incluído"));
    for (const CampoDelta& c : delta)
        if (c.alterado && !semTexto(c.novo))
            linhas << c.nome + QLatin1Char('=') + FormataValor(c.tipo, c.novo);
}

void acrescentaAlterados(QStringList& linhas, const Delta& delta)
{
    acrescentaCabecalho(linhas, QStringLiteral("Campo(s) Alterado(s)"));
    for (const CampoDelta& c : delta) {
        if (!c.alterado)
            continue;
        // A value cleared by the update is written as "Apagou"; its old value may itself print as
        // "Em branco".
        const QString novo = semTexto(c.novo) ? QStringLiteral("Apagou") : FormataValor(c.tipo, c.novo);
        linhas << c.nome + QStringLiteral(" -> Old=") + FormataValor(c.tipo, c.antigo) + QStringLiteral(" -> New=") +
                      novo;
    }
}

void acrescentaExcluidos(QStringList& linhas, const Delta& delta)
{
    acrescentaCabecalho(linhas, QStringLiteral("Registro Excluído"));
    for (const CampoDelta& c : delta)
        if (!semTexto(c.antigo))
            linhas << c.nome + QLatin1Char('=') + FormataValor(c.tipo, c.antigo);
}

}  // namespace

QString textoSimples(const QVariant& valor)
{
    if (isNullValue(valor))
        return QString();
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return valor.toDate().toString(kPadraoData);
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(kPadraoDataHora);
    case QMetaType::QTime:
        return valor.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        // Up to 15 significant digits with a decimal comma: 1234.5 gives "1234,5".
        return QString::number(valor.toDouble(), 'g', 15).replace(u'.', u',');
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray:
        return QString::fromUtf8(valor.toByteArray());
    default:
        return valor.toString();
    }
}

QString FormataValor(FieldType tipo, const QVariant& valor)
{
    // The empty test comes before the type, so a Null integer also prints "Em branco".
    if (semTexto(valor))
        return QStringLiteral("Em branco");
    switch (tipo) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Blob:
        return textoSimples(valor);
    case FieldType::Integer:
        return comoInteiro(valor);
    case FieldType::Boolean:
        return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Float:
        return text::formataComPadrao(valor.toDouble(), QStringLiteral("0.00###"), u'.', u',');
    case FieldType::Date:
        return valor.toDate().toString(kPadraoData);
    case FieldType::DateTime:
        return valor.toDateTime().toString(kPadraoDataHora);
    }
    // A field type outside the switch is written as plain text.
    return textoSimples(valor);
}

QString acaoDaAlteracao(TipoDelta tipo)
{
    switch (tipo) {
    case TipoDelta::Inclusao:
        return QStringLiteral("INCLUIU");
    case TipoDelta::Alteracao:
        return QStringLiteral("ALTEROU");
    case TipoDelta::Exclusao:
        return QStringLiteral("EXCLUIU");
    }
    // Reached only for a value outside the three enumerators.
    return QStringLiteral("EXECUTOU");
}

QStringList linhasDaAlteracao(const ChavesTabela& chaves, const Delta& delta, TipoDelta tipo)
{
    QStringList linhas;
    // A missing primary key gives an error line, yet the unique-key line and field lines are still
    // written.
    if (chaves.primaria.isEmpty())
        linhas << QStringLiteral("Tabela não existe... Erro no processo de LOG");
    else
        linhas << linhaDaChave(QStringLiteral("PK"), chaves.primaria, delta, tipo);
    if (!chaves.unicasIXU.isEmpty())
        linhas << linhaDaChave(QStringLiteral("UNQ_IXU"), chaves.unicasIXU, delta, tipo);
    switch (tipo) {
    case TipoDelta::Inclusao:
        acrescentaIncluidos(linhas, delta);
        break;
    case TipoDelta::Alteracao:
        acrescentaAlterados(linhas, delta);
        break;
    case TipoDelta::Exclusao:
        acrescentaExcluidos(linhas, delta);
        break;
    }
    return linhas;
}

}  // namespace qarn::audit
