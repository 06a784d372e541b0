#pragma once

#include <QString>

#include <optional>

namespace kavira {

// The pair a marker hands back when it is selected.
struct MarkerData {
    QString kind;   // "arrow" or "hotspot"
    QString refId;
    friend bool operator==(const MarkerData &, const MarkerData &) = default;
};

// What a marker shows: a round bubble with a glyph and a label pill under it.
struct MarkerContent {
    enum class Style { Arrow, Hotspot };
    Style style = Style::Hotspot;
    QString glyph;
    QString label;
};

// A marker stands at its direction (degrees), anchored at the centre of its content.
struct PanoramaMarker {
    QString id;
    double yawDegrees = 0.0;
    double pitchDegrees = 0.0;
    MarkerContent content;
    std::optional<MarkerData> data;
};

} // namespace kavira
