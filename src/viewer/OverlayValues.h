#pragma once

#include "package/ProjectDocument.h"
#include "viewer/tour/TourData.h"

#include <QMetaType>
#include <QVariant>

namespace kavira {

// How the viewer's records reach the overlays' QML: each wrapped whole in a
// value that QML carries in a `var` property and the overlays' C++ models
// read back. The tour viewer makes them with toQml; a null or undefined
// `var` stands for an absent record.

class OpenHotspot {
    Q_GADGET
public:
    OpenHotspot() = default;
    explicit OpenHotspot(TourHotspot hotspot) : m_hotspot(std::move(hotspot)) {}
    const TourHotspot &hotspot() const { return m_hotspot; }

private:
    TourHotspot m_hotspot;
};

class BrandingValue {
    Q_GADGET
public:
    BrandingValue() = default;
    explicit BrandingValue(TourBranding branding) : m_branding(std::move(branding)) {}
    const TourBranding &branding() const { return m_branding; }

private:
    TourBranding m_branding;
};

class DisplayValue {
    Q_GADGET
public:
    DisplayValue() = default;
    explicit DisplayValue(DisplayOptions display) : m_display(display) {}
    const DisplayOptions &display() const { return m_display; }

private:
    DisplayOptions m_display;
};

inline QVariant toQml(const TourHotspot &hotspot) { return QVariant::fromValue(OpenHotspot(hotspot)); }
inline QVariant toQml(const TourBranding &branding) { return QVariant::fromValue(BrandingValue(branding)); }
inline QVariant toQml(const DisplayOptions &display) { return QVariant::fromValue(DisplayValue(display)); }
template <typename T> QVariant toQml(const std::optional<T> &value)
{
    return value ? toQml(*value) : QVariant();
}

// The record a `var` holds, or nothing when it holds none (null, undefined
// or another type).
template <typename Value> std::optional<Value> fromQml(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<Value>())
        return std::nullopt;
    return value.value<Value>();
}

} // namespace kavira
