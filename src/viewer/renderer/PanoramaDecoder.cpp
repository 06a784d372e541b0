#include "viewer/renderer/PanoramaDecoder.h"

#include "core/Error.h"
#include "library/StoredFile.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace kavira {

namespace {

// Below this width a full decode is quick enough to wait for.
constexpr int kPreviewAboveWidth = 4096;
constexpr int kPreviewReduction = 2;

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
    const QSize target = fitted(size, maxTextureSize) / reduction;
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

std::optional<DecodedPanorama> decodePanoramaPreview(const QByteArray &bytes, const QString &locator,
                                                     int maxTextureSize)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer).size();
    if (size.isValid() && fitted(size, maxTextureSize).width() <= kPreviewAboveWidth)
        return std::nullopt;
    return decode(bytes, locator, maxTextureSize, kPreviewReduction);
}

PreloadedPanorama preloadPanorama(const QString &locator, int maxTextureSize)
{
    const QByteArray bytes = readPanoramaFile(locator);
    if (std::optional<DecodedPanorama> preview = decodePanoramaPreview(bytes, locator, maxTextureSize))
        return {std::move(*preview), true};
    return {decodePanorama(bytes, locator, maxTextureSize), false};
}

} // namespace kavira
