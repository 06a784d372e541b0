/*
 * Groups events by project and then by session in a single pass: two hash maps remember where each
 * project and each session batch sits in the output lists, so a new id appends a group and a known
 * one finds its place without a search.
 */
#include "sync/EventBatches.h"

#include <QHash>

namespace kavira {

QList<ProjectEvents> groupEvents(const QList<ViewEvent> &events)
{
    QList<ProjectEvents> projects;
    QHash<QString, qsizetype> projectIndex;
    // project index -> session id -> batch index within that project
    QList<QHash<QString, qsizetype>> sessionIndex;
    for (const ViewEvent &event : events) {
        auto project = projectIndex.constFind(event.projectId);
        if (project == projectIndex.cend()) {
            project = projectIndex.insert(event.projectId, projects.size());
            projects.append(ProjectEvents{event.projectId, {}});
            // sessionIndex grows along with projects, so one index finds both a project's group
            // and its session map.
            sessionIndex.append(QHash<QString, qsizetype>());
        }
        ProjectEvents &group = projects[*project];
        QHash<QString, qsizetype> &sessions = sessionIndex[*project];
        auto session = sessions.constFind(event.sessionId);
        if (session == sessions.cend()) {
            session = sessions.insert(event.sessionId, group.sessions.size());
            group.sessions.append(QList<ViewEvent>());
        }
        group.sessions[*session].append(event);
    }
    return projects;
}

} // namespace kavira
