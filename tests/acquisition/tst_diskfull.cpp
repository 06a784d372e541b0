/*
 * Fills a real 2 MiB tmpfs during an import and checks that the failure leaves the library as it
 * was: the record is unchanged, any installed files are intact, staging holds nothing, and the
 * space is freed for a later import. SmallDisk holds the mount for one data row. tourWithMedia
 * sets each package's size through its media files. The test needs root and skips otherwise.
 */
#include "acquisition/ImportPackage.h"
#include "library/PlatformTesting.h"
#include "support/PackageBuilder.h"
#include "support/TourFixtures.h"

#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace kavira;
using namespace kavira::testing;
using kavira::test::PackageBuilder;

namespace {

// The tmpfs size, 2097152 bytes; every row's media size is chosen against it.
constexpr qint64 kDiskBytes = 2 * 1024 * 1024;

// A real, small disk: a tmpfs mounted on a temporary folder for the life of
// the object, unmounted again however the test ends.
class SmallDisk {
public:
    // On any failure mounted() stays false and error() holds the reason, which the test shows when
    // it skips.
    explicit SmallDisk(qint64 bytes)
    {
        if (!m_folder.isValid()) {
            m_error = m_folder.errorString();
            return;
        }
        const QByteArray target = QFile::encodeName(m_folder.path());
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        // The size option caps the disk, and mode 0700 limits access to its root folder; nosuid,
        // nodev and noexec restrict what its files can do.
        if (::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, options.constData()) != 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_mounted = true;
    }

    ~SmallDisk()
    {
        // Lazily, so a file still open cannot keep the disk mounted.
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }

    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder; // removed after the unmount
    bool m_mounted = false;
    QString m_error;
};

// Example: version 2 with 12 files of 256 KiB adds media/room-0.jpg to media/room-11.jpg, 3 MiB in
// all, with seeds 200 to 211.
PackageBuilder tourWithMedia(qint64 version, int mediaFiles, int mediaBytes)
{
    PackageBuilder tour = PackageBuilder::validTour();
    tour.setProjectVersion(version);
    for (int i = 0; i < mediaFiles; ++i)
        tour.setFile(QStringLiteral("media/room-%1.jpg").arg(i), test::fakeJpeg(mediaBytes, quint32(version * 100 + i)));
    return tour;
}

} // namespace

// Imports into a library on a disk too small for the package.
class DiskFullTest : public QObject {
    Q_OBJECT

private slots:
    void aFullDiskKeepsTheInstalledCopy_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<int>("mediaFiles");
        QTest::addColumn<int>("mediaBytes");
        // 1.5 × 2 MiB is 3145728 bytes, so this single file cannot fit on the disk.
        QTest::newRow("update, one file larger than the disk") << true << 1 << int(kDiskBytes + kDiskBytes / 2);
        // 12 × 256 KiB is 3 MiB, more than the disk, while each file alone fits, so the writes
        // fail part way through.
        QTest::newRow("update, the disk fills on a later file") << true << 12 << 256 * 1024;
        QTest::newRow("first install, the disk fills on a later file") << false << 12 << 256 * 1024;
    }

    void aFullDiskKeepsTheInstalledCopy()
    {
        QFETCH(bool, installed);
        QFETCH(int, mediaFiles);
        QFETCH(int, mediaBytes);
        if (::geteuid() != 0)
            QSKIP("Filling a real disk takes a small tmpfs, and mounting one takes root: run the tests as root to include this one");
        SmallDisk disk(kDiskBytes);
        if (!disk.mounted())
            QSKIP(qPrintable(QStringLiteral("Could not mount a tmpfs to fill: %1").arg(disk.error())));
        const QString dataDir = disk.path() + QStringLiteral("/data");
        // The library lives on the small disk, so every write of the import lands there.
        auto platform = std::make_shared<DesktopPlatform>(std::make_shared<LocalHostServices>(dataDir));
        await(platform->init());
        // The old version has one 20000-byte file, well under the disk; it is the copy that must
        // survive.
        const PackageBuilder old = tourWithMedia(1, 1, 20000);
        if (installed)
            QCOMPARE(await(importPackage(platform, old.build())).status, ImportOutcome::Status::Imported);
        // Read even when nothing is installed, so the comparison below covers both an existing
        // record and an absent one.
        const auto recordBefore = await(platform->getProperty(QStringLiteral("prj-1")));
        const QString propertyDir = dataDir + QStringLiteral("/properties/prj-1");

        // The outcome is expected to carry an error rather than a status, and the checks below
        // inspect it.
        const auto outcome =
            test::runTask(importPackage(platform, tourWithMedia(2, mediaFiles, mediaBytes).build(), {std::nullopt, true}));

        QVERIFY(outcome.error);
        QCOMPARE(outcome.error->message(),
                 QStringLiteral("Saving the property failed — the disk may be full. Free some space and try again."));
        QVERIFY(outcome.error->cause());
        QVERIFY2(outcome.error->cause()->message().contains(QStringLiteral("No space left on device")),
                 qPrintable(outcome.error->cause()->message()));
        // The record must equal what was read before the failed import, absent included.
        QCOMPARE(await(platform->getProperty(QStringLiteral("prj-1"))), recordBefore);
        const QMap<QString, QByteArray> nothing;
        QCOMPARE(filesIn(propertyDir), installed ? old.filesByPath() : nothing);
        // No files are left under staging from the partial copy.
        QCOMPARE(treeOf(dataDir + QStringLiteral("/staging")), QStringList{});

        // The failed copy gave its space back: a version that fits goes in.
        const PackageBuilder fits = tourWithMedia(3, 2, 256 * 1024);
        const ImportOutcome next = await(importPackage(platform, fits.build(), {std::nullopt, true}));
        // Updated when version 1 was installed beforehand; Imported when the failed attempt was
        // the first.
        QCOMPARE(next.status, installed ? ImportOutcome::Status::Updated : ImportOutcome::Status::Imported);
        QCOMPARE(filesIn(propertyDir), fits.filesByPath());
    }
};

QTEST_GUILESS_MAIN(DiskFullTest)
#include "tst_diskfull.moc"
