#pragma once

#include "viewer/renderer/PanoramaMarker.h"

#include <QAbstractListModel>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace kavira {

// The markers of the panorama view as QML draws them: what each shows and
// where its anchor stands on screen now. The view moves the anchors with
// every change of the camera, before the frame that shows that camera.
class MarkerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The panorama view owns its markers.")
public:
    enum Role { IdRole = Qt::UserRole + 1, GlyphRole, LabelRole, ArrowRole, AnchorRole, ShownRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setMarkers(const QList<PanoramaMarker> &markers);
    const QList<PanoramaMarker> &markers() const { return m_markers; }

    // Places every marker: its anchor in view coordinates, or nothing when it
    // is out of view.
    template <typename Place>
    void place(Place &&anchorOf)
    {
        if (m_markers.isEmpty())
            return;
        for (qsizetype i = 0; i < m_markers.size(); ++i)
            m_anchors[i] = anchorOf(m_markers[i]);
        emit dataChanged(index(0), index(int(m_markers.size()) - 1), {AnchorRole, ShownRole});
    }

private:
    QList<PanoramaMarker> m_markers;
    QList<std::optional<QPointF>> m_anchors;
};

} // namespace kavira
