#pragma once

#include <QCoro/QCoroTask>

class QNetworkReply;

namespace kavira {

// Completes once the reply has finished, on a later turn of the event loop:
// a reply announces its end from inside abort() and its own signals, and
// code that goes on to drop the reply or its manager must not run in there.
QCoro::Task<> replyFinished(QNetworkReply &reply);

// Ends a reply whose answer is of no further use. Qt reports an error
// status (404, 500) as an error of the reply itself, and aborting such a
// reply would report a second one (a warning on the console): its body is
// read and dropped instead (the caller drops what arrives later too), and
// it ends by itself.
void stopReading(QNetworkReply &reply);

// Drops what the reply holds unread, if it is still open.
void dropAvailable(QNetworkReply &reply);

} // namespace kavira
