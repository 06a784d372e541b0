// The panorama loader without a window or GL: what a switch shows first
// (a large image's thumbnail or eighth-size picture), the full decode that
// follows it at the same place, the loads held ahead, and which load wins
// when one overtakes another.
#include "viewer/renderer/PanoramaFixtures.h"

#include "core/Error.h"
#include "support/ColourDistance.h"
#include "support/LargeImages.h"
#include "support/TaskOutcome.h"
#include "viewer/renderer/PanoramaLoader.h"

#include <QFile>
#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace kavira;
using namespace kavira::testing;
using kavira::test::channelDistance;

namespace {

constexpr int kTextureLimit = 8192;
// no band of a banded image has it
const QRgb kThumbnailColour = qRgb(255, 0, 255);

QImage solid(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kThumbnailColour);
    return image;
}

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

DecodedPanorama fullDecodeOf(const LoadedPanorama &loaded)
{
    QFuture<DecodedPanorama> full = *loaded.sharper;
    full.waitForFinished();
    return full.result();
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
    void thumbnailIsTheFirstPicture_data();
    void thumbnailIsTheFirstPicture();
    void preloadHoldsTheThumbnail();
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
    QTest::newRow("large, an eighth first") << QSize(4104, 2052) << QByteArray("JPG") << kTextureLimit
                                            << QSize(513, 256) << QSize(4104, 2052);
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
        const DecodedPanorama full = fullDecodeOf(*loaded);
        QCOMPARE(full.image.size(), sharper);
        // the same picture, lying where the full image will
        QCOMPARE(loaded->decoded.placement, full.placement);
        QVERIFY(channelDistance(loaded->decoded.image.pixel(first.width() / 4 + 3, first.height() / 4 + 3),
                                bandColourAt(0.26, 0.26, 80)) <= 6);
    }
}

// A large panorama shows its thumbnail first when the thumbnail is a smaller
// picture of the whole of it; any other (none, gone, broken, another shape,
// a bomb) leaves the first picture to an eighth-size decode, and no thumbnail
// fails the load. Either way it lies where the full image will, so the view
// does not move when that takes its place.
void TestPanoramaLoader::thumbnailIsTheFirstPicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("thumbnail"); // empty: no file at the thumbnail's locator
    QTest::addColumn<QSize>("first");           // the thumbnail's size where it is shown
    const QSize wide(4104, 2052);
    const QByteArray magenta = encode(solid(QSize(512, 256)), "JPG");
    QTest::newRow("its thumbnail") << wide << magenta << QSize(512, 256);
    QTest::newRow("thumbnail rounded a pixel off") << wide << encode(solid(QSize(101, 50)), "PNG") << QSize(101, 50);
    QTest::newRow("a four-to-one panorama and its thumbnail")
        << QSize(4104, 1026) << encode(solid(QSize(400, 100)), "PNG") << QSize(400, 100);
    QTest::newRow("no thumbnail file") << wide << QByteArray() << QSize();
    QTest::newRow("not an image") << wide << QByteArray("thumbnail, but only text") << QSize();
    QTest::newRow("cut off in its header") << wide << magenta.left(40) << QSize();
    QTest::newRow("a cover of another shape") << wide << encode(solid(QSize(400, 300)), "JPG") << QSize();
    QTest::newRow("larger than the panorama shows") << wide << encode(solid(QSize(4112, 2056)), "JPG") << QSize();
    QTest::newRow("declaring 100,000 x 50,000") << wide << test::pngDeclaring(QSize(100000, 50000)) << QSize();
}

void TestPanoramaLoader::thumbnailIsTheFirstPicture()
{
    QFETCH(QSize, size);
    QFETCH(QByteArray, thumbnail);
    QFETCH(QSize, first);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    const QString locator = panorama(tag + QStringLiteral(".jpg"), size, 90, "JPG");
    const QString thumbnailPath = m_dir.filePath(tag + QStringLiteral("-thumb"));
    if (!thumbnail.isEmpty())
        writeFile(m_dir, QFileInfo(thumbnailPath).fileName(), thumbnail);
    PanoramaLoader loader(kTextureLimit);

    const std::optional<LoadedPanorama> loaded = test::await(loader.load(locator, QUrl::fromLocalFile(thumbnailPath).toString()));

    QVERIFY(loaded);
    QVERIFY(loaded->sharper);
    const DecodedPanorama full = fullDecodeOf(*loaded);
    QCOMPARE(full.image.size(), size);
    QCOMPARE(loaded->decoded.placement, full.placement);
    QCOMPARE(loaded->decoded.image.format(), QImage::Format_RGB32);
    const QImage &picture = loaded->decoded.image;
    if (first.isValid()) {
        QCOMPARE(picture.size(), first);
        QVERIFY(channelDistance(picture.pixel(first.width() / 2, first.height() / 2), kThumbnailColour) <= 6);
    } else {
        QCOMPARE(picture.size(), QSize(size.width() / 8, size.height() / 8));
        QVERIFY(channelDistance(picture.pixel(picture.width() / 4 + 3, picture.height() / 4 + 3),
                                bandColourAt(0.26, 0.26, 90)) <= 6);
    }
}

// A neighbour loaded ahead is held as its thumbnail, and the switch to it
// shows that and decodes the full image after.
void TestPanoramaLoader::preloadHoldsTheThumbnail()
{
    PanoramaLoader loader(kTextureLimit);
    const QString ahead = panorama(QStringLiteral("ahead-thumbnailed.jpg"), QSize(4104, 2052), 150, "JPG");
    const QString thumbnail = QUrl::fromLocalFile(writeFile(m_dir, QStringLiteral("ahead-thumb.png"),
                                                            encode(solid(QSize(256, 128)), "PNG")))
                                  .toString();
    const QFuture<void> held = loader.preload(ahead, thumbnail);
    QTRY_VERIFY(held.isFinished());

    const std::optional<LoadedPanorama> shown = test::await(loader.load(ahead, thumbnail));
    QVERIFY(shown);
    QCOMPARE(shown->decoded.image.size(), QSize(256, 128));
    QCOMPARE(shown->decoded.image.pixel(128, 64), kThumbnailColour);
    QVERIFY(shown->sharper);
    QCOMPARE(fullDecodeOf(*shown).image.size(), QSize(4104, 2052));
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
    const QString first = panorama(QStringLiteral("first.png"), QSize(1440, 720), 60);
    const QString second = panorama(QStringLiteral("second.png"), QSize(720, 360), 120);
    // Every worker held until all three have begun: a missing file fails at
    // once, and would otherwise fail before the later load is even asked for.
    QSemaphore gate;
    QList<QFuture<void>> held;
    for (int i = 0; i < QThreadPool::globalInstance()->maxThreadCount(); ++i)
        held << QtConcurrent::run([&gate] { gate.acquire(); });
    const auto earlier = begin(loader, first);
    const auto failing = begin(loader, QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("gone.png"))).toString());
    const auto later = begin(loader, second);
    gate.release(int(held.size()));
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
    // held as its first picture, the full decode still to come from the file
    QCOMPARE(shown->decoded.image.size(), QSize(513, 256));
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
