/*
 * Builds TransportErrors for the ways a request can fail: from a finished reply's Qt error code,
 * from a body that ended short, and from a peer that stayed silent past the stall limit.
 */
#include "acquisition/TransportError.h"

namespace kavira {

TransportError transportFailure(const QNetworkReply &reply, bool certificateRefused)
{
    using Cause = TransportError::Cause;
    const QString detail = reply.errorString();
    // Checked before the error code, because the reply's own code would not tell a refused
    // certificate from another TLS fault; the host becomes the error's subject.
    if (certificateRefused) {
        const QString host = reply.url().host();
        return TransportError(Cause::UntrustedCertificate,
                              QStringLiteral("The certificate of %1 is not trusted (%2)").arg(host, detail), host);
    }
    switch (reply.error()) {
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return TransportError(Cause::Interrupted, QStringLiteral("The connection was interrupted (%1)").arg(detail));
    case QNetworkReply::TooManyRedirectsError:
        return TransportError(Cause::TooManyRedirects, QStringLiteral("Too many redirects (%1)").arg(detail));
    default:
        break;
    }
    // Every other code, refused connections and unknown hosts among them, is reported as
    // Unreachable.
    return TransportError(Cause::Unreachable, QStringLiteral("The server could not be reached (%1)").arg(detail));
}

TransportError interruptedTransfer()
{
    // The words the download has always used for a short body.
    return TransportError(TransportError::Cause::Interrupted, QStringLiteral("connection interrupted"));
}

TransportError silentPeer(std::chrono::milliseconds limit)
{
    // With 'g' and three significant digits, a limit of 30000 ms reads "30 s" and one of 1500 ms
    // reads "1.5 s".
    return TransportError(TransportError::Cause::Silent, QStringLiteral("The server sent nothing for %1 s")
                                                             .arg(QString::number(double(limit.count()) / 1000, 'g', 3)));
}

} // namespace kavira
