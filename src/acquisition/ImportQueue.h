#pragma once

#include <QCoro/QCoroTask>
#include <QPromise>

#include <memory>

namespace kavira {

// Imports into the library run one after another, so two imports of the same
// project can never interleave their removals and writes. A turn lasts as
// long as its ImportTurn lives; the next waiting import starts when it ends.
// UI thread only.
class ImportTurn {
public:
    explicit ImportTurn(std::unique_ptr<QPromise<void>> done);
    ImportTurn(ImportTurn &&) noexcept = default;
    ImportTurn &operator=(ImportTurn &&) noexcept = default;
    ~ImportTurn();

private:
    std::unique_ptr<QPromise<void>> m_done;
};

// Completes when every import that asked earlier has ended.
QCoro::Task<ImportTurn> waitForImportTurn();

} // namespace kavira
