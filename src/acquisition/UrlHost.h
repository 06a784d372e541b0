#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace kavira {

// The host parser of the WHATWG URL Standard, for URLs that are parsed
// without being serialised again: it decides whether a host is valid and
// gives it in the form that compares (domains in ASCII lower case).
//
// `special` is true for the schemes with well-known hosts (http, https, ws,
// wss, ftp): their hosts are domains, IPv4 addresses (all the number forms
// the standard allows) or bracketed IPv6 addresses. Other schemes have
// opaque hosts, taken as written unless they hold a forbidden code point.
// Returns nothing for an invalid host.
//
// Domains that are not plain ASCII go through Qt's IDNA (UTS #46), which
// refuses a few ASCII symbols inside them that the standard lets through.
std::optional<QString> parseUrlHost(QStringView input, bool special);

} // namespace kavira
