/*
 * Starts and ends Firebird transactions for a connection and gives the Transaction handle its
 * checks. start builds a transaction parameter block from the chosen isolation and opens a
 * transaction on the attachment inside Call's run, which hands it the status wrapper.
 * endTransaction commits or rolls back an owned handle. Transaction only checks that its handle
 * still holds a transaction and passes the finish to that handle.
 */
#include "platform/db/ConnectionInternals.h"

namespace qarn::db {

using namespace Firebird;
using detail::Call;
using detail::Owned;

namespace {

// The TPB builder writes isc_tpb_version3 itself; repeating it would mean isc_tpb_shared.
void insertIsolation(ThrowStatusWrapper* st, IXpbBuilder* tpb, Isolation isolation)
{
    // Read committed with record versions reads the last committed version of each row and may
    // write; any other isolation gets a read-only snapshot (concurrency).
    if (isolation == Isolation::ReadCommitted) {
        tpb->insertTag(st, isc_tpb_write);
        tpb->insertTag(st, isc_tpb_read_committed);
        tpb->insertTag(st, isc_tpb_rec_version);
    } else {
        tpb->insertTag(st, isc_tpb_read);
        tpb->insertTag(st, isc_tpb_concurrency);
    }
    // A lock conflict makes the transaction wait rather than fail at once.
    tpb->insertTag(st, isc_tpb_wait);
}

}  // namespace

Owned<ITransaction> ConnectionImpl::start(Isolation isolation)
{
    require();
    return Call(*client).run([&](ThrowStatusWrapper* st) {
        const Owned<IXpbBuilder> tpb(client->util->getXpbBuilder(st, IXpbBuilder::TPB, nullptr, 0));
        insertIsolation(st, tpb.get(), isolation);
        return Owned<ITransaction>(attachment->startTransaction(st, tpb->getBufferLength(st), tpb->getBuffer(st)));
    });
}

void ConnectionImpl::endTransaction(Owned<ITransaction>& transaction, bool commit) const
{
    // Rolling back goes through endQuietly and committing through end; the helper is the only
    // difference between the two paths.
    if (!commit) {
        endQuietly(transaction, [](ITransaction* t, ThrowStatusWrapper* st) { t->rollback(st); });
        return;
    }
    end(transaction, [](ITransaction* t, ThrowStatusWrapper* st) { t->commit(st); });
}

// ---------------------------------------------------------------------------------------------
Transaction::Transaction(Transaction&&) noexcept = default;
Transaction& Transaction::operator=(Transaction&&) noexcept = default;
Transaction::~Transaction() = default;

bool Transaction::isActive() const
{
    // Active needs both a handle and a transaction inside it; either one may be missing.
    return handle_ && handle_->transaction;
}

void Transaction::commit()
{
    // Committing with nothing active is an error, while rollback below does nothing in that case,
    // so cleanup code can call rollback unconditionally.
    if (!isActive())
        throw DbError(QStringLiteral("Nenhuma transação ativa para confirmar."));
    handle_->finish(true);
}

void Transaction::rollback()
{
    if (isActive())
        handle_->finish(false);
}

}  // namespace qarn::db
