#pragma once

#include "platform/Erro.h"

#include <QString>

namespace qarn::dataset {

// A misuse of an in-memory table or a value it cannot hold; the text is shown to the user as it stands.
class DataSetError : public Erro {
public:
    explicit DataSetError(const QString& texto);
};

}  // namespace qarn::dataset
