/*
 * Draws the floor plans, the logo and the finishes sheet, and hand-builds a small PDF plus JPEG
 * and PNG encodings for the sample. Plan drawing maps metres to pixels through scaleOf and
 * toImage, which fit the model's shared extent inside a 70-pixel margin and centre it, so every
 * floor of one model at one size lands in the same frame. planX and planY expose that mapping as
 * fractions of the image size. renderPlan paints in layers: floors, walls, window and doorway
 * strokes over the walls, and stairs. Block-font text is drawn only after the first QPainter has
 * gone out of scope. makePdf writes the objects and a cross-reference table of their byte offsets.
 */
#include "sample/SamplePictures.h"

#include "sample/BlockFont.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kavira::sample {

namespace {

constexpr int kMargin = 70;
const QColor kWallInk(44, 46, 54);
const QColor kPaper(250, 249, 245);

double scaleOf(const SampleModel &model, QSize size)
{
    // Pixels per metre, taking the smaller of the two fits so the aspect ratio is kept. For
    // example, at 1300×900: (1160 / 13 = 89.2) versus (760 / 9 = 84.4) gives 84.4.
    return std::min((size.width() - 2.0 * kMargin) / (model.maxX - model.minX),
                    (size.height() - 2.0 * kMargin) / (model.maxY - model.minY));
}

QPointF toImage(const SampleModel &model, QSize size, double x, double y)
{
    const double s = scaleOf(model, size);
    // Splits the unused space evenly, centring the plan on the axis that has room to spare.
    const double offsetX = (size.width() - (model.maxX - model.minX) * s) / 2;
    const double offsetY = (size.height() - (model.maxY - model.minY) * s) / 2;
    return {offsetX + (x - model.minX) * s, offsetY + (y - model.minY) * s};
}

QColor roomFill(const Room &room)
{
    // Plank floors are lightened much more (165) than tile and stone floors (112).
    return QColor(room.floorColor).lighter(room.floor == FloorStyle::Planks ? 165 : 112);
}

} // namespace

double planX(const SampleModel &model, QSize size, double x)
{
    // x maps independently of y, so the y passed here has no effect.
    return toImage(model, size, x, 0).x() / size.width();
}

double planY(const SampleModel &model, QSize size, double y)
{
    return toImage(model, size, 0, y).y() / size.height();
}

QImage renderPlan(const SampleModel &model, const FloorPlan &floor, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kPaper);
    const double s = scaleOf(model, size);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Room floors.
        for (const Room &room : floor.rooms) {
            const QRectF rect(toImage(model, size, room.x0, room.y0), toImage(model, size, room.x1, room.y1));
            painter.fillRect(rect, roomFill(room));
        }
        // Walls, then openings cut into them.
        const double wall = 0.16 * s;
        painter.setPen(QPen(kWallInk, wall, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        for (const Room &room : floor.rooms)
            painter.drawRect(QRectF(toImage(model, size, room.x0, room.y0), toImage(model, size, room.x1, room.y1)));
        for (const Room &room : floor.rooms) {
            for (int side = 0; side < 4; ++side) {
                const bool horizontal = side == North || side == South;
                // The coordinate held constant along this side: y for north and south walls, x for
                // west and east walls.
                const double fixed = side == North ? room.y0 : side == South ? room.y1 : side == West ? room.x0 : room.x1;
                auto segment = [&](double from, double to) {
                    return horizontal ? QLineF(toImage(model, size, from, fixed), toImage(model, size, to, fixed))
                                      : QLineF(toImage(model, size, fixed, from), toImage(model, size, fixed, to));
                };
                for (const Window &window : room.windows[side]) {
                    // Each window is two strokes: a wide pale pane and a thin blue line along its
                    // middle.
                    painter.setPen(QPen(QColor(190, 220, 240), wall * 0.8, Qt::SolidLine, Qt::FlatCap));
                    painter.drawLine(segment(window.from, window.to));
                    painter.setPen(QPen(QColor(90, 130, 170), 2));
                    painter.drawLine(segment(window.from, window.to));
                }
                for (const Doorway &door : room.doorways[side]) {
                    // Repaints the wall across the doorway in the room's own fill at 1.1 times the
                    // wall width so no wall ink is left. Both rooms carry the doorway, so each
                    // side is covered. The flat cap makes the gap end exactly at from and to.
                    painter.setPen(QPen(roomFill(room), wall * 1.1, Qt::SolidLine, Qt::FlatCap));
                    painter.drawLine(segment(door.from, door.to));
                }
            }
        }
        // The stairs east of the doorway marked as stairs: treads and an arrow up.
        for (const Room &room : floor.rooms) {
            // Only stairwell openings (neighbour -1) on east walls get stairs. They are drawn
            // 0.1–2.6 m east of the wall, from 0.8 m before the opening to 0.3 m after it.
            for (const Doorway &door : room.doorways[East]) {
                if (door.neighbour >= 0)
                    continue;
                const QRectF stairs(toImage(model, size, room.x1 + 0.1, door.from - 0.8),
                                    toImage(model, size, room.x1 + 2.6, door.to + 0.3));
                painter.fillRect(stairs, QColor(226, 214, 196));
                painter.setPen(QPen(kWallInk, 2));
                painter.drawRect(stairs);
                // One tread line every 0.28 m, converted to pixels.
                for (double x = stairs.left(); x < stairs.right(); x += 0.28 * s)
                    painter.drawLine(QPointF(x, stairs.top()), QPointF(x, stairs.bottom()));
                painter.setPen(QPen(QColor(180, 60, 48), 4));
                painter.drawLine(QPointF(stairs.left() + 10, stairs.center().y()), QPointF(stairs.right() - 14, stairs.center().y()));
                QPainterPath head;
                head.moveTo(stairs.right() - 8, stairs.center().y());
                head.lineTo(stairs.right() - 28, stairs.center().y() - 12);
                head.lineTo(stairs.right() - 28, stairs.center().y() + 12);
                head.closeSubpath();
                painter.fillPath(head, QColor(180, 60, 48));
            }
        }
    }
    // Room names, the stairs, the floor's name, a north arrow and a scale bar.
    for (const Room &room : floor.rooms) {
        const QPointF centre = toImage(model, size, (room.x0 + room.x1) / 2, (room.y0 + room.y1) / 2);
        // Names are centred on each room's middle, truncated to whole pixels.
        BlockFont::drawCentred(image, int(centre.x()), int(centre.y()), room.name.toUpper(), 5, kWallInk);
    }
    BlockFont::draw(image, 24, 18, floor.name.toUpper(), 5, kWallInk);
    const int nx = size.width() - 60;
    BlockFont::drawCentred(image, nx, 30, QStringLiteral("\u2191"), 6, QColor(180, 60, 48));
    BlockFont::drawCentred(image, nx, 84, QStringLiteral("N"), 6, kWallInk);
    {
        QPainter painter(&image);
        const QPointF left(24, size.height() - 28);
        painter.setPen(QPen(kWallInk, 4));
        // The bar is 2 m long at plan scale, matching the "2 M" label drawn to its right.
        painter.drawLine(left, left + QPointF(2 * s, 0));
        painter.drawLine(left + QPointF(0, -8), left + QPointF(0, 8));
        painter.drawLine(left + QPointF(2 * s, -8), left + QPointF(2 * s, 8));
    }
    BlockFont::draw(image, 24 + int(2 * s) + 14, size.height() - 40, QStringLiteral("2 M"), 4, kWallInk);
    return image;
}

QImage renderLogo(int size)
{
    // A premultiplied ARGB format keeps the transparent corners around the rounded square.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every shape is laid out on a 16-unit grid, so the logo scales with `size`.
    const double u = size / 16.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(31, 111, 235));
    painter.drawRoundedRect(QRectF(u, u, 14 * u, 14 * u), 3 * u, 3 * u);
    QPainterPath house;
    house.moveTo(8 * u, 3.6 * u);
    house.lineTo(13 * u, 8 * u);
    house.lineTo(11.6 * u, 8 * u);
    house.lineTo(11.6 * u, 12.6 * u);
    house.lineTo(4.4 * u, 12.6 * u);
    house.lineTo(4.4 * u, 8 * u);
    house.lineTo(3 * u, 8 * u);
    house.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(house);
    painter.setBrush(QColor(31, 111, 235));
    painter.drawRoundedRect(QRectF(7 * u, 9.2 * u, 2 * u, 3.4 * u), 0.4 * u, 0.4 * u);
    painter.setBrush(QColor(255, 196, 64));
    painter.drawEllipse(QPointF(12.2 * u, 4.2 * u), 1.1 * u, 1.1 * u);
    return image;
}

QImage renderFinishes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(246, 244, 238));
    struct Swatch {
        const char *name;
        QColor colour;
    };
    const Swatch swatches[] = {{"OAK", QColor(176, 124, 78)}, {"WALNUT", QColor(104, 70, 44)},
                               {"SLATE", QColor(92, 98, 108)}, {"MARBLE", QColor(226, 222, 212)},
                               {"SAGE", QColor(110, 164, 116)}, {"BRASS", QColor(196, 160, 84)}};
    const int columns = 3;
    // Three columns and two rows within 40 px side margins, below a 110 px title band.
    const int cellW = (size.width() - 80) / columns;
    const int cellH = (size.height() - 160) / 2;
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The count of 6 must match the swatches array.
        for (int i = 0; i < 6; ++i) {
            // Each cell is inset 12 px, and 70 px is left at the bottom for the label.
            const QRect cell(40 + (i % columns) * cellW + 12, 110 + (i / columns) * cellH + 12, cellW - 24, cellH - 70);
            painter.setPen(Qt::NoPen);
            painter.setBrush(swatches[i].colour);
            painter.drawRoundedRect(cell, 18, 18);
            painter.setBrush(swatches[i].colour.lighter(118));
            // A lighter square in each swatch's top-left quarter.
            painter.drawRoundedRect(cell.adjusted(18, 18, -cell.width() / 2, -cell.height() / 2), 10, 10);
        }
    }
    BlockFont::draw(image, 52, 40, QStringLiteral("KITCHEN FINISHES"), 6, QColor(34, 34, 40));
    for (int i = 0; i < 6; ++i) {
        BlockFont::drawCentred(image, 40 + (i % columns) * cellW + cellW / 2, 110 + (i / columns) * cellH + cellH - 32,
                               QString::fromLatin1(swatches[i].name), 4, QColor(34, 34, 40));
    }
    return image;
}

QByteArray makePdf(const QString &title, const QList<QStringList> &pages)
{
    auto escape = [](const QString &text) {
        QByteArray out;
        for (QChar c : text) {
            // Characters outside ASCII become '?', so every character is one byte. Parentheses and
            // backslashes are escaped because they delimit PDF literal strings.
            const char ascii = c.unicode() < 128 ? char(c.unicode()) : '?';
            if (ascii == '(' || ascii == ')' || ascii == '\\')
                out += '\\';
            out += ascii;
        }
        return out;
    };
    // Objects: 1 catalogue, 2 page tree, 3 font, then a page and its content
    // stream for each page.
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        {},
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray kids;
    for (qsizetype page = 0; page < pages.size(); ++page) {
        // Page k (counting from 0) gets objects 4 + 2k and 5 + 2k, so the first page uses objects
        // 4 and 5.
        const QByteArray pageObject = QByteArray::number(objects.size() + 1);
        const QByteArray contentObject = QByteArray::number(objects.size() + 2);
        kids += pageObject + " 0 R ";
        // PDF y runs upward from the bottom of a 595×842 page. The title sits at 770, and the
        // lines start at 730 and are placed 18 points apart without wrapping.
        QByteArray content = "BT /F1 22 Tf 72 770 Td (" + escape(title) + ") Tj ET\n";
        int y = 730;
        for (const QString &line : pages[page]) {
            content += "BT /F1 12 Tf 72 " + QByteArray::number(y) + " Td (" + escape(line) + ") Tj ET\n";
            y -= 18;
        }
        content += "BT /F1 10 Tf 72 48 Td (" + escape(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size()))
                   + ") Tj ET\n";
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> "
                   "/Contents " + contentObject + " 0 R >>";
        // The length is the content's byte count, which equals its character count because escape
        // yields one byte per character.
        objects << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(pages.size()) + " >>";

    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Records the byte offset at which each "N 0 obj" header starts, which the xref table
        // lists.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table covers object 0, the head of the free list, plus one 10-digit offset per object,
    // so both its count and /Size are objects + 1.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray encodeJpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    // Returns an empty array when the writer fails.
    if (!writer.write(image))
        return {};
    return bytes;
}

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // As with JPEG, a failed write returns an empty array.
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace kavira::sample
