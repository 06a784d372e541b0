// A desktop where no network-information backend can be loaded: the machine
// counts as online, so the office sync is tried, and no change is reported.
#include "host/DesktopHostServices.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QTemporaryDir>
#include <QTest>

class NoConnectivityBackendTest : public QObject {
    Q_OBJECT
private slots:
    void withoutABackendTheMachineIsOnline()
    {
        QTemporaryDir noPlugins;
        QCoreApplication::setLibraryPaths({noPlugins.path()});
        kavira::DesktopHostServices services(noPlugins.filePath(QStringLiteral("data")), std::nullopt);
        QVERIFY(!QNetworkInformation::instance());
        QVERIFY(services.isOnline());
        int changes = 0;
        const kavira::Unsubscribe unsubscribe = services.subscribeConnectivity([&](bool) { ++changes; });
        QTest::qWait(50); // time for a report that must not come
        QCOMPARE(changes, 0);
        unsubscribe();
    }
};

QTEST_GUILESS_MAIN(NoConnectivityBackendTest)
#include "tst_noconnectivitybackend.moc"
