#include "ui/TextRule.h"

#include "i18n/ShownText.h"

namespace kavira {

namespace {

QChar directionMark(bool rightToLeft)
{
    return rightToLeft ? QChar(0x200F) : QChar(0x200E);
}

} // namespace

QString TextRule::line(const QString &text, bool rightToLeft)
{
    // no mark alone: an empty text stays empty, as what hides with it expects
    if (text.isEmpty())
        return text;
    return directionMark(rightToLeft) + shownText(text, kLongestShownLine);
}

QString TextRule::name(const QString &text, bool rightToLeft)
{
    if (text.isEmpty())
        return text;
    return directionMark(rightToLeft) + isolated(shownText(text), ArgumentDirection::FirstStrong);
}

QString TextRule::shown(const QString &text)
{
    return shownText(text);
}

} // namespace kavira
