#pragma once

#include "library/Platform.h"
#include "sync/OfficeAnswer.h"
#include "sync/SyncResult.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace kavira {

inline const QString kLeadsNetworkError = QStringLiteral("network error while syncing leads");
inline const QString kEventsNetworkError = QStringLiteral("network error while syncing events");
inline const QString kClaimLostError = QStringLiteral("sync stopped: its claim on the library lapsed");

// Sends the library's pending leads and view events to the offices of their
// properties, one request at a time, and marks each lead and each batch
// synced as soon as its office has accepted it, so an interrupted sync
// keeps what it achieved.
//
// Leads go one per request, oldest first; a request without an answer (or
// a failed marking) ends the leads. Then the 200 oldest pending events of
// the properties that have an office go in one batch per project and
// session; a request without an answer ends only that project's batches.
// Items of properties without an office stay pending without an error, and
// never hold back the others. A refused request adds
// "lead {id}: {failure}" or "events: {failure}" and the sync goes on.
//
// One sync at a time per library, whatever process runs it: a sync first
// takes the library's claim (SyncClaim) and gives nothing, at once, when
// another sync holds it. Should the claim lapse under it (a machine that
// slept for minutes), it stops before its next request with
// kClaimLostError.
//
// A request during which nothing moves for `stallTimeout` counts as one
// without an answer, so a silent office holds the library no longer.
//
// Fails with kavira::Error only when the claim cannot be taken or the
// properties, leads or events cannot be listed. The network manager must
// outlive the task.
QCoro::Task<std::optional<SyncResult>> syncToOffice(std::shared_ptr<Platform> platform, QNetworkAccessManager &network,
                                                    std::chrono::milliseconds stallTimeout = kOfficeStallTimeout);

} // namespace kavira
