#pragma once

#include "viewer/tour/TourData.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace kavira {

struct ViewerStrings;

// The dots of the mini-map: the visible positions of the floor it shows, in
// tour order, each with its place on the plan (fractions from the plan's top
// left corner, in every language) and whether it is the current position.
class MapDotModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The mini-map makes its dots.")
public:
    enum Role { PositionIdRole = Qt::UserRole + 1, NameRole, XRole, YRole, CurrentRole, LabelRole };

    explicit MapDotModel(const ViewerStrings &strings, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setPositions(const QList<TourPosition> &positions, const QString &currentId);
    void setCurrent(const QString &currentId);
    const QList<TourPosition> &positions() const { return m_positions; }

private:
    const ViewerStrings &m_strings;
    QList<TourPosition> m_positions;
    QString m_current;
};

} // namespace kavira
