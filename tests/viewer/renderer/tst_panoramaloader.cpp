// The panorama loader without a window or GL: what a switch shows first,
// the sharper decode that follows a large image, the loads held ahead, and
// which load wins when one overtakes another.
#include "viewer/renderer/PanoramaFixtures.h"

#include "core/Error.h"
#include "support/TaskOutcome.h"
#include "viewer/renderer/PanoramaLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kavira;
using namespace kavira::testing;

namespace {

constexpr int kTextureLimit = 8192;

// A load started now and looked at later, as a switch overtaken by another.
struct Pending {
    bool done = false;
    std::optional<LoadedPanorama> loaded;
    QString error;
};

QCoro::Task<> follow(QCoro::Task<std::optional<LoadedPanorama>> task, std::shared_ptr<Pending> pending)
{
    try {
        pending->loaded = co_await std::move(task);
    } catch (const Error &error) {
        pending->error = error.message();
    }
    pending->done = true;
}

std::shared_ptr<Pending> begin(PanoramaLoader &loader, const QString &locator)
{
    auto pending = std::make_shared<Pending>();
    follow(loader.load(locator), pending);
    return pending;
}

} // namespace

class TestPanoramaLoader : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void firstShownThenSharper_data();
    void firstShownThenSharper();
    void unreadableFileFails_data();
    void unreadableFileFails();
    void laterLoadOvertakesTheEarlier();
    void loadEndsWhenTheLoaderGoes();
    void preloadIsHandedOverOnce();
    void preloadHoldsTheLatestThree();
    void failedPreloadLeavesTheFailureToTheLoad();

private:
    QString panorama(const QString &name, QSize size, int blue, const char *format = "PNG");

    QTemporaryDir m_dir;
};

void TestPanoramaLoader::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

QString TestPanoramaLoader::panorama(const QString &name, QSize size, int blue, const char *format)
{
    return QUrl::fromLocalFile(writeFile(m_dir, name, encode(bandedImage(size, blue), format))).toString();
}

void TestPanoramaLoader::firstShownThenSharper_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QSize>("first");
    QTest::addColumn<QSize>("sharper"); // empty: nothing follows
    QTest::newRow("small, whole at once") << QSize(1440, 720) << QByteArray("PNG") << kTextureLimit
                                          << QSize(1440, 720) << QSize();
    QTest::newRow("large, half size first") << QSize(4104, 2052) << QByteArray("JPG") << kTextureLimit
                                            << QSize(2052, 1026) << QSize(4104, 2052);
    QTest::newRow("wider than the device takes") << QSize(1440, 720) << QByteArray("PNG") << 1024
                                                 << QSize(1024, 512) << QSize();
}

void TestPanoramaLoader::firstShownThenSharper()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, format);
    QFETCH(int, limit);
    QFETCH(QSize, first);
    QFETCH(QSize, sharper);
    PanoramaLoader loader(limit);
    const QString locator = panorama(QStringLiteral("pano.") + QString::fromLatin1(format).toLower(), size, 80,
                                     format.constData());
    const std::optional<LoadedPanorama> loaded = test::await(loader.load(locator));
    QVERIFY(loaded);
    QCOMPARE(loaded->id, loader.latest());
    QCOMPARE(loaded->decoded.image.size(), first);
    QCOMPARE(loaded->sharper.has_value(), !sharper.isEmpty());
    if (loaded->sharper) {
        QFuture<DecodedPanorama> full = *loaded->sharper;
        full.waitForFinished();
        QCOMPARE(full.result().image.size(), sharper);
    }
}

void TestPanoramaLoader::unreadableFileFails_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not an image") << QByteArray("plain text, no pixels");
}

void TestPanoramaLoader::unreadableFileFails()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("broken-%1.jpg").arg(QTest::currentDataTag()).replace(u' ', u'-'));
    if (!bytes.isEmpty())
        writeFile(m_dir, QFileInfo(path).fileName(), bytes);
    PanoramaLoader loader(kTextureLimit);
    const QString error = test::failureOf(loader.load(QUrl::fromLocalFile(path).toString()));
    QVERIFY2(error.contains(QFileInfo(path).fileName()), qPrintable(error));
}

// An overtaken load ends with nothing, not with its panorama or a failure,
// however its own reading went.
void TestPanoramaLoader::laterLoadOvertakesTheEarlier()
{
    PanoramaLoader loader(kTextureLimit);
    const auto earlier = begin(loader, panorama(QStringLiteral("first.png"), QSize(1440, 720), 60));
    const auto failing = begin(loader, QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("gone.png"))).toString());
    const auto later = begin(loader, panorama(QStringLiteral("second.png"), QSize(720, 360), 120));
    QTRY_VERIFY(earlier->done && failing->done && later->done);
    QVERIFY(!earlier->loaded);
    QVERIFY(earlier->error.isEmpty());
    QVERIFY(!failing->loaded);
    QVERIFY2(failing->error.isEmpty(), qPrintable(failing->error));
    QVERIFY(later->loaded);
    QCOMPARE(later->loaded->id, loader.latest());
    QCOMPARE(later->loaded->decoded.image.size(), QSize(720, 360));
}

void TestPanoramaLoader::loadEndsWhenTheLoaderGoes()
{
    auto loader = std::make_unique<PanoramaLoader>(kTextureLimit);
    const auto pending = begin(*loader, panorama(QStringLiteral("large.jpg"), QSize(4104, 2052), 60, "JPG"));
    loader.reset();
    QTRY_VERIFY(pending->done);
    QVERIFY(!pending->loaded);
    QVERIFY(pending->error.isEmpty());
}

// A load held ahead is what the next load of that file shows, even with the
// file gone; the load after that reads the file again, and fails.
void TestPanoramaLoader::preloadIsHandedOverOnce()
{
    PanoramaLoader loader(kTextureLimit);
    const QString ahead = panorama(QStringLiteral("ahead.jpg"), QSize(4104, 2052), 140, "JPG");
    const QFuture<void> loaded = loader.preload(ahead);
    QTRY_VERIFY(loaded.isFinished());
    QCOMPARE(loader.preloadedLocators(), QStringList{ahead});
    QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("ahead.jpg"))));

    const std::optional<LoadedPanorama> shown = test::await(loader.load(ahead));
    QVERIFY(shown);
    // held at half size, the sharper decode still to come from the file
    QCOMPARE(shown->decoded.image.size(), QSize(2052, 1026));
    QVERIFY(shown->sharper);
    QVERIFY(loader.preloadedLocators().isEmpty());
    QVERIFY2(test::failureOf(loader.load(ahead)).contains(QStringLiteral("ahead.jpg")), "read again");
}

void TestPanoramaLoader::preloadHoldsTheLatestThree()
{
    PanoramaLoader loader(kTextureLimit);
    QStringList locators;
    for (int i = 0; i < 4; ++i) {
        locators << panorama(QStringLiteral("held-%1.png").arg(i), QSize(720, 360), 100 + 20 * i);
        const QFuture<void> loaded = loader.preload(locators.last());
        QTRY_VERIFY(loaded.isFinished());
    }
    // asked again, a held load is not started anew, nor moved to the end
    loader.preload(locators[1]);
    QCOMPARE(loader.preloadedLocators(), locators.mid(1));
    for (int i = 0; i < 4; ++i)
        QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("held-%1.png").arg(i))));
    QVERIFY(test::failureOf(loader.load(locators[0])).contains(QStringLiteral("held-0.png")));
    for (int i = 1; i < 4; ++i) {
        const std::optional<LoadedPanorama> held = test::await(loader.load(locators[i]));
        QVERIFY(held);
        QCOMPARE(held->decoded.image.pixel(0, 0), bandColourAt(0, 0, 100 + 20 * i));
    }
}

void TestPanoramaLoader::failedPreloadLeavesTheFailureToTheLoad()
{
    PanoramaLoader loader(kTextureLimit);
    const QString missing = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("not-there.jpg"))).toString();
    const QFuture<void> loaded = loader.preload(missing);
    QTRY_VERIFY(loaded.isFinished());
    const QString error = test::failureOf(loader.load(missing));
    QVERIFY2(error.contains(QStringLiteral("not-there.jpg")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestPanoramaLoader)
#include "tst_panoramaloader.moc"
