/*
 * Holds two independent functions on archive entry names. isSafeEntryPath rejects rooted,
 * drive-prefixed or NUL-bearing names and names with unusable segments, scanning segments between
 * `/` and `\`. normalizeEntryName rewrites a name by collapsing `.`, `..` and inner empty
 * segments.
 */
#include "package/EntryPath.h"

#include <QList>

namespace kavira {

bool isSafeEntryPath(QStringView name)
{
    if (name.isEmpty())
        return false;
    if (name.front() == u'/' || name.front() == u'\\')
        return false;
    // "C:x" is rejected; "1:x" is not, because the first character must be an ASCII letter.
    if (name.size() >= 2 && name[1] == u':') {
        const char16_t first = name[0].unicode();
        if ((first >= u'a' && first <= u'z') || (first >= u'A' && first <= u'Z'))
            return false;
    }
    qsizetype segmentStart = 0;
    // The loop runs one step past the end so the final segment is checked too. "a/" has an empty
    // last segment and fails.
    for (qsizetype i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] == QChar(u'\0'))
            return false;
        if (i == name.size() || name[i] == u'/' || name[i] == u'\\') {
            const QStringView segment = name.sliced(segmentStart, i - segmentStart);
            if (segment.isEmpty() || segment == u"." || segment == u"..")
                return false;
            segmentStart = i + 1;
        }
    }
    return true;
}

QString normalizeEntryName(QStringView name)
{
    const QList<QStringView> parts = name.split(u'/');
    QList<QStringView> kept;
    kept.reserve(parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView part = parts[i];
        // Inner empty parts come from doubled slashes: "a//b" gives "a/b". A leading or trailing
        // empty part is kept, so the join restores that slash.
        if (part == u"." || (part.isEmpty() && i != 0 && i != parts.size() - 1))
            continue;
        if (part == u"..") {
            // Example: "a/../b" gives "b". A `..` with nothing kept before it is simply dropped.
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        kept.append(part);
    }
    QString result;
    result.reserve(name.size());
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (i > 0)
            result += u'/';
        result += kept[i];
    }
    return result;
}

} // namespace kavira
