/*
 * Turns an exception into the banner's text, checking the most specific types first. Transport
 * failures and download refusals get phrases in the screen's language, other kavira Errors give
 * their own message, and anything else gives its what() text.
 */
#include "app/FailureText.h"

#include "acquisition/DownloadPackage.h"
#include "acquisition/TransportError.h"
#include "core/Error.h"
#include "i18n/LibraryStrings.h"

namespace kavira {

namespace {

QString transportText(const TransportError &failure, const LibraryStrings &strings)
{
    const QString &detail = failure.message();
    switch (failure.cause()) {
    // Each cause picks its phrase, and the English detail is passed along to be shown after it.
    case TransportError::Cause::Unreachable: return strings.connectionFailed(detail);
    case TransportError::Cause::Interrupted: return strings.connectionInterrupted(detail);
    case TransportError::Cause::Silent: return strings.serverSilent(detail);
    case TransportError::Cause::TooManyRedirects: return strings.tooManyRedirects(detail);
    case TransportError::Cause::UntrustedCertificate: return strings.untrustedCertificate(failure.subject(), detail);
    // Breaks out so that the return after the switch covers this cause, along with any value the
    // switch does not list.
    case TransportError::Cause::RedirectRefused: break;
    }
    return strings.redirectRefused(failure.subject(), detail);
}

} // namespace

QString failureText(const std::exception &failure, const LibraryStrings &strings)
{
    if (const auto *transport = dynamic_cast<const TransportError *>(&failure))
        return transportText(*transport, strings);
    // A refusal with any other cause falls through to the checks below.
    if (const auto *refused = dynamic_cast<const DownloadRefused *>(&failure)) {
        if (refused->cause() == DownloadRefused::Cause::NoRoom)
            return strings.noRoomForDownload(refused->needed(), refused->available());
        if (refused->cause() == DownloadRefused::Cause::TooLong)
            return strings.downloadTooLong(refused->needed());
    }
    if (const auto *error = dynamic_cast<const Error *>(&failure))
        return error->message();
    // The what() text is read as UTF-8.
    return QString::fromUtf8(failure.what());
}

} // namespace kavira
