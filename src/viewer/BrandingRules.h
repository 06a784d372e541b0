#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace kavira {

// The default accent of the branding panel.
inline const QColor kDefaultAccent = QColor(0x25, 0x63, 0xeb);

// The branding's accent: `brandColor` when it is a non-empty CSS colour
// text, else the default. CSS hex forms (#rgb, #rgba, #rrggbb, #rrggbbaa,
// alpha last as in CSS), colour names and rgb()/rgba() with numbers or
// percentages are understood; a text that is none of these gives the
// default too.
QColor accentColour(const std::optional<QString> &brandColor);

// A number in its shortest decimal form, as a person writes it: 95, 3.5,
// 142.5, -1; never an exponent, never a group separator.
QString shortestNumber(double value);

} // namespace kavira
