#include "viewer/renderer/PanoramaLoader.h"

#include "core/Error.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace kavira {

PanoramaLoader::PanoramaLoader(int maxTextureSize, QObject *parent)
    : QObject(parent), m_maxTextureSize(maxTextureSize)
{
}

QCoro::Task<std::optional<LoadedPanorama>> PanoramaLoader::load(QString locator, QString thumbnail)
{
    const quint64 id = ++m_latest;
    const int textureLimit = m_maxTextureSize;
    const QPointer<PanoramaLoader> self(this);
    // after every wait: gone or overtaken ends quietly
    const auto superseded = [&] { return !self || id != m_latest; };

    std::optional<PreloadedPanorama> preloaded;
    if (std::optional<QFuture<PreloadedPanorama>> ahead = takePreloaded(locator)) {
        try {
            // perhaps still decoding, but never decoded twice
            preloaded = co_await *ahead;
        } catch (const Error &) {
            // loaded again below, so that the failure is this load's own
        }
        if (superseded())
            co_return std::nullopt;
    }
    LoadedPanorama loaded{id, {}, {}};
    try {
        if (preloaded) {
            // what a switch shows first is there already; only the full
            // decode of a large image is still to come
            loaded.decoded = std::move(preloaded->decoded);
            if (preloaded->firstPicture)
                loaded.sharper = QtConcurrent::run([locator, textureLimit] { return decodePanorama(locator, textureLimit); });
            co_return loaded;
        }
        const QByteArray bytes = co_await QtConcurrent::run(readPanoramaFile, locator);
        if (superseded())
            co_return std::nullopt;
        // The full decode starts at the same time, on the other core, and
        // keeps it while the first picture is shown. Queued second, so that
        // with one worker free the quick first picture goes ahead of it.
        auto picking = QtConcurrent::run([bytes, thumbnail, locator, textureLimit] {
            return decodeFirstPicture(bytes, readThumbnail(thumbnail), locator, textureLimit);
        });
        QFuture<DecodedPanorama> full = QtConcurrent::run([bytes, locator, textureLimit] {
            return decodePanorama(bytes, locator, textureLimit);
        });
        std::optional<DecodedPanorama> first = co_await picking;
        if (superseded())
            co_return std::nullopt;
        // (no co_await inside ?: — g++ 12 miscompiles it)
        if (first) {
            loaded.decoded = std::move(*first);
            loaded.sharper = full;
        } else {
            loaded.decoded = co_await full;
        }
    } catch (const Error &) {
        if (superseded())
            co_return std::nullopt;
        throw;
    }
    if (superseded())
        co_return std::nullopt;
    co_return loaded;
}

QFuture<void> PanoramaLoader::preload(const QString &locator, const QString &thumbnail)
{
    for (const auto &[held, load] : std::as_const(m_preloaded)) {
        if (held == locator)
            return QFuture<void>(load);
    }
    if (locator.isEmpty())
        return QtFuture::makeReadyFuture();
    if (m_preloaded.size() >= kPreloadCapacity)
        m_preloaded.removeFirst();
    const QFuture<PreloadedPanorama> load = QtConcurrent::run(preloadPanorama, locator, thumbnail, m_maxTextureSize);
    m_preloaded.append({locator, load});
    return QFuture<void>(load);
}

QStringList PanoramaLoader::preloadedLocators() const
{
    QStringList locators;
    for (const auto &entry : m_preloaded)
        locators.append(entry.first);
    return locators;
}

std::optional<QFuture<PreloadedPanorama>> PanoramaLoader::takePreloaded(const QString &locator)
{
    for (qsizetype i = 0; i < m_preloaded.size(); ++i) {
        if (m_preloaded[i].first == locator)
            return m_preloaded.takeAt(i).second;
    }
    return std::nullopt;
}

} // namespace kavira
