#pragma once

#include <QtGlobal>

namespace qarn::db::detail {

// Every kind of engine object the program takes ownership of.
enum class HandleKind {
    Status,
    XpbBuilder,
    Attachment,
    Transaction,
    Statement,
    Cursor,
    Blob,
    Metadata,
    MetadataBuilder,
};
inline constexpr HandleKind allHandleKinds[] = {
    HandleKind::Status,      HandleKind::XpbBuilder, HandleKind::Attachment,
    HandleKind::Transaction, HandleKind::Statement,  HandleKind::Cursor,
    HandleKind::Blob,        HandleKind::Metadata,   HandleKind::MetadataBuilder,
};
const char* handleKindName(HandleKind kind);

// How many handles of a kind were taken and ended (released, disposed, or freed by a call that
// succeeded) since the process started. Ending a handle that no owner held any more is a double
// release; those are counted apart.
struct HandleTally {
    qint64 taken = 0;
    qint64 ended = 0;
    qint64 endedUnowned = 0;
};

// Kept by the owner types (FbHandles.h); read by the tests that prove each handle ends once.
void noteHandleTaken(HandleKind kind, const void* handle);
void noteHandleEnded(HandleKind kind, const void* handle);
HandleTally handleTally(HandleKind kind);

}  // namespace qarn::db::detail
