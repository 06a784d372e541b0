/*
 * Checks that versionLine builds one published version's line from a VersionLineParts and the
 * chosen language's LibraryStrings. Present parts are joined by " · ", each value is wrapped in a
 * left-to-right isolate with its label outside it, and parts that were never set are left out. The
 * second test checks that withoutIsolates drops the isolate marks and leaves every other
 * character.
 */
#include "i18n/LibraryStrings.h"
#include "i18n/ShownText.h"
#include "i18n/VersionLine.h"

#include <QDate>
#include <QLocale>
#include <QTest>

using namespace kavira;

namespace {

// U+2066 opens a left-to-right isolate and U+2069 closes it; the expected lines use the same pair
// that versionLine puts around each value.
const QChar kLtr(0x2066);
const QChar kPop(0x2069);

// Builds an expected isolated value, so each row spells out exactly which parts stand inside marks
// and which labels stand outside them.
QString ltr(const QString &value)
{
    return kLtr + value + kPop;
}

} // namespace

// The line of one published version, as the update dialog and `kavira
// check-update` both show it.
class TestVersionLine : public QObject {
    Q_OBJECT

private slots:
    void versionLine_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("publishedAt");
        QTest::addColumn<bool>("hasPublishedAt");
        // A negative value in these two columns means versionLine leaves the field unset, not that
        // it passes a count of -1.
        QTest::addColumn<qint64>("assetCount"); // -1: absent
        QTest::addColumn<qint64>("fileSize");   // -1: absent
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("expected");
        // The expected date uses the system locale's short format, so the row follows whatever
        // locale the test machine runs with.
        const QString date = QLocale::system().toString(QDate(2024, 5, 1), QLocale::ShortFormat);
        const QString he = QStringLiteral("he");
        const QString en = QStringLiteral("en");
        // 3456789 bytes is 3456789 / 1048576 ≈ 3.297 MiB, which the line shows as "3.3 MB" with
        // one decimal.
        QTest::newRow("every part") << en << "2024-05-01T09:30:00.000Z" << true << qint64(12) << qint64(3456789) << true
                                    << ltr("v5") + " · " + ltr(date) + " · " + ltr("12") + " files · " + ltr("3.3 MB")
                                           + " · installed";
        QTest::newRow("version alone") << en << QString() << false << qint64(-1) << qint64(-1) << false << ltr("v5");
        // An empty publishedAt is dropped like an absent one, while a count and a size of zero are
        // still shown.
        QTest::newRow("an empty date is left out, zeros are not")
            << en << QString() << true << qint64(0) << qint64(0) << false
            << ltr("v5") + " · " + ltr("0") + " files · " + ltr("0 KB");
        // A publishedAt that cannot be read as a timestamp is shown unchanged inside its isolate.
        QTest::newRow("a date that is no timestamp stands as it is")
            << en << "spring" << true << qint64(-1) << qint64(-1) << false << ltr("v5") + " · " + ltr("spring");
        // In Hebrew the labels change, but the version and the count stay in left-to-right
        // isolates.
        QTest::newRow("Hebrew") << he << QString() << false << qint64(4) << qint64(-1) << true
                                << ltr("v5") + " · " + ltr("4") + " קבצים · מותקנת";
    }

    void versionLine()
    {
        QFETCH(QString, language);
        QFETCH(QString, publishedAt);
        QFETCH(bool, hasPublishedAt);
        QFETCH(qint64, assetCount);
        QFETCH(qint64, fileSize);
        QFETCH(bool, installed);
        QFETCH(QString, expected);
        VersionLineParts parts;
        // The version is fixed at 5, so every expected line starts with the isolated "v5".
        parts.version = 5;
        if (hasPublishedAt)
            parts.publishedAt = publishedAt;
        if (assetCount >= 0)
            parts.assetCount = assetCount;
        if (fileSize >= 0)
            parts.fileSize = fileSize;
        parts.installed = installed;
        QCOMPARE(kavira::versionLine(parts, libraryStrings(language)), expected);
    }

    // What the command-line tool prints: the same line without the marks.
    void withoutIsolates()
    {
        // Mixes a first-strong isolate (U+2068) around a name with a left-to-right isolate around
        // the version; withoutIsolates removes both kinds.
        const QString shown = QStringLiteral("\u2068דירה בים\u2069 · ") + ltr(QStringLiteral("v5"));
        QCOMPARE(kavira::withoutIsolates(shown), QStringLiteral("דירה בים · v5"));
        QCOMPARE(kavira::withoutIsolates(QStringLiteral("14 Cedar Lane")), QStringLiteral("14 Cedar Lane"));
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestVersionLine)
#include "tst_versionline.moc"
