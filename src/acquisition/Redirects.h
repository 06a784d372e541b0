#pragma once

#include <QUrl>

#include <optional>

class QNetworkReply;

namespace kavira {

// Redirects one request follows before it fails; a loop reaches it soon.
inline constexpr int kMaxRedirects = 20;

// Where the reply's answer redirects to (301, 302, 303, 307 or 308 with a
// Location), resolved against the address that was asked; none for any
// other answer.
std::optional<QUrl> redirectLocation(const QNetworkReply &reply);

// Allows the `hop`-th redirect of a request (from 1), from `from` to `to`,
// or fails with a TransportError that names why not: too many redirects, or
// a target that is not http or https, or http after https.
void checkRedirect(const QUrl &from, const QUrl &to, int hop);

// The address to request for a URL as the link reader reads it: written out
// again by the same parser, so that every form it accepts ("http:host/p",
// backslashes) asks for what it means.
QUrl requestUrl(const QString &url);

} // namespace kavira
