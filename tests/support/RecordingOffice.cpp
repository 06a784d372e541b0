/*
 * A loopback HTTP server for tests, built on cpp-httplib. It records every request and answers
 * through a script the test can swap at any time. Each request runs on a server thread through
 * Impl::handle. The request is recorded under the mutex, the script is run without the lock, and
 * the reply is shaped as plain, cut, dropped, held silent or trickled. The mutex guards all state
 * shared between the test and the handler threads. Shutting down must release held silences before
 * the server stops and its listening thread is joined.
 */
#include "support/RecordingOffice.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace kavira::test {

namespace {

// Copies by length, so bytes after an embedded zero are kept.
QByteArray bytes(const std::string &text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::string text(const QByteArray &bytes)
{
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// What cpp-httplib adds to the headers of a request it received.
bool isServerNote(const std::string &name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

// Only IPv4 sockets give a port. Anything else gives -1 and never matches, which fits a server
// bound to 127.0.0.1.
int portOf(const sockaddr_storage &address)
{
    return address.ss_family == AF_INET ? ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port) : -1;
}

// Shuts the server's end of the connection that carried the request, so
// that not one byte of an answer leaves. cpp-httplib gives a handler no
// hold on its socket; it is the one of this process whose own port and
// peer's port are the request's.
void dropConnection(const httplib::Request &request)
{
    // Every descriptor of the process is tried. Files, pipes, the listening socket and unconnected
    // sockets fail getsockname or getpeername and are skipped.
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localSize = sizeof local;
        socklen_t peerSize = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr *>(&local), &localSize) != 0 ||
            getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerSize) != 0)
            continue;
        // Every accepted connection shares the server's local port, so the peer port picks the
        // connection. A client in this same process holds the mirror pair (its own port is the
        // peer's), which this order of comparison does not match.
        if (portOf(local) == request.local_port && portOf(peer) == request.remote_port) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
    throw std::runtime_error("the recording office cannot find the connection to drop");
}

// The default script ignores the index. A body of {} is accepted with 200, while [1] or text that
// does not parse gets 400.
OfficeReply asTheOfficeDoes(const RecordedRequest &request, int)
{
    const auto body = nlohmann::json::parse(text(request.body), nullptr, false);
    if (body.is_discarded() || !body.is_object())
        return OfficeReply::answered(400, R"({"ok":false,"error":"invalid JSON"})");
    return OfficeReply::accepted();
}

} // namespace

// The first match in any letter case. Absent and empty give the same result, which headerCount can
// tell apart.
QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

int RecordedRequest::headerCount(const QByteArray &name) const
{
    int count = 0;
    for (const auto &header : headers)
        count += header.first.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    return count;
}

// The other kinds are built from this, so they keep status 200 and the {"ok":true} body unless the
// test changes them.
OfficeReply OfficeReply::accepted()
{
    return answered(200, R"({"ok":true})");
}

OfficeReply OfficeReply::answered(int status, QByteArray body, QByteArray contentType)
{
    OfficeReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

OfficeReply OfficeReply::cutOff()
{
    OfficeReply reply = accepted();
    reply.cut = true;
    return reply;
}

OfficeReply OfficeReply::droppedConnection()
{
    OfficeReply reply = accepted();
    reply.dropped = true;
    return reply;
}

OfficeReply OfficeReply::silent(Silence where)
{
    OfficeReply reply = accepted();
    reply.silence = where;
    return reply;
}

OfficeReply OfficeReply::trickled(std::chrono::milliseconds pause)
{
    OfficeReply reply = accepted();
    reply.trickle = pause;
    return reply;
}

// Appends, so a name added twice is sent twice.
OfficeReply &OfficeReply::header(QByteArray name, QByteArray value)
{
    headers.append({std::move(name), std::move(value)});
    return *this;
}

struct RecordingOffice::Impl {
    httplib::Server server;
    std::thread listening;
    int port = 0;

    mutable std::mutex mutex;
    Script script = asTheOfficeDoes;
    QList<RecordedRequest> requests;
    // Summed over all handler threads, so with concurrent requests it can exceed the elapsed time.
    // It covers only the time spent in handle, not body writing by content providers, which runs
    // after handle returns.
    std::chrono::nanoseconds handling{0};
    std::condition_variable shuttingDown;
    bool stopping = false;
    int silencesTimedOut = 0;

    // Keeps a handler's thread, and so its connection, until the office
    // shuts down.
    void holdSilence()
    {
        std::unique_lock lock(mutex);
        // Waits at most 20 seconds; a wait that ends without shutDown having been called is
        // counted in silencesTimedOut.
        if (!shuttingDown.wait_for(lock, std::chrono::seconds(20), [this] { return stopping; }))
            ++silencesTimedOut;
    }

    void handle(const httplib::Request &request, httplib::Response &response)
    {
        const auto start = std::chrono::steady_clock::now();
        // Recorded before the script runs, so a script that reads requests() sees its own request.
        RecordedRequest recorded{bytes(request.method), bytes(request.target), {}, bytes(request.body)};
        for (const auto &[name, value] : request.headers) {
            if (!isServerNote(name))
                recorded.headers.append({bytes(name), bytes(value)});
        }
        std::unique_lock lock(mutex);
        // The request's position in the list. After clearRequests it starts again at 0.
        const int index = int(requests.size());
        requests.append(recorded);
        // A copy is taken under the lock and run without it. A slow script does not block other
        // requests, and an answer() call during a request affects only later ones.
        const Script answering = script;
        lock.unlock();

        const OfficeReply reply = answering(recorded, index);
        if (reply.silence == OfficeReply::Silence::BeforeAnswer)
            holdSilence();
        // A silence before the answer always ends in a dropped connection, so not even a status
        // line is sent once the hold ends.
        if (reply.dropped || reply.silence == OfficeReply::Silence::BeforeAnswer) {
            dropConnection(request);
            return;
        }
        response.status = reply.status;
        for (const auto &[name, value] : reply.headers)
            response.set_header(text(name), text(value));
        // The announced length is at least 1, so even an empty body is announced and then missing.
        if (reply.cut) {
            // Announces a body, then fails to write it: cpp-httplib closes
            // the connection after the headers.
            response.set_content_provider(
                size_t(std::max<qsizetype>(reply.body.size(), 1)), text(reply.contentType),
                [](size_t, size_t, httplib::DataSink &) { return false; });
        } else if (reply.silence == OfficeReply::Silence::AfterHeaders) {
            // The headers go out first; the provider then holds the connection silent and fails
            // instead of writing.
            response.set_content_provider(size_t(std::max<qsizetype>(reply.body.size(), 1)), text(reply.contentType),
                                          [this](size_t, size_t, httplib::DataSink &) {
                                              holdSilence();
                                              return false;
                                          });
        } else if (reply.trickle.count() > 0) {
            // Each call sleeps and then writes one byte at the offset given: an 11-byte body with
            // a 50 ms pause takes about 550 ms.
            response.set_content_provider(size_t(reply.body.size()), text(reply.contentType),
                                          [body = reply.body, pause = reply.trickle](size_t offset, size_t, httplib::DataSink &sink) {
                                              std::this_thread::sleep_for(pause);
                                              return sink.write(body.constData() + offset, 1);
                                          });
        } else {
            response.set_content(text(reply.body), text(reply.contentType));
        }

        // Retaken for the shared sum; the lock is released when handle returns.
        lock.lock();
        handling += std::chrono::steady_clock::now() - start;
    }
};

RecordingOffice::RecordingOffice() : RecordingOffice(0) {}

RecordingOffice::RecordingOffice(int port) : d(std::make_unique<Impl>())
{
    // Impl owns the server, so the raw pointer outlives every call of the handler.
    const auto handler = [impl = d.get()](const httplib::Request &request, httplib::Response &response) {
        impl->handle(request, response);
    };
    // The pattern matches any path, so every request of these six methods goes to handle.
    d->server.Get(".*", handler);
    d->server.Post(".*", handler);
    d->server.Put(".*", handler);
    d->server.Patch(".*", handler);
    d->server.Delete(".*", handler);
    d->server.Options(".*", handler);
    // As web servers do: without it a reply's body waits for the client's
    // delayed acknowledgement of its headers, some 40 ms per request.
    d->server.set_tcp_nodelay(true);
    // The socket listens from here on; connections wait until the thread accepts them.
    if (port == 0)
        d->port = d->server.bind_to_any_port("127.0.0.1");
    else if (d->server.bind_to_port("127.0.0.1", port))
        d->port = port;
    // Both binding calls leave port at 0 or below on failure, which makes construction throw.
    if (d->port <= 0)
        throw std::runtime_error("the recording office cannot listen on 127.0.0.1");
    // Serving runs on its own thread; the constructor then waits for it to start so that an early
    // shutDown is not lost.
    d->listening = std::thread([impl = d.get()] { impl->server.listen_after_bind(); });
    // stop() does nothing to a server that has not begun running.
    while (!d->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

RecordingOffice::~RecordingOffice()
{
    shutDown();
}

void RecordingOffice::answer(Script script)
{
    const std::lock_guard lock(d->mutex);
    d->script = std::move(script);
}

int RecordingOffice::port() const
{
    return d->port;
}

QString RecordingOffice::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->port);
}

QString RecordingOffice::packageUrl(const QString &tourId) const
{
    return tourBase(tourId) + QStringLiteral("/package");
}

QString RecordingOffice::tourBase(const QString &tourId) const
{
    return origin() + QStringLiteral("/api/tour/") + tourId;
}

QList<RecordedRequest> RecordingOffice::requests() const
{
    const std::lock_guard lock(d->mutex);
    return d->requests;
}

// An exact comparison of the whole target, query included: "/a?x=1" does not match "/a".
QList<RecordedRequest> RecordingOffice::requestsTo(const QString &path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest &request : requests()) {
        if (request.target == path.toUtf8())
            matching.append(request);
    }
    return matching;
}

void RecordingOffice::clearRequests()
{
    const std::lock_guard lock(d->mutex);
    d->requests.clear();
}

double RecordingOffice::handlingMilliseconds() const
{
    const std::lock_guard lock(d->mutex);
    return std::chrono::duration<double, std::milli>(d->handling).count();
}

int RecordingOffice::silencesTimedOut() const
{
    const std::lock_guard lock(d->mutex);
    return d->silencesTimedOut;
}

// stopping is set and announced first, so handlers held in holdSilence return instead of running
// out their 20 seconds while the listening thread is joined. The joinable check makes a second
// call, such as the destructor's after an explicit one, skip the join.
void RecordingOffice::shutDown()
{
    {
        const std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->shuttingDown.notify_all();
    d->server.stop();
    if (d->listening.joinable())
        d->listening.join();
}

} // namespace kavira::test
