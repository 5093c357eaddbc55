#pragma once

#include "platform/AoSair.h"
#include "platform/db/HandleLedger.h"

#include <firebird/Interface.h>

#include <concepts>
#include <type_traits>
#include <utility>

namespace qarn::db::detail {

template <typename T>
constexpr HandleKind handleKindOf()
{
    using namespace Firebird;
    if constexpr (std::is_same_v<T, IStatus>)
        return HandleKind::Status;
    else if constexpr (std::is_same_v<T, IXpbBuilder>)
        return HandleKind::XpbBuilder;
    else if constexpr (std::is_same_v<T, IAttachment>)
        return HandleKind::Attachment;
    else if constexpr (std::is_same_v<T, ITransaction>)
        return HandleKind::Transaction;
    else if constexpr (std::is_same_v<T, IStatement>)
        return HandleKind::Statement;
    else if constexpr (std::is_same_v<T, IResultSet>)
        return HandleKind::Cursor;
    else if constexpr (std::is_same_v<T, IBlob>)
        return HandleKind::Blob;
    else if constexpr (std::is_same_v<T, IMessageMetadata>)
        return HandleKind::Metadata;
    else {
        static_assert(std::is_same_v<T, IMetadataBuilder>, "an engine interface the program does not own");
        return HandleKind::MetadataBuilder;
    }
}

template <typename T>
concept Disposable = std::derived_from<T, Firebird::IDisposable>;
template <typename T>
concept ReferenceCounted = std::derived_from<T, Firebird::IReferenceCounted>;

// Sole owner of one engine object: builders and status objects are disposed, the
// reference-counted interfaces released, once, when the owner lets go of them.
template <typename T>
requires Disposable<T> || ReferenceCounted<T>
class Owned {
public:
    Owned() = default;
    explicit Owned(T* handle) : handle_(handle)
    {
        if (handle_)
            noteHandleTaken(handleKindOf<T>(), handle_);
    }
    Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Owned& operator=(Owned&& other) noexcept
    {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { reset(); }

    T* get() const { return handle_; }
    T* operator->() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    void reset() noexcept
    {
        if (handle_)
            giveBack(std::exchange(handle_, nullptr));
    }

    // For the calls that free the object themselves when they succeed (detach, commit, rollback,
    // free, close, cancel): a success ends the ownership, a failure leaves our reference to
    // release. Either way the owner is empty afterwards and the call's exception goes on.
    template <typename Ending>
    requires ReferenceCounted<T> && std::invocable<Ending, T*>
    void endWith(Ending&& ending)
    {
        if (!handle_)
            return;
        T* handle = std::exchange(handle_, nullptr);
        {
            const DesfazSeFalhar devolve([handle] { giveBack(handle); });
            std::forward<Ending>(ending)(handle);
        }
        noteHandleEnded(handleKindOf<T>(), handle);
    }

private:
    static void giveBack(T* handle) noexcept
    {
        noteHandleEnded(handleKindOf<T>(), handle);
        if constexpr (Disposable<T>)
            handle->dispose();
        else
            handle->release();
    }

    T* handle_ = nullptr;
};

}  // namespace qarn::db::detail
