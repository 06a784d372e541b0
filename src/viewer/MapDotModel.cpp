/*
 * Lists the mini-map dots for QML. setPositions replaces the whole list with a model reset, while
 * setCurrent only re-announces CurrentRole for every row. Each row's label is built from strings
 * held by reference, which must outlive the model.
 */
#include "viewer/MapDotModel.h"

#include "i18n/ViewerStrings.h"

namespace kavira {

MapDotModel::MapDotModel(const ViewerStrings &strings, QObject *parent)
    : QAbstractListModel(parent), m_strings(strings)
{
}

int MapDotModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_positions.size());
}

QVariant MapDotModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes and any index that has a parent.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TourPosition &position = m_positions[index.row()];
    switch (role) {
    case PositionIdRole: return position.id;
    case NameRole: return position.name;
    case XRole: return position.x;
    case YRole: return position.y;
    // Computed on each read, so setCurrent needs no per-row state.
    case CurrentRole: return position.id == m_current;
    case LabelRole: return m_strings.goTo(position.name);
    default: return {};
    }
}

QHash<int, QByteArray> MapDotModel::roleNames() const
{
    return {{PositionIdRole, "positionId"}, {NameRole, "name"},       {XRole, "planX"},
            {YRole, "planY"},               {CurrentRole, "current"}, {LabelRole, "label"}};
}

void MapDotModel::setPositions(const QList<TourPosition> &positions, const QString &currentId)
{
    beginResetModel();
    m_positions = positions;
    m_current = currentId;
    endResetModel();
}

void MapDotModel::setCurrent(const QString &currentId)
{
    if (currentId == m_current)
        return;
    m_current = currentId;
    // Changed in place, not reset: the dot that was clicked is still handling its click.
    if (!m_positions.isEmpty())
        emit dataChanged(index(0), index(int(m_positions.size()) - 1), {CurrentRole});
}

} // namespace kavira
