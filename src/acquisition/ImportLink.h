#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace kavira {

// What a kavira://import?url={package URL}&name={property name} link asks for.
struct ImportLink {
    // The `url` parameter, decoded, exactly as it stood after decoding.
    QString packageUrl;
    // The `name` parameter, decoded; none without one, empty when it is empty.
    std::optional<QString> name;

    friend bool operator==(const ImportLink &, const ImportLink &) = default;
};

// Reads an import link; nothing for any text that is not one. A link is one
// when, parsed as a WHATWG URL:
// - its scheme is kavira (in any case);
// - its target is "import", exactly: the host when it has a non-empty one
//   (hosts of this scheme are not case-folded, so IMPORT is not), otherwise
//   the path without its leading slashes (kavira:import, kavira:///import);
// - its query, decoded as form data ('+' is a space, the first `url` wins),
//   has a non-empty `url` that is itself an absolute http or https URL.
// The fragment plays no part. Never fails and has no side effects.
std::optional<ImportLink> parseImportLink(QStringView text);

// The link a text hands on to the application, read by the same URL
// parser as parseImportLink: the text when it parses as an absolute URL
// whose scheme is kavira (in any case), as the parser reads it (without
// surrounding spaces, tabs or line breaks, the scheme in lower case);
// nothing otherwise. Whether it is an import link is parseImportLink's to
// say, and it says the same of the text and of this form of it.
std::optional<QString> kaviraLink(QStringView text);

// The link pending after a list of link texts arrives: the first text of
// the list that is an import link replaces the one pending, and the rest are
// not looked at; a list without one leaves `pending` as it was.
std::optional<ImportLink> acceptImportLinks(const QStringList &texts, std::optional<ImportLink> pending);

} // namespace kavira
