#pragma once

// The one way a coroutine of a QObject waits: `co_await tiedTo(this, std::move(job))`.
//
// The object may be destroyed while the coroutine waits (a window closed in
// the middle of an import). A tied wait then never hands control back to
// the code after it: the coroutine ends with OwnerGone instead of the job's
// value or failure, its locals are destroyed, and every coroutine awaiting it
// ends the same way. No handler meant for failures runs in a dead owner,
// because OwnerGone is not a std::exception; nothing in the application
// catches it, and a coroutine nobody awaits simply ends with it.
//
// Keep the job in a named variable before co_await (g++ 12 mishandles
// lambda temporaries that live across a suspension point).

#include <QFuture>
#include <QObject>
#include <QPointer>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <type_traits>
#include <utility>

namespace kavira {

// How a tied coroutine ends when its owner has gone while it waited.
struct OwnerGone {};

namespace detail {

template<typename T, typename Awaitable>
QCoro::Task<T> awaitTied(QPointer<QObject> owner, Awaitable job)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(job);
        } else {
            T value = co_await std::move(job);
            if (!owner)
                throw OwnerGone{};
            co_return value;
        }
    } catch (...) {
        if (!owner)
            throw OwnerGone{};
        throw;
    }
    if (!owner)
        throw OwnerGone{};
}

} // namespace detail

// `job`'s value or failure while `owner` lives; OwnerGone once it is gone.
template<typename T>
QCoro::Task<T> tiedTo(const QObject *owner, QCoro::Task<T> job)
{
    return detail::awaitTied<T>(QPointer<QObject>(const_cast<QObject *>(owner)), std::move(job));
}

template<typename T>
QCoro::Task<T> tiedTo(const QObject *owner, QFuture<T> job)
{
    return detail::awaitTied<T>(QPointer<QObject>(const_cast<QObject *>(owner)), std::move(job));
}

} // namespace kavira
