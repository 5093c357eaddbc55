#include "platform/db/HandleLedger.h"

#include <QMutex>
#include <QMutexLocker>
#include <array>
#include <unordered_map>

namespace qarn::db::detail {
namespace {

// The references owned right now, by address: the engine may hand out the same object twice
// (one reference each), so a count per address rather than a set.
struct Ledger {
    QMutex mutex;
    std::unordered_map<const void*, int> owned;
    std::array<HandleTally, std::size(allHandleKinds)> tallies;
};

// Never destroyed: handles are still taken and ended while the process exits, when the engine is
// shut down from an exit handler after other static objects are gone.
Ledger& ledger()
{
    static Ledger* const instance = new Ledger;
    return *instance;
}

HandleTally& tallyOf(Ledger& l, HandleKind kind)
{
    return l.tallies[size_t(kind)];
}

}  // namespace

const char* handleKindName(HandleKind kind)
{
    switch (kind) {
    case HandleKind::Status:
        return "status";
    case HandleKind::XpbBuilder:
        return "parameter block builder";
    case HandleKind::Attachment:
        return "attachment";
    case HandleKind::Transaction:
        return "transaction";
    case HandleKind::Statement:
        return "statement";
    case HandleKind::Cursor:
        return "cursor";
    case HandleKind::Blob:
        return "blob";
    case HandleKind::Metadata:
        return "message metadata";
    case HandleKind::MetadataBuilder:
        return "metadata builder";
    }
    return "?";
}

void noteHandleTaken(HandleKind kind, const void* handle)
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    ++l.owned[handle];
    ++tallyOf(l, kind).taken;
}

void noteHandleEnded(HandleKind kind, const void* handle)
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    HandleTally& tally = tallyOf(l, kind);
    ++tally.ended;
    const auto it = l.owned.find(handle);
    if (it == l.owned.end()) {
        ++tally.endedUnowned;
        return;
    }
    if (--it->second == 0)
        l.owned.erase(it);
}

HandleTally handleTally(HandleKind kind)
{
    Ledger& l = ledger();
    QMutexLocker lock(&l.mutex);
    return tallyOf(l, kind);
}

}  // namespace qarn::db::detail
