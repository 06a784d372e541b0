/*
 * Tests PlatformProvider, which gives out one shared Platform per provider. It is a "desktop"
 * platform with library.db in the data folder when given LocalHostServices, and a "browser-demo"
 * platform when given null. The first platform() request creates and initializes the store. Later
 * and overlapping requests receive the same object. A failed initialization makes every request
 * fail with the same message.
 */
#include "library/PlatformProvider.h"
#include "library/PlatformTesting.h"

#include <QFile>
#include <QTest>

using namespace kavira;
using namespace kavira::testing;

class PlatformProviderTest : public QObject {
    Q_OBJECT

private slots:
    void theFirstRequestCreatesAndOpensTheStore_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::newRow("desktop host") << true;
        QTest::newRow("demo mode") << false;
    }

    void theFirstRequestCreatesAndOpensTheStore()
    {
        QFETCH(bool, desktop);
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("data"));
        // Null services select demo mode, which leaves no library.db on disk, as the check below
        // shows.
        PlatformProvider provider(desktop ? std::make_shared<LocalHostServices>(data) : nullptr);

        const std::shared_ptr<Platform> first = await(provider.platform());
        QCOMPARE(first->kind(), desktop ? QStringLiteral("desktop") : QStringLiteral("browser-demo"));
        // Usable at once: init has run.
        await(first->upsertProperty(makeRecord(QStringLiteral("p1"))));
        QCOMPARE(QFileInfo::exists(data + QStringLiteral("/library.db")), desktop);

        const std::shared_ptr<Platform> second = await(provider.platform());
        // Comparing raw pointers checks that it is the same instance, not an equal copy.
        QCOMPARE(second.get(), first.get());
        QVERIFY(await(second->getProperty(QStringLiteral("p1"))));
    }

    void requestsDuringInitWaitForIt()
    {
        QTemporaryDir root;
        PlatformProvider provider(std::make_shared<LocalHostServices>(root.filePath(QStringLiteral("data"))));
        // Both requests are made before either is awaited, so the second arrives while the first
        // may still be initializing. Both must then resolve to one platform that can already list
        // properties.
        const auto both = [&]() -> QCoro::Task<bool> {
            QCoro::Task<std::shared_ptr<Platform>> a = provider.platform();
            QCoro::Task<std::shared_ptr<Platform>> b = provider.platform();
            const std::shared_ptr<Platform> pa = co_await std::move(a);
            const std::shared_ptr<Platform> pb = co_await std::move(b);
            QCoro::Task<QList<PropertyRecord>> listing = pb->listProperties();
            co_await std::move(listing);
            co_return pa == pb;
        };
        QVERIFY(await(both()));
    }

    void aFailedInitFailsEveryRequest()
    {
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        QFile damaged(data + QStringLiteral("/library.db"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' are not a valid SQLite file, so opening the store during
        // initialization fails.
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        PlatformProvider provider(std::make_shared<LocalHostServices>(data));

        const QString first = failureOf(provider.platform());
        QVERIFY(!first.isEmpty());
        // The second request fails with the first one's message rather than retrying or
        // succeeding.
        QCOMPARE(failureOf(provider.platform()), first);
    }
};

QTEST_GUILESS_MAIN(PlatformProviderTest)
#include "tst_platformprovider.moc"
