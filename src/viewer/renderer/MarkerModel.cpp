/*
 * Exposes markers to QML as a list model whose anchor and shown roles come from per-row Shape
 * records. place() fills the anchors, delegates report their sizes through setShape(), and
 * shownAnchor() derives the drawn position, lifting arrows that meet the covered area.
 * setMarkers() keeps m_markers and m_shapes the same length. Every geometry query goes through
 * shownAnchor, so hit tests match what is drawn.
 */
#include "viewer/renderer/MarkerModel.h"

#include "viewer/renderer/MarkerGlyphs.h"

#include <cmath>

namespace kavira {

int MarkerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_markers.size());
}

QVariant MarkerModel::data(const QModelIndex &index, int role) const
{
    // Rejects indices from other models or out of range, so the row lookups below stay in bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PanoramaMarker &marker = m_markers[index.row()];
    const std::optional<QPointF> anchor = shownAnchor(index.row());
    switch (role) {
    case IdRole: return marker.id;
    case GlyphRole: return marker.content.glyph;
    case LabelRole: return marker.content.label;
    case ArrowRole: return marker.content.style == MarkerContent::Style::Arrow;
    case AnchorRole: return anchor.value_or(QPointF());
    case ShownRole: return anchor.has_value();
    // an arrow's glyph is white on blue
    case DarkGlyphRole:
        return marker.content.style == MarkerContent::Style::Hotspot && isDarkGlyph(marker.content.glyph);
    default: return {};
    }
}

QHash<int, QByteArray> MarkerModel::roleNames() const
{
    return {{IdRole, "markerId"}, {GlyphRole, "glyph"},   {LabelRole, "label"},         {ArrowRole, "arrow"},
            {AnchorRole, "anchor"},  {ShownRole, "shown"}, {DarkGlyphRole, "darkGlyph"}};
}

void MarkerModel::setMarkers(const QList<PanoramaMarker> &markers)
{
    beginResetModel();
    m_markers = markers;
    // Shapes are reset along with the markers, so every row is hidden until place() sets its
    // anchor and unsized until its delegate calls setShape.
    m_shapes = QList<Shape>(markers.size());
    endResetModel();
}

void MarkerModel::setCoveredArea(const QRectF &area)
{
    if (area == m_covered)
        return;
    m_covered = area;
    anchorsMoved();
    emit coveredAreaChanged();
}

void MarkerModel::anchorsMoved()
{
    if (!m_markers.isEmpty())
        emit dataChanged(index(0), index(int(m_markers.size()) - 1), {AnchorRole, ShownRole});
}

void MarkerModel::setShape(int row, QSizeF size, QRectF bubble)
{
    if (row < 0 || row >= m_shapes.size())
        return;
    // Only an arrow's lifted position depends on its size, and only while a panel covers part of
    // the view; any other size change leaves every anchor as it was.
    const bool moves = size != m_shapes[row].size && m_markers[row].content.style == MarkerContent::Style::Arrow
                       && !m_covered.isEmpty();
    m_shapes[row].size = size;
    m_shapes[row].bubble = bubble;
    // how far an arrow steps out from under the panel depends on its size
    if (moves)
        emit dataChanged(index(int(row)), index(int(row)), {AnchorRole});
}

void MarkerModel::activate(int row)
{
    if (row >= 0 && row < m_markers.size() && shownAnchor(row))
        emit activated(m_markers[row]);
}

std::optional<QPointF> MarkerModel::shownAnchor(qsizetype row) const
{
    const Shape &shape = m_shapes.at(row);
    if (!shape.anchor || m_covered.isEmpty() || m_markers[row].content.style != MarkerContent::Style::Arrow)
        return shape.anchor;
    const QSizeF size = shape.size;
    const QRectF block(shape.anchor->x() - size.width() / 2, shape.anchor->y() - size.height() / 2, size.width(),
                       size.height());
    // Otherwise the arrow keeps its x and is lifted. With the panel's top at 500 and a block 60
    // high, y becomes floor(500 - 1 - 30) = 469, so the block's bottom lands at 499.
    if (!block.intersects(m_covered) && !m_covered.contains(*shape.anchor))
        return shape.anchor;
    // its bottom one pixel clear of the panel's top edge, rounded as drawn
    return QPointF(shape.anchor->x(), std::floor(m_covered.top() - 1 - size.height() / 2));
}

QRectF MarkerModel::area(qsizetype row) const
{
    const Shape &shape = m_shapes.at(row);
    const std::optional<QPointF> anchor = shownAnchor(row);
    // A row that is placed but not yet reported by its delegate has an empty size, so it counts as
    // absent for hit tests.
    if (!anchor || shape.size.isEmpty())
        return {};
    // placed as the delegate places itself: centred, on whole pixels
    return {std::round(anchor->x() - shape.size.width() / 2), std::round(anchor->y() - shape.size.height() / 2),
            shape.size.width(), shape.size.height()};
}

QRectF MarkerModel::bubbleArea(qsizetype row) const
{
    const QRectF block = area(row);
    return block.isEmpty() ? QRectF() : m_shapes.at(row).bubble.translated(block.topLeft());
}

std::optional<qsizetype> MarkerModel::rowOf(const QString &id) const
{
    for (qsizetype row = 0; row < m_markers.size(); ++row) {
        if (m_markers[row].id == id)
            return row;
    }
    return std::nullopt;
}

QRectF MarkerModel::areaOf(const QString &id) const
{
    const std::optional<qsizetype> row = rowOf(id);
    return row ? area(*row) : QRectF();
}

QRectF MarkerModel::bubbleOf(const QString &id) const
{
    const std::optional<qsizetype> row = rowOf(id);
    return row ? bubbleArea(*row) : QRectF();
}

std::optional<qsizetype> MarkerModel::markerAt(QPointF point) const
{
    // Searched from the last row, which is drawn on top, so overlapping markers resolve to the
    // visible one.
    for (qsizetype row = m_shapes.size() - 1; row >= 0; --row) {
        if (area(row).contains(point))
            return row;
    }
    return std::nullopt;
}

} // namespace kavira
