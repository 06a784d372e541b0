/*
 * Tests LocalHostServices on a temporary tree that holds a data folder, a sibling folder
 * "elsewhere" with a secret file, and a link from inside data to that sibling. Each test builds
 * services rooted at the data folder and drives its coroutine calls to completion through await.
 * Files under the data folder are served. Paths that lead outside it throw kavira::Error from
 * every operation, whether they do so by dot-dot steps, a look-alike prefix or the link. Further
 * tests check that moves never overwrite, that locks free on reset, that the root itself cannot be
 * removed, that allowReading grants read access to one picked file, and that database names are
 * relative.
 */
#include "core/Error.h"
#include "library/LocalHostServices.h"
#include "library/PlatformTesting.h"
#include "support/WriteFile.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using kavira::LocalHostServices;
using kavira::test::writeFile;

namespace {

using kavira::testing::await;

} // namespace

// The file services stay inside the data directory, whatever path they are
// handed, except for a file the user picked.
class LocalHostServicesTest : public QObject {
    Q_OBJECT
private:
    // Lives as long as the test object, so init and cleanup only recreate and empty the two
    // folders inside it rather than making a new root per test.
    QTemporaryDir m_root;
    QString m_data;
    QString m_outside;

private slots:
    // Runs before every test function and every data row, so each one starts with the secret file
    // and the link in place.
    void init()
    {
        m_data = m_root.filePath(QStringLiteral("data"));
        m_outside = m_root.filePath(QStringLiteral("elsewhere"));
        QDir().mkpath(m_data);
        QDir().mkpath(m_outside);
        QVERIFY(writeFile(m_outside + QStringLiteral("/secret.txt"), "secret"));
        // Makes data/link-out a way out: a path that reads as inside data resolves into
        // "elsewhere". Creating the link fails if it already exists, which is why cleanup clears
        // the data folder each time.
        QVERIFY(QFile::link(m_outside, m_data + QStringLiteral("/link-out")));
    }

    void cleanup()
    {
        QDir(m_data).removeRecursively();
        QDir(m_outside).removeRecursively();
    }

    void insideIsServed()
    {
        LocalHostServices services(m_data);
        // The directory is three levels below data and none of them exist yet, so createDirectory
        // must make the missing parents before ground.json can be written.
        const QString dir = services.joinPath({m_data, QStringLiteral("properties"), QStringLiteral("p1"), QStringLiteral("floors")});
        await(services.createDirectory(dir));
        const QString file = services.joinPath({dir, QStringLiteral("ground.json")});
        await(services.writeFile(file, "{}"));
        QVERIFY(await(services.fileExists(file)));
        QCOMPARE(await(services.readFile(file)), QByteArray("{}"));
        // For a served file the locator is its file URL string, the same text QUrl::fromLocalFile
        // gives.
        QCOMPARE(await(services.displayLocator(file)), QUrl::fromLocalFile(file).toString());

        // Removing p1 takes floors and ground.json with it, which the next check confirms from
        // outside the services.
        await(services.removeRecursively(services.joinPath({m_data, QStringLiteral("properties"), QStringLiteral("p1")})));
        QVERIFY(!QFile::exists(file));
        // Removing what is already gone is not a failure.
        await(services.removeRecursively(services.joinPath({m_data, QStringLiteral("properties"), QStringLiteral("p1")})));
    }

    // Every row leaves data in a different way. "../data-other/x" starts with the same text as the
    // data folder's path, so only a real parent check rejects it. The link row names no dot-dot at
    // all and leaves only once the link is followed.
    void outsideIsRefused_data()
    {
        QTest::addColumn<QString>("relativeToData");
        QTest::newRow("a sibling folder") << QStringLiteral("../elsewhere/secret.txt");
        QTest::newRow("dot-dot hidden in the middle") << QStringLiteral("properties/../../elsewhere/secret.txt");
        QTest::newRow("a prefix that is not a parent") << QStringLiteral("../data-other/x");
        QTest::newRow("through a link out") << QStringLiteral("link-out/secret.txt");
    }

    void outsideIsRefused()
    {
        QFETCH(QString, relativeToData);
        LocalHostServices services(m_data);
        // The path is passed as written, dot-dots included, so the services themselves must
        // resolve it.
        const QString path = m_data + QLatin1Char('/') + relativeToData;

        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(services.readFile(path)));
        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(services.writeFile(path, "overwritten")));
        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(services.removeRecursively(path)));
        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(services.fileExists(path)));
        // The suffixes name things that do not exist yet, so refusal must come from where the path
        // leads, not from whether it is there.
        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(services.createDirectory(path + QStringLiteral("-dir"))));
        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(services.displayLocator(path)));
        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(services.listDirectory(path)));
        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(services.tryLock(path + QStringLiteral(".lock"))));
        const QString inside = m_data + QStringLiteral("/inside.txt");
        QVERIFY(writeFile(inside, "inside"));
        // Moves are refused both ways: an inside source to an outside target, and an outside
        // source into data.
        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(services.movePath(inside, path + QStringLiteral("-moved"))));
        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(services.movePath(path, m_data + QStringLiteral("/taken"))));
        QVERIFY(QFile::exists(inside));
        QVERIFY(!QFile::exists(m_data + QStringLiteral("/taken")));

        // After all the refused calls, the secret still holds its bytes, so no write, move or
        // removal went through. No data-other folder appeared either, so createDirectory made no
        // parents outside.
        QFile secret(m_outside + QStringLiteral("/secret.txt"));
        QVERIFY(secret.open(QIODevice::ReadOnly));
        QCOMPARE(secret.readAll(), QByteArray("secret"));
        QVERIFY(!QFile::exists(m_root.filePath(QStringLiteral("data-other"))));
    }

    void aMoveNeverReplacesWhatIsThere_data()
    {
        QTest::addColumn<bool>("targetIsFolder");
        QTest::newRow("an empty folder") << true;
        QTest::newRow("a file") << false;
    }

    // A move must fail when anything already stands at the target, and must leave both sides as
    // they were.
    void aMoveNeverReplacesWhatIsThere()
    {
        QFETCH(bool, targetIsFolder);
        LocalHostServices services(m_data);
        const QString source = m_data + QStringLiteral("/source");
        const QString target = m_data + QStringLiteral("/target");
        QVERIFY(QDir().mkpath(source + QStringLiteral("/media")));
        QVERIFY(writeFile(source + QStringLiteral("/media/a.jpg"), "a"));
        if (targetIsFolder)
            QVERIFY(QDir().mkpath(target));
        else
            QVERIFY(writeFile(target, "keep"));

        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(services.movePath(source, target)));

        QVERIFY(QFile::exists(source + QStringLiteral("/media/a.jpg")));
        QCOMPARE(QFileInfo(target).isDir(), targetIsFolder);
        // Only one of these applies for a given row; the other call fails harmlessly on the wrong
        // kind of entry.
        QDir().rmdir(target);
        QFile::remove(target);
        await(services.movePath(source, target));
        // entryList sorts by name by default, and the link counts as an entry. Only link-out and
        // target remain, so source was moved, not copied.
        QCOMPARE(QDir(m_data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("link-out"), QStringLiteral("target")}));
        QVERIFY(QFile::exists(target + QStringLiteral("/media/a.jpg")));
    }

    void aLockIsHeldUntilItsLastCopyGoes()
    {
        LocalHostServices services(m_data);
        const QString path = m_data + QStringLiteral("/copy.lock");

        // A HeldLock tests true while held. A second tryLock on the same path gives a false result
        // instead of throwing.
        kavira::HeldLock first = await(services.tryLock(path));
        QVERIFY(first);
        QVERIFY(!await(services.tryLock(path)));
        // Releasing the only copy deletes the lock file, so the path can be locked again.
        first.reset();
        QVERIFY(!QFile::exists(path));
        QVERIFY(await(services.tryLock(path)));
    }

    void theDataDirectoryItselfCannotBeRemoved()
    {
        LocalHostServices services(m_data);
        // The root counts as inside for other calls but may not be removed as a whole.
        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(services.removeRecursively(m_data)));
        QVERIFY(QFile::exists(m_data));
    }

    void aPickedFileIsReadableWhereverItLies()
    {
        LocalHostServices services(m_data);
        const QString picked = m_outside + QStringLiteral("/secret.txt");
        // Before allowReading the picked file is refused like any outside path.
        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(services.readFile(picked)));
        services.allowReading(picked);
        QCOMPARE(await(services.readFile(picked)), QByteArray("secret"));
        // Only reading, and only that file.
        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(services.writeFile(picked, "x")));
        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(services.readFile(m_outside + QStringLiteral("/other.txt"))));
    }

    // Opening for reading in place reaches exactly what reading whole does,
    // and refuses the rest with the same message.
    void aFileOpensWhereItLiesOnlyWhereItCouldBeRead_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QByteArray>("expected"); // null: refused
        QTest::newRow("inside the data folder") << QStringLiteral("data/inside.txt") << false << QByteArray("inside");
        QTest::newRow("chosen, outside") << QStringLiteral("elsewhere/secret.txt") << true << QByteArray("secret");
        QTest::newRow("not chosen, outside") << QStringLiteral("elsewhere/secret.txt") << false << QByteArray();
        QTest::newRow("through a link out") << QStringLiteral("data/link-out/secret.txt") << false << QByteArray();
    }

    void aFileOpensWhereItLiesOnlyWhereItCouldBeRead()
    {
        QFETCH(QString, file);
        QFETCH(bool, chosen);
        QFETCH(QByteArray, expected);
        QVERIFY(writeFile(m_data + QStringLiteral("/inside.txt"), "inside"));
        // Rows name files relative to the temporary root, so they can point into data or into the
        // sibling folder.
        const QString path = m_root.filePath(file);
        LocalHostServices services(m_data);
        if (chosen)
            services.allowReading(path);

        if (expected.isNull()) {
            // The refusal message of a whole read is the reference; openFile must fail with
            // exactly the same text.
            const QString refusal = kavira::test::failureOf(services.readFile(path));
            QVERIFY(!refusal.isEmpty());
            QCOMPARE(kavira::test::failureOf(services.openFile(path)), refusal);
            return;
        }
        // The opened source reports the file's size and yields the same bytes when read in place.
        const kavira::PackageSource opened = await(services.openFile(path));
        QCOMPARE(opened.size(), expected.size());
        QCOMPARE(kavira::testing::readInPlace(opened), expected);
    }

    void failuresCarryTheSystemsMessage()
    {
        LocalHostServices services(m_data);
        try {
            await(services.readFile(m_data + QStringLiteral("/missing.json")));
            QFAIL("reading a missing file succeeded");
        } catch (const kavira::Error &error) {
            // The message must name the file involved, for example ending in missing.json, not
            // just say that reading failed.
            QVERIFY2(error.message().contains(QStringLiteral("missing.json")), qPrintable(error.message()));
        }
    }

    // openDatabase accepts only a bare name: a parent step, an absolute path and an empty name
    // must all throw.
    void databaseNamesAreRelative_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a path") << QStringLiteral("../library.db");
        QTest::newRow("absolute") << QStringLiteral("/tmp/library.db");
        QTest::newRow("empty") << QString();
    }

    void databaseNamesAreRelative()
    {
        QFETCH(QString, name);
        LocalHostServices services(m_data);
        QVERIFY_THROWS_EXCEPTION(kavira::Error, await(services.openDatabase(name)));
    }
};

QTEST_GUILESS_MAIN(LocalHostServicesTest)
#include "tst_localhostservices.moc"
