#pragma once

#include "i18n/LibraryStrings.h"

#include <QQuickAsyncImageProvider>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <memory>

namespace kavira {

// Serves the card covers to QML as image://covers/{id}, the URL that
// coverImageSource makes of a locator the store gave. Each cover is decoded on a worker
// thread, at the size the card shows it and cropped to fill it, so neither the
// UI thread nor the memory pays for the full picture. Serves files inside the
// data directory and the demo store's in-memory files, nothing else.
class CoverImageProvider : public QQuickAsyncImageProvider {
public:
    static inline const QString kProviderId = QStringLiteral("covers");

    // The table of the language the screen shows, which names a failure;
    // the application switches it while the decoders run.
    using CurrentStrings = std::atomic<const LibraryStrings *>;

    // An empty data directory serves in-memory files only.
    CoverImageProvider(QString dataDirectory, std::shared_ptr<const CurrentStrings> strings);
    ~CoverImageProvider() override;

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

private:
    QString m_dataDirectory;
    std::shared_ptr<const CurrentStrings> m_strings;
    QThreadPool m_decoders;
};

// The URL a QML Image loads a cover from. The locator is encoded so that the
// URL holds it safely whatever it contains; the stamp tells apart the
// pictures one locator shows over time (a re-imported property writes its
// cover to the same file), which QML would otherwise take from its cache.
QString coverImageSource(const QString &locator, const QString &stamp);

// The picture, scaled to cover `size` and cropped to it about the centre;
// the whole picture when the size is not valid. Null when it cannot be read.
QImage decodeCover(const QString &locator, const QSize &size, const QString &dataDirectory);

} // namespace kavira
