#include "acquisition/ImportQueue.h"

#include <QCoro/QCoroFuture>
#include <QFuture>

namespace kavira {

namespace {

// Finishes when the last turn handed out has ended. Empty at first, which
// counts as finished.
QFuture<void> &lastTurn()
{
    static QFuture<void> future;
    return future;
}

} // namespace

ImportTurn::ImportTurn(std::unique_ptr<QPromise<void>> done) : m_done(std::move(done)) {}

ImportTurn::~ImportTurn()
{
    if (m_done)
        m_done->finish();
}

QCoro::Task<ImportTurn> waitForImportTurn()
{
    auto done = std::make_unique<QPromise<void>>();
    done->start();
    QFuture<void> previous = std::exchange(lastTurn(), done->future());
    co_await previous;
    co_return ImportTurn(std::move(done));
}

} // namespace kavira
