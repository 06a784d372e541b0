#include "PanoramaCheck.h"

#include "core/Error.h"
#include "library/StoredFile.h"
#include "viewer/tour/TourGeometry.h"
#include "ui/ImageDecodingLimit.h"

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>

namespace kavira::cli {

namespace {

constexpr int kCheckReduction = 8;

// A panorama the viewer shows, with the positions that show it.
struct ShownPanorama {
    QString id;
    QString locator;
    QStringList positions;
};

QList<ShownPanorama> shownPanoramas(const TourData &data)
{
    QHash<QString, QStringList> positionsOf;
    for (const TourPosition &position : visiblePositions(data))
        positionsOf[position.panoramaId] << QStringLiteral("%1 \"%2\"").arg(position.id, position.name);
    QList<ShownPanorama> shown;
    for (const TourPanorama &panorama : data.panoramas) {
        const bool listed = std::any_of(shown.cbegin(), shown.cend(),
                                        [&](const ShownPanorama &entry) { return entry.id == panorama.id; });
        // the first panorama of an id is the one the viewer finds
        if (positionsOf.contains(panorama.id) && !listed)
            shown.append({panorama.id, panorama.url, positionsOf.value(panorama.id)});
    }
    return shown;
}

// Why the panorama cannot be shown, or nothing when it can.
QString problemOf(const ShownPanorama &panorama)
{
    QString why;
    try {
        QByteArray bytes = readStoredFile(panorama.locator, QStringLiteral("panorama"));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        QImage image;
        if (!size.isValid()) {
            // the readers say little more than "Unknown error" here
            why = QStringLiteral("it is not a readable image");
        } else {
            reader.setScaledSize({std::max(1, size.width() / kCheckReduction),
                                  std::max(1, size.height() / kCheckReduction)});
            if (!reader.read(&image) || image.isNull())
                why = QStringLiteral("it cannot be decoded (%1)").arg(reader.errorString());
        }
    } catch (const Error &error) {
        why = error.message();
    }
    if (why.isEmpty())
        return {};
    return QStringLiteral("panorama %1 of %2 cannot be shown: %3")
        .arg(panorama.id, panorama.positions.join(QStringLiteral(", ")), why);
}

} // namespace

QCoro::Task<QStringList> undecodablePanoramas(TourData data)
{
    const QList<ShownPanorama> shown = shownPanoramas(data);
    if (shown.isEmpty())
        co_return QStringList();
    limitImageDecoding();
    // the decoders' own warnings about a broken file would only repeat the problem
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio*=false"));
    QFuture<QString> checking = QtConcurrent::mapped(shown, problemOf);
    co_await qCoro(checking).waitForFinished();
    QStringList problems = checking.results();
    problems.removeAll(QString());
    co_return problems;
}

} // namespace kavira::cli
