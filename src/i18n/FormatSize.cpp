#include "i18n/FormatSize.h"

namespace kavira {

namespace {

constexpr qint64 kKibibyte = 1024;
constexpr qint64 kMebibyte = 1024 * 1024;

// Rounds bytes / unit to the nearest multiple of 1 / scale, halves up, in
// integers: no floating-point error at the rounding edge, no overflow at
// the largest count.
qint64 roundedUnits(qint64 bytes, qint64 unit, qint64 scale)
{
    const qint64 whole = bytes / unit;
    const qint64 rest = bytes % unit;
    return whole * scale + (rest * scale + unit / 2) / unit;
}

} // namespace

QString formatSize(qint64 bytes)
{
    if (bytes < 0)
        bytes = 0;
    if (bytes < kMebibyte)
        return QString::number(roundedUnits(bytes, kKibibyte, 1)) + QStringLiteral(" KB");
    const qint64 tenths = roundedUnits(bytes, kMebibyte, 10);
    return QString::number(tenths / 10) + u'.' + QString::number(tenths % 10) + QStringLiteral(" MB");
}

} // namespace kavira
