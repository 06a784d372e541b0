#pragma once

#include "core/Error.h"

#include <QNetworkReply>

#include <chrono>

namespace kavira {

// A request that got no usable answer, told by its cause so that the
// screens can name it, rather than an answer the server gave. Its message
// is English (the command-line tool prints it; the screens put it after
// their own words).
class TransportError : public Error {
public:
    enum class Cause {
        Unreachable,          // refused, no such host, no route, a failed TLS handshake
        Interrupted,          // the connection broke off, or a body ended before its length
        Silent,               // nothing arrived for the stall limit
        TooManyRedirects,     // the redirects went on past the limit, or round in a circle
        UntrustedCertificate, // subject: the host whose certificate was refused
        RedirectRefused,      // subject: the scheme of the refused target (http after https, file, …)
    };

    TransportError(Cause cause, QString message, QString subject = {})
        : Error(std::move(message)), m_cause(cause), m_subject(std::move(subject)) {}

    Cause cause() const { return m_cause; }
    // The host or the scheme the cause names; empty for the others.
    const QString &subject() const { return m_subject; }

    void raise() const override { throw *this; }
    TransportError *clone() const override { return new TransportError(*this); }

private:
    Cause m_cause;
    QString m_subject;
};

// The failure of a reply that ended without a usable answer, named by what
// the HTTP client reports. `certificateRefused` says whether the client
// refused the peer's certificate on the way (its handshake error alone does
// not tell a certificate from any other TLS fault).
TransportError transportFailure(const QNetworkReply &reply, bool certificateRefused);

// The body ended before `total` bytes had arrived.
TransportError interruptedTransfer();
// Nothing arrived for `limit`.
TransportError silentPeer(std::chrono::milliseconds limit);

} // namespace kavira
