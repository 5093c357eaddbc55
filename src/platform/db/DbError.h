#pragma once

#include "platform/Erro.h"

#include <QString>
#include <QVector>

namespace qarn::db {

// A database failure: the engine's message text and the numeric codes of its status vector, the
// first of them the error's code.
class DbError : public Erro {
public:
    DbError(const QString& texto, QVector<long> codes = {});

    // First error code of the status vector (0 when the error did not come from the engine).
    long code() const { return codes_.isEmpty() ? 0 : codes_.first(); }
    const QVector<long>& codes() const { return codes_; }
    bool hasCode(long code) const { return codes_.contains(code); }

private:
    QVector<long> codes_;
};

// Well-known engine codes the program reacts to.
namespace fbcode {
inline constexpr long tableUnknown = 335544580;
inline constexpr long dsqlError = 335544569;
inline constexpr long uniqueViolation = 335544665;
inline constexpr long foreignKeyViolation = 335544466;
inline constexpr long ioError = 335544344;
inline constexpr long loginFailed = 335544472;
inline constexpr long columnUnknown = 335544578;
// Another process's embedded engine holds the file.
inline constexpr long engineIncompatible = 335545107;
inline constexpr long badDatabaseFormat = 335544323;
inline constexpr long networkError = 335544721;
inline constexpr long deadlock = 335544336;
inline constexpr long updateConflict = 335544765;
}  // namespace fbcode

}  // namespace qarn::db
