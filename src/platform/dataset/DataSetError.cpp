/*
 * Builds a DataSetError by handing its text unchanged to the Erro base.
 */
#include "platform/dataset/DataSetError.h"

namespace qarn::dataset {

DataSetError::DataSetError(const QString& texto) : Erro(texto)
{
}

}  // namespace qarn::dataset
