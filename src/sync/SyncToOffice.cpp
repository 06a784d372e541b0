/*
 * Runs one claimed sync, leads first and then events. syncToOffice takes the library's SyncClaim.
 * syncClaimed maps each project to an office base taken from its properties' package URLs, then
 * syncLeads and syncEvents post items through a shared Run that carries those bases, the growing
 * result and whether the claim was lost. Every request is preceded by maySend, and each accepted
 * item is marked synced before the next request goes out. The claim is released whether the sync
 * returns or throws, and any exception is rethrown only after the release.
 */
#include "sync/SyncToOffice.h"

#include "core/Error.h"
#include "sync/EventBatches.h"
#include "sync/OfficeAnswer.h"
#include "sync/OfficeRequests.h"
#include "sync/SyncClaim.h"
#include "sync/TourApiBase.h"

#include <QHash>

namespace kavira {

namespace {

using Bases = QHash<QString, QString>; // project id -> office base

// What every step of one sync shares.
struct Run {
    Platform &platform;
    QNetworkAccessManager &network;
    SyncClaim &claim;
    std::chrono::milliseconds stallTimeout;
    Bases bases;
    SyncResult result;
    // Once true it stays true. maySend stops asking the claim and every later send, in leads and
    // events alike, is refused, so kClaimLostError is appended once.
    bool claimLost = false;

    // Asked before each request: a sync that no longer holds the library
    // sends nothing more, whatever is left.
    QCoro::Task<bool> maySend()
    {
        if (!claimLost) {
            QCoro::Task<bool> asking = claim.holds();
            claimLost = !co_await std::move(asking);
            if (claimLost)
                result.errors.append(kClaimLostError);
        }
        co_return !claimLost;
    }
};

QCoro::Task<Bases> officeBases(Platform &platform)
{
    QCoro::Task<QList<PropertyRecord>> listing = platform.listProperties();
    const QList<PropertyRecord> properties = co_await std::move(listing);
    Bases bases;
    for (const PropertyRecord &property : properties) {
        // Properties without a source URL, or with no tour API shape in it, get no base. If two
        // properties share a project, the later base replaces the earlier one.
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
    // Only kavira::Error from marking counts as a failed marking; any other exception leaves this
    // function.
    try {
        QCoro::Task<> marking = mark();
        co_await std::move(marking);
    } catch (const Error &) {
        co_return false;
    }
    co_return true;
}

QCoro::Task<> syncLeads(Run &run)
{
    QCoro::Task<QList<LeadRecord>> listing = run.platform.listUnsyncedLeads();
    const QList<LeadRecord> leads = co_await std::move(listing);
    for (const LeadRecord &lead : leads) {
        const auto base = run.bases.constFind(lead.projectId);
        // Leads of projects without an office base are skipped without an error and do not stop
        // the loop.
        if (base == run.bases.cend())
            continue;
        QCoro::Task<bool> asking = run.maySend();
        if (!co_await std::move(asking))
            co_return;
        QCoro::Task<OfficeAnswer> posting =
            postToOffice(run.network, *base + QStringLiteral("/lead"), leadRequestBody(lead), run.stallTimeout);
        const OfficeAnswer answer = co_await std::move(posting);
        // A refused lead is recorded and skipped; it stays unmarked.
        if (answer.outcome == OfficeAnswer::Outcome::Refused) {
            run.result.errors.append(QStringLiteral("lead %1: %2").arg(lead.id, answer.failure));
            continue;
        }
        // Any outcome other than Accepted or Refused, or a marking that failed, ends all leads
        // with kLeadsNetworkError; events are still tried afterwards.
        bool accepted = answer.outcome == OfficeAnswer::Outcome::Accepted;
        if (accepted) {
            QCoro::Task<bool> marking = marked([&] { return run.platform.markLeadsSynced(QStringList{lead.id}); });
            accepted = co_await std::move(marking);
        }
        if (!accepted) {
            run.result.errors.append(kLeadsNetworkError);
            co_return;
        }
        ++run.result.leadsSynced;
    }
}

QCoro::Task<> syncEvents(Run &run)
{
    // Only events of projects that have a base are listed here, whereas the final pending count
    // lists all unsynced events.
    QCoro::Task<QList<ViewEvent>> listing = run.platform.listUnsyncedEventsOf(run.bases.keys());
    const QList<ViewEvent> events = co_await std::move(listing);
    for (const ProjectEvents &project : groupEvents(events)) {
        const auto base = run.bases.constFind(project.projectId);
        if (base == run.bases.cend())
            continue;
        const QString url = *base + QStringLiteral("/events");
        // Each session's batch is posted as one request under the session id of its first event.
        for (const QList<ViewEvent> &batch : project.sessions) {
            QCoro::Task<bool> asking = run.maySend();
            if (!co_await std::move(asking))
                co_return;
            QCoro::Task<OfficeAnswer> posting =
                postToOffice(run.network, url, eventsRequestBody(batch.first().sessionId, batch), run.stallTimeout);
            const OfficeAnswer answer = co_await std::move(posting);
            if (answer.outcome == OfficeAnswer::Outcome::Refused) {
                run.result.errors.append(QStringLiteral("events: %1").arg(answer.failure));
                continue;
            }
            bool accepted = answer.outcome == OfficeAnswer::Outcome::Accepted;
            if (accepted) {
                QStringList ids;
                for (const ViewEvent &event : batch)
                    ids.append(event.id);
                QCoro::Task<bool> marking = marked([&] { return run.platform.markEventsSynced(ids); });
                accepted = co_await std::move(marking);
            }
            if (!accepted) {
                run.result.errors.append(kEventsNetworkError);
                // Leaves only this project's batches; the outer loop goes on to the next project.
                break; // the next project may still be reachable
            }
            // A batch of 3 events adds 3.
            run.result.eventsSynced += int(batch.size());
        }
    }
}

QCoro::Task<SyncResult> syncClaimed(Platform &platform, QNetworkAccessManager &network, SyncClaim &claim,
                                    std::chrono::milliseconds stallTimeout)
{
    QCoro::Task<Bases> finding = officeBases(platform);
    Bases bases = co_await std::move(finding);
    // The result starts empty and the claim counts as held.
    Run run{platform, network, claim, stallTimeout, std::move(bases), {}, false};

    QCoro::Task<> leads = syncLeads(run);
    co_await std::move(leads);
    QCoro::Task<> events = syncEvents(run);
    co_await std::move(events);

    // Read again after both loops, so refused and skipped items count as pending; for example, 2
    // leads and 5 events left give 7.
    QCoro::Task<QList<LeadRecord>> pendingLeads = platform.listUnsyncedLeads();
    const qsizetype leadCount = (co_await std::move(pendingLeads)).size();
    QCoro::Task<QList<ViewEvent>> pendingEvents = platform.listUnsyncedEvents();
    const qsizetype eventCount = (co_await std::move(pendingEvents)).size();
    run.result.pendingAfter = int(leadCount + eventCount);
    co_return run.result;
}

} // namespace

QCoro::Task<std::optional<SyncResult>> syncToOffice(std::shared_ptr<Platform> platform, QNetworkAccessManager &network,
                                                    std::chrono::milliseconds stallTimeout)
{
    QCoro::Task<std::unique_ptr<SyncClaim>> claiming = SyncClaim::take(platform);
    const std::unique_ptr<SyncClaim> claim = co_await std::move(claiming);
    // Another sync holds the claim, so this one gives nothing at once.
    if (!claim)
        co_return std::nullopt;
    // A co_await cannot sit inside a catch handler, so the exception is kept and rethrown after
    // release; result stays empty if syncClaimed threw.
    std::optional<SyncResult> result;
    std::exception_ptr failure;
    try {
        QCoro::Task<SyncResult> syncing = syncClaimed(*platform, network, *claim, stallTimeout);
        result = co_await std::move(syncing);
    } catch (...) {
        failure = std::current_exception();
    }
    QCoro::Task<> releasing = claim->release();
    co_await std::move(releasing);
    if (failure)
        std::rethrow_exception(failure);
    co_return result;
}

} // namespace kavira
