/*
 * Checks that readStoredFile returns the stored bytes unchanged for a file URL, a plain path and a
 * memory locator. It also checks that a released memory locator or a missing file throws an Error
 * whose message begins with a fixed sentence naming it. initTestCase writes one fixture file into
 * the temporary directory before the data functions run, and every row reads or names that file or
 * the same byte array.
 */
#include "core/Error.h"
#include "library/MemoryLocators.h"
#include "library/StoredFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace kavira;

// readStoredFile: the one reader behind plans, panoramas and covers, for the
// desktop store's locators and the demo store's memory locators alike.
class StoredFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The explicit length 28 keeps everything after the embedded NUL, so a reader that stopped at
    // a zero byte would fail the comparison.
    const QByteArray m_bytes = QByteArray("\x89PNG stored bytes\0with a NUL", 28);

    // Because of the space in the name, the file URL row carries "floor%20plan.png" and must be
    // decoded back to this path.
    QString storedPath() const { return m_dir.filePath(QStringLiteral("floor plan.png")); }

private slots:
    void initTestCase()
    {
        QFile file(storedPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(m_bytes), m_bytes.size());
    }

    void readsEveryKindOfLocator_data()
    {
        QTest::addColumn<QString>("locator");
        QTest::newRow("file URL, as the desktop store hands out") << QUrl::fromLocalFile(storedPath()).toString();
        QTest::newRow("plain path") << storedPath();
        QTest::newRow("memory locator, as demo mode hands out") << MemoryLocators::make(m_bytes);
    }

    void readsEveryKindOfLocator()
    {
        QFETCH(QString, locator);
        QCOMPARE(readStoredFile(locator, QStringLiteral("plan")), m_bytes);
    }

    void aFileThatIsGoneIsAnErrorNamingIt_data()
    {
        QTest::addColumn<QString>("locator");
        QTest::addColumn<QString>("message");
        // It is released before any row uses it, so the row holds a well-formed memory locator
        // that no longer resolves.
        const QString released = MemoryLocators::make(m_bytes);
        MemoryLocators::release(released);
        const QString missing = m_dir.filePath(QStringLiteral("missing.jpg"));
        QTest::newRow("released memory locator")
            << released << QStringLiteral("The panorama %1 is no longer in memory.").arg(released);
        // A file URL goes in, but the expected message names the local path; only this prefix is
        // checked, so the text after the colon is left open.
        QTest::newRow("missing file") << QUrl::fromLocalFile(missing).toString()
                                      << QStringLiteral("Cannot open the panorama %1: ").arg(missing);
    }

    void aFileThatIsGoneIsAnErrorNamingIt()
    {
        QFETCH(QString, locator);
        QFETCH(QString, message);
        try {
            readStoredFile(locator, QStringLiteral("panorama"));
            QFAIL("read a file that is not there");
        } catch (const Error &error) {
            QVERIFY2(error.message().startsWith(message), qPrintable(error.message()));
        }
    }
};

QTEST_GUILESS_MAIN(StoredFileTest)
#include "tst_storedfile.moc"
