#include "viewer/EmailAddress.h"

#include <QRegularExpression>

namespace kavira {

bool isValidEmailAddress(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[a-zA-Z0-9.!#$%&'*+\\/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?"
                       "(?:\\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*$"));
    // $ would also match before a final line break
    return !text.contains(QLatin1Char('\n')) && pattern.match(text).hasMatch();
}

} // namespace kavira
