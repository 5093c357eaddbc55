/*
 * Writes a byte array into a new blob as a run of segments and reads a stored blob back segment by
 * segment, both under the attachment and transaction of BlobPlace. Each blob handle is closed
 * through endWith, so a failed close still releases its reference.
 */
#include "platform/db/Blob.h"

#include "platform/db/FbHandles.h"

#include <algorithm>

namespace qarn::db::detail {

using namespace Firebird;

namespace {

// Segments are limited to 64 KiB; half of it keeps the buffers small.
constexpr qsizetype kSegment = 32 * 1024;

}  // namespace

ISC_QUAD writeBlob(ThrowStatusWrapper* st, const BlobPlace& place, const QByteArray& bytes)
{
    ISC_QUAD id{};
    Owned<IBlob> blob(place.attachment->createBlob(st, place.transaction, &id, 0, nullptr));
    for (qsizetype at = 0; at < bytes.size(); at += kSegment) {
        // Example: 70000 bytes go as segments of 32768, 32768 and 4464; an empty array writes
        // none.
        const qsizetype len = std::min(kSegment, bytes.size() - at);
        blob->putSegment(st, unsigned(len), bytes.constData() + at);
    }
    blob.endWith([&](IBlob* b) { b->close(st); });
    return id;
}

QByteArray readBlob(ThrowStatusWrapper* st, const BlobPlace& place, ISC_QUAD id)
{
    QByteArray out;
    Owned<IBlob> blob(place.attachment->openBlob(st, place.transaction, &id, 0, nullptr));
    char buffer[kSegment];
    for (;;) {
        unsigned got = 0;
        // Only RESULT_NO_DATA ends the loop; every other result appends the bytes got into the
        // buffer.
        if (blob->getSegment(st, sizeof buffer, buffer, &got) == IStatus::RESULT_NO_DATA)
            break;
        out.append(buffer, got);
    }
    blob.endWith([&](IBlob* b) { b->close(st); });
    return out;
}

}  // namespace qarn::db::detail
