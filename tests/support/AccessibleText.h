#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>

namespace kavira::test {

// The name assistive technology reads for the item, exactly as it reads it
// (direction marks included, which a name must not carry); empty when the
// item has no accessible interface.
inline QString accessibleName(QObject *item)
{
    QAccessibleInterface *face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace kavira::test
