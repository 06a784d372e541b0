#pragma once

#include "library/Platform.h"
#include "sync/SyncResult.h"

#include <QCoro/QCoroTask>

#include <memory>

class QNetworkAccessManager;

namespace kavira {

inline const QString kLeadsNetworkError = QStringLiteral("network error while syncing leads");
inline const QString kEventsNetworkError = QStringLiteral("network error while syncing events");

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
// Fails with kavira::Error only when the properties, leads or events cannot
// be listed. The network manager must outlive the task.
QCoro::Task<SyncResult> syncToOffice(std::shared_ptr<Platform> platform, QNetworkAccessManager &network);

} // namespace kavira
