// validateManifest's messages in field order, and isFormatSupported.

#include "package/PackageManifest.h"
#include "support/TourFixtures.h"

#include <QTest>

using namespace kavira;
using namespace kavira::test;

namespace {
// A change whose right side is this marker erases the key in messages(), so a row can remove a
// field as well as replace it.
const char kAbsent[] = "<absent>";
}

class TestManifest : public QObject {
    Q_OBJECT

private slots:
    void validManifest()
    {
        // The fixture's arguments come back below as assetCount and totalSize.
        Json value = validManifestJson(4, 1234);
        // An unknown key must not make the manifest invalid.
        value["unlisted"] = {1, 2};
        // A minimum viewer version newer than the viewer is only checked for form, so it is
        // accepted and kept.
        value["minimumViewerVersion"] = "9.9.9";
        const ManifestValidation result = validateManifest(value);
        QVERIFY(result.ok());
        QCOMPARE(result.manifest->assetCount, 4);
        QCOMPARE(result.manifest->totalSize, 1234);
        QCOMPARE(result.manifest->minimumViewerVersion, QStringLiteral("9.9.9"));
        QVERIFY(result.errors.isEmpty());
    }

    void messages_data()
    {
        QTest::addColumn<QStringList>("changes"); // field=JSON or field=<absent>, applied in order
        QTest::addColumn<QStringList>("errors");
        // Each row names its changes and the exact messages they must produce, in order.
        auto row = [](const char *name, QStringList changes, QStringList errors) {
            QTest::newRow(name) << changes << errors;
        };
        row("formatName absent", {"formatName=<absent>"}, {"formatName: Invalid literal value, expected \"kavira\""});
        row("formatName other", {"formatName=\"Kavira\""}, {"formatName: Invalid literal value, expected \"kavira\""});
        row("formatName number", {"formatName=1"}, {"formatName: Invalid literal value, expected \"kavira\""});
        row("formatVersion absent", {"formatVersion=<absent>"}, {"formatVersion: Required"});
        row("formatVersion number", {"formatVersion=1.1"}, {"formatVersion: Expected string, received number"});
        row("formatVersion form", {"formatVersion=\"1.1\""}, {"formatVersion: expected semver x.y.z"});
        row("formatVersion v-prefix", {"formatVersion=\"v1.1.0\""}, {"formatVersion: expected semver x.y.z"});
        // With every field valid, the only fault is support, and the message names both the
        // package's version and the newest supported one.
        row("formatVersion unsupported", {"formatVersion=\"2.0.0\""},
            {"unsupported format version 2.0.0 (viewer supports up to 1.1.0)"});
        // Once a field error exists, the unsupported version is not reported: support is judged
        // only after all fields pass.
        row("support looked at last", {"formatVersion=\"2.0.0\"", "projectVersion=0"},
            {"projectVersion: Number must be greater than 0"});
        row("projectId empty", {"projectId=\"\""}, {"projectId: String must contain at least 1 character(s)"});
        row("projectId null", {"projectId=null"}, {"projectId: Expected string, received null"});
        row("projectVersion absent", {"projectVersion=<absent>"}, {"projectVersion: Required"});
        row("projectVersion text", {"projectVersion=\"3\""}, {"projectVersion: Expected number, received string"});
        row("projectVersion 0", {"projectVersion=0"}, {"projectVersion: Number must be greater than 0"});
        row("projectVersion 1.5", {"projectVersion=1.5"}, {"projectVersion: Expected integer, received float"});
        // A negative fraction breaks two rules of one field, and both messages appear, the integer
        // rule first.
        row("projectVersion -2.5", {"projectVersion=-2.5"},
            {"projectVersion: Expected integer, received float", "projectVersion: Number must be greater than 0"});
        row("projectName array", {"projectName=[]"}, {"projectName: Expected string, received array"});
        // An absent createdAt gives "Invalid input" rather than the "Required" that other absent
        // fields give.
        row("createdAt absent", {"createdAt=<absent>"}, {"createdAt: Invalid input"});
        row("createdAt number", {"createdAt=20240501"}, {"createdAt: Invalid input"});
        row("createdAt yesterday", {"createdAt=\"yesterday\""}, {"createdAt: Invalid datetime"});
        // 2023 is not a leap year, so a well-formed timestamp with an impossible day is still
        // rejected.
        row("createdAt 29 Feb 2023", {"createdAt=\"2023-02-29T00:00:00Z\""}, {"createdAt: Invalid datetime"});
        row("minimumViewerVersion form", {"minimumViewerVersion=\"1.0\""}, {"minimumViewerVersion: expected semver x.y.z"});
        // The field is required even though any well-formed value passes.
        row("minimumViewerVersion absent", {"minimumViewerVersion=<absent>"}, {"minimumViewerVersion: Required"});
        row("entryFile empty", {"entryFile=\"\""}, {"entryFile: String must contain at least 1 character(s)"});
        row("totalSize -1", {"totalSize=-1"}, {"totalSize: Number must be greater than or equal to 0"});
        row("totalSize boolean", {"totalSize=true"}, {"totalSize: Expected number, received boolean"});
        row("assetCount -0.5", {"assetCount=-0.5"},
            {"assetCount: Expected integer, received float", "assetCount: Number must be greater than or equal to 0"});
        row("assetCount object", {"assetCount={}"}, {"assetCount: Expected number, received object"});
        row("checksumAlgorithm absent", {"checksumAlgorithm=<absent>"}, {"checksumAlgorithm: Required"});
        row("checksumAlgorithm number", {"checksumAlgorithm=256"}, {"checksumAlgorithm: Expected 'sha256', received number"});
        // The algorithm name is compared with case, so "SHA256" fails.
        row("checksumAlgorithm SHA256", {"checksumAlgorithm=\"SHA256\""},
            {"checksumAlgorithm: Invalid enum value. Expected 'sha256', received 'SHA256'"});
        // Several broken fields: one message each, in the order of the table, whatever the document order.
        row("field order", {"checksumAlgorithm=null", "createdAt=\"x\"", "formatName=<absent>", "assetCount=\"3\""},
            {"formatName: Invalid literal value, expected \"kavira\"", "createdAt: Invalid datetime",
             "assetCount: Expected number, received string", "checksumAlgorithm: Expected 'sha256', received null"});
    }

    void messages()
    {
        QFETCH(QStringList, changes);
        QFETCH(QStringList, errors);
        // Each row starts from the valid manifest, so only the listed changes can cause messages.
        Json value = validManifestJson();
        for (const QString &change : changes) {
            // The key is the text before the first '=', and the JSON is everything after it, so a
            // value containing '=' would stay whole.
            const QString key = change.section(u'=', 0, 0);
            const QString json = change.section(u'=', 1);
            if (json == QLatin1String(kAbsent))
                value.erase(key.toStdString());
            else
                value[key.toStdString()] = Json::parse(json.toStdString());
        }
        const ManifestValidation result = validateManifest(value);
        QVERIFY(!result.ok());
        // The whole list is compared, so an extra, missing or reordered message fails the row.
        QCOMPARE(result.errors, errors);
    }

    void rootMustBeAnObject_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("error");
        // A root that is not an object gives one message under the name "<root>", naming the kind
        // it received.
        QTest::newRow("array") << QStringLiteral("[]") << QStringLiteral("<root>: Expected object, received array");
        QTest::newRow("string") << QStringLiteral("\"m\"") << QStringLiteral("<root>: Expected object, received string");
        QTest::newRow("null") << QStringLiteral("null") << QStringLiteral("<root>: Expected object, received null");
    }

    void rootMustBeAnObject()
    {
        QFETCH(QString, json);
        QFETCH(QString, error);
        QCOMPARE(validateManifest(Json::parse(json.toStdString())).errors, QStringList{error});
    }

    void formatSupport_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("supported");
        QTest::addColumn<bool>("result");
        auto row = [](const char *version, const char *supported, bool result) {
            // Row names take the form "1.0.0 vs 1.1.0".
            QTest::newRow(qPrintable(QStringLiteral("%1 vs %2").arg(QLatin1String(version), QLatin1String(supported))))
                << QString::fromLatin1(version) << QString::fromLatin1(supported) << result;
        };
        // These rows need numeric comparison of the parts: leading zeros are allowed, and a patch
        // number wider than 64 bits still counts as older than 1.1.0.
        for (const char *yes : {"1.0.0", "1.0.9", "1.1.0", "01.1.00", "1.0.99999999999999999999"})
            row(yes, "1.1.0", true);
        // Refused: anything newer, an older major version such as 0.9.0, and any form other than
        // exactly three dot-separated digit groups, with no spaces, suffix or empty part.
        for (const char *no : {"1.1.1", "1.2.0", "0.9.0", "2.0.0", "1.1", "1.1.0.0", "1.1.0-beta", " 1.1.0", "1.a.0", "", "1..0"})
            row(no, "1.1.0", false);
        // A version equal to the supported one passes.
        row("2.3.4", "2.3.4", true);
        // When the supported version cannot be read, nothing is supported.
        row("1.0.0", "not-a-version", false);
    }

    void formatSupport()
    {
        QFETCH(QString, version);
        QFETCH(QString, supported);
        QFETCH(bool, result);
        QCOMPARE(isFormatSupported(version, supported), result);
    }

    void defaultSupportedVersion()
    {
        // The one-argument form compares against the viewer's own version, which the
        // unsupported-version messages give as 1.1.0.
        QVERIFY(isFormatSupported(u"1.0.5"));
        QVERIFY(!isFormatSupported(u"1.1.1"));
    }
};

QTEST_GUILESS_MAIN(TestManifest)
#include "tst_manifest.moc"
