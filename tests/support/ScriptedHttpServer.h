#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace kavira::test {

// A real HTTP/1.1 server on 127.0.0.1 (cpp-httplib, on threads of its own)
// that answers the requests for each path from a script: one answer per
// request, in turn, the last one repeating. Answers can do what real
// servers and networks do to a download: fail, ignore a range, leave out
// the length, break the connection partway, or stall. Every request is
// recorded for the test to look at.
class ScriptedHttpServer {
public:
    struct Answer {
        enum class Framing {
            ContentLength,  // Content-Length: the body's full size
            CloseDelimited, // no length: the body ends when the connection closes
            Chunked,        // Transfer-Encoding: chunked
        };
        enum class AfterPartial {
            Drop, // close the connection
            Hold, // keep it open, sending nothing, until the server is destroyed (20 s at most)
        };

        int status = 200;
        QByteArray body;
        // Sent as they stand, after the server's own; a Content-Range, a Location.
        QList<std::pair<QByteArray, QByteArray>> headers;
        Framing framing = Framing::ContentLength;
        // Only this many bytes of the body are sent, then `afterPartial`.
        std::optional<qsizetype> partial;
        AfterPartial afterPartial = AfterPartial::Drop;
        QByteArray contentType = "application/octet-stream";
        // The Content-Length sent instead of the body's size (ContentLength
        // framing); a body shorter than it is a partial one.
        std::optional<qint64> announcedLength;
        // Accepts the request and sends nothing at all, not even a status
        // line, until the server is destroyed (20 s at most).
        bool silent = false;

        static Answer ok(QByteArray body) { return withStatus(200, std::move(body)); }
        static Answer silence()
        {
            Answer answer;
            answer.silent = true;
            return answer;
        }
        // A redirect to `location`, with the given status.
        static Answer redirect(QByteArray location, int status = 302)
        {
            return withStatus(status).header("Location", std::move(location));
        }
        static Answer withStatus(int status, QByteArray body = {})
        {
            Answer answer;
            answer.status = status;
            answer.body = std::move(body);
            return answer;
        }
        Answer &header(QByteArray name, QByteArray value)
        {
            headers.append({std::move(name), std::move(value)});
            return *this;
        }
        Answer &cutAfter(qsizetype bytes, AfterPartial then = AfterPartial::Drop)
        {
            partial = bytes;
            afterPartial = then;
            return *this;
        }
        Answer &announcing(qint64 length)
        {
            announcedLength = length;
            return *this;
        }
        Answer &framed(Framing how)
        {
            framing = how;
            return *this;
        }
        Answer &typed(QByteArray type)
        {
            contentType = std::move(type);
            return *this;
        }
    };

    struct SeenRequest {
        QByteArray method;
        QByteArray target;               // path and query as sent
        std::optional<QByteArray> range; // the Range header
        QList<std::pair<QByteArray, QByteArray>> headers;
        qint64 atMs = 0; // since the server started
    };

    ScriptedHttpServer();
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer &) = delete;
    ScriptedHttpServer &operator=(const ScriptedHttpServer &) = delete;

    // "http://127.0.0.1:{port}" followed by the path (and query).
    QString url(const QString &pathAndQuery) const;
    // The answers for one path (without its query); a path without a script gets 404.
    void script(const QString &path, QList<Answer> answers);

    QList<SeenRequest> requests() const;
    // Body bytes sent so far, over all answers.
    qint64 bodyBytesSent() const;
    // Held connections the server has let go of by itself. A client that
    // gives up on a held answer ends before its hold does, so a test can
    // tell "ended at once" from "ended when the server let go" without a clock.
    int holdsEnded() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace kavira::test
