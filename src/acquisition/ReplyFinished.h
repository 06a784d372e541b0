#pragma once

#include <QCoro/QCoroTask>

class QNetworkReply;

namespace kavira {

// Completes once the reply has finished, on a later turn of the event loop:
// a reply announces its end from inside abort() and its own signals, and
// code that goes on to drop the reply or its manager must not run in there.
QCoro::Task<> replyFinished(QNetworkReply &reply);

} // namespace kavira
