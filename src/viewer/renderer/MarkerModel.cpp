#include "viewer/renderer/MarkerModel.h"

namespace kavira {

int MarkerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_markers.size());
}

QVariant MarkerModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PanoramaMarker &marker = m_markers[index.row()];
    const std::optional<QPointF> &anchor = m_anchors[index.row()];
    switch (role) {
    case IdRole: return marker.id;
    case GlyphRole: return marker.content.glyph;
    case LabelRole: return marker.content.label;
    case ArrowRole: return marker.content.style == MarkerContent::Style::Arrow;
    case AnchorRole: return anchor.value_or(QPointF());
    case ShownRole: return anchor.has_value();
    default: return {};
    }
}

QHash<int, QByteArray> MarkerModel::roleNames() const
{
    return {{IdRole, "markerId"}, {GlyphRole, "glyph"},   {LabelRole, "label"},
            {ArrowRole, "arrow"}, {AnchorRole, "anchor"}, {ShownRole, "shown"}};
}

void MarkerModel::setMarkers(const QList<PanoramaMarker> &markers)
{
    beginResetModel();
    m_markers = markers;
    m_anchors = QList<std::optional<QPointF>>(markers.size());
    endResetModel();
}

} // namespace kavira
