#pragma once

#include "viewer/renderer/PanoramaMarker.h"

#include <QAbstractListModel>
#include <QPointF>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace kavira {

// The markers of the panorama view as QML draws them: what each shows and
// where its anchor stands on screen now. The view moves the anchors with
// every change of the camera, before the frame that shows that camera. Each
// delegate reports the shape it draws, so that a press can be told to land
// on a marker, and on its bubble.
//
// A panel over the view (the mini-map) may cover part of it: an arrow whose
// place falls under it stands just above the panel's top edge instead, in
// sight and under the pointer, since an arrow nobody can reach leads nowhere.
// Hotspots stay where they are: they are found by looking round.
class MarkerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The panorama view owns its markers.")
    Q_PROPERTY(QRectF coveredArea READ coveredArea WRITE setCoveredArea NOTIFY coveredAreaChanged)
public:
    enum Role { IdRole = Qt::UserRole + 1, GlyphRole, LabelRole, ArrowRole, AnchorRole, ShownRole, DarkGlyphRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setMarkers(const QList<PanoramaMarker> &markers);

    // The part of the view a panel covers, in view coordinates; empty for none.
    QRectF coveredArea() const { return m_covered; }
    void setCoveredArea(const QRectF &area);
    const QList<PanoramaMarker> &markers() const { return m_markers; }

    // Places every marker: its anchor in view coordinates, or nothing when it
    // is out of view.
    template <typename Place>
    void place(Place &&anchorOf)
    {
        if (m_markers.isEmpty())
            return;
        for (qsizetype i = 0; i < m_markers.size(); ++i)
            m_shapes[i].anchor = anchorOf(m_markers[i]);
        anchorsMoved();
    }

    // What the delegate of `row` draws: the size of its bubble and label,
    // centred on the anchor, and its bubble within that.
    Q_INVOKABLE void setShape(int row, QSizeF size, QRectF bubble);
    // The keyboard selects the marker of `row`, as a press on it would.
    Q_INVOKABLE void activate(int row);

    // The marker shown at a point of the view, the one drawn last where
    // markers overlap; nothing off every marker.
    std::optional<qsizetype> markerAt(QPointF point) const;
    // Where a shown marker's bubble and label, and its bubble alone, stand in
    // the view; empty while it is hidden or not yet drawn.
    QRectF area(qsizetype row) const;
    QRectF bubbleArea(qsizetype row) const;
    // The same for the marker `id`, where tests and tools click it; empty
    // when no marker has that id.
    QRectF areaOf(const QString &id) const;
    QRectF bubbleOf(const QString &id) const;

signals:
    void coveredAreaChanged();
    void activated(const kavira::PanoramaMarker &marker);

private:
    std::optional<qsizetype> rowOf(const QString &id) const;
    // Where the marker of `row` is drawn: its place, or above the covered area.
    std::optional<QPointF> shownAnchor(qsizetype row) const;
    void anchorsMoved();

    struct Shape {
        std::optional<QPointF> anchor;
        QSizeF size;
        QRectF bubble;
    };

    QList<PanoramaMarker> m_markers;
    QList<Shape> m_shapes;
    QRectF m_covered;
};

} // namespace kavira
