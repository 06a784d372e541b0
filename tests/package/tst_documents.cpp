// Tour documents: value kinds and bounds, optional versus "or null", unlisted
// fields, whole-document rejection, and the document timestamp form.

#include "package/DocumentTimestamp.h"
#include "package/FloorDocument.h"
#include "package/ProjectDocument.h"
#include "support/TourFixtures.h"

#include <QTest>

using namespace kavira;
using namespace kavira::test;

namespace {

// A marker that is never valid JSON, so patched can tell a removal from any real value text.
const char kAbsent[] = "<absent>";

// The document with the value at a JSON pointer replaced (or removed when
// valueText is kAbsent); valueText is JSON.
Json patched(Json document, const QString &pointer, const QString &valueText)
{
    // Every removal targets an object member, e.g. "/branding/enabled" erases the key "enabled"
    // from the object at "/branding".
    const Json::json_pointer at(pointer.toStdString());
    if (valueText == QLatin1String(kAbsent))
        document.at(at.parent_pointer()).erase(at.back());
    else
        document[at] = Json::parse(valueText.toStdString());
    return document;
}

} // namespace

class TestDocuments : public QObject {
    Q_OBJECT

private slots:
    void validDocumentsParse()
    {
        const auto project = parseProjectDocument(validProjectJson());
        QVERIFY(project);
        QCOMPARE(project->project.id, QStringLiteral("prj-1"));
        QCOMPARE(project->project.version, 3);
        QCOMPARE(project->floorFiles, QStringList{QStringLiteral("floors/ground.json")});
        QCOMPARE(project->panoramas.size(), 2);
        // A null floorId comes back as an empty optional.
        QCOMPARE(project->panoramas[1].floorId, std::nullopt);
        QCOMPARE(project->panoramas[1].initialYaw, -90.5);
        QCOMPARE(project->hotspots[0].type, HotspotType::Text);
        QCOMPARE(project->branding->rooms, 3.5);
        QCOMPARE(project->display->miniMap, true);
        QCOMPARE(project->display->facts, std::nullopt); // absent stays absent
        // facts is absent, yet showsFacts is true, so an unset display option reads as shown.
        QVERIFY(project->display->showsFacts());

        const auto floor = parseFloorDocument(validFloorJson());
        QVERIFY(floor);
        QCOMPARE(floor->positions.size(), 2);
        QCOMPARE(floor->positions[0].orientationDegrees, 90.0);
        QVERIFY(floor->positions[0].isStartPosition);
    }

    // Each row patches one place in the valid project and states whether the whole document must
    // still parse; a single bad value anywhere, as in the one-bad-hotspot row, rejects all of it.
    void projectRules_data()
    {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        auto row = [](const char *name, const char *pointer, const char *value, bool accepted) {
            QTest::newRow(name) << QString::fromUtf8(pointer) << QString::fromUtf8(value) << accepted;
        };
        // integer > 0
        row("version 0", "/project/version", "0", false);
        row("version 1.5", "/project/version", "1.5", false);
        // A positive integer may be written with a zero fraction, so 2.0 passes while 0, 1.5 and
        // the text "3" fail.
        row("version 2.0", "/project/version", "2.0", true);
        row("version as text", "/project/version", "\"3\"", false);
        // identifier / text
        row("empty id", "/project/id", "\"\"", false);
        // An identifier only has to be non-empty; its characters are not checked.
        row("id with any content", "/project/id", "\" ../ \"", true);
        row("name absent", "/project/name", kAbsent, false);
        // text or null: present, may be empty or null
        row("description empty", "/project/description", "\"\"", true);
        row("description absent", "/project/description", kAbsent, false);
        row("address number", "/project/address", "12", false);
        // document timestamp
        row("publishedAt with space", "/project/publishedAt", "\"2024-05-01 09:30:00Z\"", false);
        // The zone offset may be written without a colon.
        row("publishedAt offset", "/project/publishedAt", "\"2024-05-01T09:30:00+0200\"", true);
        // yaw, pitch
        row("initialYaw -360", "/panoramas/0/initialYaw", "-360", true);
        // Both bounds are inclusive: yaw runs from -360 to 360 and pitch from -90 to 90.
        row("initialYaw 360", "/panoramas/0/initialYaw", "360", true);
        row("initialYaw 360.5", "/panoramas/0/initialYaw", "360.5", false);
        row("initialPitch 90", "/panoramas/0/initialPitch", "90", true);
        row("initialPitch -90", "/panoramas/0/initialPitch", "-90", true);
        row("initialPitch 90.1", "/panoramas/0/initialPitch", "90.1", false);
        row("connection yaw text", "/connections/0/yaw", "\"45\"", false);
        // identifier or null, file reference or null
        row("floorId empty", "/panoramas/0/floorId", "\"\"", false);
        // An identifier or file reference marked "or null" takes null but never an empty string;
        // file itself is required and takes no null.
        row("thumbnailFile null", "/panoramas/0/thumbnailFile", "null", true);
        row("thumbnailFile empty", "/panoramas/0/thumbnailFile", "\"\"", false);
        row("file null", "/panoramas/0/file", "null", false);
        // Width and height must be positive integers.
        row("width 0", "/panoramas/0/width", "0", false);
        row("height 2.5", "/panoramas/0/height", "2.5", false);
        // label: text or null
        row("label empty", "/connections/0/label", "\"\"", true);
        row("label absent", "/connections/0/label", kAbsent, false);
        row("isBidirectional 1", "/connections/0/isBidirectional", "1", false);
        // hotspots
        row("type Text", "/hotspots/0/type", "\"Text\"", false);
        // Type names are matched case-sensitively, in the form callToAction and contact.
        row("type callToAction", "/hotspots/0/type", "\"callToAction\"", true);
        row("type contact", "/hotspots/0/type", "\"contact\"", true);
        row("empty title", "/hotspots/0/title", "\"\"", false);
        row("mediaFile empty", "/hotspots/0/mediaFile", "\"\"", false);
        // An icon written in multibyte UTF-8 is accepted.
        row("icon emoji", "/hotspots/0/icon", "\"\xF0\x9F\x9B\x8F\"", true);
        row("isVisible null", "/hotspots/0/isVisible", "null", false);
        // branding: optional object, no range on numbers
        row("branding absent", "/branding", kAbsent, true);
        // branding and display may be left out but not set to null.
        row("branding null", "/branding", "null", false);
        row("rooms 3.5", "/branding/rooms", "3.5", true);
        row("areaSqm -1", "/branding/areaSqm", "-1", true);
        row("areaSqm text", "/branding/areaSqm", "\"84\"", false);
        row("logoFile empty", "/branding/logoFile", "\"\"", false);
        // Inside branding, enabled is required.
        row("enabled absent", "/branding/enabled", kAbsent, false);
        // display: optional booleans, null rejected
        row("display empty", "/display", "{}", true);
        row("display null", "/display", "null", false);
        row("miniMap null", "/display/miniMap", "null", false);
        row("facts false", "/display/facts", "false", true);
        // arrays
        row("floorFiles empty text", "/floorFiles/0", "\"\"", false);
        row("floorFiles number", "/floorFiles/0", "1", false);
        row("panoramas object", "/panoramas", "{}", false);
        // Its pitch of 91 lies above the 90 limit, and the whole project is expected to be
        // rejected even though the first hotspot is unchanged.
        row("one bad hotspot of two", "/hotspots/1",
            "{\"id\":\"h\",\"panoramaId\":\"p\",\"type\":\"video\",\"title\":\"t\",\"description\":null,\"yaw\":0,"
            "\"pitch\":91,\"icon\":null,\"actionValue\":null,\"mediaFile\":null,\"isVisible\":true}", false);
        // unlisted fields at any level
        row("theme object", "/theme", "{\"accent\":\"red\"}", true);
        // Unlisted members are ignored wherever they appear, whatever their type.
        row("unlisted in project", "/project/internalNote", "null", true);
        row("unlisted in hotspot", "/hotspots/0/x", "[1,2]", true);
    }

    void projectRules()
    {
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        QCOMPARE(parseProjectDocument(patched(validProjectJson(), pointer, value)).has_value(), accepted);
    }

    // Orientation runs from 0 up to but not including 360, and normalized coordinates from 0 to 1
    // inclusive. Width and height are null or positive and may be fractional, floorNumber is any
    // integer including negatives, and positions may be empty.
    void floorRules_data()
    {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        auto row = [](const char *name, const char *pointer, const char *value, bool accepted) {
            QTest::newRow(name) << QString::fromUtf8(pointer) << QString::fromUtf8(value) << accepted;
        };
        row("orientation 0", "/positions/0/orientationDegrees", "0", true);
        row("orientation 359.99", "/positions/0/orientationDegrees", "359.99", true);
        row("orientation 360", "/positions/0/orientationDegrees", "360", false);
        row("orientation -0.1", "/positions/0/orientationDegrees", "-0.1", false);
        row("x 0", "/positions/0/xNormalized", "0", true);
        row("x 1", "/positions/0/xNormalized", "1", true);
        row("x 1.0001", "/positions/0/xNormalized", "1.0001", false);
        row("y -0.01", "/positions/0/yNormalized", "-0.01", false);
        // planFile must be present; null is allowed, an empty string is not.
        row("planFile null", "/planFile", "null", true);
        row("planFile empty", "/planFile", "\"\"", false);
        row("planFile absent", "/planFile", kAbsent, false);
        row("width null", "/width", "null", true);
        row("width 0.5", "/width", "0.5", true);
        row("width 0", "/width", "0", false);
        row("height -3", "/height", "-3", false);
        row("floorNumber -1", "/floorNumber", "-1", true);
        row("floorNumber 1.5", "/floorNumber", "1.5", false);
        row("sortOrder 2.0", "/positions/0/sortOrder", "2.0", true);
        row("empty name", "/name", "\"\"", false);
        row("isVisible text", "/positions/0/isVisible", "\"true\"", false);
        row("isStartPosition absent", "/positions/0/isStartPosition", kAbsent, false);
        row("positions empty", "/positions", "[]", true);
        row("unlisted floor field", "/theme", "{}", true);
    }

    void floorRules()
    {
        QFETCH(QString, pointer);
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        QCOMPARE(parseFloorDocument(patched(validFloorJson(), pointer, value)).has_value(), accepted);
    }

    // A version written as 2.0 is stored as the integer 2.
    void versionTwoPointZeroIsTwo()
    {
        const auto project = parseProjectDocument(patched(validProjectJson(), QStringLiteral("/project/version"), QStringLiteral("2.0")));
        QCOMPARE(project->project.version, 2);
    }

    // Parsing with extra members at three levels gives a value equal to the one parsed without
    // them, so none of them is kept.
    void unlistedFieldsLeaveTheSameValue()
    {
        Json withExtras = validProjectJson();
        withExtras["theme"] = {{"accent", "red"}};
        withExtras["project"]["internal"] = 1;
        withExtras["branding"]["tagline"] = "x";
        QCOMPARE(*parseProjectDocument(withExtras), *parseProjectDocument(validProjectJson()));
    }

    // Removing the optional objects leaves both fields empty rather than filled with defaults.
    void absentOptionalObjectsStayAbsent()
    {
        Json document = validProjectJson();
        document.erase("branding");
        document.erase("display");
        const auto project = parseProjectDocument(document);
        QVERIFY(project);
        QVERIFY(!project->branding);
        QVERIFY(!project->display);
    }

    // A project with no floors, panoramas, connections or hotspots is still valid.
    void emptyTourIsAccepted()
    {
        Json document = validProjectJson();
        for (const char *key : {"floorFiles", "panoramas", "connections", "hotspots"})
            document[key] = Json::array();
        QVERIFY(parseProjectDocument(document));
    }

    void topLevelMustBeAnObject_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("array") << QStringLiteral("[]");
        QTest::newRow("string") << QStringLiteral("\"project\"");
        QTest::newRow("number") << QStringLiteral("3");
        QTest::newRow("null") << QStringLiteral("null");
    }

    // Any JSON value other than an object is refused by both parsers.
    void topLevelMustBeAnObject()
    {
        QFETCH(QString, text);
        const Json value = Json::parse(text.toStdString());
        QVERIFY(!parseProjectDocument(value));
        QVERIFY(!parseFloorDocument(value));
    }

    // The accepted form is a date, an upper-case T, hours and minutes, and optional seconds with
    // an optional fraction of at least one digit. It ends with Z or an offset of two-digit hours
    // and minutes, with or without a colon. The date is checked against the calendar, including
    // leap years, and no surrounding space is allowed.
    void timestamps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        auto row = [](const char *text, bool accepted) { QTest::newRow(text) << QString::fromUtf8(text) << accepted; };
        row("2024-05-01T09:30Z", true);
        row("2024-05-01T09:30:00.123456Z", true);
        row("2024-05-01T09:30:00+0200", true);
        row("2024-05-01T09:30:00-02:00", true);
        row("2024-05-01T09:30+99:99", true); // offset digits are not range-checked
        row("2024-02-29T00:00:00Z", true);
        row("2000-02-29T00:00:00Z", true);
        row("2024-05-01T23:59:59.0Z", true);
        row("2024-05-01 09:30:00Z", false);
        row("2024-05-01T09:30:00", false);
        row("2024-05-01", false);
        // Leap years follow the Gregorian rule: 2023 and 1900 have no February 29, while 2000 and
        // 2024 do.
        row("2023-02-29T00:00:00Z", false);
        row("1900-02-29T00:00:00Z", false);
        row("2024-04-31T00:00:00Z", false);
        row("2024-13-01T00:00:00Z", false);
        row("2024-00-10T00:00:00Z", false);
        // Hour 24, minute 60 and second 60 are all out of range.
        row("2024-05-01T24:00:00Z", false);
        row("2024-05-01T09:60:00Z", false);
        row("2024-05-01T09:30:60Z", false);
        row("2024-05-01T09:30.5Z", false);      // fraction only after seconds
        row("2024-05-01T09:30:00.Z", false);    // a fraction needs a digit
        row("2024-05-01t09:30:00Z", false);
        row("2024-05-01T09:30:00z", false);
        row("2024-05-01T09:30:00+2", false);
        row("2024-05-01T09:30:00+02:0", false);
        row("2024-05-01T09:30:00Z ", false);
        row(" 2024-05-01T09:30:00Z", false);
        // The year needs four digits and the month two.
        row("24-05-01T09:30:00Z", false);
        row("2024-5-01T09:30:00Z", false);
    }

    void timestamps()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(isDocumentTimestamp(text.toStdString()), accepted);
    }
};

QTEST_GUILESS_MAIN(TestDocuments)
#include "tst_documents.moc"
