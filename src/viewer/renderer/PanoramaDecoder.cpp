#include "viewer/renderer/PanoramaDecoder.h"

#include "core/Error.h"
#include "library/StoredFile.h"
#include "ui/ImageDecodingLimit.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace kavira {

namespace {

// Below this width a full decode is quick enough to wait for.
constexpr int kFirstPictureAboveWidth = 4096;
// JPEG decodes at 1/8 from the DCT's DC terms alone, without the inverse
// transform of each block: a small part of the full decode's cost.
constexpr int kFirstPictureReduction = 8;
// How far a thumbnail's proportions may stray from the panorama's through
// rounding its size, and still be a picture of the whole of it.
constexpr double kShapeTolerance = 0.02;

// Pixels of this size and more (an 8192x4096 panorama has 128 MB) get
// memory of their own, backed by 2 MB pages where the kernel offers them.
// Fresh memory costs a page fault per page when first written, and in 4 KB
// pages that costs more than the decode itself. Chosen per buffer, not for
// the whole process (glibc.malloc.hugetlb): that has to be in the
// environment before the process starts, and backs every large allocation.
constexpr size_t kLargePagesFrom = 16 << 20;
constexpr size_t kLargePage = 2 << 20;

// An RGB32 image for the decoder to write into, or a null one (the decoder
// then allocates as usual) when the image is small or the system says no.
QImage imageInLargePages(QSize size)
{
#ifdef __linux__
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const size_t length = size_t(bytesPerLine) * size_t(std::max(0, size.height()));
    if (length < kLargePagesFrom)
        return {};
    // One large page more, so that the pixels start on a large page.
    const size_t mapped = length + kLargePage;
    void *base = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return {};
    auto *pixels = reinterpret_cast<uchar *>((reinterpret_cast<std::uintptr_t>(base) + kLargePage - 1) & ~(kLargePage - 1));
    ::madvise(pixels, length, MADV_HUGEPAGE);
    struct Mapping {
        void *base;
        size_t length;
    };
    const auto unmap = [](void *info) {
        const auto *mapping = static_cast<Mapping *>(info);
        ::munmap(mapping->base, mapping->length);
        delete mapping;
    };
    return QImage(pixels, size.width(), size.height(), bytesPerLine, QImage::Format_RGB32, unmap,
                  new Mapping{base, mapped});
#else
    Q_UNUSED(size);
    return {};
#endif
}

QSize fitted(QSize size, int maxTextureSize)
{
    if (size.width() <= maxTextureSize && size.height() <= maxTextureSize)
        return size;
    const double scale = std::min(double(maxTextureSize) / size.width(), double(maxTextureSize) / size.height());
    return {std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale))};
}

QSize imageSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

// With the remainder dropped, so that the JPEG reader, which picks its DCT
// scale from the whole ratio, reaches the reduction.
QSize reduced(QSize size, int reduction)
{
    return {std::max(1, size.width() / reduction), std::max(1, size.height() / reduction)};
}

DecodedPanorama decode(const QByteArray &bytes, const QString &locator, int maxTextureSize, int reduction)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QString path = storedFilePath(locator);
    const QSize size = reader.size();
    if (!size.isValid())
        throw Error(QStringLiteral("The panorama %1 is not a readable image: %2").arg(path, reader.errorString()));
    const QSize fit = fitted(size, maxTextureSize);
    QSize target = reduced(fit, reduction);
    // larger than the decoders may allocate: the largest size they may
    while (qint64(target.width()) * target.height() * 4 > qint64(kImageDecodingLimitMb) << 20)
        target = reduced(fit, reduction *= 2);
    if (target != size)
        reader.setScaledSize(target);
    // The JPEG reader decodes into an image of the right size and format
    // that it is given; for any other it makes its own.
    QImage image = imageInLargePages(target);
    if (!reader.read(&image) || image.isNull())
        throw Error(QStringLiteral("The panorama %1 cannot be decoded: %2").arg(path, reader.errorString()));
    if (image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_RGB32);
    return {std::move(image), placePanorama(size, readGPanoCrop(bytes))};
}

bool sameShape(QSize a, QSize b)
{
    const double ratioA = double(a.width()) / a.height();
    const double ratioB = double(b.width()) / b.height();
    return std::abs(ratioA - ratioB) <= kShapeTolerance * ratioB;
}

// The thumbnail as the first picture of a panorama of `size` shown at
// `shown`: only a smaller picture of the whole image counts, so a cropped
// cover picture or a file declaring a huge image is passed over.
std::optional<QImage> thumbnailPicture(const QByteArray &thumbnail, QSize size, QSize shown)
{
    if (thumbnail.isEmpty())
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(thumbnail);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize thumbnailSize = reader.size();
    if (!thumbnailSize.isValid() || thumbnailSize.width() > shown.width() || thumbnailSize.height() > shown.height()
        || !sameShape(thumbnailSize, size))
        return std::nullopt;
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    if (image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_RGB32);
    return image;
}

} // namespace

QByteArray readPanoramaFile(const QString &locator)
{
    return readStoredFile(locator, QStringLiteral("panorama"));
}

DecodedPanorama decodePanorama(const QByteArray &bytes, const QString &locator, int maxTextureSize)
{
    return decode(bytes, locator, maxTextureSize, 1);
}

DecodedPanorama decodePanorama(const QString &locator, int maxTextureSize)
{
    return decodePanorama(readPanoramaFile(locator), locator, maxTextureSize);
}

std::optional<DecodedPanorama> decodeFirstPicture(const QByteArray &bytes, const QByteArray &thumbnail,
                                                  const QString &locator, int maxTextureSize)
{
    const QSize size = imageSize(bytes);
    // an unreadable image is the full decode's to report
    if (!size.isValid())
        return std::nullopt;
    const QSize shown = fitted(size, maxTextureSize);
    if (shown.width() <= kFirstPictureAboveWidth)
        return std::nullopt;
    if (std::optional<QImage> picture = thumbnailPicture(thumbnail, size, shown))
        return DecodedPanorama{std::move(*picture), placePanorama(size, readGPanoCrop(bytes))};
    return decode(bytes, locator, maxTextureSize, kFirstPictureReduction);
}

QByteArray readThumbnail(const QString &thumbnailLocator)
{
    if (thumbnailLocator.isEmpty())
        return {};
    try {
        return readStoredFile(thumbnailLocator, QStringLiteral("thumbnail"));
    } catch (const Error &) {
        // a missing thumbnail costs the first picture a scaled decode, nothing more
        return {};
    }
}

PreloadedPanorama preloadPanorama(const QString &locator, const QString &thumbnailLocator, int maxTextureSize)
{
    const QByteArray bytes = readPanoramaFile(locator);
    if (std::optional<DecodedPanorama> first = decodeFirstPicture(bytes, readThumbnail(thumbnailLocator), locator,
                                                                  maxTextureSize))
        return {std::move(*first), true};
    return {decodePanorama(bytes, locator, maxTextureSize), false};
}

} // namespace kavira
