#include "support/ScriptedHttpServer.h"

#include <httplib.h>

#include <QHash>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kavira::test {

using Answer = ScriptedHttpServer::Answer;

// The longest a silent answer or a held partial one waits for the destructor before its handler
// returns anyway.
constexpr std::chrono::seconds kLongestHold{20};
// How long a dropped partial answer lingers after its last bytes before the provider fails and the
// connection closes.
constexpr std::chrono::milliseconds kDropDelay{200};

// State is shared by the test thread and the server's threads. The mutex guards everything below
// it except the atomic byte count.
struct ScriptedHttpServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    QHash<QString, QList<Answer>> scripts;
    QHash<QString, int> answered;
    QList<SeenRequest> requests;
    std::atomic<qint64> bodyBytesSent{0};
    int holdsEnded = 0;

    // Records the request, then returns answer number `turn` for its path, the last one repeating:
    // with script [A, B], the first three requests get A, B, B. Scripts are keyed by path without
    // the query, while the record keeps the full target. The record is built before the lock is
    // taken; `atMs` counts from `started`.
    Answer nextAnswer(const httplib::Request &request)
    {
        const QString path = QString::fromStdString(request.path);
        SeenRequest seen;
        seen.method = QByteArray::fromStdString(request.method);
        seen.target = QByteArray::fromStdString(request.target);
        if (request.has_header("Range"))
            seen.range = QByteArray::fromStdString(request.get_header_value("Range"));
        for (const auto &[name, value] : request.headers)
            seen.headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
        seen.atMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                        .count();
        std::lock_guard lock(mutex);
        requests.append(seen);
        const QList<Answer> script = scripts.value(path);
        // An unscripted path is still recorded but gets a 404 and never gets a turn counter.
        if (script.isEmpty())
            return Answer::withStatus(404, "no script for this path");
        // The counter starts at 0 on a path's first request; script() removes it, so a new script
        // starts again from its first answer.
        const int turn = answered[path]++;
        return script.at(std::min<qsizetype>(turn, script.size() - 1));
    }

    // Writes bytes in small pieces, so a partial answer ends exactly where
    // the script says and a stalled client holds the server back.
    bool send(httplib::DataSink &sink, const QByteArray &bytes, qsizetype from, qsizetype to)
    {
        // The last piece is trimmed to what is left, so sending stops exactly at `to`, even in the
        // middle of a 16 KiB piece.
        constexpr qsizetype kPiece = 16 * 1024;
        for (qsizetype at = from; at < to; at += kPiece) {
            const qsizetype size = std::min(kPiece, to - at);
            // A failed write makes the provider fail, and the answer ends there. Only bytes that
            // were written are added to bodyBytesSent.
            if (!sink.write(bytes.constData() + at, size_t(size)))
                return false;
            bodyBytesSent += size;
        }
        return true;
    }

    // After a partial body: drop the connection, or hold it. A connection
    // is dropped a moment after the last bytes, while the client is reading
    // them, as when a network fails mid-transfer. A hold ends when the
    // server is destroyed, or after kLongestHold, so a client that fails to
    // give up makes its test fail rather than hang.
    bool afterPartial(const Answer &answer)
    {
        // The predicate also returns at once if `stopped` was set before the wait began. The
        // result is always false, so cpp-httplib treats the body as failed and closes the
        // connection after a drop or a hold.
        std::unique_lock lock(mutex);
        const bool hold = answer.afterPartial == Answer::AfterPartial::Hold;
        stopping.wait_for(lock, hold ? kLongestHold : kDropDelay, [this] { return stopped; });
        if (hold)
            ++holdsEnded;
        return false;
    }

    void answer(const httplib::Request &request, httplib::Response &response)
    {
        // cpp-httplib answers Range requests by itself; a scripted answer is
        // sent exactly as scripted.
        const_cast<httplib::Request &>(request).ranges.clear();
        const Answer answer = nextAnswer(request);
        // The handler thread blocks for the whole wait, and nothing is set on the response before
        // it ends.
        if (answer.silent) {
            std::unique_lock lock(mutex);
            stopping.wait_for(lock, kLongestHold, [this] { return stopped; });
            ++holdsEnded;
            return;
        }
        response.status = answer.status;
        for (const auto &[name, value] : answer.headers)
            response.set_header(name.toStdString(), value.toStdString());
        // With a 1000-byte body cut after 300, end is 300. A cut longer than the body is clamped
        // to the body's size.
        const qsizetype end = answer.partial ? std::min(*answer.partial, answer.body.size()) : answer.body.size();
        // An answer is complete only if it has no cut and announces no length other than end. A
        // 1000-byte body announcing 1200 is partial and goes to afterPartial after its 1000 bytes.
        const bool complete = !answer.partial && answer.announcedLength.value_or(end) == end;
        const std::string type = answer.contentType.toStdString();
        switch (answer.framing) {
        case Answer::Framing::ContentLength:
            if (complete && answer.body.isEmpty())
                return; // an empty body goes out as Content-Length: 0
            // The announced length is declared even when fewer bytes follow, so the client keeps
            // waiting for bytes that never come.
            response.set_content_provider(size_t(answer.announcedLength.value_or(answer.body.size())), type,
                                          [this, answer, end, complete](size_t, size_t, httplib::DataSink &sink) {
                                              if (!send(sink, answer.body, 0, end))
                                                  return false;
                                              return complete || afterPartial(answer);
                                          });
            return;
        case Answer::Framing::CloseDelimited:
        case Answer::Framing::Chunked: {
            auto provider = [this, answer, end, complete](size_t offset, httplib::DataSink &sink) {
                // A call with an offset above 0 would send the body a second time, so it fails
                // instead.
                if (offset > 0 || !send(sink, answer.body, 0, end))
                    return false;
                if (!complete)
                    return afterPartial(answer);
                // Marks the end of the body, so cpp-httplib finishes the stream and does not call
                // the provider again.
                sink.done();
                return true;
            };
            if (answer.framing == Answer::Framing::Chunked)
                response.set_chunked_content_provider(type, provider);
            else
                response.set_content_provider(type, provider);
            return;
        }
        }
    }
};

ScriptedHttpServer::ScriptedHttpServer() : m_state(std::make_shared<State>())
{
    State &state = *m_state;
    const auto handler = [&state](const httplib::Request &request, httplib::Response &response) {
        state.answer(request, response);
    };
    // `.*` matches every path, so unscripted ones still reach nextAnswer and get their 404.
    state.server.Get(".*", handler);
    state.server.Post(".*", handler);
    state.port = state.server.bind_to_any_port("127.0.0.1");
    if (state.port <= 0)
        qFatal("ScriptedHttpServer: cannot listen on 127.0.0.1");
    // The thread and the handler hold `state` by reference. m_state keeps it alive until the
    // destructor has joined this thread.
    state.thread = std::thread([&state] { state.server.listen_after_bind(); });
    // Stopping a server that has not started listening yet would not stop it.
    while (!state.server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// `stopped` is set and every waiter woken before stop(), so no held or silent handler is left
// waiting out kLongestHold while the server shuts down.
ScriptedHttpServer::~ScriptedHttpServer()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopped = true;
    }
    m_state->stopping.notify_all();
    m_state->server.stop();
    m_state->thread.join();
}

QString ScriptedHttpServer::url(const QString &pathAndQuery) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_state->port).arg(pathAndQuery);
}

// Replacing a path's script also resets its turn counter, so the first request after this gets the
// new script's first answer.
void ScriptedHttpServer::script(const QString &path, QList<Answer> answers)
{
    std::lock_guard lock(m_state->mutex);
    m_state->scripts.insert(path, std::move(answers));
    m_state->answered.remove(path);
}

QList<ScriptedHttpServer::SeenRequest> ScriptedHttpServer::requests() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->requests;
}

qint64 ScriptedHttpServer::bodyBytesSent() const
{
    // The atomic is read without the mutex and may lag a provider that is still writing.
    return m_state->bodyBytesSent;
}

int ScriptedHttpServer::holdsEnded() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->holdsEnded;
}

} // namespace kavira::test
