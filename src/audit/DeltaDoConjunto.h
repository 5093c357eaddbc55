#pragma once

#include "audit/TextoAlteracao.h"
#include "platform/dataset/ClientDataSet.h"

#include <vector>

namespace qarn::audit {

struct AlteracaoRegistrada {
    TipoDelta tipo = TipoDelta::Alteracao;
    Delta delta;
};

// The pending changes of an in-memory table as the audit log describes them: for each inserted,
// modified or deleted row, every field with its value before and after.
std::vector<AlteracaoRegistrada> alteracoesDoConjunto(const dataset::ClientDataSet& cds);

}  // namespace qarn::audit
