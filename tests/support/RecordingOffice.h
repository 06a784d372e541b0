#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace kavira::test {

// One request as the office received it.
struct RecordedRequest {
    QByteArray method;
    QByteArray target; // path and query as sent
    QList<std::pair<QByteArray, QByteArray>> headers; // name as sent, value
    QByteArray body;

    // The value of a header named so in any case, empty when there is none.
    QByteArray header(const QByteArray &name) const;
    // How many headers are named so, in any case.
    int headerCount(const QByteArray &name) const;
};

// How the office answers one request.
struct OfficeReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    // Sent after the server's own: a Location, a WWW-Authenticate.
    QList<std::pair<QByteArray, QByteArray>> headers;
    // Sends the status line and the headers, announcing the body, then
    // closes the connection without sending it.
    bool cut = false;
    // Closes the connection once the request has arrived, before a single
    // byte of an answer: the office received it, the client hears nothing.
    bool dropped = false;
    // Keeps the connection open and sends nothing more, before the answer
    // or after its headers, until the office shuts down (20 s at most).
    enum class Silence { None, BeforeAnswer, AfterHeaders };
    Silence silence = Silence::None;
    // Sends the body one byte at a time, pausing this long before each.
    std::chrono::milliseconds trickle{0};

    static OfficeReply accepted(); // 200 {"ok":true}
    static OfficeReply answered(int status, QByteArray body, QByteArray contentType = "application/json");
    static OfficeReply cutOff();
    static OfficeReply droppedConnection();
    static OfficeReply silent(Silence where);
    static OfficeReply trickled(std::chrono::milliseconds pause); // accepted, slowly

    OfficeReply &header(QByteArray name, QByteArray value);
};

// A real HTTP office on 127.0.0.1 (cpp-httplib on its own threads) for sync
// tests and benchmarks. It records every request it receives, whatever the
// method and path, and answers as its script says. Until told otherwise it
// answers like the office: {"ok":true} to a body that is a JSON object,
// 400 {"ok":false,"error":"invalid JSON"} to anything else.
class RecordingOffice {
public:
    // Gets each request and its place among all requests so far (from 0).
    using Script = std::function<OfficeReply(const RecordedRequest &request, int index)>;

    RecordingOffice();
    // Listens on that port of 127.0.0.1: the office coming back where one
    // was shut down, so the package URLs that name it reach it again.
    explicit RecordingOffice(int port);
    ~RecordingOffice();
    RecordingOffice(const RecordingOffice &) = delete;
    RecordingOffice &operator=(const RecordingOffice &) = delete;

    void answer(Script script);

    int port() const;
    QString origin() const; // http://127.0.0.1:{port}
    // A package URL whose office is this one: {origin}/api/tour/{tourId}/package.
    QString packageUrl(const QString &tourId) const;
    // The office address that belongs to packageUrl(tourId).
    QString tourBase(const QString &tourId) const;

    QList<RecordedRequest> requests() const;
    // The requests whose target is exactly this path.
    QList<RecordedRequest> requestsTo(const QString &path) const;
    void clearRequests();

    // The time the office spent answering, summed over every request:
    // from a parsed request to its reply (the script included).
    double handlingMilliseconds() const;

    // Stops listening and closes every connection; later requests are refused.
    void shutDown();
    // Silences that ended because they reached their 20 s, not because the
    // office shut down. A client that gives up on a silent office ends
    // before that, so a test can tell "gave up" from "was let go" without
    // a clock.
    int silencesTimedOut() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kavira::test
