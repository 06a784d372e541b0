#pragma once

#include "library/ViewEvent.h"

#include <QList>
#include <QString>

namespace kavira {

// The events of one project, split into one batch per session.
struct ProjectEvents {
    QString projectId;
    QList<QList<ViewEvent>> sessions; // each batch shares one sessionId
};

// Groups a list of events by project, in the order in which each project
// first occurs in the list, and within a project by session, again in the
// order of first appearance. Every batch keeps the list's order.
QList<ProjectEvents> groupEvents(const QList<ViewEvent> &events);

} // namespace kavira
