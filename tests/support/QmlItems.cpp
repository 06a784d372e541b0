/*
 * Finds items in a Qt Quick tree for tests. The searches walk childItems recursively, depth first,
 * and never check the root itself.
 */
#include "support/QmlItems.h"

#include <QQuickItem>

namespace kavira {

QQuickItem *findItem(QQuickItem *root, const QString &objectName)
{
    if (!root)
        return nullptr;
    // Each child is checked before its own subtree, and the whole subtree before the next sibling.
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == objectName)
            return child;
        if (QQuickItem *found = findItem(child, objectName))
            return found;
    }
    return nullptr;
}

QRectF sceneRect(const QQuickItem *item)
{
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
}

namespace {

QQuickItem *firstOfClass(QQuickItem *root, const char *className)
{
    for (QQuickItem *child : root->childItems()) {
        if (child->inherits(className))
            return child;
        if (QQuickItem *found = firstOfClass(child, className))
            return found;
    }
    return nullptr;
}

} // namespace

QString shownTooltip(QQuickItem *root)
{
    // A tooltip is taken as a visible popup item holding a text item. A visible popup with empty
    // text falls through to the search of its children.
    if (root->isVisible() && root->inherits("QQuickPopupItem")) {
        if (QQuickItem *text = firstOfClass(root, "QQuickText"))
            return text->property("text").toString();
    }
    // The search goes on into hidden subtrees too, so a visible popup nested in them would still
    // be found.
    for (QQuickItem *child : root->childItems()) {
        const QString text = shownTooltip(child);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace kavira
