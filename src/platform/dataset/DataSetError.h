#pragma once

#include <QString>
#include <stdexcept>

namespace qarn::dataset {

// A misuse of an in-memory table or a value it cannot hold; the text is shown to the user as it stands.
class DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const QString& message);

    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace qarn::dataset
