/*
 * Runs the real `kavira` binary as a child process against a temporary home and checks its
 * `inspect` subcommand. Fixture tours are built in memory by PackageBuilder, with project.json,
 * floors/ground.json or the kitchen panorama optionally replaced by edited JSON or crafted image
 * bytes, then written under the home and passed to the binary. Both the `--json` report and the
 * plain-text report are parsed and compared. initTestCase must run first, because it writes the
 * sample package that the sample tests read through m_sample. The tests expect exit status 0 for a
 * sound tour, 1 for a tour with problems and 2 when nothing could be inspected.
 */
#include "package/Json.h"
#include "support/CliProcess.h"
#include "support/LargeImages.h"
#include "support/PackageBuilder.h"
#include "support/TourFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kavira;
using kavira::test::PackageBuilder;

namespace {

// The value is taken by copy, so the edit changes only that copy and the fixture document the
// caller passed stays as it was; the result is the serialized bytes of the edited copy.
QByteArray editedJson(Json value, const std::function<void(Json &)> &edit)
{
    edit(value);
    return test::jsonBytes(value);
}

// Gives the text of the fixture project after edit, for use as a project.json data column.
QByteArray project(const std::function<void(Json &)> &edit)
{
    return editedJson(test::validProjectJson(), edit);
}

// Gives the text of the fixture ground floor after edit, for use as a floors/ground.json data
// column.
QByteArray floor(const std::function<void(Json &)> &edit)
{
    return editedJson(test::validFloorJson(), edit);
}

// Starts from a copy of the fixture floor's second position (index 1), so coordinates and other
// fields are inherited and only id, panorama, name and visibility differ.
Json position(const char *id, const char *panoramaId, const char *name, bool visible = true)
{
    Json position = test::validFloorJson()["positions"][1];
    position["id"] = id;
    position["panoramaId"] = panoramaId;
    position["name"] = name;
    position["isVisible"] = visible;
    return position;
}

// Starts from a copy of the fixture's first connection; with twoWay false the arrow runs only from
// `from` to `to`, which the reachability rows depend on.
Json connection(const char *id, const char *from, const char *to, bool twoWay)
{
    Json connection = test::validProjectJson()["connections"][0];
    connection["id"] = id;
    connection["fromPositionId"] = from;
    connection["toPositionId"] = to;
    connection["isBidirectional"] = twoWay;
    return connection;
}

// Expects every item of the array to be a JSON string, as the problems list and hotspot lists are.
QStringList texts(const Json &array)
{
    QStringList list;
    for (const Json &item : array)
        list << QString::fromStdString(item.get<std::string>());
    return list;
}

// The comparisons with fixed key lists depend on the order in which the parsed object yields its
// keys, so they also check the order the CLI wrote them in.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (const auto &[key, value] : object.items())
        keys << QString::fromStdString(key);
    return keys;
}

// Collects one string member from each object of the array, keeping array order.
QStringList membersOf(const Json &array, const char *member)
{
    QStringList values;
    for (const Json &item : array)
        values << QString::fromStdString(item[member].get<std::string>());
    return values;
}

} // namespace

// kavira inspect on packages and on the viewer's library (under a temporary
// $XDG_DATA_HOME), through the real binary.
class InspectCliTest : public QObject {
    Q_OBJECT

    test::CliHome m_home;
    // Path of the sample package written once by initTestCase and read by both sample tests.
    QString m_sample;

    // Each call starts a new process of the built binary, with the temporary home as its data
    // location, and returns its status and both output streams.
    test::CliRun kavira(const QStringList &args)
    {
        return test::runCli(QStringLiteral(KAVIRA_CLI_PATH), m_home.path(), args);
    }

    // The fixture tour with its plan and panoramas that decode, the
    // documents and the kitchen's panorama replaced where given.
    QString tourFile(const QByteArray &projectText = {}, const QByteArray &floorText = {},
                     const QByteArray &kitchenPanorama = {})
    {
        PackageBuilder tour = PackageBuilder::validTour();
        // The plan gets fake JPEG bytes, and the sound-tour rows still expect no problem, so
        // inspection does not report the plan's content.
        tour.setFile(QStringLiteral("media/plan.png"), test::fakeJpeg(40, 7));
        tour.setFile(QStringLiteral("media/pano-1.jpg"), test::largeJpeg(QSize(256, 128), Qt::darkCyan));
        // An empty argument means a decodable image, so a data row cannot ask for an empty
        // panorama file.
        tour.setFile(QStringLiteral("media/pano-2.jpg"), kitchenPanorama.isEmpty()
                                                             ? test::largeJpeg(QSize(256, 128), Qt::darkYellow)
                                                             : kitchenPanorama);
        // Empty document text keeps the builder's own project.json; the same applies to the floor
        // file below.
        if (!projectText.isEmpty())
            tour.setFile(QStringLiteral("project.json"), projectText);
        if (!floorText.isEmpty())
            tour.setFile(QStringLiteral("floors/ground.json"), floorText);
        // Every call writes the same file name, so each test overwrites the previous test's
        // package.
        return m_home.writeFile(QStringLiteral("tour.kavira"), tour.build());
    }

private slots:
    // `sample -o` writes the sample package; if it fails, the whole test case stops before any
    // test reads m_sample.
    void initTestCase()
    {
        m_sample = m_home.filePath(QStringLiteral("sample.kavira"));
        const test::CliRun run = kavira({QStringLiteral("sample"), QStringLiteral("-o"), m_sample});
        QVERIFY2(run.status == 0, qPrintable(run.err));
    }

    // The JSON report's top-level keys and the keys of each position are checked in order, not
    // only as sets.
    void theSampleAsTheViewerSeesIt()
    {
        const test::CliRun run = kavira({QStringLiteral("inspect"), QStringLiteral("--json"), m_sample});

        QVERIFY2(run.status == 0, qPrintable(run.err));
        const Json report = Json::parse(run.out.toStdString());
        QCOMPARE(keysOf(report), (QStringList{"start", "positions", "mapFloors", "arrows", "problems"}));
        QVERIFY(report["start"] == "pos-hall");
        QCOMPARE(membersOf(report["positions"], "id"), (QStringList{"pos-hall", "pos-living", "pos-kitchen",
                                                                    "pos-landing", "pos-bedroom", "pos-bathroom"}));
        QCOMPARE(keysOf(report["positions"][0]),
                 (QStringList{"id", "name", "floorId", "x", "y", "orientationDegrees", "hotspots"}));
        QVERIFY(report["positions"][1]["floorId"] == "floor-ground");
        QCOMPARE(texts(report["positions"][1]["hotspots"]), (QStringList{"hs-floor", "hs-viewing"}));
        QCOMPARE(membersOf(report["mapFloors"], "id"), (QStringList{"floor-ground", "floor-upper"}));
        // Every position gets an entry in arrows, in the same order as positions, whether or not
        // it has arrows.
        QCOMPARE(keysOf(report["arrows"]), membersOf(report["positions"], "id"));
        QCOMPARE(membersOf(report["arrows"]["pos-hall"], "connectionId"),
                 (QStringList{"conn-hall-living", "conn-hall-kitchen", "conn-stairs-up"}));
        QCOMPARE(membersOf(report["arrows"]["pos-landing"], "targetPositionId"),
                 (QStringList{"pos-hall", "pos-bedroom", "pos-bathroom"}));
        // The three landing labels show that a present label, an empty label and an absent label
        // (null) are kept apart in the report.
        QVERIFY(report["arrows"]["pos-landing"][0]["label"] == "Downstairs");
        QVERIFY(report["arrows"]["pos-landing"][2]["label"] == "");
        QVERIFY(report["arrows"]["pos-landing"][1]["label"].is_null());
        // Living room: the way back to the hall is placed by the plan, below the horizon.
        const Json &back = report["arrows"]["pos-living"][0];
        QVERIFY(back["connectionId"] == "conn-hall-living");
        QVERIFY(back["targetPositionId"] == "pos-hall");
        QVERIFY(back["pitch"] == -12.0);
        // The yaw comes from a computation, so it is compared with a tolerance of 0.01; the report
        // is printed on failure.
        QVERIFY2(std::abs(back["yaw"].get<double>() - 68.66) < 0.01, back.dump().c_str());
        QVERIFY(report["problems"].empty());
    }

    // lines.value returns an empty string past the end, so a short output fails the comparison
    // instead of crashing.
    void theSampleInWords()
    {
        const test::CliRun run = kavira({QStringLiteral("inspect"), m_sample});

        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QStringList lines = run.out.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("14 Cedar Lane (sample tour)"));
        QCOMPARE(lines.value(1), QStringLiteral("start: pos-hall \"Entrance hall\""));
        QCOMPARE(lines.value(2), QStringLiteral("map floors: floor-ground \"Ground floor\", floor-upper \"Upper floor\""));
        // An arrow line is indented two spaces and prints yaw and pitch with two decimals.
        QVERIFY2(lines.contains(QStringLiteral("  arrow conn-hall-living → pos-hall \"Entrance hall\"  yaw 68.66  pitch -12.00")),
                 qPrintable(run.out));
        QVERIFY2(lines.contains(QStringLiteral("  hotspots: hs-floor, hs-viewing")), qPrintable(run.out));
        QCOMPARE(lines.last(), QStringLiteral("problems: none"));
    }

    // Each row lists the exact problems expected, in the order the report gives them.
    void problemsAreNamed_data()
    {
        QTest::addColumn<QByteArray>("projectText"); // empty: the fixture's
        QTest::addColumn<QByteArray>("floorText");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("a sound tour") << QByteArray() << QByteArray() << QStringList{};
        // pos-3 is added with no connection at all, so nothing leads to it from the start pos-1.
        QTest::newRow("a position no arrow reaches")
            << QByteArray() << floor([](Json &f) { f["positions"].push_back(position("pos-3", "pano-2", "Attic")); })
            << QStringList{"position pos-3 \"Attic\" cannot be reached from the start position pos-1"};
        // The only connection left runs one way from pos-2 to the start, so pos-2 points at pos-1
        // but cannot be reached from it.
        QTest::newRow("reached only against a one-way arrow")
            << project([](Json &p) { p["connections"] = Json::array({connection("c-1", "pos-2", "pos-1", false)}); })
            << QByteArray() << QStringList{"position pos-2 \"Kitchen\" cannot be reached from the start position pos-1"};
        // Reachability is transitive: the fixture connection leads from pos-1 to pos-2, and c-2
        // leads on from pos-2 to pos-3, so no problem is expected.
        QTest::newRow("reached over two arrows")
            << project([](Json &p) { p["connections"].push_back(connection("c-2", "pos-2", "pos-3", false)); })
            << floor([](Json &f) { f["positions"].push_back(position("pos-3", "pano-2", "Attic")); })
            << QStringList{};
        // pos-3 is hidden but reached by c-2; only the arrow into a hidden position is reported.
        QTest::newRow("a connection to a hidden position")
            << project([](Json &p) { p["connections"].push_back(connection("c-2", "pos-1", "pos-3", false)); })
            << floor([](Json &f) { f["positions"].push_back(position("pos-3", "pano-2", "Attic", false)); })
            << QStringList{"connection c-2 from pos-1 leads to pos-3, which is hidden"};
        // c-3 is two-way, so its way back from pos-2 would land on pos-4, whose panorama pano-x is
        // absent; only that problem is expected.
        QTest::newRow("no way back from a position without panorama")
            << project([](Json &p) { p["connections"].push_back(connection("c-3", "pos-4", "pos-2", true)); })
            << floor([](Json &f) { f["positions"].push_back(position("pos-4", "pano-x", "Cellar")); })
            << QStringList{"two-way connection c-3 cannot lead back from pos-2 to pos-4, whose panorama pano-x does not exist"};
        // pos-9 is on no floor, so the arrow leads nowhere.
        QTest::newRow("a connection to nowhere")
            << project([](Json &p) { p["connections"].push_back(connection("c-4", "pos-2", "pos-9", false)); })
            << QByteArray() << QStringList{"connection c-4 from pos-2 leads to pos-9, which is not a position of the tour"};
        // The copied hotspot is also made invisible, yet its missing panorama is still reported.
        QTest::newRow("a hotspot in a panorama that does not exist")
            << project([](Json &p) {
                   Json hotspot = p["hotspots"][0];
                   hotspot["id"] = "h-2";
                   hotspot["panoramaId"] = "pano-9";
                   hotspot["isVisible"] = false;
                   p["hotspots"].push_back(hotspot);
               })
            << QByteArray() << QStringList{"hotspot h-2 stands in panorama pano-9, which does not exist"};
        // With both problems present, the unreachable position is listed before the floor that
        // lacks a plan.
        QTest::newRow("a floor without plan, after the positions")
            << QByteArray()
            << floor([](Json &f) {
                   f["planFile"] = nullptr;
                   f["positions"].push_back(position("pos-3", "pano-2", "Attic"));
               })
            << QStringList{"position pos-3 \"Attic\" cannot be reached from the start position pos-1",
                           "floor floor-1 \"Ground floor\" has no plan"};
    }

    // Each tour is inspected twice, as JSON and as text, and both runs must agree on the exit
    // status.
    void problemsAreNamed()
    {
        QFETCH(QByteArray, projectText);
        QFETCH(QByteArray, floorText);
        QFETCH(QStringList, problems);
        const QString file = tourFile(projectText, floorText);

        const test::CliRun run = kavira({QStringLiteral("inspect"), QStringLiteral("--json"), file});

        QVERIFY2(run.status == (problems.isEmpty() ? 0 : 1), qPrintable(run.err));
        const Json report = Json::parse(run.out.toStdString());
        QCOMPARE(texts(report["problems"]), problems);
        // The start position is still reported when the tour has problems.
        QVERIFY(report["start"] == "pos-1");

        const test::CliRun words = kavira({QStringLiteral("inspect"), file});
        QCOMPARE(words.status, run.status);
        // In the text form each problem must begin a line indented by two spaces.
        for (const QString &problem : problems)
            QVERIFY2(words.out.contains(QStringLiteral("\n  ") + problem), qPrintable(words.out));
    }

    // The kitchen panorama belongs to pos-2; each row replaces only its bytes, and one row also
    // moves pos-2 to another panorama.
    void panoramasThatCannotBeShown_data()
    {
        QTest::addColumn<QByteArray>("kitchenPanorama"); // media/pano-2.jpg of position pos-2
        QTest::addColumn<QByteArray>("floorText");       // empty: the fixture's
        QTest::addColumn<QStringList>("problems");
        // Shared start of every expected kitchen message; each row adds the reason.
        const QString kitchen = QStringLiteral("panorama pano-2 of pos-2 \"Kitchen\" cannot be shown: ");
        QTest::newRow("an image that decodes") << test::largeJpeg(QSize(512, 256), Qt::gray) << QByteArray()
                                               << QStringList{};
        QTest::newRow("noise behind a JPEG marker")
            << test::fakeJpeg(3000, 2) << QByteArray()
            << QStringList{kitchen + "it is not a readable image"};
        // A small PNG whose header declares 100000×50000 pixels; the expected reason carries the
        // decoder's own message in parentheses.
        QTest::newRow("a huge image declared by a small file")
            << test::pngDeclaring(QSize(100000, 50000)) << QByteArray()
            << QStringList{kitchen + "it cannot be decoded (Unable to read image data)"};
        // pos-2 now shows pano-1, so the broken pano-2 belongs to no position and is not reported.
        QTest::newRow("shown by no visible position: never loaded")
            << test::fakeJpeg(3000, 2) << floor([](Json &f) { f["positions"][1]["panoramaId"] = "pano-1"; })
            << QStringList{};
    }

    // A panorama the viewer cannot show is a problem of the tour, not a
    // failure of the command: the rest is still reported.
    void panoramasThatCannotBeShown()
    {
        QFETCH(QByteArray, kitchenPanorama);
        QFETCH(QByteArray, floorText);
        QFETCH(QStringList, problems);
        // An empty project text keeps the fixture's project.json.
        const QString file = tourFile({}, floorText, kitchenPanorama);

        const test::CliRun run = kavira({QStringLiteral("inspect"), QStringLiteral("--json"), file});

        QVERIFY2(run.status == (problems.isEmpty() ? 0 : 1), qPrintable(run.err));
        const Json report = Json::parse(run.out.toStdString());
        QCOMPARE(texts(report["problems"]), problems);
        QVERIFY(report["start"] == "pos-1");
        const test::CliRun words = kavira({QStringLiteral("inspect"), file});
        QCOMPARE(words.status, run.status);
        // The text report ends with "problems: none" exactly when the problem list is empty.
        QCOMPARE(words.out.trimmed().endsWith(QStringLiteral("problems: none")), problems.isEmpty());
        for (const QString &problem : problems)
            QVERIFY2(words.out.contains(QStringLiteral("\n  ") + problem), qPrintable(words.out));
    }

    // The tour gets an unreachable pos-3 so that a problem shows in both runs; `import` installs
    // the package into the library under the home first.
    void anInstalledPropertyByItsProjectId()
    {
        const QString file = tourFile({}, floor([](Json &f) { f["positions"].push_back(position("pos-3", "pano-2", "Attic")); }));
        QCOMPARE(kavira({QStringLiteral("import"), file}).status, 0);

        const test::CliRun installed = kavira({QStringLiteral("inspect"), QStringLiteral("--json"), QStringLiteral("prj-1")});
        const test::CliRun packaged = kavira({QStringLiteral("inspect"), QStringLiteral("--json"), file});

        // Inspecting by project id gives byte-for-byte the same report and status as inspecting
        // the package file.
        QCOMPARE(installed.status, 1);
        QCOMPARE(installed.out, packaged.out);
        // The quotes are backslash-escaped because the check searches the raw JSON output.
        QVERIFY(installed.out.contains(QStringLiteral("position pos-3 \\\"Attic\\\" cannot be reached")));
    }

    // Every row here expects status 2, nothing on stdout, and a message on stderr that contains
    // the given text.
    void whatCannotBeInspected_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("package"); // written to bad.kavira when not empty
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << QStringList{} << QByteArray() << 2 << "give exactly one package file or project id";
        QTest::newRow("two") << QStringList{"a", "b"} << QByteArray() << 2 << "give exactly one package file or project id";
        QTest::newRow("unknown option") << QStringList{"--yaml", "x"} << QByteArray() << 2 << "Unknown option 'yaml'";
        // For a file that does not exist, the message only has to name the file.
        QTest::newRow("no such file") << QStringList{"missing.kavira"} << QByteArray() << 2 << "missing.kavira";
        QTest::newRow("not a package") << QStringList{"bad.kavira"} << QByteArray("not a zip") << 2
                                       << "bad.kavira is not a valid package: The file is not a valid .kavira package";
        // validTour() alone does not hold media/plan.png, so the tour cannot be assembled even
        // though the package itself opens.
        QTest::newRow("a plan the package lacks")
            << QStringList{"bad.kavira"} << PackageBuilder::validTour().build() << 2
            << "error: the tour cannot be assembled: demo file missing: media/plan.png";
        // prj-9 is neither a file nor an installed project id.
        QTest::newRow("not installed") << QStringList{"prj-9"} << QByteArray() << 2 << "error: not installed: prj-9";
    }

    void whatCannotBeInspected()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, package);
        QFETCH(int, status);
        QFETCH(QString, message);
        // Only rows with bytes write bad.kavira; missing.kavira is never written, so that row
        // really names a missing file.
        if (!package.isEmpty())
            m_home.writeFile(QStringLiteral("bad.kavira"), package);
        QStringList arguments{QStringLiteral("inspect")};
        // Arguments ending in .kavira become paths under the home; others, such as options and
        // project ids, pass through unchanged.
        for (const QString &arg : args)
            arguments << (arg.endsWith(QLatin1String(".kavira")) ? m_home.filePath(arg) : arg);

        const test::CliRun run = kavira(arguments);

        QCOMPARE(run.status, status);
        // A failure writes nothing to stdout; the message goes to stderr only.
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    // `--help` succeeds with status 0 and prints the usage line first on stdout.
    void helpDescribesTheCommand()
    {
        const test::CliRun run = kavira({QStringLiteral("inspect"), QStringLiteral("--help")});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.startsWith(QStringLiteral("usage: kavira inspect [--json] FILE.kavira | PROJECT_ID")));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(InspectCliTest)
#include "tst_inspectcli.moc"
