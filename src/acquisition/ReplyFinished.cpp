#include "acquisition/ReplyFinished.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QTimer>

namespace kavira {

QCoro::Task<> replyFinished(QNetworkReply &reply)
{
    co_await &reply;
    QTimer nextTurn;
    nextTurn.setSingleShot(true);
    nextTurn.start(0);
    co_await nextTurn;
}

} // namespace kavira
