/*
 * Drives the library application with no window, through its AppFixture: each slot builds a
 * fixture, starts it, calls the application's import, open, remove, language, full-screen and sync
 * entry points, and compares what the application exposes against fixed expectations. That covers
 * the banner, the busy label, the cards model, the screen name, the dialogs and the rows stored in
 * the library. The fixture's host is steered through its fields: failingStatement, failureMessage,
 * writesFail, unreadable and dialogAnswer force particular failures, and drop delivers a list of
 * file paths as a drop on the window would. Recorder and QSignalSpy capture the sequence of busy
 * labels, banners and signals, so the order of the steps is checked as well as their end state.
 * Asynchronous work is either awaited or polled with the QTRY macros. main pins the locale and
 * time zone first, because card dates depend on both.
 */
#include "TestHost.h"
#include "core/OwnerTie.h"

#include "acquisition/ImportPackage.h"
#include "app/LibraryView.h"
#include "i18n/FormatSize.h"
#include "i18n/LanguageChoice.h"
#include "library/BrowserDemoPlatform.h"
#include "library/PlatformTesting.h"
#include "support/PropertyPackages.h"
#include "support/ReadableText.h"
#include "support/Recorder.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace kavira;
using namespace kavira::testing;
using kavira::test::readable;
using kavira::test::PropertyFixture;
using kavira::test::propertyFixture;
using kavira::test::propertyPackage;
using kavira::test::Recorder;

namespace {

// Matches only a lowercase version 4 UUID: the third group must start with 4 and the fourth with
// 8, 9, a or b, and uppercase hex letters fail the match. Both the session id and every stored
// event id are checked against it.
const QRegularExpression kUuidV4(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));

// The English string table, looked up by its locale code. Expected texts are built from it rather
// than written out, so a change of wording in the table does not break these comparisons.
const LibraryStrings &english()
{
    return libraryStrings(u"en");
}

// The Hebrew table, which the application uses once languageClicked has switched away from
// English.
const LibraryStrings &hebrew()
{
    return libraryStrings(u"he");
}

// Builds the bytes of a package file. With the default fixture the tests expect the property
// "Harbour Loft", project prj-1, at version 3, which is what the banners and ids they compare
// against show.
QByteArray packageBytes(const PropertyFixture &propertyFixture = {})
{
    return propertyPackage(propertyFixture).build();
}

// A text that may be absent, as the tables of cases write it.
QVariant orNull(const std::optional<QString> &text)
{
    // An absent text becomes an invalid QVariant, which is how the data tables write a null cell.
    // A present but empty text stays a valid string QVariant, so the two compare unequal.
    return text ? QVariant(*text) : QVariant();
}

// Keeps the records in the order given, so comparing the result also checks how the library sorts
// them.
QStringList projectIds(const QList<PropertyRecord> &records)
{
    QStringList ids;
    for (const PropertyRecord &record : records)
        ids.append(record.projectId);
    return ids;
}

} // namespace

// Each slot owns its own fixture and application, so no library, preference or signal connection
// carries over from one test to the next.
class LibraryAppTest : public QObject {
    Q_OBJECT
private slots:
    // The session id is compared before start, so it must already exist once the application is
    // constructed. After start the test expects a platform, the library screen, no cards, the
    // English no-properties text, the plain tagline, no banner and exactly one drop subscriber.
    void startsOnAnEmptyLibrary()
    {
        AppFixture fixture;
        LibraryApp &app = *fixture.app;
        QVERIFY(kUuidV4.match(app.state().sessionId).hasMatch());
        fixture.start();

        QVERIFY(app.state().platform);
        QCOMPARE(app.screenName(), QStringLiteral("library"));
        QCOMPARE(app.cards()->rowCount(), 0);
        QCOMPARE(app.emptyText(), english().text.emptyNoProperties);
        QCOMPARE(app.subtitle(), english().text.tagline);
        QVERIFY(app.collectionChoices().isEmpty());
        QVERIFY(!app.isBusy());
        QCOMPARE(app.bannerKind(), QString());
        QCOMPARE(fixture.host->dropSubscribers(), 1);
        // a second application is a second run
        AppFixture other;
        QVERIFY(other.app->state().sessionId != app.state().sessionId);
    }

    // A library.db made of 4096 'x' bytes is not a database file, so start is expected to leave
    // the application with no platform.
    void aLibraryThatCannotOpenLeavesEveryOperationIdle()
    {
        AppFixture fixture;
        QVERIFY(QDir().mkpath(fixture.dataDir));
        QFile damaged(fixture.dataDir + QStringLiteral("/library.db"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        fixture.start();
        LibraryApp &app = *fixture.app;

        // Without a platform there must be no drop subscription, and both the byte import and the
        // dialog import must do nothing: no busy toggle, no package read and no banner.
        QVERIFY(!app.state().platform);
        QCOMPARE(app.emptyText(), english().text.emptyNoProperties);
        QCOMPARE(fixture.host->dropSubscribers(), 0);
        // The spy is attached before both imports, so a busy change from either of them would be
        // counted.
        QSignalSpy busy(&app, &LibraryApp::busyChanged);
        await(app.importFile(packageBytes(), QStringLiteral("villa.kavira")));
        fixture.host->dialogAnswer = fixture.save(QStringLiteral("villa.kavira"), packageBytes());
        await(app.importFromDialog());
        QCOMPARE(busy.size(), 0);
        QVERIFY(fixture.host->packageReads.isEmpty());
        QCOMPARE(app.bannerKind(), QString());
    }

    void aListingThatFailsAtStartMakesNoDropSubscription()
    {
        AppFixture fixture;
        // failingStatement is matched against the SQL text; this one hits the listing query that
        // start runs.
        fixture.host->failingStatement = QStringLiteral("FROM properties");
        fixture.start();
        // The platform still exists, but the failed listing leaves no properties, no drop
        // subscription and no banner.
        QVERIFY(fixture.app->state().platform);
        QVERIFY(fixture.app->filteredProperties().isEmpty());
        QCOMPARE(fixture.host->dropSubscribers(), 0);
        QCOMPARE(fixture.app->bannerKind(), QString());
    }

    // Each row gives a situation, the banner kind it must leave (an empty kind means no banner)
    // and the card count after a clean refresh. "installed" expects no banner because a
    // confirmation question opens instead, and "silent failure" keeps one card because only the
    // listing after the import fails.
    void everyOutcomeHasItsBanner_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("bannerKind");
        QTest::addColumn<int>("cards");

        QTest::newRow("a new property") << "new" << "ok" << 1;
        QTest::newRow("not a package") << "invalid" << "error" << 0;
        QTest::newRow("installed already") << "installed" << "" << 1;
        QTest::newRow("the disk is full") << "disk full" << "error" << 0;
        QTest::newRow("a failure without a message") << "silent failure" << "error" << 1;
    }

    void everyOutcomeHasItsBanner()
    {
        QFETCH(QString, situation);
        QFETCH(QString, bannerKind);
        QFETCH(int, cards);
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        const QString file = QStringLiteral("villa.kavira");
        QByteArray bytes = packageBytes();
        QString expectedBanner;
        // A fresh import expects the imported banner with "3" as its version text.
        if (situation == QLatin1String("new")) {
            expectedBanner = english().importedBanner(QStringLiteral("Harbour Loft"), QStringLiteral("3"));
        } else if (situation == QLatin1String("invalid")) {
            // The bytes start with the two letters of a zip header but are not a package.
            bytes = "PK but not a package";
            // the message the import pipeline gives for these bytes
            const ImportOutcome outcome =
                await(importPackage(std::make_shared<BrowserDemoPlatform>(), bytes));
            // The banner carries only the first of the pipeline's errors, so the test needs
            // Invalid with at least one error.
            QCOMPARE(outcome.status, ImportOutcome::Status::Invalid);
            QVERIFY(!outcome.errors.isEmpty());
            expectedBanner = english().damagedPackage(outcome.errors.first());
        } else if (situation == QLatin1String("installed")) {
            // Importing the same bytes once beforehand makes the timed import a repeat, which
            // opens the replacement confirmation and sets no banner.
            await(app.importFile(bytes, file));
        } else if (situation == QLatin1String("disk full")) {
            // With every write failing, the expected banner is the fixed saving-failed message and
            // no card is left behind.
            fixture.host->writesFail = true;
            expectedBanner = kSavingFailedMessage;
        } else if (situation == QLatin1String("silent failure")) {
            // the listing after a successful import fails without a word
            fixture.host->failingStatement = QStringLiteral("SELECT * FROM properties ORDER BY");
            // An empty failure message must fall back to the generic import-failed text.
            fixture.host->failureMessage = QString();
            expectedBanner = english().text.importFailed;
        }

        // Reads the busy label at each busyChanged, so its values are the exact sequence:
        // "Importing villa.kavira…" while the import runs, then empty once it ends.
        Recorder busy(&app, &LibraryApp::busyChanged, [&app] { return readable(app.busyLabel()); });
        await(app.importFile(bytes, file));

        QCOMPARE(busy.values, QStringList({QStringLiteral("Importing villa.kavira…"), QString()}));
        QCOMPARE(app.bannerKind(), bannerKind);
        QCOMPARE(readable(app.bannerText()), readable(expectedBanner));
        // Only the repeat import of the "installed" row leaves the confirmation open.
        QCOMPARE(app.dialogs()->isConfirmationOpen(), situation == QLatin1String("installed"));
        // The failing statement is cleared before refreshing, so the card count shows what the
        // import actually stored; the silent failure stored its property before the listing
        // failed.
        fixture.host->failingStatement.clear();
        await(app.refreshLibrary());
        QCOMPARE(app.cards()->rowCount(), cards);
    }

    void aConfirmedReplacementShowsBothVersions()
    {
        // Version 3 and then version 5 of the same project id: the second import stops at a
        // version-change question that carries the incoming version, 5.
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        await(app.importFile(packageBytes(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft"), 3)),
                             QStringLiteral("v3.kavira")));
        await(app.importFile(packageBytes(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft"), 5)),
                             QStringLiteral("v5.kavira")));
        QVERIFY(app.dialogs()->isConfirmationOpen());
        QCOMPARE(app.state().pendingConfirmation->reason, ImportOutcome::Reason::VersionChange);
        QCOMPARE(app.state().pendingConfirmation->incomingVersion, qint64(5));
        // the banner was cleared when the second import started
        QCOMPARE(app.bannerKind(), QString());

        // proceed performs the replacement. showImportOutcome then turns its outcome into the
        // "updated from v3 to v5" banner, and the first card's version role becomes "v5".
        const ImportOutcome updated = await(app.state().pendingConfirmation->proceed());
        await(app.showImportOutcome(updated));
        QCOMPARE(app.bannerKind(), QStringLiteral("ok"));
        QCOMPARE(readable(app.bannerText()), QStringLiteral("\"Harbour Loft\" updated from v3 to v5"));
        QCOMPARE(app.cards()->data(app.cards()->index(0), PropertyCards::VersionRole), QVariant(QStringLiteral("v5")));
    }

    void dropsAreImportedOneAfterAnother()
    {
        // Two files dropped together must be read in the order they were dropped, b before a, and
        // each import must end before the next one starts.
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        const QString b = fixture.save(QStringLiteral("b.kavira"), packageBytes(propertyFixture(QStringLiteral("b"), QStringLiteral("Beach house"))));
        const QString a = fixture.save(QStringLiteral("a.kavira"), packageBytes(propertyFixture(QStringLiteral("a"), QStringLiteral("Attic"))));
        Recorder busy(&app, &LibraryApp::busyChanged, [&app] { return readable(app.busyLabel()); });
        Recorder banners(&app, &LibraryApp::bannerChanged, [&app] { return readable(app.bannerText()); });

        fixture.host->drop({b, a});
        QTRY_COMPARE(app.filteredProperties().size(), 2);
        QTRY_VERIFY(!app.isBusy());

        QCOMPARE(fixture.host->packageReads, QStringList({b, a}));
        // each import ends before the next begins
        QCOMPARE(busy.values, QStringList({QStringLiteral("Importing b.kavira…"), QString(),
                                           QStringLiteral("Importing a.kavira…"), QString()}));
        // An empty banner sits between the two: the banner is cleared when the second import
        // begins.
        QCOMPARE(banners.values, QStringList({QStringLiteral("\"Beach house\" imported (v3)"), QString(),
                                              QStringLiteral("\"Attic\" imported (v3)")}));
        // The listing puts a before b even though b was imported first, so its order does not
        // follow import order.
        QCOMPARE(projectIds(app.filteredProperties()), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    }

    void aFileThatCannotBeReadEndsTheDrop()
    {
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        const QString a = fixture.save(QStringLiteral("a.kavira"), packageBytes(propertyFixture(QStringLiteral("a"), QStringLiteral("Attic"))));
        const QString locked = fixture.save(QStringLiteral("locked.kavira"), packageBytes(propertyFixture(QStringLiteral("l"), QStringLiteral("Locked"))));
        const QString c = fixture.save(QStringLiteral("c.kavira"), packageBytes(propertyFixture(QStringLiteral("c"), QStringLiteral("Cabin"))));
        // Marking the middle file unreadable must end the drop there: c is never read, and only a
        // reaches the library.
        fixture.host->unreadable = {locked};

        fixture.host->drop({a, locked, c});
        // Two reads are expected: a, then the locked file, which fails.
        QTRY_COMPARE(fixture.host->packageReads.size(), 2);
        QTRY_VERIFY(!app.isBusy());
        // give a wrongly continuing drop the time to read the third file
        QTest::qWait(200);

        QCOMPARE(fixture.host->packageReads, QStringList({a, locked}));
        QCOMPARE(projectIds(app.filteredProperties()), QStringList{QStringLiteral("a")});
        // the unreadable file shows nothing: the banner is the first import's
        QCOMPARE(app.bannerKind(), QStringLiteral("ok"));
        QCOMPARE(readable(app.bannerText()), QStringLiteral("\"Attic\" imported (v3)"));
    }

    void twoInstalledPackagesDroppedAskOnlyTheSecondQuestion()
    {
        // The first drop installs both packages. The second drop meets an installed copy for each,
        // and the spy counts two dialog changes.
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        const QString a = fixture.save(QStringLiteral("a.kavira"), packageBytes(propertyFixture(QStringLiteral("a"), QStringLiteral("Attic"))));
        const QString b = fixture.save(QStringLiteral("b.kavira"), packageBytes(propertyFixture(QStringLiteral("b"), QStringLiteral("Beach house"))));
        fixture.host->drop({a, b});
        QTRY_COMPARE(app.filteredProperties().size(), 2);
        QTRY_VERIFY(!app.isBusy());
        QSignalSpy questions(app.dialogs(), &LibraryDialogs::dialogsChanged);

        fixture.host->drop({a, b});
        QTRY_COMPARE(questions.size(), 2);
        QTRY_VERIFY(!app.isBusy());
        // Only one question remains open, the one for b, the last file dropped, with reason
        // SameVersion, so the question for a was replaced.
        QVERIFY(app.dialogs()->isConfirmationOpen());
        QCOMPARE(app.state().pendingConfirmation->installed->projectId, QStringLiteral("b"));
        QCOMPARE(app.state().pendingConfirmation->reason, ImportOutcome::Reason::SameVersion);
    }

    void aDropWhileBusyIsImportedAndNamedInTheBusyLabel()
    {
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        const QString dropped = fixture.save(QStringLiteral("b.kavira"), packageBytes(propertyFixture(QStringLiteral("b"), QStringLiteral("Beach house"))));
        // The task is kept and not awaited, yet the busy label already names a.kavira right after
        // the call, as the next check requires.
        QCoro::Task<> first = app.importFile(packageBytes(propertyFixture(QStringLiteral("a"), QStringLiteral("Attic"))),
                                             QStringLiteral("a.kavira"));
        QCOMPARE(readable(app.busyLabel()), QStringLiteral("Importing a.kavira…"));

        // A drop that arrives mid-import is not refused: the label switches to b.kavira when its
        // turn comes, and both properties end up in the library.
        fixture.host->drop({dropped});
        QTRY_COMPARE(readable(app.busyLabel()), QStringLiteral("Importing b.kavira…"));
        await(std::move(first));
        QTRY_COMPARE(app.filteredProperties().size(), 2);
        QTRY_VERIFY(!app.isBusy());
    }

    void busyDisablesWhatTheRulesSay()
    {
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        await(app.importFile(packageBytes(), QStringLiteral("villa.kavira")));
        const QString id = QStringLiteral("prj-1");

        QCoro::Task<> running = app.importFile(packageBytes(propertyFixture(QStringLiteral("b"), QStringLiteral("Beach house"))),
                                               QStringLiteral("b.kavira"));
        // While the import runs, present, delete and open are all ignored: no slide index, no
        // removal question, and the busy label still names the running import.
        QVERIFY(app.isBusy());
        app.presentation()->presentClicked();
        app.dialogs()->deleteClicked(id);
        app.openClicked(id);
        QCOMPARE(app.presentation()->index(), -1);
        QVERIFY(!app.dialogs()->isRemovalOpen());
        QCOMPARE(readable(app.busyLabel()), QStringLiteral("Importing b.kavira…"));
        // the collection link and the cover stay usable
        app.dialogs()->collectionLinkClicked(id);
        QCOMPARE(app.state().collectionTarget->projectId, id);
        // the opening may end before the click returns: watch the labels go by
        QStringList labels;
        // The connection captures labels and app by reference. app is its sender, so it ends when
        // app is destroyed at the end of the slot.
        connect(&app, &LibraryApp::busyChanged, this, [&] { labels.append(readable(app.busyLabel())); });
        // The cover still opens the property while busy, so an "Opening Harbour Loft…" label must
        // appear among those recorded.
        app.coverClicked(id);
        QVERIFY2(labels.contains(QStringLiteral("Opening Harbour Loft…")), qPrintable(labels.join(u'|')));
        await(std::move(running));
        // Once the running import ends, the opening finishes on the viewer screen.
        QTRY_COMPARE(app.screenName(), QStringLiteral("viewer"));

        // After going back and waiting for idle, the same calls work: presenting starts at slide
        // 0, and delete records the removal target.
        app.backClicked();
        QTRY_VERIFY(!app.isBusy());
        app.presentation()->presentClicked();
        QCOMPARE(app.presentation()->index(), 0);
        app.dialogs()->deleteClicked(id);
        QCOMPARE(app.state().removeTarget->projectId, id);
    }

    void derivedValuesFollowTheirInputsOnly()
    {
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        const std::shared_ptr<Platform> platform = app.state().platform;
        PropertyFixture kitchen = propertyFixture(QStringLiteral("k"), QStringLiteral("Kitchen loft"));
        // The kitchen property has no address, and the garden property has "KitChen" only in its
        // address. The search therefore has to match names and addresses, ignoring case and
        // surrounding spaces.
        kitchen.address.reset();
        await(app.importFile(packageBytes(kitchen), QStringLiteral("k.kavira")));
        PropertyFixture garden = propertyFixture(QStringLiteral("g"), QStringLiteral("Garden house"));
        garden.address = QStringLiteral("3 Old KitChen Road");
        await(app.importFile(packageBytes(garden), QStringLiteral("g.kavira")));
        await(app.importFile(packageBytes(propertyFixture(QStringLiteral("h"), QStringLiteral("Harbour view"))), QStringLiteral("h.kavira")));
        // Three collections that differ only by case or letter: b, A and a.
        await(platform->setCollection(QStringLiteral("k"), QStringLiteral("b")));
        await(platform->setCollection(QStringLiteral("g"), QStringLiteral("A")));
        await(platform->setCollection(QStringLiteral("h"), QStringLiteral("a")));
        await(app.refreshLibrary());
        // The total is taken over every property before any filter, and it must be non-zero for
        // the subtitle check to mean anything.
        const qint64 total = librarySize(app.state().properties);
        QVERIFY(total > 0);

        // "A" and "a" are kept as two separate names, listed as A, a, b.
        QCOMPARE(app.collectionNames(), QStringList({QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b")}));
        // Counting model resets checks that only a real change of filter rebuilds the cards.
        QSignalSpy resets(app.cards(), &QAbstractItemModel::modelReset);
        app.setSearchText(QStringLiteral("  KITCHEN "));
        // " KITCHEN " matches g through its address and k through its name; the setter trims and
        // lowercases before comparing.
        QCOMPARE(projectIds(app.filteredProperties()), QStringList({QStringLiteral("g"), QStringLiteral("k")}));
        app.setCollectionFilter(QStringLiteral("b"));
        // Narrowing to collection b leaves only k, and the two filter changes so far give two
        // resets.
        QCOMPARE(projectIds(app.filteredProperties()), QStringList{QStringLiteral("k")});
        QCOMPARE(resets.size(), 2);
        // typing the same text again changes nothing
        app.setSearchText(QStringLiteral("  KITCHEN "));
        QCOMPARE(resets.size(), 2);
        // the size counts what the filter hides
        QCOMPARE(app.subtitle(), english().text.tagline + QStringLiteral(" · ")
                                     + english().onThisDevice(formatSize(total)));

        // neither the banner, the busy label nor the language lists the cards again
        await(app.importFile(QByteArray("not a package"), QStringLiteral("x.kavira")));
        // languageClicked switches to Hebrew, which is why the no-match text below comes from the
        // Hebrew table, and it adds no reset.
        app.languageClicked();
        QCOMPARE(resets.size(), 2);

        app.setSearchText(QStringLiteral("nothing like it"));
        QVERIFY(app.filteredProperties().isEmpty());
        // The text is no-match, not no-properties: the library has properties, and the filter
        // hides them all.
        QCOMPARE(app.emptyText(), hebrew().text.emptyNoMatch);
    }

    void aChosenCollectionThatEmptiesStaysChoosable()
    {
        // A filter on a collection that no property belongs to any more still holds, shows no
        // cards, and stays in the choices so the user can clear it.
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        await(app.importFile(packageBytes(), QStringLiteral("villa.kavira")));
        const std::shared_ptr<Platform> platform = app.state().platform;
        await(platform->setCollection(QStringLiteral("prj-1"), QStringLiteral("Rentals")));
        await(app.refreshLibrary());
        app.setCollectionFilter(QStringLiteral("Rentals"));
        QCOMPARE(app.cards()->rowCount(), 1);

        // Passing nullopt takes the property out of its collection.
        await(platform->setCollection(QStringLiteral("prj-1"), std::nullopt));
        await(app.refreshLibrary());
        QVERIFY(app.collectionNames().isEmpty());
        QCOMPARE(app.collectionFilter(), QStringLiteral("Rentals"));
        QCOMPARE(app.cards()->rowCount(), 0);
        QCOMPARE(app.emptyText(), english().text.emptyNoMatch);
        // the selector stays, so the user can go back to every collection
        QCOMPARE(app.collectionChoices(), QStringList{QStringLiteral("Rentals")});
        // Clearing the filter with an empty string drops the orphaned choice and brings the card
        // back.
        app.setCollectionFilter(QString());
        QVERIFY(app.collectionChoices().isEmpty());
        QCOMPARE(app.cards()->rowCount(), 1);
    }

    void switchingLanguageKeepsTheBannerAndStoresTheChoice()
    {
        // The language toggles from English to Hebrew and back. Each choice is written under
        // kLocalePreferenceKey, and the current banner keeps its text without emitting
        // bannerChanged.
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        await(app.importFile(packageBytes(), QStringLiteral("villa.kavira")));
        const QString english = readable(app.bannerText());
        QCOMPARE(english, QStringLiteral("\"Harbour Loft\" imported (v3)"));
        QSignalSpy bannerChanges(&app, &LibraryApp::bannerChanged);

        app.languageClicked();
        QCOMPARE(app.locale(), QStringLiteral("he"));
        // The Hebrew strings table reports "rtl" under "dir".
        QCOMPARE(app.strings().value(QStringLiteral("dir")), QVariant(QStringLiteral("rtl")));
        QCOMPARE(fixture.preferences->value(kLocalePreferenceKey), QVariant(QStringLiteral("he")));
        QCOMPARE(readable(app.bannerText()), english);
        QCOMPARE(bannerChanges.size(), 0);
        // The cards' floor text follows the new language as soon as it is chosen.
        QCOMPARE(app.cards()->data(app.cards()->index(0), PropertyCards::FloorsRole), QVariant(QStringLiteral("קומה אחת")));

        // the next banner comes in the new language
        await(app.importFile(packageBytes(propertyFixture(QStringLiteral("b"), QStringLiteral("Beach house"))),
                             QStringLiteral("b.kavira")));
        QCOMPARE(readable(app.bannerText()), readable(hebrew().importedBanner(QStringLiteral("Beach house"), QStringLiteral("3"))));

        app.languageClicked();
        QCOMPARE(app.locale(), QStringLiteral("en"));
        QCOMPARE(fixture.preferences->value(kLocalePreferenceKey), QVariant(QStringLiteral("en")));
        // and the next run starts in it, whatever the system says
        LibraryApp next(LibraryApp::Setup{fixture.host, false, fixture.preferences, QStringLiteral("he-IL")});
        QCOMPARE(next.locale(), QStringLiteral("en"));
    }

    void theCardsDateFollowsTheSystemNotTheLanguage()
    {
        // en_GB writes dd/MM/yyyy; Jerusalem is UTC+3 in May
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        // The record is written straight to the platform, with an import time late in the UTC
        // evening.
        PropertyRecord record;
        record.projectId = record.dirName = QStringLiteral("late");
        record.name = QStringLiteral("Late import");
        record.importedAt = QStringLiteral("2024-05-01T22:30:00.000Z");
        await(app.state().platform->upsertProperty(record));
        await(app.refreshLibrary());
        const QModelIndex card = app.cards()->index(0);

        // 22:30 UTC plus the zone's three hours passes midnight, so the day shown is one later
        // than the stored day, written day first by en_GB.
        QCOMPARE(readable(app.cards()->data(card, PropertyCards::ImportedOnRole).toString()),
                 QStringLiteral("Imported 02/05/2024 · ✓ available offline"));
        // In Hebrew the words change, but the date keeps the system's format.
        app.languageClicked();
        QCOMPARE(readable(app.cards()->data(card, PropertyCards::ImportedOnRole).toString()),
                 QStringLiteral("יובא ב-02/05/2024 · ✓ זמין אופליין"));
    }

    void openingShowsTheTourAndKeepsTheBanner()
    {
        // Opening cycles the busy label "Opening …" then empty, shows the viewer with the record
        // and its loaded data, and leaves the banner alone. Going back clears the record.
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        await(app.importFile(packageBytes(), QStringLiteral("villa.kavira")));
        const QString banner = readable(app.bannerText());
        Recorder busy(&app, &LibraryApp::busyChanged, [&app] { return readable(app.busyLabel()); });

        await(app.openProperty(app.filteredProperties().first()));
        QCOMPARE(busy.values, QStringList({QStringLiteral("Opening Harbour Loft…"), QString()}));
        QCOMPARE(app.screenName(), QStringLiteral("viewer"));
        QCOMPARE(app.viewedName(), QStringLiteral("Harbour Loft"));
        QCOMPARE(app.state().screen.record->projectId, QStringLiteral("prj-1"));
        QCOMPARE(app.state().screen.data->projectName, QStringLiteral("Harbour Loft"));
        // The default package brings two positions.
        QCOMPARE(app.state().screen.data->positions.size(), 2);
        QCOMPARE(readable(app.bannerText()), banner);

        app.backClicked();
        QCOMPARE(app.screenName(), QStringLiteral("library"));
        QVERIFY(!app.state().screen.record);
        QCOMPARE(readable(app.bannerText()), banner);
        QCOMPARE(app.cards()->rowCount(), 1);
    }

    // The window fills the screen only while a tour shows: the library never
    // takes it, the way back ends it, and the next tour opens in the window.
    void fullScreenLastsOnlyWhileATourShows()
    {
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        await(app.importFile(packageBytes(), QStringLiteral("villa.kavira")));
        QSignalSpy changes(&app, &LibraryApp::fullScreenChanged);

        // On the library screen the request is ignored, and no signal is emitted.
        app.requestFullScreen(true);
        QVERIFY(!app.isFullScreen());
        QCOMPARE(changes.size(), 0);

        await(app.openProperty(app.filteredProperties().first()));
        QVERIFY(!app.isFullScreen());
        app.requestFullScreen(true);
        QVERIFY(app.isFullScreen());
        // Asking again for the state the window is already in emits nothing, so there has been one
        // change so far.
        app.requestFullScreen(true);
        QCOMPARE(changes.size(), 1);

        // Going back ends full screen; that is the second change.
        app.backClicked();
        QCOMPARE(app.screenName(), QStringLiteral("library"));
        QVERIFY(!app.isFullScreen());
        QCOMPARE(changes.size(), 2);

        // The next tour opens in the window again. On and then off add two more changes, four in
        // all, and the viewer stays.
        await(app.openProperty(app.filteredProperties().first()));
        QVERIFY(!app.isFullScreen());
        app.requestFullScreen(true);
        app.requestFullScreen(false);
        QVERIFY(!app.isFullScreen());
        QCOMPARE(app.screenName(), QStringLiteral("viewer"));
        QCOMPARE(changes.size(), 4);
    }

    void aFailedOpeningIsShownAndLogged()
    {
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        await(app.importFile(packageBytes(), QStringLiteral("villa.kavira")));
        const PropertyRecord record = app.filteredProperties().first();
        // Removing project.json from the stored folder makes opening fail. Opening twice checks
        // that each failure gets its own busy cycle and its own log line.
        QVERIFY(QFile::remove(fixture.dataDir + QStringLiteral("/properties/") + record.dirName
                              + QStringLiteral("/project.json")));
        Recorder busy(&app, &LibraryApp::busyChanged, [&app] { return readable(app.busyLabel()); });

        await(app.openProperty(record));
        await(app.openProperty(record));

        QCOMPARE(busy.values, QStringList({QStringLiteral("Opening Harbour Loft…"), QString(),
                                           QStringLiteral("Opening Harbour Loft…"), QString()}));
        // A failed opening stays on the library screen with an error banner.
        QCOMPARE(app.screenName(), QStringLiteral("library"));
        QCOMPARE(app.bannerKind(), QStringLiteral("error"));
        QCOMPARE(readable(app.bannerText()), readable(english().couldNotOpen(QStringLiteral("Harbour Loft"))));
        // The log file sits under the data folder, at logs/viewer.log.
        QCOMPARE(app.logFilePath(), fixture.dataDir + QStringLiteral("/logs/viewer.log"));
        QFile log(app.logFilePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Two lines, one per failed attempt. Each starts with a UTC timestamp to the millisecond,
        // then the property name, then a path ending in project.json.
        QCOMPARE(lines.size(), 2);
        const QRegularExpression line(QStringLiteral(
            "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z could not open \"Harbour Loft\" .*project\\.json"));
        for (const QString &text : lines)
            QVERIFY2(line.match(text).hasMatch(), qPrintable(text));
    }

    void removingAPropertyAndFailingTo()
    {
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        await(app.importFile(packageBytes(), QStringLiteral("villa.kavira")));
        await(app.dialogs()->removeProperty()); // nothing chosen: nothing happens
        QCOMPARE(app.cards()->rowCount(), 1);

        // the record cannot be deleted, so the files stay with it
        app.dialogs()->deleteClicked(QStringLiteral("prj-1"));
        // The DELETE statement fails while the removal question is open. removeProperty must still
        // cycle the busy label, keep the question open and leave the banner unchanged.
        fixture.host->failingStatement = QStringLiteral("DELETE FROM properties");
        const QString banner = readable(app.bannerText());
        Recorder busy(&app, &LibraryApp::busyChanged, [&app] { return readable(app.busyLabel()); });
        await(app.dialogs()->removeProperty());
        QCOMPARE(busy.values, QStringList({QStringLiteral("Removing Harbour Loft…"), QString()}));
        QVERIFY(app.dialogs()->isRemovalOpen()); // the confirmation stays open
        QCOMPARE(readable(app.bannerText()), banner);
        // the card stays, whole: it still opens
        await(app.refreshLibrary());
        QCOMPARE(app.cards()->rowCount(), 1);
        await(app.openProperty(app.filteredProperties().first()));
        QCOMPARE(app.screenName(), QStringLiteral("viewer"));
        QCOMPARE(readable(app.bannerText()), banner);
        app.backClicked();

        // With the statement cleared, the question that is still open completes: the record and
        // its folder go, and an ok banner follows.
        fixture.host->failingStatement.clear();
        await(app.dialogs()->removeProperty());
        QVERIFY(!app.dialogs()->isRemovalOpen());
        QCOMPARE(app.bannerKind(), QStringLiteral("ok"));
        QCOMPARE(readable(app.bannerText()), QStringLiteral("\"Harbour Loft\" removed from this device"));
        QCOMPARE(app.cards()->rowCount(), 0);
        // The removed folder is named by the project id.
        QVERIFY(!QFileInfo::exists(fixture.dataDir + QStringLiteral("/properties/prj-1")));
        QCOMPARE(app.emptyText(), english().text.emptyNoProperties);
    }

    void viewerEventsAreStoredWithTheSession_data()
    {
        // Each row sends one TourEvent and gives the three optional columns expected in storage,
        // where an invalid QVariant means null. The action is stored as compact JSON under the key
        // "action".
        QTest::addColumn<TourEvent>("event");
        QTest::addColumn<QVariant>("positionId");
        QTest::addColumn<QVariant>("hotspotId");
        QTest::addColumn<QVariant>("metadata");
        const QVariant null;
        QTest::newRow("entering a position")
            << TourEvent{QStringLiteral("position-enter"), QStringLiteral("pos-2"), std::nullopt, std::nullopt}
            << QVariant(QStringLiteral("pos-2")) << null << null;
        QTest::newRow("opening a hotspot")
            << TourEvent{QStringLiteral("hotspot-open"), std::nullopt, QStringLiteral("h-1"), std::nullopt} << null
            << QVariant(QStringLiteral("h-1")) << null;
        QTest::newRow("a call to action, metadata as compact JSON")
            << TourEvent{QStringLiteral("cta-click"), std::nullopt, std::nullopt, QStringLiteral("phone")} << null
            << null << QVariant(QStringLiteral("{\"action\":\"phone\"}"));
        // The quotes and the newline must come back escaped inside the JSON string.
        QTest::newRow("text that JSON must escape")
            << TourEvent{QStringLiteral("cta-click"), std::nullopt, std::nullopt, QStringLiteral("say \"hi\"\n")} << null
            << null << QVariant(QStringLiteral("{\"action\":\"say \\\"hi\\\"\\n\"}"));
    }

    void viewerEventsAreStoredWithTheSession()
    {
        QFETCH(TourEvent, event);
        QFETCH(QVariant, positionId);
        QFETCH(QVariant, hotspotId);
        QFETCH(QVariant, metadata);
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;

        // The same event recorded twice must give two rows, each with its own v4 id and with the
        // application's session id.
        await(app.sync()->recordEvent(QStringLiteral("prj-1"), event));
        await(app.sync()->recordEvent(QStringLiteral("prj-1"), event));

        // as the library reads them back on the next start
        const QList<ViewEvent> stored = await(openLibraryAt(fixture.dataDir)->listUnsyncedEvents());
        QCOMPARE(stored.size(), 2);
        for (const ViewEvent &row : stored) {
            QCOMPARE(row.projectId, QStringLiteral("prj-1"));
            QCOMPARE(row.sessionId, app.state().sessionId);
            QCOMPARE(row.eventType, event.type);
            QCOMPARE(orNull(row.positionId), positionId);
            QCOMPARE(orNull(row.hotspotId), hotspotId);
            QCOMPARE(orNull(row.metadata), metadata);
            QVERIFY(kUuidV4.match(row.id).hasMatch());
        }
        // Both rows count as pending sync.
        QCOMPARE(app.sync()->pendingSyncCount(), 2);
    }

    void aLeadIsStoredWithItsEvent()
    {
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        // One position event first, so the pending count starts at 1.
        await(app.sync()->recordEvent(QStringLiteral("prj-1"), TourEvent{QStringLiteral("position-enter"), QStringLiteral("pos-1"), {}, {}}));
        QCOMPARE(app.sync()->pendingSyncCount(), 1);
        QSignalSpy counts(app.sync(), &LibrarySync::syncChanged);

        await(app.sync()->submitLead(QStringLiteral("prj-1"), LeadSubmission{QStringLiteral("Dana Levi"), QStringLiteral("+972 50 000 0000"),
                                                                     QString(), QStringLiteral("Sunday?")}));

        // A single syncChanged takes the count from 1 to 3: the lead adds both itself and a
        // lead-submitted event.
        QCOMPARE(app.sync()->pendingSyncCount(), 3);
        QCOMPARE(counts.size(), 1);
        // as the library reads them back on the next start
        const auto library = openLibraryAt(fixture.dataDir);
        const QList<LeadRecord> leads = await(library->listLeads());
        QCOMPARE(leads.size(), 1);
        QCOMPARE(leads.first().projectId, QStringLiteral("prj-1"));
        QCOMPARE(leads.first().name, QStringLiteral("Dana Levi"));
        QCOMPARE(leads.first().phone, QStringLiteral("+972 50 000 0000"));
        QCOMPARE(leads.first().message, QStringLiteral("Sunday?"));
        QList<ViewEvent> events = await(library->listUnsyncedEvents());
        // The position event is stored too, so only the lead-submitted events are kept for the
        // checks.
        events.removeIf([](const ViewEvent &stored) { return stored.eventType != QLatin1String("lead-submitted"); });
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().sessionId, app.state().sessionId);
        // The lead-submitted event carries no position, hotspot or metadata.
        QCOMPARE(events.first().positionId, std::optional<QString>());
        QCOMPARE(events.first().hotspotId, std::optional<QString>());
        QCOMPARE(events.first().metadata, std::optional<QString>());
    }

    void storingFailures()
    {
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;

        // a lead that cannot be saved fails the form, and no event follows it
        fixture.host->failingStatement = QStringLiteral("INSERT INTO leads");
        QVERIFY(!test::failureOf(app.sync()->submitLead(QStringLiteral("prj-1"), LeadSubmission{QStringLiteral("Dana"), {}, {}, {}}))
                     .isEmpty());
        // an event that cannot be saved is let go
        fixture.host->failingStatement = QStringLiteral("INSERT INTO analytics_events");
        // An event whose INSERT fails is dropped without failing recordEvent; awaiting it must not
        // throw.
        await(app.sync()->recordEvent(QStringLiteral("prj-1"), TourEvent{QStringLiteral("hotspot-open"), {}, QStringLiteral("h-1"), {}}));

        // With nothing failing any more, the reopened library holds no event and no lead, and
        // nothing is pending.
        fixture.host->failingStatement.clear();
        QCOMPARE(app.sync()->pendingSyncCount(), 0);
        const auto library = openLibraryAt(fixture.dataDir);
        QVERIFY(await(library->listUnsyncedEvents()).isEmpty());
        QVERIFY(await(library->listLeads()).isEmpty());
    }

    void anImportFromTheDialog()
    {
        // Three dialog answers in turn: none, an unreadable file, then a good file. Only the last
        // one makes the application busy and shows a banner.
        AppFixture fixture;
        fixture.start();
        LibraryApp &app = *fixture.app;
        QSignalSpy busy(&app, &LibraryApp::busyChanged);
        await(app.importFromDialog()); // cancelled
        QCOMPARE(busy.size(), 0);

        fixture.host->dialogAnswer = fixture.save(QStringLiteral("locked.kavira"), packageBytes());
        fixture.host->unreadable = {*fixture.host->dialogAnswer};
        await(app.importFromDialog()); // unreadable: nothing shown
        QCOMPARE(busy.size(), 0);
        QCOMPARE(app.bannerKind(), QString());

        // The file name contains a space; the banner names the property, not the file.
        fixture.host->dialogAnswer = fixture.save(QStringLiteral("Harbour Loft.kavira"), packageBytes());
        await(app.importFromDialog());
        QCOMPARE(readable(app.bannerText()), QStringLiteral("\"Harbour Loft\" imported (v3)"));
        QCOMPARE(app.cards()->rowCount(), 1);
    }

    void anApplicationClosedDuringAnImportLeavesItToFinish()
    {
        // The application is reset while its import runs. Awaiting the task then throws OwnerGone,
        // yet the property row is written, as the query on the database shows.
        AppFixture fixture;
        fixture.start();
        QCoro::Task<> running = fixture.app->importFile(packageBytes(), QStringLiteral("villa.kavira"));
        fixture.app.reset();
        // the import's own work goes on to its end; the application's part stops there
        QVERIFY_THROWS_EXCEPTION(OwnerGone, await(std::move(running)));
        const auto rows = await(fixture.inspect()->select(QStringLiteral("SELECT project_id FROM properties")));
        QCOMPARE(rows.size(), 1);
    }

    void demoModeKeepsEverythingInMemory()
    {
        // The fixture flag turns on demo mode, and English is stored as the preference beforehand.
        AppFixture fixture(true);
        fixture.preferences->setValue(kLocalePreferenceKey, QStringLiteral("en"));
        fixture.preferences->sync();
        fixture.start();
        LibraryApp &app = *fixture.app;
        QVERIFY(app.isDemoMode());
        QCOMPARE(app.subtitle(), QStringLiteral("Offline property library — demo mode (browser, not persisted)"));
        // Demo mode makes no drop subscription.
        QCOMPARE(fixture.host->dropSubscribers(), 0);

        await(app.demoImport(packageBytes(), QStringLiteral("villa.kavira")));
        QCOMPARE(readable(app.bannerText()), QStringLiteral("\"Harbour Loft\" imported (v3)"));
        QCOMPARE(app.cards()->rowCount(), 1);
        QVERIFY(app.cards()->data(app.cards()->index(0), PropertyCards::CoverSourceRole).toString()
                    .startsWith(QStringLiteral("image://covers/")));
        await(app.openProperty(app.filteredProperties().first()));
        QCOMPARE(app.screenName(), QStringLiteral("viewer"));
        app.backClicked();
        // The switch to Hebrew happens in memory only.
        app.languageClicked();
        await(app.sync()->recordEvent(QStringLiteral("prj-1"), TourEvent{QStringLiteral("position-enter"), QStringLiteral("pos-1"), {}, {}}));
        QCOMPARE(app.sync()->pendingSyncCount(), 1);

        // nothing reached the disk: no data folder, no log, no stored language
        QVERIFY(app.logFilePath().isEmpty());
        QVERIFY(!QFileInfo::exists(fixture.dataDir));
        // After sync the stored value is still English, while the application shows Hebrew.
        fixture.preferences->sync();
        QCOMPARE(fixture.preferences->value(kLocalePreferenceKey), QVariant(QStringLiteral("en")));
        QCOMPARE(app.locale(), QStringLiteral("he"));
    }

    void theDemoEntryIsOfferedInDemoModeOnly()
    {
        // Outside demo mode demoImport does nothing: no card, no banner, and demo mode stays off.
        AppFixture fixture;
        fixture.start();
        await(fixture.app->demoImport(packageBytes(), QStringLiteral("villa.kavira")));
        QCOMPARE(fixture.app->cards()->rowCount(), 0);
        QCOMPARE(fixture.app->bannerKind(), QString());
        QVERIFY(!fixture.app->isDemoMode());
    }
};

// The cards' dates follow the system's regional settings and time zone, so
// the test fixes both before anything reads them.
int main(int argc, char **argv)
{
    // en_GB writes dates day first, the form that the card date test compares against.
    qputenv("LC_ALL", "en_GB.UTF-8");
    // The zone's offset pushes a late UTC time into the next day.
    qputenv("TZ", "Asia/Jerusalem");
    QCoreApplication application(argc, argv);
    // qExec runs each private slot in declaration order, once for every row of its _data slot.
    LibraryAppTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_libraryapp.moc"
