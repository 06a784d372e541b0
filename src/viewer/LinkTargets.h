#pragma once

#include <QString>
#include <QUrl>

namespace kavira {

// What may leave the tour, and how. A package is outside input: a link in it
// could name a local program, a script or a custom protocol, so only plain
// addresses and plain documents are ever handed to the system.
enum class TargetRoute {
    Refused,   // not opened at all
    Outside,   // to the system's handler
    PdfWindow, // in the application's own document window
};

struct LinkTarget {
    TargetRoute route = TargetRoute::Refused;
    QUrl url; // set unless refused

    bool operator==(const LinkTarget &) const = default;
};

// A link of an externalLink or callToAction hotspot or a contact action:
// http and https addresses with a host, mailto and tel addresses go outside;
// every other scheme (file, javascript, custom ones) and anything relative
// is refused. White space around the text is ignored.
LinkTarget linkTarget(const QString &text);

// A document hotspot's file (its display locator, a local file or, in demo
// mode, a file in memory): a PDF opens in the document window; a file of a
// plain document or picture type (txt, rtf, odt, ods, odp, doc, docx, xls,
// xlsx, ppt, pptx, csv, jpg, jpeg, png, webp, by its extension in any case)
// goes to the system; anything else is refused.
LinkTarget documentTarget(const QString &locator);

// The messaging service's click-to-chat address: "https://wa.me/", the
// number's ASCII digits (every other character dropped; none leaves the path
// empty), and the query "text" holding `greeting` as UTF-8, percent-encoded
// with only letters, digits and - _ . ! ~ * ' ( ) left as they are.
QUrl whatsappAddress(const QString &number, const QString &greeting);

} // namespace kavira
