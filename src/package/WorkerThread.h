#pragma once

// Runs package work on a worker thread; the caller co_awaits the future.
// Any failure arrives as kavira::Error: Error is a QException and crosses the
// thread as itself; anything else (std::bad_alloc above all) is turned into
// one here, so callers catch a single type.
//
// Keep the future in a named variable before co_await: g++ 12 mishandles
// lambda temporaries that live across a suspension point.

#include "core/Error.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <new>

namespace kavira::detail {

template<typename Function>
auto onWorkerThread(Function function) -> QFuture<decltype(function())>
{
    return QtConcurrent::run([function = std::move(function)]() {
        try {
            return function();
        } catch (const Error &) {
            throw;
        } catch (const std::bad_alloc &) {
            throw Error(QStringLiteral("out of memory"));
        } catch (const std::exception &error) {
            throw Error(QString::fromLocal8Bit(error.what()));
        }
    });
}

} // namespace kavira::detail
