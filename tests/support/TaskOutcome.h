#pragma once

#include "package/Error.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace kavira::test {

// The outcome of a task run to its end from a test: its value or the
// kavira::Error it threw. (QCoro::waitFor alone would lose the exception and
// never return.)
template<typename T>
struct TaskOutcome {
    std::optional<T> value;
    std::optional<Error> error;
};

namespace detail {
template<typename T>
QCoro::Task<TaskOutcome<T>> capture(QCoro::Task<T> task)
{
    TaskOutcome<T> outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (const Error &error) {
        outcome.error = error;
    }
    co_return outcome;
}
} // namespace detail

// Runs the task in a local event loop until it completes. Tests only.
template<typename T>
TaskOutcome<T> runTask(QCoro::Task<T> task)
{
    return QCoro::waitFor(detail::capture(std::move(task)));
}

} // namespace kavira::test
