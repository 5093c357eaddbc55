#include "platform/dataset/DataSetError.h"

namespace qarn::dataset {

DataSetError::DataSetError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message)
{
}

}  // namespace qarn::dataset
