#pragma once

#include "core/Error.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QString>

#include <exception>
#include <optional>
#include <type_traits>

namespace kavira::test {

// The outcome of a task run to its end from a test: its value or the
// kavira::Error it threw. (QCoro::waitFor alone would lose the exception and
// never return.)
template<typename T>
struct TaskOutcome {
    std::optional<T> value;
    std::optional<Error> error;
};

// Runs the task to its end in a local event loop and gives its result, or
// throws what it failed with. Tests only. (QCoro::waitFor never returns from
// a task that throws.)
template<typename T>
T await(QCoro::Task<T> task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    auto run = [&]() -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await task;
                result = true;
            } else {
                result = co_await task;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    QCoro::Task<> running = run();
    if (!done)
        loop.exec();
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// The message of the error the task fails with; empty when it succeeds.
template<typename T>
QString failureOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const Error &error) {
        return error.message();
    }
    return {};
}

// The task's value or the kavira::Error it threw, for tests that look at both.
template<typename T>
TaskOutcome<T> runTask(QCoro::Task<T> task)
{
    TaskOutcome<T> outcome;
    try {
        outcome.value = await(std::move(task));
    } catch (const Error &error) {
        outcome.error = error;
    }
    return outcome;
}

} // namespace kavira::test
