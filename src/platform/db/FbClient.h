#pragma once

#include <QString>

namespace Firebird {
class IMaster;
class IUtil;
class IProvider;
class IStatus;
}  // namespace Firebird

namespace qarn::db::detail {

// The client library, loaded once per name and kept for the life of the process.
struct FbClient {
    Firebird::IMaster* master = nullptr;
    Firebird::IUtil* util = nullptr;
    Firebird::IProvider* provider = nullptr;
};

const FbClient& loadClient(const QString& library);

// The engine converts file names with the process's character type; in a plain "C" environment
// a folder with accents cannot be opened, so the character type becomes UTF-8 before an attach.
void ensureUtf8FileNames();

// Turns a failed call's status into our error, with the engine's text and codes.
[[noreturn]] void raiseFromStatus(const FbClient& client, const Firebird::IStatus* status);

}  // namespace qarn::db::detail
