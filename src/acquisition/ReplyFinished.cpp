/*
 * Waits for a reply's end one event-loop turn late, and ends an unwanted reply either by aborting
 * it or, when Qt already reports an error, by discarding its buffered body.
 */
#include "acquisition/ReplyFinished.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkReply>
#include <QCoro/QCoroTimer>
#include <QTimer>

namespace kavira {

QCoro::Task<> replyFinished(QNetworkReply &reply)
{
    co_await &reply;
    QTimer nextTurn;
    nextTurn.setSingleShot(true);
    // A zero-interval single shot fires only once control is back in the event loop.
    nextTurn.start(0);
    co_await nextTurn;
}

void stopReading(QNetworkReply &reply)
{
    if (reply.error() == QNetworkReply::NoError)
        reply.abort();
    else
        dropAvailable(reply);
}

void dropAvailable(QNetworkReply &reply)
{
    if (reply.isOpen() && reply.bytesAvailable() > 0)
        reply.skip(reply.bytesAvailable());
}

} // namespace kavira
