/*
 * Paints a test panorama in layers over an equirectangular grid. First each column is filled with
 * a hue that depends on its yaw. Then seeded noise is added to every pixel. Next come grid lines
 * every 10° of yaw and every 30° of pitch. Last, yaw labels are drawn at the horizon and pitch
 * labels beside the centre column. Column x maps to yaw (x / width − 0.5) · 360 and row y to pitch
 * (0.5 − y / height) · 180. The lambdas used for the lines invert these mappings. With the fixed
 * seed, the same size always gives the same image.
 */
#include "TestPanorama.h"

#include <QPainter>
#include <QRandomGenerator>

namespace kavira {

QImage makeTestPanorama(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    const int width = size.width();
    const int height = size.height();
    for (int x = 0; x < width; ++x) {
        // Column 0 is yaw −180 and the middle column is yaw 0. The hue wraps the yaw into 0..360,
        // so yaw 0 gives hue 0 and yaw −180 gives hue 0.5.
        const double yaw = (double(x) / width - 0.5) * 360.0;
        const QColor colour = QColor::fromHsvF(std::fmod(yaw + 360.0, 360.0) / 360.0, 0.45, 0.75);
        for (int y = 0; y < height; ++y)
            image.setPixel(x, y, colour.rgb());
    }
    // With seed 7 the grain is the same on every run. Each pixel shifts by −12 to +11 on all three
    // channels, clamped to 0..255.
    QRandomGenerator grain(7);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(grain.bounded(24)) - 12;
            const QRgb pixel = line[x];
            line[x] = qRgb(qBound(0, qRed(pixel) + noise, 255), qBound(0, qGreen(pixel) + noise, 255),
                           qBound(0, qBlue(pixel) + noise, 255));
        }
    }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // For example, yaw 90 falls at 0.75 · width, and pitch 30 falls at (0.5 − 1/6) · height, which
    // is height / 3.
    const auto xForYaw = [&](double yaw) { return (0.5 + yaw / 360.0) * width; };
    const auto yForPitch = [&](double pitch) { return (0.5 - pitch / 180.0) * height; };
    // The lines are width / 1000 wide and centred on their column. Multiples of 90° are drawn
    // white, and the others in translucent black.
    for (int yaw = -180; yaw < 180; yaw += 10)
        painter.fillRect(QRectF(xForYaw(yaw) - width / 2000.0, 0, width / 1000.0, height),
                         yaw % 90 == 0 ? Qt::white : QColor(0, 0, 0, 120));
    for (int pitch = -60; pitch <= 60; pitch += 30)
        painter.fillRect(QRectF(0, yForPitch(pitch) - height / 1000.0, width, height / 500.0),
                         pitch == 0 ? Qt::white : QColor(0, 0, 0, 120));
    QFont font;
    font.setPixelSize(height / 14);
    font.setBold(true);
    painter.setFont(font);
    for (int yaw = -180; yaw < 180; yaw += 45) {
        // Negative yaws are shown as 0..359, so −90 is labelled 270°.
        const QString text = QStringLiteral("%1°").arg(yaw < 0 ? yaw + 360 : yaw);
        // A box half the image height wide, centred on the column just below the horizon. A black
        // copy of the text is drawn first, slightly offset down and right, as a shadow behind the
        // white text.
        const QRectF box(xForYaw(yaw) - height / 4.0, yForPitch(0) + height / 60.0, height / 2.0, height / 10.0);
        painter.setPen(Qt::black);
        painter.drawText(box.translated(height / 400.0, height / 400.0), Qt::AlignCenter, text);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, text);
    }
    font.setPixelSize(height / 30);
    painter.setFont(font);
    for (int pitch = -60; pitch <= 60; pitch += 30) {
        if (pitch == 0)
            continue;
        // The pitch labels sit at yaw 2°, just right of the centre line. The horizon is skipped
        // because the yaw labels already mark it.
        painter.drawText(QPointF(xForYaw(2), yForPitch(pitch) - height / 200.0), QStringLiteral("%1°").arg(pitch));
    }
    return image;
}

} // namespace kavira
