/*
 * Turns the change log of an in-memory table into AlteracaoRegistrada records for the audit text:
 * rows marked None are skipped, and each other row becomes one record with one CampoDelta per
 * field definition, in field order. Field values are read by index, so a row shorter than the
 * definitions yields Null for the missing fields.
 */
#include "audit/DeltaDoConjunto.h"

#include "platform/dataset/DataPacket.h"
#include "platform/dataset/FieldValue.h"

namespace qarn::audit {

namespace {

TipoDelta tipoDa(dataset::RowChange mudanca)
{
    switch (mudanca) {
    case dataset::RowChange::Inserted:
        return TipoDelta::Inclusao;
    case dataset::RowChange::Deleted:
        return TipoDelta::Exclusao;
    // Every change other than an insertion or deletion counts as a modification.
    default:
        return TipoDelta::Alteracao;
    }
}

}  // namespace

std::vector<AlteracaoRegistrada> alteracoesDoConjunto(const dataset::ClientDataSet& cds)
{
    std::vector<AlteracaoRegistrada> resultado;
    const auto& campos = cds.fieldDefs();
    for (const dataset::LoggedRow& linha : cds.changes()) {
        if (linha.change == dataset::RowChange::None)
            continue;
        AlteracaoRegistrada a;
        a.tipo = tipoDa(linha.change);
        // A row with no original copy uses its current values as the before state.
        const QVector<QVariant>& antes = linha.original.isEmpty() ? linha.values : linha.original;
        for (qsizetype i = 0; i < campos.size(); ++i) {
            CampoDelta c;
            c.nome = campos[i].name;
            c.tipo = campos[i].type;
            switch (a.tipo) {
            case TipoDelta::Inclusao:
                c.novo = linha.values.value(i);
                // For an inclusion only non-Null fields count as filled; a deletion leaves
                // alterado false and novo Null.
                c.alterado = !dataset::isNullValue(c.novo);
                break;
            case TipoDelta::Exclusao:
                c.antigo = antes.value(i);
                break;
            case TipoDelta::Alteracao:
                c.antigo = antes.value(i);
                c.novo = linha.values.value(i);
                c.alterado = !dataset::sameValue(c.antigo, c.novo);
                break;
            }
            a.delta.push_back(c);
        }
        resultado.push_back(std::move(a));
    }
    return resultado;
}

}  // namespace qarn::audit
