#pragma once

#include <QRectF>
#include <QString>

class QQuickItem;

namespace kavira {

// The first item named `objectName` among the visual descendants of `root`
// (depth first), which is where items made by Repeaters and Loaders are
// found; null when there is none. For tests, tools and benchmarks, which
// reach a screen's items by name; the application never does.
QQuickItem *findItem(QQuickItem *root, const QString &objectName);

// Where the item stands in its window; empty for no item.
QRectF sceneRect(const QQuickItem *item);

// The text of the tooltip shown among the visual descendants of `root` (a
// window's content item holds the overlay tooltips show in); empty while
// none shows.
QString shownTooltip(QQuickItem *root);

} // namespace kavira
