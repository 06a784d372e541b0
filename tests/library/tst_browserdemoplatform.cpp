/*
 * Tests BrowserDemoPlatform, a platform that keeps records, files, leads and events in memory,
 * through its asynchronous calls. Each call is driven to completion with await, and failureOf
 * yields the message of a call that fails. The tests cover listing order, upsert replacement, file
 * locators that resolve through MemoryLocators until their directory is removed, staged files that
 * take effect only at a commit, a refused or stubbed view of the machine, the package chooser, and
 * lead and event lists that are neither capped nor reordered.
 */
#include "library/BrowserDemoPlatform.h"
#include "library/MemoryLocators.h"
#include "library/PlatformTesting.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kavira;
using namespace kavira::testing;

class BrowserDemoPlatformTest : public QObject {
    Q_OBJECT

private slots:
    void listingIsNewestFirstWithTiesInFirstStoredOrder_data()
    {
        // Each step is either "id@importedAt", which upserts a record with that import time, or
        // "-id", which deletes that id.
        QTest::addColumn<QStringList>("steps"); // "id@importedAt" upserts, "-id" deletes
        QTest::addColumn<QStringList>("listed");
        const QString t1 = QStringLiteral("2024-05-01T09:30:00.000Z");
        const QString t2 = QStringLiteral("2024-05-01T09:31:00.000Z");
        // The listing is ordered by importedAt, newest first, and ties keep the order in which
        // each id was first stored.
        QTest::newRow("later import first") << QStringList{"a@" + t1, "b@" + t2} << QStringList{"b", "a"};
        // "a" is stored again with the later t2, so it moves ahead of "b", which still has t1.
        QTest::newRow("re-importing makes it first again")
            << QStringList{"a@" + t1, "b@" + t1, "a@" + t2} << QStringList{"a", "b"};
        QTest::newRow("ties keep the first storing order")
            << QStringList{"c@" + t1, "a@" + t1, "b@" + t1} << QStringList{"c", "a", "b"};
        // Storing "c" again with the same time keeps its original slot, and the id is listed only
        // once.
        QTest::newRow("replacing keeps the place") << QStringList{"c@" + t1, "a@" + t1, "c@" + t1}
                                                   << QStringList{"c", "a"};
        // Deleting "c" and then storing it again puts it after "a", because it now counts as
        // stored later.
        QTest::newRow("deleting gives the place up")
            << QStringList{"c@" + t1, "a@" + t1, "-c", "c@" + t1} << QStringList{"a", "c"};
    }

    void listingIsNewestFirstWithTiesInFirstStoredOrder()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, listed);
        BrowserDemoPlatform demo;
        for (const QString &step : steps) {
            if (step.startsWith(QLatin1Char('-'))) {
                await(demo.deleteProperty(step.mid(1)));
                continue;
            }
            // Splits the step into the id and the timestamp, which makeRecord sets as importedAt,
            // with version 1.
            const QStringList parts = step.split(QLatin1Char('@'));
            await(demo.upsertProperty(makeRecord(parts.at(0), 1, parts.at(1))));
        }
        QStringList ids;
        for (const auto &record : await(demo.listProperties()))
            ids.append(record.projectId);
        QCOMPARE(ids, listed);
    }

    // The second upsert carries no sourceUrl and no collection. Its equality with fromFile shows
    // that the earlier URL and the "Rentals" collection are not merged into the new record.
    void upsertReplacesTheWholeRecord()
    {
        BrowserDemoPlatform demo;
        PropertyRecord downloaded = makeRecord(QStringLiteral("p1"));
        downloaded.sourceUrl = QStringLiteral("https://office.example/api/tour/t/package");
        await(demo.upsertProperty(downloaded));
        await(demo.setCollection(QStringLiteral("p1"), QStringLiteral("Rentals")));

        const PropertyRecord fromFile = makeRecord(QStringLiteral("p1"), 2);
        await(demo.upsertProperty(fromFile));

        QCOMPARE(await(demo.getProperty(QStringLiteral("p1"))), std::optional(fromFile));
        // Setting a collection on an unknown id does not create a record for it.
        await(demo.setCollection(QStringLiteral("nobody"), QStringLiteral("Rentals")));
        QVERIFY(!await(demo.getProperty(QStringLiteral("nobody"))));
    }

    // Asking twice for the same file's URL returns the same locator. Removing the property's
    // directory makes that locator resolve to nothing, and later reads fail with a message naming
    // the relative path.
    void aLocatorIsMadeOnceAndReleasedWithItsDirectory()
    {
        BrowserDemoPlatform demo;
        await(demo.writePropertyFile(QStringLiteral("p1"), QStringLiteral("media/a.jpg"), "pixels"));

        const QString first = await(demo.fileUrl(QStringLiteral("p1"), QStringLiteral("media/a.jpg")));
        QCOMPARE(await(demo.fileUrl(QStringLiteral("p1"), QStringLiteral("media/a.jpg"))), first);
        QCOMPARE(MemoryLocators::bytes(first), std::optional(QByteArray("pixels")));

        await(demo.removePropertyDir(QStringLiteral("p1")));

        QCOMPARE(MemoryLocators::bytes(first), std::nullopt);
        QCOMPARE(failureOf(demo.fileUrl(QStringLiteral("p1"), QStringLiteral("media/a.jpg"))),
                 QStringLiteral("demo file missing: media/a.jpg"));
        QCOMPARE(failureOf(demo.readPropertyFile(QStringLiteral("p1"), QStringLiteral("media/a.jpg"))),
                 QStringLiteral("demo file missing: media/a.jpg"));
    }

    // A locator tells what kind of file it is by the file's name, as a
    // desktop file's URL does, and finds its bytes however a loader
    // re-encodes that name.
    void aLocatorCarriesTheFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "media/plans.pdf" << "plans.pdf";
        QTest::newRow("spaces and capitals") << "docs/Floor Plans.PDF" << "Floor Plans.PDF";
        QTest::newRow("Hebrew") << QStringLiteral("media/תוכנית דירה.pdf") << QStringLiteral("תוכנית דירה.pdf");
        QTest::newRow("at the top") << "logo.png" << "logo.png";
    }

    // The locator is a kavira-memory URL whose fileName is the last path part. Its bytes must
    // still resolve after a round trip through the string form and through the percent-encoded
    // form, which differ for spaces and Hebrew.
    void aLocatorCarriesTheFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        BrowserDemoPlatform demo;
        await(demo.writePropertyFile(QStringLiteral("p1"), path, "bytes"));
        const QString locator = await(demo.fileUrl(QStringLiteral("p1"), path));
        const QUrl url(locator);
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("kavira-memory"));
        QCOMPARE(url.fileName(), name);
        QCOMPARE(MemoryLocators::bytes(url), std::optional(QByteArray("bytes")));
        QCOMPARE(MemoryLocators::bytes(QUrl(url.toString())), std::optional(QByteArray("bytes")));
        QCOMPARE(MemoryLocators::bytes(QUrl::fromEncoded(url.toEncoded())), std::optional(QByteArray("bytes")));
    }

    // "p10" starts with "p1", so removing "p1" must match whole directory names. The neighbour's
    // files and its locator must survive.
    void removingADirectoryTakesOnlyItsExactPrefix()
    {
        BrowserDemoPlatform demo;
        await(demo.writePropertyFile(QStringLiteral("p1"), QStringLiteral("project.json"), "one"));
        await(demo.writePropertyFile(QStringLiteral("p10"), QStringLiteral("project.json"), "ten"));
        const QString tenUrl = await(demo.fileUrl(QStringLiteral("p10"), QStringLiteral("project.json")));

        await(demo.removePropertyDir(QStringLiteral("p1")));

        QCOMPARE(await(demo.readPropertyFile(QStringLiteral("p10"), QStringLiteral("project.json"))), QByteArray("ten"));
        QCOMPARE(MemoryLocators::bytes(tenUrl), std::optional(QByteArray("ten")));
        QVERIFY(!failureOf(demo.readPropertyFile(QStringLiteral("p1"), QStringLiteral("project.json"))).isEmpty());
    }

    // A staged file is not visible to reads until the commit. The commit replaces the whole
    // directory, so a file only the old copy had is gone. It leaves the neighbour "p10" alone and
    // stores the committed record's version.
    void stagedFilesReplaceTheDirectoryOnlyAtTheCommit()
    {
        BrowserDemoPlatform demo;
        const QString p1 = QStringLiteral("p1");
        await(demo.writePropertyFile(p1, QStringLiteral("project.json"), "old"));
        await(demo.writePropertyFile(p1, QStringLiteral("media/old-only.jpg"), "old pixels"));
        await(demo.writePropertyFile(QStringLiteral("p10"), QStringLiteral("project.json"), "neighbour"));
        await(demo.upsertProperty(makeRecord(p1, 1)));

        await(demo.stagePropertyFile(p1, QStringLiteral("project.json"), "new"));
        QCOMPARE(await(demo.readPropertyFile(p1, QStringLiteral("project.json"))), QByteArray("old"));
        await(demo.commitStagedProperty(makeRecord(p1, 2)));

        QCOMPARE(await(demo.readPropertyFile(p1, QStringLiteral("project.json"))), QByteArray("new"));
        QCOMPARE(failureOf(demo.readPropertyFile(p1, QStringLiteral("media/old-only.jpg"))),
                 QStringLiteral("demo file missing: media/old-only.jpg"));
        QCOMPARE(await(demo.readPropertyFile(QStringLiteral("p10"), QStringLiteral("project.json"))),
                 QByteArray("neighbour"));
        QCOMPARE(await(demo.getProperty(p1))->version, 2);

        // A commit takes its copy; a discard drops one.
        QCOMPARE(failureOf(demo.commitStagedProperty(makeRecord(p1, 3))), QStringLiteral("Nothing is staged for p1"));
        await(demo.stagePropertyFile(p1, QStringLiteral("project.json"), "dropped"));
        await(demo.discardStagedProperty(p1));
        QCOMPARE(failureOf(demo.commitStagedProperty(makeRecord(p1, 3))), QStringLiteral("Nothing is staged for p1"));
        // The discarded "dropped" bytes never reach the directory, which keeps the committed
        // "new".
        QCOMPARE(await(demo.readPropertyFile(p1, QStringLiteral("project.json"))), QByteArray("new"));
    }

    // The demo reports its kind and refuses to read absolute paths. A file-drop subscription can
    // be dropped without any delivery, and a demo built without a chooser function picks nothing.
    void theMachineIsOutOfReach()
    {
        BrowserDemoPlatform demo;
        QCOMPARE(demo.kind(), QStringLiteral("browser-demo"));
        QCOMPARE(failureOf(demo.readAbsoluteFile(QStringLiteral("/etc/hostname"))),
                 QStringLiteral("not available in demo mode"));
        bool delivered = false;
        const Unsubscribe stop = demo.onFileDrop([&](const QStringList &) { delivered = true; });
        stop();
        QVERIFY(!delivered);
        QCOMPARE(await(demo.pickPackageFile()), std::nullopt);
    }

    void theChooserTakesKaviraAndZipFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("kavira") << QStringLiteral("tour.kavira");
        QTest::newRow("zip") << QStringLiteral("tour.zip");
    }

    void theChooserTakesKaviraAndZipFiles()
    {
        QFETCH(QString, fileName);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PK-bytes");
        file.close();
        FileFilter offered;
        // The chooser function given to the constructor receives the filter offered and returns a
        // path; here it records the filter and returns the temporary file.
        BrowserDemoPlatform demo([&](FileFilter filter) -> QCoro::Task<std::optional<QString>> {
            offered = filter;
            co_return path;
        });

        const auto picked = await(demo.pickPackageFile());

        QVERIFY(picked);
        QCOMPARE(picked->name, fileName);
        // readInPlace throws if the picked package was read into memory, so this also checks that
        // the chosen file is opened where it lies.
        QCOMPARE(readInPlace(picked->data), QByteArray("PK-bytes"));
        // The offered filter must list the picked file's suffix, whether "kavira" or "zip".
        QVERIFY(offered.extensions.contains(QFileInfo(fileName).suffix()));
    }

    void aCancelledChooserGivesNothing()
    {
        // A chooser that returns no path makes pickPackageFile return no package.
        BrowserDemoPlatform demo([](FileFilter) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
        QCOMPARE(await(demo.pickPackageFile()), std::nullopt);
    }

    // Leads come back in saving order, and an empty phone stays empty. All 250 events are listed,
    // with no cap.
    void leadsAndEventsKeepTheirOrderAndHaveNoLimit()
    {
        BrowserDemoPlatform demo;
        await(demo.saveLead(NewLead{QStringLiteral("p1"), QStringLiteral("First"), {}, {}, {}}));
        await(demo.saveLead(NewLead{QStringLiteral("p1"), QStringLiteral("Second"), QStringLiteral("050"), {}, {}}));
        for (int i = 0; i < 250; ++i)
            await(demo.saveEvent(NewViewEvent{QStringLiteral("p1"), QStringLiteral("s"), QStringLiteral("tour-open"),
                                              std::nullopt, std::nullopt, std::nullopt}));

        const auto leads = await(demo.listLeads());
        QCOMPARE(leads.size(), 2);
        QCOMPARE(await(demo.listLeads()), leads); // listing leaves the store as it was
        QCOMPARE(leads.at(0).name, QStringLiteral("First"));
        QCOMPARE(leads.at(0).phone, QString());
        QCOMPARE(leads.at(1).phone, QStringLiteral("050"));
        QCOMPARE(await(demo.listUnsyncedEvents()).size(), 250);

        // Marking the second lead synced sets its syncedAt and leaves only the first lead
        // unsynced.
        await(demo.markLeadsSynced({leads.at(1).id}));
        const auto pending = await(demo.listUnsyncedLeads());
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending.first().id, leads.at(0).id);
        QVERIFY(await(demo.listLeads()).at(1).syncedAt.has_value());

        const auto events = await(demo.listUnsyncedEvents());
        // Marking the first and the last event leaves 248 events, now led by the second one.
        await(demo.markEventsSynced({events.at(0).id, events.at(249).id}));
        const auto after = await(demo.listUnsyncedEvents());
        QCOMPARE(after.size(), 248);
        QCOMPARE(after.first().id, events.at(1).id);
    }

    // 750 events are stored interleaved as p1, p2, p3 for each i. The first two stored, p1's and
    // p2's events for i = 0, are then marked synced.
    void unsyncedEventsOfChosenProjectsHaveNoLimit()
    {
        BrowserDemoPlatform demo;
        for (int i = 0; i < 250; ++i) {
            for (const QString &project : {QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3")})
                await(demo.saveEvent(NewViewEvent{project, QStringLiteral("s"), QStringLiteral("position-enter"),
                                                  QString::number(i), std::nullopt, std::nullopt}));
        }
        const auto all = await(demo.listUnsyncedEvents());
        await(demo.markEventsSynced({all.at(0).id, all.at(1).id}));

        // The projects are asked for as p3 then p2, yet the expected list follows storing order,
        // not the order of the ids passed.
        const auto chosen = await(demo.listUnsyncedEventsOf({QStringLiteral("p3"), QStringLiteral("p2")}));

        QStringList expected;
        for (const ViewEvent &event : all.mid(1)) {
            if (event.projectId != QStringLiteral("p1"))
                expected.append(event.id);
        }
        expected.removeFirst(); // p2's first, marked above
        QStringList listed;
        for (const ViewEvent &event : chosen)
            listed.append(event.id);
        // Each of p2 and p3 has 250 events, minus p2's first, which was marked synced, giving 2 ×
        // 250 − 1 = 499.
        QCOMPARE(listed.size(), 499);
        QCOMPARE(listed, expected);
        // An empty list of projects yields no events.
        QVERIFY(await(demo.listUnsyncedEventsOf({})).isEmpty());
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(BrowserDemoPlatformTest)
#include "tst_browserdemoplatform.moc"
