/*
 * Loads a floor plan off the UI thread and paints it with rounded corners. setSource clears the
 * image, raises a generation counter and starts the load; loadPlan reads and decodes on
 * QtConcurrent's pool. The load drops its result if the source has changed in the meantime. paint
 * rescales the decoded image only when the item's size in device pixels changes.
 */
#include "viewer/PlanImage.h"

#include "core/Error.h"
#include "core/OwnerTie.h"
#include "library/StoredFile.h"

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace kavira {

namespace {

// A plan is drawn at most full-screen: a larger image is decoded smaller.
constexpr int kLargestDecodedSide = 2560;

struct LoadedPlan {
    QImage image;
    QSize naturalSize;
};

LoadedPlan loadPlan(const QString &locator)
{
    QByteArray bytes = readStoredFile(locator, QStringLiteral("plan"));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // QImageReader reports the size from the header, so the natural size is known before anything
    // is decoded.
    const QSize natural = reader.size();
    if (!natural.isValid() || natural.isEmpty())
        throw Error(QStringLiteral("The plan %1 is not a readable image: %2").arg(locator, reader.errorString()));
    // Example: a 5120×3200 plan is decoded at 2560×1600, while naturalSize stays 5120×3200.
    if (std::max(natural.width(), natural.height()) > kLargestDecodedSide)
        reader.setScaledSize(natural.scaled(kLargestDecodedSide, kLargestDecodedSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        throw Error(QStringLiteral("The plan %1 cannot be decoded: %2").arg(locator, reader.errorString()));
    // Premultiplied ARGB is the format QPainter draws most directly.
    return {image.convertToFormat(QImage::Format_ARGB32_Premultiplied), natural};
}

} // namespace

PlanImage::PlanImage(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void PlanImage::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    // Each source gets a new generation. A load that finishes for an older one sees the mismatch
    // and is dropped, so a slow earlier plan cannot replace a later one.
    const quint64 generation = ++m_generation;
    m_image = {};
    m_scaled = {};
    m_naturalSize = {};
    // Cleared before the new load, so the old plan is neither drawn nor sized while the new one
    // loads.
    setImplicitSize(0, 0);
    update();
    if (source.isEmpty()) {
        setStatus(Status::Null);
        return;
    }
    setStatus(Status::Loading);
    load(source, generation);
}

QCoro::Task<> PlanImage::load(QString source, quint64 generation)
{
    LoadedPlan plan;
    bool loaded = true;
    try {
        QFuture<LoadedPlan> loading = QtConcurrent::run(loadPlan, source);
        plan = co_await tiedTo(this, std::move(loading));
    } catch (const Error &) {
        // not reported: the alternative text stands in its place
        loaded = false;
    }
    // Checked before the failure as well: a superseded load that fails must not put the current
    // source into Error.
    if (generation != m_generation)
        co_return;
    if (!loaded) {
        setStatus(Status::Error);
        co_return;
    }
    m_image = std::move(plan.image);
    m_naturalSize = plan.naturalSize;
    setImplicitSize(m_naturalSize.width(), m_naturalSize.height());
    setStatus(Status::Ready);
    update();
}

void PlanImage::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void PlanImage::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void PlanImage::setBackground(const QColor &background)
{
    if (background == m_background)
        return;
    m_background = background;
    emit backgroundChanged();
    update();
}

void PlanImage::paint(QPainter *painter)
{
    const QRectF area = boundingRect();
    if (m_image.isNull() || area.isEmpty())
        return;
    // Example: a 200×100 item at ratio 2 is scaled to 400×200 pixels, and the brush transform
    // scales it back by 1/2 to fill the item in logical units.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (area.size() * ratio).toSize();
    // Comparing sizes keeps the costly smooth scaling out of repaints that do not resize the item.
    if (m_scaled.size() != pixels)
        m_scaled = m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Filled rather than clipped, so that the rounded corners are smooth.
    QBrush picture(m_scaled);
    picture.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_background);
    // The background is drawn first in the same rounded shape, so it shows through transparent
    // parts of the plan.
    painter->drawRoundedRect(area, m_radius, m_radius);
    painter->setBrush(picture);
    painter->drawRoundedRect(area, m_radius, m_radius);
}

} // namespace kavira
