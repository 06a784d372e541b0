#include "ui/TextRule.h"

#include "i18n/ShownText.h"

namespace kavira {

QString TextRule::line(const QString &text, bool rightToLeft)
{
    // no mark alone: an empty text stays empty, as what hides with it expects
    if (text.isEmpty())
        return text;
    return (rightToLeft ? QChar(0x200F) : QChar(0x200E)) + shownText(text);
}

QString TextRule::shown(const QString &text)
{
    return shownText(text);
}

} // namespace kavira
