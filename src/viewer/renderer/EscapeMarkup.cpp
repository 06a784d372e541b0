/*
 * Escapes the five markup characters one input character at a time, so an entity already in the
 * text is escaped again: &amp; becomes &amp;amp;.
 */
#include "viewer/renderer/EscapeMarkup.h"

namespace kavira {

QString escapeMarkup(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': escaped += QStringLiteral("&amp;"); break;
        case '<': escaped += QStringLiteral("&lt;"); break;
        case '>': escaped += QStringLiteral("&gt;"); break;
        case '"': escaped += QStringLiteral("&quot;"); break;
        case '\'': escaped += QStringLiteral("&#39;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace kavira
