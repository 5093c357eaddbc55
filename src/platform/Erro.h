#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace qarn {

// The base of every error the program raises: the text shown to people, in Portuguese, and for an
// error the database raised, the engine's status code. what() is that text in UTF-8, so a handler
// of any std::exception shows the same words.
class Erro : public std::runtime_error {
public:
    explicit Erro(const QString& texto, std::optional<long> codigo = std::nullopt);

    const QString& texto() const { return texto_; }
    std::optional<long> codigo() const { return codigo_; }

private:
    QString texto_;
    std::optional<long> codigo_;
};

}  // namespace qarn
