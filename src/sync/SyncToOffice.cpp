#include "sync/SyncToOffice.h"

#include "core/Error.h"
#include "sync/EventBatches.h"
#include "sync/OfficeAnswer.h"
#include "sync/OfficeRequests.h"
#include "sync/TourApiBase.h"

#include <QHash>

namespace kavira {

namespace {

using Bases = QHash<QString, QString>; // project id -> office base

QCoro::Task<Bases> officeBases(Platform &platform)
{
    QCoro::Task<QList<PropertyRecord>> listing = platform.listProperties();
    const QList<PropertyRecord> properties = co_await std::move(listing);
    Bases bases;
    for (const PropertyRecord &property : properties) {
        if (!property.sourceUrl || property.sourceUrl->isEmpty())
            continue;
        if (const std::optional<QString> base = tourApiBase(*property.sourceUrl))
            bases.insert(property.projectId, *base);
    }
    co_return bases;
}

// Marking is part of the request's success: an office that accepted an item
// the store could not mark sees it again, with the same client id, next time.
template <typename Mark>
QCoro::Task<bool> marked(Mark mark)
{
    try {
        QCoro::Task<> marking = mark();
        co_await std::move(marking);
    } catch (const Error &) {
        co_return false;
    }
    co_return true;
}

QCoro::Task<> syncLeads(Platform &platform, QNetworkAccessManager &network, const Bases &bases, SyncResult &result)
{
    QCoro::Task<QList<LeadRecord>> listing = platform.listUnsyncedLeads();
    const QList<LeadRecord> leads = co_await std::move(listing);
    for (const LeadRecord &lead : leads) {
        const auto base = bases.constFind(lead.projectId);
        if (base == bases.cend())
            continue;
        QCoro::Task<OfficeAnswer> posting = postToOffice(network, *base + QStringLiteral("/lead"), leadRequestBody(lead));
        const OfficeAnswer answer = co_await std::move(posting);
        if (answer.outcome == OfficeAnswer::Outcome::Refused) {
            result.errors.append(QStringLiteral("lead %1: %2").arg(lead.id, answer.failure));
            continue;
        }
        bool accepted = answer.outcome == OfficeAnswer::Outcome::Accepted;
        if (accepted) {
            QCoro::Task<bool> marking = marked([&] { return platform.markLeadsSynced(QStringList{lead.id}); });
            accepted = co_await std::move(marking);
        }
        if (!accepted) {
            result.errors.append(kLeadsNetworkError);
            co_return;
        }
        ++result.leadsSynced;
    }
}

QCoro::Task<> syncEvents(Platform &platform, QNetworkAccessManager &network, const Bases &bases, SyncResult &result)
{
    QCoro::Task<QList<ViewEvent>> listing = platform.listUnsyncedEventsOf(bases.keys());
    const QList<ViewEvent> events = co_await std::move(listing);
    for (const ProjectEvents &project : groupEvents(events)) {
        const auto base = bases.constFind(project.projectId);
        if (base == bases.cend())
            continue;
        const QString url = *base + QStringLiteral("/events");
        for (const QList<ViewEvent> &batch : project.sessions) {
            QCoro::Task<OfficeAnswer> posting = postToOffice(network, url, eventsRequestBody(batch.first().sessionId, batch));
            const OfficeAnswer answer = co_await std::move(posting);
            if (answer.outcome == OfficeAnswer::Outcome::Refused) {
                result.errors.append(QStringLiteral("events: %1").arg(answer.failure));
                continue;
            }
            bool accepted = answer.outcome == OfficeAnswer::Outcome::Accepted;
            if (accepted) {
                QStringList ids;
                for (const ViewEvent &event : batch)
                    ids.append(event.id);
                QCoro::Task<bool> marking = marked([&] { return platform.markEventsSynced(ids); });
                accepted = co_await std::move(marking);
            }
            if (!accepted) {
                result.errors.append(kEventsNetworkError);
                break; // the next project may still be reachable
            }
            result.eventsSynced += int(batch.size());
        }
    }
}

} // namespace

QCoro::Task<SyncResult> syncToOffice(std::shared_ptr<Platform> platform, QNetworkAccessManager &network)
{
    SyncResult result;
    QCoro::Task<Bases> finding = officeBases(*platform);
    const Bases bases = co_await std::move(finding);

    QCoro::Task<> leads = syncLeads(*platform, network, bases, result);
    co_await std::move(leads);
    QCoro::Task<> events = syncEvents(*platform, network, bases, result);
    co_await std::move(events);

    QCoro::Task<QList<LeadRecord>> pendingLeads = platform->listUnsyncedLeads();
    const qsizetype leadCount = (co_await std::move(pendingLeads)).size();
    QCoro::Task<QList<ViewEvent>> pendingEvents = platform->listUnsyncedEvents();
    const qsizetype eventCount = (co_await std::move(pendingEvents)).size();
    result.pendingAfter = int(leadCount + eventCount);
    co_return result;
}

} // namespace kavira
