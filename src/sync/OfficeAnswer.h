#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>

class QNetworkAccessManager;

namespace kavira {

// What became of one request to the office.
struct OfficeAnswer {
    enum class Outcome {
        Accepted,    // status 2xx and a JSON body whose `ok` is true
        Refused,     // any other answer (4xx, 5xx, a redirect, a challenge); see failure
        Unreachable, // no complete answer: no connection, a refused, dropped, cut or stalled one
    };
    Outcome outcome = Outcome::Unreachable;
    // When refused: the body's `error` member when it has one that is not
    // null, else the HTTP status code in decimal. A body that is not JSON
    // counts as no body.
    QString failure;
};

// How long a request to the office may go without a byte moving either way
// before it counts as unanswered. A silent office would otherwise hold the
// library's one sync for ever; a slow one that keeps sending is never cut.
inline constexpr std::chrono::milliseconds kOfficeStallTimeout{30'000};

// POSTs the JSON body to the URL with the one header Content-Type:
// application/json, and waits for the whole answer for as long as bytes
// keep moving; one that stalls for `stallTimeout` is Unreachable. One
// request is one POST as the office sees it: neither a dropped connection
// nor a redirect makes the client send it again by itself.
QCoro::Task<OfficeAnswer> postToOffice(QNetworkAccessManager &network, QString url, QByteArray body,
                                       std::chrono::milliseconds stallTimeout = kOfficeStallTimeout);

} // namespace kavira
