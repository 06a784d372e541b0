#pragma once

#include "viewer/renderer/PanoramaDecoder.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

namespace kavira {

// What a switch shows first, and for a large image the full decode that
// replaces it once ready.
struct LoadedPanorama {
    // tells this load's panorama from any other on screen
    quint64 id = 0;
    DecodedPanorama decoded;
    std::optional<QFuture<DecodedPanorama>> sharper;
};

// Reads and decodes panoramas on worker threads for the panorama view, and
// holds the few loaded ahead of a switch. Knows nothing of GL or windows: the
// largest texture side is given.
class PanoramaLoader : public QObject {
public:
    // Panoramas loaded ahead that are held at once: a first picture each for
    // large images, a few MB.
    static constexpr int kPreloadCapacity = 3;

    explicit PanoramaLoader(int maxTextureSize, QObject *parent = nullptr);

    // Loads what a switch to `locator` shows first, taking a load held ahead
    // when there is one. A large image comes as its first picture (the
    // thumbnail at `thumbnail`, when there is one of the panorama's shape,
    // else an eighth-size decode), with the full decode, started at the same
    // time, following. Every call supersedes the load before it: that one
    // ends with nothing, as it does when the loader goes away. Throws
    // kavira::Error when the panorama cannot be loaded; a thumbnail that
    // cannot is passed over.
    QCoro::Task<std::optional<LoadedPanorama>> load(QString locator, QString thumbnail = {});
    // The id of the latest load.
    quint64 latest() const { return m_latest; }

    // Reads and decodes a panorama ahead of a switch to it, so that the
    // switch starts without waiting for a decode. At most kPreloadCapacity
    // are held, the oldest let go first, and each is handed to the one load
    // that takes it: a later load of the same file reads it again. The future
    // ends when the load has (also for one already held); a load that fails
    // is left for the switch to report.
    QFuture<void> preload(const QString &locator, const QString &thumbnail = {});
    // The locators of the loads held, oldest first.
    QStringList preloadedLocators() const;

private:
    std::optional<QFuture<PreloadedPanorama>> takePreloaded(const QString &locator);

    int m_maxTextureSize;
    quint64 m_latest = 0;
    QList<std::pair<QString, QFuture<PreloadedPanorama>>> m_preloaded;
};

} // namespace kavira
