#pragma once

#include <firebird/Interface.h>

#include <QByteArray>

namespace qarn::db::detail {

// Where blobs are written and read: the attachment and the transaction of the statement.
struct BlobPlace {
    Firebird::IAttachment* attachment = nullptr;
    Firebird::ITransaction* transaction = nullptr;
};

// Stores the bytes as a new blob and gives its id, for a blob parameter.
ISC_QUAD writeBlob(Firebird::ThrowStatusWrapper* st, const BlobPlace& place, const QByteArray& bytes);
// The whole content of a stored blob.
QByteArray readBlob(Firebird::ThrowStatusWrapper* st, const BlobPlace& place, ISC_QUAD id);

}  // namespace qarn::db::detail
