#pragma once

#include "platform/dataset/FieldDef.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The text the audit log writes for a changed record, built from a plain description of the change
// (what a dataset's change log holds for one record), so the rules are independent of the dataset.
namespace qarn::audit {

// Which change a record went through (the provider's update kind).
enum class TipoDelta { Alteracao, Inclusao, Exclusao };

// One field of the changed record. Values are Null as an invalid QVariant.
struct CampoDelta {
    QString nome;
    dataset::FieldType tipo = dataset::FieldType::String;
    QVariant antigo;        // the value before the change (Null for an inclusion)
    QVariant novo;          // the value after it; meaningful only when `alterado`
    bool alterado = false;  // a new value was given: changed by an update, filled by an inclusion
};

using Delta = QVector<CampoDelta>;

// The key columns of a table as the system tables give them: the primary key, and the columns of
// every unique constraint named IXU_, all together.
struct ChavesTabela {
    QStringList primaria;
    QStringList unicasIXU;
};

// A value's text in a log line: "Em branco" for Null or an empty text; integers without decimals,
// booleans True/False, floats with '.' and two to five decimals ("1234.50"), dates dd/MM/yyyy,
// date-times dd/MM/yyyy HH:mm:ss, texts as they are.
QString FormataValor(dataset::FieldType tipo, const QVariant& valor);

// A value as plain text, the way the program shows it without a field type: Brazilian dates and
// decimal comma; Null is empty.
QString textoSimples(const QVariant& valor);

// The lines of the LOG text for one changed record: the key lines, then a heading and one line per
// field that matters for the kind of change.
QStringList linhasDaAlteracao(const ChavesTabela& chaves, const Delta& delta, TipoDelta tipo);

// The action word of a kind of change.
QString acaoDaAlteracao(TipoDelta tipo);

}  // namespace qarn::audit
