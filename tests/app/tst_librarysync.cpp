// The office sync as the library application runs it, against a real office
// on 127.0.0.1 and a real library: a lead kept while the office is down, the
// office coming back, the machine going offline and online, triggers that
// come while a sync runs, and the schedule's start and end with the
// application.
#include "TestHost.h"

#include "acquisition/ImportPackage.h"
#include "library/PlatformTesting.h"
#include "support/Gate.h"
#include "support/PropertyPackages.h"
#include "support/RecordingOffice.h"
#include "sync/ClaimHolderProcess.h"
#include "viewer/LeadFormModel.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <chrono>

using namespace kavira;
using namespace kavira::testing;
using kavira::test::OfficeReply;
using kavira::test::PropertyFixture;
using kavira::test::RecordedRequest;
using kavira::test::RecordingOffice;
using kavira::test::propertyPackage;
using kavira::test::Gate;

namespace {

using std::chrono::milliseconds;

const QString kTour = QStringLiteral("t-1");
const QString kLeadPath = QStringLiteral("/api/tour/t-1/lead");
const QString kEventsPath = QStringLiteral("/api/tour/t-1/events");

const LibraryStrings &english()
{
    return libraryStrings(u"en");
}

// The property as downloaded from the office's tour t-1, listed on the
// screen; how its import ended.
[[nodiscard]] ImportOutcome::Status installFromOffice(AppFixture &fixture, const RecordingOffice &office)
{
    const ImportOutcome outcome = await(importPackage(fixture.app->state().platform, propertyPackage(PropertyFixture{}).build(),
                                                      ImportOptions{office.packageUrl(kTour), false}));
    await(fixture.app->refreshLibrary());
    return outcome.status;
}

// Opens the property and sends a lead from its lead form, as a visitor does;
// whether the form came to show that the lead is kept.
[[nodiscard]] bool submitFromTheForm(LibraryApp &app, const QString &name)
{
    if (app.screenName() != QStringLiteral("viewer"))
        await(app.openProperty(app.filteredProperties().first()));
    if (!app.viewer())
        return false;
    LeadFormModel form;
    form.setSubmitter(app.viewer()->leadSubmitterObject());
    form.setName(name);
    form.setPhone(QStringLiteral("+972 50 000 0000"));
    return form.submit() && QTest::qWaitFor([&form] { return form.state() == QLatin1String("done"); });
}

QString leadNameOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object().value(QStringLiteral("name")).toString();
}

} // namespace

class LibrarySyncTest : public QObject {
    Q_OBJECT
private slots:
    void aLeadKeptWhileTheOfficeIsDownReachesItOnceItIsBack_data()
    {
        QTest::addColumn<bool>("byTimer");
        QTest::newRow("the timer") << true;
        QTest::newRow("the badge") << false;
    }

    void aLeadKeptWhileTheOfficeIsDownReachesItOnceItIsBack()
    {
        QFETCH(bool, byTimer);
        AppFixture fixture(false, QStringLiteral("en-US"), byTimer ? milliseconds(300) : milliseconds(180'000));
        LibraryApp &app = *fixture.app;
        auto office = std::make_unique<RecordingOffice>();
        const int port = office->port();
        fixture.start();
        QCOMPARE(installFromOffice(fixture, *office), ImportOutcome::Status::Imported);
        const QString banner = app.bannerText();
        office.reset(); // the office is down

        QVERIFY(submitFromTheForm(app, QStringLiteral("Dana Levi")));
        QCOMPARE(app.sync()->pendingSyncCount(), 2); // the lead and its "lead-submitted" event
        QCOMPARE(app.bannerText(), banner);
        // back between two syncs, so that no sync finds it half way
        QTRY_VERIFY(!app.sync()->isSyncing());
        QCOMPARE(app.sync()->pendingSyncCount(), 2);
        RecordingOffice back(port);
        if (!byTimer)
            app.sync()->syncClicked();
        QTRY_COMPARE_WITH_TIMEOUT(app.sync()->pendingSyncCount(), 0, 10000);
        QTRY_VERIFY(!app.sync()->isSyncing());
        QCOMPARE(app.bannerKind(), QStringLiteral("ok"));
        QCOMPARE(app.bannerText(), english().syncedToOffice(1, 1));

        // later syncs find nothing to send again
        if (byTimer) {
            // two more beats of the timer, each a sync that starts and ends
            QSignalSpy beats(app.sync(), &LibrarySync::syncChanged);
            QTRY_VERIFY_WITH_TIMEOUT(beats.size() >= 4, 10000);
        } else {
            await(app.sync()->syncNow());
        }
        QTRY_VERIFY(!app.sync()->isSyncing());
        const auto leads = back.requestsTo(kLeadPath);
        QCOMPARE(leads.size(), 1);
        QCOMPARE(leadNameOf(leads.first()), QStringLiteral("Dana Levi"));
        const auto batches = back.requestsTo(kEventsPath);
        QCOMPARE(batches.size(), 1);
        const QJsonArray events = QJsonDocument::fromJson(batches.first().body).object().value(QStringLiteral("events")).toArray();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().toObject().value(QStringLiteral("type")).toString(), QStringLiteral("lead-submitted"));
        QCOMPARE(back.requests().size(), 2);
        QVERIFY(await(openLibraryAt(fixture.dataDir)->listUnsyncedLeads()).isEmpty());
        fixture.app.reset(); // its connections go before the office does
    }

    void offlineNothingIsSentAndBackOnlineItIs()
    {
        RecordingOffice office; // outlives the application, which lets its connections go
        AppFixture fixture(false, QStringLiteral("en-US"), milliseconds(100));
        LibraryApp &app = *fixture.app;
        fixture.start();
        QCOMPARE(installFromOffice(fixture, office), ImportOutcome::Status::Imported);
        // between two beats of the timer, so that no sync is under way
        QTRY_VERIFY(!app.sync()->isSyncing());
        fixture.host->setOnline(false);
        QSignalSpy changes(app.sync(), &LibrarySync::syncChanged);

        // neither the lead, the timer, the badge nor a direct call sends anything
        QVERIFY(submitFromTheForm(app, QStringLiteral("Dana Levi")));
        QTest::qWait(500); // beats of the timer, which must send nothing
        app.sync()->syncClicked();
        await(app.sync()->syncNow());
        QVERIFY(office.requests().isEmpty());
        QCOMPARE(app.sync()->pendingSyncCount(), 2);
        QVERIFY(!app.sync()->isSyncing());
        QCOMPARE(changes.size(), 1); // the count went up; no sync ran

        fixture.host->setOnline(true);
        QTRY_COMPARE(app.sync()->pendingSyncCount(), 0);
        QCOMPARE(office.requestsTo(kLeadPath).size(), 1);
        QCOMPARE(office.requestsTo(kEventsPath).size(), 1);
        QCOMPARE(app.bannerText(), english().syncedToOffice(1, 1));
    }

    void theReturnOnlineAloneStartsASync()
    {
        // The timer is far away: only the notification can send the lead.
        RecordingOffice office;
        AppFixture fixture;
        LibraryApp &app = *fixture.app;
        fixture.start();
        QCOMPARE(installFromOffice(fixture, office), ImportOutcome::Status::Imported);
        fixture.host->setOnline(false);
        await(app.sync()->submitLead(QStringLiteral("prj-1"), LeadSubmission{QStringLiteral("Dana Levi"), {}, {}, {}}));
        QTest::qWait(100); // time for a request that must not be sent
        QVERIFY(office.requests().isEmpty());

        fixture.host->setOnline(true);
        QVERIFY(app.sync()->isSyncing());
        QTRY_COMPARE(app.sync()->pendingSyncCount(), 0);
        QCOMPARE(office.requests().size(), 2);
    }

    void aTriggerDuringASyncStartsNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("the timer") << QStringLiteral("timer");
        QTest::newRow("back online") << QStringLiteral("online");
        QTest::newRow("the badge") << QStringLiteral("badge");
        QTest::newRow("a submitted lead") << QStringLiteral("lead");
        QTest::newRow("a direct call") << QStringLiteral("call");
    }

    void aTriggerDuringASyncStartsNothing()
    {
        QFETCH(QString, trigger);
        RecordingOffice office;
        Gate gate; // destroyed before the office
        AppFixture fixture(false, QStringLiteral("en-US"), trigger == u"timer" ? milliseconds(100) : milliseconds(180'000));
        LibraryApp &app = *fixture.app;
        std::atomic<int> inFlight = 0, mostInFlight = 0;
        office.answer([&](const RecordedRequest &, int) {
            const int now = ++inFlight;
            mostInFlight = std::max(mostInFlight.load(), now);
            gate.pass();
            --inFlight;
            return OfficeReply::accepted();
        });
        fixture.start();
        QCOMPARE(installFromOffice(fixture, office), ImportOutcome::Status::Imported);
        await(app.openProperty(app.filteredProperties().first()));
        // offline while the lead is kept, so that no sync starts before the
        // return online does
        QTRY_VERIFY(!app.sync()->isSyncing());
        fixture.host->setOnline(false);
        await(app.sync()->submitLead(QStringLiteral("prj-1"), LeadSubmission{QStringLiteral("First"), {}, {}, {}}));
        fixture.host->setOnline(true);
        QVERIFY(app.sync()->isSyncing());
        QTRY_COMPARE(office.requests().size(), 1); // the first lead, held by the office

        if (trigger == u"timer") {
            QTest::qWait(500); // beats of the timer, which must start nothing
        } else if (trigger == u"online") {
            fixture.host->setOnline(false);
            fixture.host->setOnline(true);
        } else if (trigger == u"badge") {
            app.sync()->syncClicked();
        } else if (trigger == u"lead") {
            QVERIFY(submitFromTheForm(app, QStringLiteral("Second")));
        } else {
            await(app.sync()->syncNow()); // returns at once
        }
        QVERIFY(app.sync()->isSyncing());
        QTest::qWait(200); // time for a second request that must not come
        QCOMPARE(office.requests().size(), 1);

        gate.open();
        QTRY_VERIFY(!app.sync()->isSyncing());
        QCOMPARE(mostInFlight.load(), 1);
        // one lead request per lead, however many triggers came
        QCOMPARE(office.requestsTo(kLeadPath).size(), 1);
        QCOMPARE(leadNameOf(office.requestsTo(kLeadPath).first()), QStringLiteral("First"));
    }

    void aSyncThatSendsNothingShowsNothing_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("the office refuses everything") << QStringLiteral("refused");
        QTest::newRow("the library cannot list the leads") << QStringLiteral("listing");
        QTest::newRow("nothing is pending") << QString();
    }

    void aSyncThatSendsNothingShowsNothing()
    {
        QFETCH(QString, failure);
        RecordingOffice office;
        AppFixture fixture;
        LibraryApp &app = *fixture.app;
        office.answer([](const RecordedRequest &, int) {
            return OfficeReply::answered(500, R"({"ok":false,"error":"the office is closed"})");
        });
        fixture.start();
        QCOMPARE(installFromOffice(fixture, office), ImportOutcome::Status::Imported);
        if (!failure.isEmpty())
            await(app.sync()->submitLead(QStringLiteral("prj-1"), LeadSubmission{QStringLiteral("Dana Levi"), {}, {}, {}}));
        if (failure == u"listing")
            fixture.host->failingStatement = QStringLiteral("FROM leads");
        const QString banner = app.bannerText();
        QStringList syncing;
        connect(app.sync(), &LibrarySync::syncChanged, &app,
                [&] { syncing.append(app.sync()->isSyncing() ? QStringLiteral("on") : QStringLiteral("off")); });

        await(app.sync()->syncNow());

        QCOMPARE(app.bannerText(), banner);
        QCOMPARE(syncing.value(0), QStringLiteral("on"));
        QVERIFY(!app.sync()->isSyncing());
        QCOMPARE(office.requests().size(), failure == u"refused" ? 2 : 0);
    }

    void aBadgeClickThatCannotSyncSaysWhy_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("banner");
        const LibraryStrings &hebrew = libraryStrings(u"he");
        QTest::newRow("offline") << QStringLiteral("offline") << QStringLiteral("en") << english().text.syncOffline;
        QTest::newRow("offline, Hebrew") << QStringLiteral("offline") << QStringLiteral("he") << hebrew.text.syncOffline;
        QTest::newRow("another process syncs") << QStringLiteral("elsewhere") << QStringLiteral("en")
                                               << english().text.syncElsewhere;
        QTest::newRow("another process syncs, Hebrew") << QStringLiteral("elsewhere") << QStringLiteral("he")
                                                       << hebrew.text.syncElsewhere;
    }

    // The badge does nothing silently: a click that cannot sync says why,
    // and the items stay pending for a later sync.
    void aBadgeClickThatCannotSyncSaysWhy()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, locale);
        QFETCH(QString, banner);
        RecordingOffice office;
        AppFixture fixture;
        LibraryApp &app = *fixture.app;
        fixture.start();
        QCOMPARE(installFromOffice(fixture, office), ImportOutcome::Status::Imported);
        if (app.locale() != locale)
            app.languageClicked();
        if (obstacle == u"offline") {
            fixture.host->setOnline(false);
        } else {
            // a sync of another process, which runs: this test's own
            const SyncClaimHolder other = claimHolderOfThisProcess(QStringLiteral("other"));
            await(fixture.inspect()->execute(
                QStringLiteral("INSERT INTO sync_claim (id, holder, expires_at, host, pid, started) VALUES (1, $1, $2, $3, $4, $5)"),
                {other.id, QDateTime::currentDateTimeUtc().addSecs(170).toString(Qt::ISODateWithMs), other.host, other.pid,
                 other.started}));
        }
        await(app.sync()->submitLead(QStringLiteral("prj-1"), LeadSubmission{QStringLiteral("Dana Levi"), {}, {}, {}}));
        QCOMPARE(app.sync()->pendingSyncCount(), 2);
        QVERIFY(!app.sync()->isSyncing());

        app.sync()->syncClicked();

        QTRY_COMPARE(app.bannerText(), banner);
        QCOMPARE(app.bannerKind(), QStringLiteral("error"));
        QVERIFY(!app.sync()->isSyncing());
        QCOMPARE(app.sync()->pendingSyncCount(), 2);
        QVERIFY(office.requests().isEmpty());
    }

    void theScheduleLivesAsLongAsTheApplication()
    {
        RecordingOffice office;
        AppFixture fixture;
        fixture.host->setOnline(false);
        fixture.start();
        QCOMPARE(fixture.host->connectivitySubscribers(), 1);
        QCOMPARE(installFromOffice(fixture, office), ImportOutcome::Status::Imported);
        await(fixture.app->sync()->submitLead(QStringLiteral("prj-1"), LeadSubmission{QStringLiteral("Dana Levi"), {}, {}, {}}));

        // the window closes while offline: nothing was sent, nothing listens any more
        fixture.app.reset();
        QCOMPARE(fixture.host->connectivitySubscribers(), 0);
        fixture.host->setOnline(true);
        QVERIFY(office.requests().isEmpty());

        // the next run counts and sends what the last one left, at its start
        fixture.app = std::make_unique<LibraryApp>(LibraryApp::Setup{fixture.host, false, fixture.preferences, QStringLiteral("en-US")});
        fixture.start();
        QCOMPARE(office.requestsTo(kLeadPath).size(), 1);
        QCOMPARE(office.requestsTo(kEventsPath).size(), 1);
        QCOMPARE(fixture.app->sync()->pendingSyncCount(), 0);
        QCOMPARE(fixture.app->bannerText(), english().syncedToOffice(1, 1));
    }
};

QTEST_GUILESS_MAIN(LibrarySyncTest)
#include "tst_librarysync.moc"
