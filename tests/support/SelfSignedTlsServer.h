#pragma once

#include <QSslServer>
#include <QString>

namespace kavira::test {

// A TLS server on 127.0.0.1 whose certificate no one vouches for: made up
// for this run and signed by its own key, as a misconfigured or hostile
// host's would be. It takes connections on the thread's event loop and
// never gets to answer: a client that checks certificates refuses the
// handshake.
class SelfSignedTlsServer {
public:
    SelfSignedTlsServer();

    // "https://127.0.0.1:{port}" followed by the path.
    QString url(const QString &path) const;
    // Handshakes the server has begun.
    int connections() const { return m_connections; }

private:
    QSslServer m_server;
    int m_connections = 0;
};

} // namespace kavira::test
