/*
 * Turns a branding colour text into a QColor, accepting CSS hex, rgb()/rgba() and colour names,
 * and falls back to the default accent for anything else; also prints numbers in their shortest
 * plain decimal form.
 */
#include "viewer/BrandingRules.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace kavira {

namespace {

std::optional<QColor> hexColour(const QString &text)
{
    // Five or seven hex digits do not match, so such a text gives the default.
    static const QRegularExpression hex(QStringLiteral("^#([0-9a-fA-F]{3,4}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"));
    if (!hex.match(text).hasMatch())
        return std::nullopt;
    QString digits = text.mid(1);
    // For example, "#f80" becomes "ff8800", which gives 255, 136, 0.
    if (digits.size() <= 4) { // #rgb(a): each digit doubled
        QString doubled;
        for (const QChar c : digits)
            doubled += QString(2, c);
        digits = doubled;
    }
    const auto channel = [&digits](int i) { return digits.mid(2 * i, 2).toInt(nullptr, 16); };
    // Only eight digits (from #rgba or #rrggbbaa) carry alpha in the fourth pair; any other form
    // is opaque.
    return QColor(channel(0), channel(1), channel(2), digits.size() == 8 ? channel(3) : 255);
}

// rgb(r, g, b) and rgba(r, g, b, a), commas or spaces between, channels as
// numbers 0-255 or percentages, alpha as a number 0-1 or a percentage.
std::optional<QColor> functionalColour(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^rgba?\\(\\s*([^)]*?)\\s*\\)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    static const QRegularExpression separators(QStringLiteral("\\s*[,/]\\s*|\\s+"));
    // For example, "rgb(255 0 0 / 50%)" splits into "255", "0", "0" and "50%".
    const QStringList parts = match.captured(1).split(separators);
    // Either name takes three or four parts, so rgb with an alpha and rgba without one are both
    // accepted.
    if (parts.size() != 3 && parts.size() != 4)
        return std::nullopt;
    std::array<double, 4> values{0, 0, 0, 1};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        const bool percent = part.endsWith(QLatin1Char('%'));
        if (percent)
            part.chop(1);
        bool ok = false;
        const double number = part.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return std::nullopt;
        const double scale = i < 3 ? 255.0 : 1.0;
        // A channel percentage scales to 255 and an alpha percentage to 1, so "50%" gives 127.5 or
        // 0.5. Values out of range are clamped: 300 becomes 255, and -1 becomes 0.
        values[i] = std::clamp(percent ? number / 100 * scale : number, 0.0, scale);
    }
    return QColor::fromRgbF(float(values[0] / 255), float(values[1] / 255), float(values[2] / 255), float(values[3]));
}

} // namespace

QColor accentColour(const std::optional<QString> &brandColor)
{
    if (!brandColor)
        return kDefaultAccent;
    const QString text = brandColor->trimmed();
    if (text.isEmpty())
        return kDefaultAccent;
    // A text starting with # that is not valid hex gives the default without trying the other
    // forms.
    if (text.startsWith(QLatin1Char('#')))
        return hexColour(text).value_or(kDefaultAccent);
    if (const std::optional<QColor> functional = functionalColour(text))
        return *functional;
    // CSS's colour names are the SVG names QColor knows
    static const QRegularExpression name(QStringLiteral("^[a-zA-Z]+$"));
    // The letters-only test limits this step to names, since QColor::isValidColorName also accepts
    // hex forms.
    if (name.match(text).hasMatch() && QColor::isValidColorName(text))
        return QColor::fromString(text);
    return kDefaultAccent;
}

QString shortestNumber(double value)
{
    // -0 compares equal to 0, so it prints "0", not "-0".
    if (value == 0) // -0 too
        return QStringLiteral("0");
    // The C locale gives a '.' decimal point and no group separator; 'f' with the shortest
    // precision gives 142.5 as "142.5" and 1e6 as "1000000".
    return QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace kavira
