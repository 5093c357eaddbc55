/*
 * Serializes a ClientDataSet into JSON text that is assembled byte by byte. jsonText turns one
 * QString into an escaped JSON string literal, and jsonValue picks a JSON form for a single field
 * value from the field's type. tabelaComoJson walks the cursor from first to eof and joins the
 * pieces, so the table's cursor position changes as a side effect.
 */
#include "platform/dataset/DataSetJson.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace qarn::dataset {

QByteArray jsonText(const QString& text)
{
    // QJsonDocument escapes as JSON requires; wrap the text in an array and strip the brackets.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // The compact array for "abc" is ["abc"], so mid(1, size - 2) drops the brackets and keeps the
    // quoted, escaped string.
    return array.mid(1, array.size() - 2);
}

namespace {

QByteArray jsonValue(const FieldDef& def, const QVariant& v)
{
    // An invalid QVariant is a null field, whatever the field's type.
    if (!v.isValid())
        return "null";
    switch (def.type) {
    case FieldType::Integer:
        return QByteArray::number(v.toInt());
    case FieldType::Float: {
        const double d = v.toDouble();
        // JSON has no literal for NaN or infinity, so those become null. Finite numbers use the
        // shortest text that reads back as the same double.
        return std::isfinite(d) ? QString::number(d, 'g', QLocale::FloatingPointShortest).toLatin1() : "null";
    }
    case FieldType::Boolean:
        return v.toBool() ? "true" : "false";
    case FieldType::Date:
        return jsonText(v.toDate().toString(Qt::ISODate));
    case FieldType::DateTime:
        return jsonText(v.toDateTime().toString(Qt::ISODateWithMs));
    case FieldType::Blob:
        return jsonText(QString::fromLatin1(v.toByteArray().toBase64()));
    case FieldType::String:
    case FieldType::Memo:
        return jsonText(v.toString());
    }
    // Only reached for a value outside the enum.
    return "null";
}

}  // namespace

QByteArray tabelaComoJson(ClientDataSet& cds)
{
    const QVector<FieldDef>& defs = cds.fieldDefs();
    QByteArrayList campos;
    for (const FieldDef& def : defs)
        campos << "{\"nome\":" + jsonText(def.name) + ",\"tipo\":" + jsonText(fieldTypeName(def.type)) +
                      ",\"tamanho\":" + QByteArray::number(def.size) + "}";
    QByteArrayList linhas;
    // The cursor steps through the rows, so it is left at eof once the loop ends.
    for (cds.first(); !cds.eof(); cds.next()) {
        QByteArrayList valores;
        // Reading by position in defs gives each row object its keys in field order.
        for (int f = 0; f < defs.size(); ++f)
            valores << jsonText(defs[f].name) + ":" + jsonValue(defs[f], cds.value(f));
        linhas << "{" + valores.join(',') + "}";
    }
    // Building the text directly keeps the keys in field order, which a QJsonObject would sort.
    return "{\"campos\":[" + campos.join(',') + "],\"linhas\":[" + linhas.join(',') + "]}";
}

}  // namespace qarn::dataset
