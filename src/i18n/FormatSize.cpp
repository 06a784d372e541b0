#include "i18n/FormatSize.h"

namespace kavira {

namespace {

// floor(numerator / denominator) for a positive denominator.
qint64 floorDivide(qint64 numerator, qint64 denominator)
{
    const qint64 quotient = numerator / denominator;
    return (numerator % denominator != 0 && numerator < 0) ? quotient - 1 : quotient;
}

} // namespace

QString formatSize(qint64 bytes)
{
    constexpr qint64 kKiB = 1024;
    constexpr qint64 kMiB = 1024 * 1024;
    if (bytes < kMiB)
        return QStringLiteral("%1 KB").arg(floorDivide(bytes + kKiB / 2, kKiB));
    // Tenths of a mebibyte, halves up; split before multiplying so that no
    // size overflows.
    const qint64 tenths = (bytes / kMiB) * 10 + ((bytes % kMiB) * 10 + kMiB / 2) / kMiB;
    return QStringLiteral("%1.%2 MB").arg(tenths / 10).arg(tenths % 10);
}

} // namespace kavira
