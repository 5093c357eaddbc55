#pragma once

// What the connection, transaction and query units share; not for use outside platform/db.

#include "platform/db/Connection.h"
#include "platform/db/FbClient.h"
#include "platform/db/FbHandles.h"

#include <firebird/Interface.h>

#include <type_traits>

namespace qarn::db {

namespace detail {

// One status object per call, disposed on the way out; failures become DbError.
class Call {
public:
    explicit Call(const FbClient& client) : client_(client), raw_(client.master->getStatus()), status_(raw_.get()) {}

    template <typename F>
    std::invoke_result_t<F, Firebird::ThrowStatusWrapper*> run(F&& f)
    {
        try {
            return f(&status_);
        } catch (const Firebird::FbException& e) {
            raiseFromStatus(client_, e.getStatus());
        }
    }

private:
    const FbClient& client_;
    Owned<Firebird::IStatus> raw_;
    Firebird::ThrowStatusWrapper status_;
};

}  // namespace detail

struct ConnectionImpl {
    const detail::FbClient* client = nullptr;  // set whenever an attachment is, and kept after it ends
    // The attachment the calls go to. Its reference is released only with this object, after every
    // transaction and query of the connection let go of theirs: the last release of an attachment
    // destroys the handles still open under it, so a detach that fails must not be the last one.
    detail::Owned<Firebird::IAttachment> attachment;
    // The reference detach() ends; empty once the connection is closed.
    detail::Owned<Firebird::IAttachment> detachable;
    ConnectionParams params;

    ConnectionImpl() = default;
    ConnectionImpl(const ConnectionImpl&) = delete;
    ConnectionImpl& operator=(const ConnectionImpl&) = delete;
    ~ConnectionImpl() { detach(); }

    void detach();
    void require() const;
    detail::Owned<Firebird::ITransaction> start(Isolation isolation);

    // Runs a call that frees the handle when it succeeds (detach, commit, free, close…); its
    // failure raises DbError and the handle is released. An empty handle is left alone.
    template <typename T, typename Ending>
    void end(detail::Owned<T>& handle, Ending&& ending) const
    {
        if (!handle)
            return;
        detail::Call(*client).run(
            [&](Firebird::ThrowStatusWrapper* st) { handle.endWith([&](T* h) { ending(h, st); }); });
    }

    // The same where a failure leaves nothing to do but let go of the handle.
    template <typename T, typename Ending>
    void endQuietly(detail::Owned<T>& handle, Ending&& ending) const
    {
        try {
            end(handle, std::forward<Ending>(ending));
        } catch (const DbError&) {
        }
    }

    // Commits or rolls back; the handle is gone either way. A failed commit raises, a failed
    // rollback leaves nothing to undo.
    void endTransaction(detail::Owned<Firebird::ITransaction>& transaction, bool commit) const;
};

struct TransactionHandle {
    std::shared_ptr<ConnectionImpl> connection;
    detail::Owned<Firebird::ITransaction> transaction;

    ~TransactionHandle() { finish(false); }
    void finish(bool commit) { connection->endTransaction(transaction, commit); }
};

}  // namespace qarn::db
