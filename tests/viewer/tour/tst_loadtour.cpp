/*
 * Tests loadTour, which reads a stored property's project.json and floor files through a Platform
 * and builds TourData whose file references are locators asked from that store. Each test writes a
 * PackageBuilder tour file by file under kDir into either the disk platform of a DiskLibrary
 * (after init) or an in-memory BrowserDemoPlatform. It then loads the tour by a PropertyRecord and
 * compares the result with hand-built expectations or checks the failure text. RecordingPlatform
 * wraps a real platform to log reads and locator requests and the most that overlapped, so the
 * tests can check that loading is sequential and follows document order.
 */
#include "library/BrowserDemoPlatform.h"
#include "library/PlatformTesting.h"
#include "support/PackageBuilder.h"
#include "support/TourFixtures.h"
#include "viewer/tour/LoadTour.h"

#include <QTest>

using namespace kavira;
using namespace kavira::testing;
using kavira::test::PackageBuilder;

namespace {

// Directory every test stores the fixture under; recordOf(kDir) points loadTour at it.
const QString kDir = QStringLiteral("prj-1");

// The fixture tour with every kind of locator: a plan, panoramas, a hotspot
// medium and a logo; and a second floor, without plan, shown first although
// its sort order is higher.
PackageBuilder fullTour()
{
    // expectedTour depends on each edit made here, so a change to this fixture needs a matching
    // change there.
    PackageBuilder tour = PackageBuilder::validTour();
    Json project = test::validProjectJson();
    // Upper is listed first, so it is expected first although its sortOrder is 5.
    project["floorFiles"] = Json::array({"floors/upper.json", "floors/ground.json"});
    project["hotspots"][0]["mediaFile"] = "media/oak.jpg";
    project["branding"]["logoFile"] = "media/logo.png";
    tour.setJsonFile(QStringLiteral("project.json"), project);
    Json upper = test::validFloorJson();
    upper["id"] = "floor-2";
    upper["name"] = "Upper floor";
    upper["sortOrder"] = 5;
    upper["planFile"] = nullptr;
    // The upper floor keeps only a copy of the ground floor's second position, renamed pos-3,
    // which is why it is expected to be named "Kitchen" and show pano-2.
    upper["positions"] = Json::array({upper["positions"][1]});
    upper["positions"][0]["id"] = "pos-3";
    tour.setJsonFile(QStringLiteral("floors/upper.json"), upper);
    // Media bytes are fake because loading only asks the store for locators; the recorded calls
    // show no media file being read.
    tour.setFile(QStringLiteral("media/plan.png"), test::fakeJpeg(50, 3));
    tour.setFile(QStringLiteral("media/oak.jpg"), test::fakeJpeg(60, 4));
    tour.setFile(QStringLiteral("media/logo.png"), test::fakeJpeg(70, 5));
    // The store must hold thumb-1 for pano-1 to get a thumbnail; thumbnailTheStoreLacksIsNone
    // removes it.
    tour.setFile(QStringLiteral("media/thumb-1.jpg"), test::fakeJpeg(80, 6));
    return tour;
}

// Only dirName is set; the other fields come from makeRecord and do not affect loading.
PropertyRecord recordOf(const QString &dirName)
{
    PropertyRecord record = makeRecord(QStringLiteral("prj-1"));
    record.dirName = dirName;
    return record;
}

// Writes every builder file under kDir, awaiting each write before the next.
void store(Platform &platform, const PackageBuilder &tour)
{
    for (const auto &[path, bytes] : tour.files)
        await(platform.writePropertyFile(kDir, path, bytes));
}

// The tour the fixture should give, with the store's own locators.
TourData expectedTour(Platform &platform)
{
    // Locators are asked from the same platform the tour is stored in, so the expectation matches
    // whatever form that store produces.
    const auto url = [&](const char *path) { return await(platform.fileUrl(kDir, QString::fromUtf8(path))); };
    TourData tour;
    tour.projectName = QStringLiteral("Harbour Loft");
    // Floors follow the order of floorFiles; the upper floor has no plan, so it has no plan
    // locator.
    tour.floors = {TourFloor{"floor-2", "Upper floor", std::nullopt},
                   TourFloor{"floor-1", "Ground floor", url("media/plan.png")}};
    // Positions come floor by floor in floor order, so pos-3 of the upper floor precedes the
    // ground floor's positions.
    tour.positions = {
        TourPosition{"pos-3", "pano-2", "Kitchen", "floor-2", 0.75, 0.5, 0, false, true},
        TourPosition{"pos-1", "pano-1", "Living room", "floor-1", 0.25, 0.5, 90, true, true},
        TourPosition{"pos-2", "pano-2", "Kitchen", "floor-1", 0.75, 0.5, 0, false, true},
    };
    // Only pano-1 has a thumbnail locator; pano-2 has none.
    tour.panoramas = {TourPanorama{"pano-1", url("media/pano-1.jpg"), 0, 0, url("media/thumb-1.jpg")},
                      TourPanorama{"pano-2", url("media/pano-2.jpg"), -90.5, 10, std::nullopt}};
    tour.connections = {ConnectionEntry{"c-1", "pos-1", "pos-2", 45, -5, std::nullopt, true}};
    // The hotspot's medium becomes a locator for the mediaFile set in fullTour.
    tour.hotspots = {TourHotspot{"h-1", "pano-1", HotspotType::Text, "Oak floor", QStringLiteral("Laid 2021"),
                                 std::nullopt, std::nullopt, 120, -20, url("media/oak.jpg"), true}};
    // The logo becomes a locator; the other branding values are the fixture's own.
    tour.branding = TourBranding{true,
                                 url("media/logo.png"),
                                 QStringLiteral("#0a7"),
                                 QStringLiteral("Dana"),
                                 QStringLiteral("+1 555 0100"),
                                 QStringLiteral("dana@example.com"),
                                 std::nullopt,
                                 QStringLiteral("$450,000"),
                                 84.5,
                                 3.5,
                                 std::nullopt};
    tour.display = DisplayOptions{true, std::nullopt, std::nullopt, std::nullopt};
    return tour;
}

// A store that passes everything to the real one and notes each read and
// locator request, and how many were in flight at once.
class RecordingPlatform final : public Platform {
public:
    // Takes shared ownership of the wrapped platform; every call is forwarded to it.
    explicit RecordingPlatform(std::shared_ptr<Platform> inner) : m_inner(std::move(inner)) {}

    // One entry per read or locator request, as "read PATH" or "url PATH", in call order.
    QStringList calls;
    // Largest number of reads and locator requests in progress at the same moment.
    int mostInFlight = 0;

    // Apart from readPropertyFile and fileUrl, each override forwards unchanged and records
    // nothing.
    QString kind() const override { return m_inner->kind(); }
    QCoro::Task<> init() override { return m_inner->init(); }
    QCoro::Task<QList<PropertyRecord>> listProperties() override { return m_inner->listProperties(); }
    QCoro::Task<std::optional<PropertyRecord>> getProperty(QString id) override { return m_inner->getProperty(id); }
    QCoro::Task<> upsertProperty(PropertyRecord record) override { return m_inner->upsertProperty(record); }
    QCoro::Task<> deleteProperty(QString id) override { return m_inner->deleteProperty(id); }
    QCoro::Task<> writePropertyFile(QString dir, QString path, QByteArray data) override
    {
        return m_inner->writePropertyFile(dir, path, data);
    }
    QCoro::Task<QByteArray> readPropertyFile(QString dir, QString path) override
    {
        // The guard is created before the inner call starts and lives until the awaited read
        // finishes, so reads that overlap are counted.
        const InFlight flight(*this, QStringLiteral("read ") + path);
        QCoro::Task<QByteArray> reading = m_inner->readPropertyFile(dir, path);
        co_return co_await std::move(reading);
    }
    QCoro::Task<> removePropertyDir(QString dir) override { return m_inner->removePropertyDir(dir); }
    QCoro::Task<> removeProperty(PropertyRecord record) override { return m_inner->removeProperty(std::move(record)); }
    QCoro::Task<QString> fileUrl(QString dir, QString path) override
    {
        // Same guard as for reads, so reads and locator requests share one overlap count.
        const InFlight flight(*this, QStringLiteral("url ") + path);
        QCoro::Task<QString> asking = m_inner->fileUrl(dir, path);
        co_return co_await std::move(asking);
    }
    QCoro::Task<std::optional<PickedFile>> pickPackageFile() override { return m_inner->pickPackageFile(); }
    Unsubscribe onFileDrop(std::function<void(const QStringList &)> callback) override
    {
        return m_inner->onFileDrop(std::move(callback));
    }
    QCoro::Task<PackageSource> readAbsoluteFile(QString path) override { return m_inner->readAbsoluteFile(path); }
    QCoro::Task<> saveLead(NewLead lead) override { return m_inner->saveLead(lead); }
    QCoro::Task<QList<LeadRecord>> listLeads() override { return m_inner->listLeads(); }
    QCoro::Task<> setCollection(QString id, std::optional<QString> collection) override
    {
        return m_inner->setCollection(id, collection);
    }
    QCoro::Task<> saveEvent(NewViewEvent event) override { return m_inner->saveEvent(event); }
    QCoro::Task<QList<LeadRecord>> listUnsyncedLeads() override { return m_inner->listUnsyncedLeads(); }
    QCoro::Task<QList<ViewEvent>> listUnsyncedEvents() override { return m_inner->listUnsyncedEvents(); }
    QCoro::Task<QList<ViewEvent>> listUnsyncedEventsOf(QStringList projectIds) override
    {
        return m_inner->listUnsyncedEventsOf(std::move(projectIds));
    }
    QCoro::Task<> stagePropertyFile(QString dirName, QString relativePath, QByteArray data) override
    {
        return m_inner->stagePropertyFile(std::move(dirName), std::move(relativePath), std::move(data));
    }
    QCoro::Task<> commitStagedProperty(PropertyRecord record) override
    {
        return m_inner->commitStagedProperty(std::move(record));
    }
    QCoro::Task<> discardStagedProperty(QString dirName) override
    {
        return m_inner->discardStagedProperty(std::move(dirName));
    }
    QCoro::Task<> markLeadsSynced(QStringList ids) override { return m_inner->markLeadsSynced(ids); }
    QCoro::Task<> markEventsSynced(QStringList ids) override { return m_inner->markEventsSynced(ids); }

private:
    // Scoped guard: construction logs the call and raises the in-flight count, destruction lowers
    // it when the coroutine ends.
    struct InFlight {
        InFlight(RecordingPlatform &platform, const QString &call) : m_platform(platform)
        {
            platform.calls << call;
            // Raises the current count first, then keeps the larger of it and the recorded
            // maximum.
            platform.mostInFlight = std::max(platform.mostInFlight, ++platform.m_inFlight);
        }
        ~InFlight() { --m_platform.m_inFlight; }
        RecordingPlatform &m_platform;
    };

    std::shared_ptr<Platform> m_inner;
    // Number of guarded calls currently in progress.
    int m_inFlight = 0;
};

} // namespace

// Tests for loadTour against both the disk store and the in-memory store.
class LoadTourTest : public QObject {
    Q_OBJECT

private slots:
    void assemblesEveryField_data()
    {
        QTest::addColumn<bool>("onDisk");
        QTest::newRow("desktop store") << true;
        QTest::newRow("in-memory store") << false;
    }

    void assemblesEveryField()
    {
        QFETCH(bool, onDisk);
        // DiskLibrary supplies a disk platform; the in-memory rows replace it with a
        // BrowserDemoPlatform, and only the disk one needs init.
        DiskLibrary library;
        std::shared_ptr<Platform> platform = library.platform;
        if (onDisk)
            await(platform->init());
        else
            platform = std::make_shared<BrowserDemoPlatform>();
        store(*platform, fullTour());

        const TourData tour = await(loadTour(platform, recordOf(kDir)));

        // The parts are compared first so that a mismatch names the section that differs before
        // the whole-tour equality is checked.
        QCOMPARE(tour.floors, expectedTour(*platform).floors);
        QCOMPARE(tour.positions, expectedTour(*platform).positions);
        QCOMPARE(tour.panoramas, expectedTour(*platform).panoramas);
        QCOMPARE(tour.hotspots, expectedTour(*platform).hotspots);
        QVERIFY(tour.branding == expectedTour(*platform).branding);
        QVERIFY(tour == expectedTour(*platform));
        // On disk a locator ends with the property directory's path under properties/.
        if (onDisk)
            QVERIFY2(tour.panoramas.at(0).url.endsWith(QStringLiteral("/properties/prj-1/media/pano-1.jpg")),
                     qPrintable(tour.panoramas.at(0).url));
    }

    void absentBrandingAndDisplayStayAbsent()
    {
        auto platform = std::make_shared<BrowserDemoPlatform>();
        PackageBuilder tour = fullTour();
        Json project = test::validProjectJson();
        // Without branding and display the loaded tour leaves both unset instead of filling in
        // defaults.
        project.erase("branding");
        project.erase("display");
        // With no floor files there are no floors and no positions, while both panoramas still
        // load from project.json.
        project["floorFiles"] = Json::array();
        tour.setJsonFile(QStringLiteral("project.json"), project);
        store(*platform, tour);

        const TourData data = await(loadTour(platform, recordOf(kDir)));

        QVERIFY(!data.branding);
        QVERIFY(!data.display);
        QVERIFY(data.floors.isEmpty());
        QVERIFY(data.positions.isEmpty());
        QCOMPARE(data.panoramas.size(), 2);
    }

    // The in-memory store cannot name a file it does not hold; a missing
    // thumbnail is then no thumbnail, and the tour opens all the same.
    void thumbnailTheStoreLacksIsNone()
    {
        auto platform = std::make_shared<BrowserDemoPlatform>();
        PackageBuilder tour = fullTour();
        // Only the thumbnail is removed; the panorama itself stays in the store and still gets its
        // locator.
        tour.removeFile(QStringLiteral("media/thumb-1.jpg"));
        store(*platform, tour);

        const TourData data = await(loadTour(platform, recordOf(kDir)));

        QCOMPARE(data.panoramas.size(), 2);
        QCOMPARE(data.panoramas.at(0).thumbnailUrl, std::nullopt);
        QCOMPARE(data.panoramas.at(0).url, await(platform->fileUrl(kDir, QStringLiteral("media/pano-1.jpg"))));
    }

    void documentsAreDecodedAsAtImport()
    {
        auto platform = std::make_shared<BrowserDemoPlatform>();
        PackageBuilder tour = fullTour();
        store(*platform, tour);
        // a byte-order mark, a malformed byte in the name, a field nobody reads
        QByteArray project = test::jsonBytes(test::validProjectJson());
        // \xFF is not valid UTF-8 and is expected back as the replacement character U+FFFD.
        project.replace("Harbour Loft", "Harbour \xFF Loft");
        // Adds a key nothing reads, which must not make the document fail.
        project.replace("\"floorFiles\"", "\"theme\": {\"dark\": true}, \"floorFiles\"");
        // The document is rewritten with a UTF-8 byte-order mark in front, replacing the
        // project.json stored just before.
        await(platform->writePropertyFile(kDir, QStringLiteral("project.json"), "\xEF\xBB\xBF" + project));

        const TourData data = await(loadTour(platform, recordOf(kDir)));

        QCOMPARE(data.projectName, QStringLiteral("Harbour \uFFFD Loft"));
        // The fixture project lists one floor file, so one floor shows the rewritten document was
        // decoded in full.
        QCOMPARE(data.floors.size(), 1);
    }

    void anyFailureFailsTheWholeLoad_data()
    {
        QTest::addColumn<bool>("onDisk");
        QTest::addColumn<QString>("path"); // the file to change
        QTest::addColumn<QByteArray>("content"); // empty: the file is removed
        // The expected text only has to occur within the failure, since some failures carry the
        // host's own wording around it.
        QTest::addColumn<QString>("message");    // what the failure says (a part of it for the host's own)
        QTest::newRow("project.json missing") << true << "project.json" << QByteArray() << "project.json";
        QTest::newRow("a floor file missing") << true << "floors/upper.json" << QByteArray() << "floors/upper.json";
        QTest::newRow("project.json not JSON") << true << "project.json" << QByteArray("{\"project\": ")
                                               << "project.json: parse error";
        QTest::newRow("a floor file not JSON") << true << "floors/ground.json" << QByteArray("[1, 2")
                                               << "floors/ground.json: parse error";
        QTest::newRow("project.json breaks a rule")
            << true << "project.json" << test::jsonBytes(Json::array()) << "project.json has an unsupported structure";
        QTest::newRow("a floor file breaks a rule")
            << true << "floors/ground.json"
            << test::jsonBytes([] {
                   Json floor = test::validFloorJson();
                   // An orientation of 360 is outside what the floor rules accept, which makes the
                   // whole load fail.
                   floor["positions"][1]["orientationDegrees"] = 360;
                   return floor;
               }())
            << "floors/ground.json has an unsupported structure";
        QTest::newRow("a floor outside the property")
            << true << "project.json"
            << test::jsonBytes([] {
                   Json project = test::validProjectJson();
                   // A floor path that climbs out of the property directory is refused before
                   // anything is read.
                   project["floorFiles"] = Json::array({"../prj-2/floor.json"});
                   return project;
               }())
            << "Refused unsafe file path: ../prj-2/floor.json";
        // These rows use the in-memory store, which cannot give a locator for a file it does not
        // hold, so a missing medium fails the load.
        QTest::newRow("memory: a plan missing") << false << "media/plan.png" << QByteArray()
                                                << "demo file missing: media/plan.png";
        QTest::newRow("memory: a panorama missing") << false << "media/pano-2.jpg" << QByteArray()
                                                    << "demo file missing: media/pano-2.jpg";
        QTest::newRow("memory: a hotspot medium missing") << false << "media/oak.jpg" << QByteArray()
                                                          << "demo file missing: media/oak.jpg";
        QTest::newRow("memory: the logo missing") << false << "media/logo.png" << QByteArray()
                                                  << "demo file missing: media/logo.png";
        QTest::newRow("memory: a floor file missing") << false << "floors/ground.json" << QByteArray()
                                                      << "demo file missing: floors/ground.json";
    }

    void anyFailureFailsTheWholeLoad()
    {
        QFETCH(bool, onDisk);
        QFETCH(QString, path);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        DiskLibrary library;
        std::shared_ptr<Platform> platform = library.platform;
        if (onDisk)
            await(platform->init());
        else
            platform = std::make_shared<BrowserDemoPlatform>();
        PackageBuilder tour = fullTour();
        // Empty content removes the file; any other content replaces it.
        if (content.isEmpty())
            tour.removeFile(path);
        else
            tour.setFile(path, content);
        store(*platform, tour);

        // failureOf gives the failure text of the load, so a load that succeeds makes this check
        // fail.
        const QString failure = failureOf(loadTour(platform, recordOf(kDir)));

        QVERIFY2(failure.contains(message), qPrintable(failure));
    }

    // Documents are read first, the project and then the floors in listed order; then locators are
    // asked: the plan, each panorama followed by its thumbnail, the hotspot medium and the logo.
    void readsAndAsksOneAtATimeInDocumentOrder()
    {
        DiskLibrary library;
        await(library.platform->init());
        store(*library.platform, fullTour());
        auto recording = std::make_shared<RecordingPlatform>(library.platform);

        await(loadTour(recording, recordOf(kDir)));

        QCOMPARE(recording->calls,
                 (QStringList{"read project.json", "read floors/upper.json", "read floors/ground.json",
                              "url media/plan.png", "url media/pano-1.jpg", "url media/thumb-1.jpg",
                              "url media/pano-2.jpg", "url media/oak.jpg", "url media/logo.png"}));
        // A maximum of one shows that each call is awaited before the next one starts.
        QCOMPARE(recording->mostInFlight, 1);
    }

    void onlyTheDirectoryNameOfTheRecordCounts()
    {
        auto platform = std::make_shared<BrowserDemoPlatform>();
        store(*platform, fullTour());
        PropertyRecord record = recordOf(kDir);
        // A different project id and name change nothing: the directory decides what is read, and
        // the name comes from project.json.
        record.projectId = QStringLiteral("another-project");
        record.name = QStringLiteral("Another name");

        QCOMPARE(await(loadTour(platform, record)).projectName, QStringLiteral("Harbour Loft"));
        // Nothing is stored under prj-2, so loading it must fail.
        QVERIFY(!failureOf(loadTour(platform, recordOf(QStringLiteral("prj-2")))).isEmpty());
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(LoadTourTest)
#include "tst_loadtour.moc"
