// Opening a tour in the real main window under Xvfb while its layers are
// still being made between frames: what a user can do in that time (open it
// again, go back, open it once more, lose its files) leaves one viewer, no
// script error from a half-made layer, and either the whole viewer with its
// panorama or the library as it was.
#include "LibraryWindow.h"
#include "app/LibraryApp.h"
#include "app/PropertyCards.h"
#include "support/PropertyPackages.h"
#include "support/QmlItems.h"
#include "viewer/TourViewer.h"

#include <QDir>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtQuickTest/quicktest.h>
#include <QTest>

using namespace kavira;
using kavira::test::await;
using kavira::test::LibraryWindow;
using kavira::test::PropertyFixture;

namespace {

constexpr int kLongWaitMs = 15000;

enum class Meanwhile { Nothing, OpenAgain, GoBack, GoBackAndOpenAgain, RemoveFiles };

// The fixture's tour with a picture in its first panorama, so that it shows.
PropertyRecord installWithPicture(LibraryWindow &screen, const PropertyFixture &property)
{
    kavira::test::PackageBuilder builder = kavira::test::propertyPackage(property);
    builder.setFile(QStringLiteral("media/pano-1.jpg"), kavira::test::solidImage(QColor(90, 120, 160), QSize(2048, 1024)));
    await(screen.app->importFile(builder.build(), property.projectId + QStringLiteral(".kavira")));
    return screen.app->cards()->records().value(0);
}

} // namespace

Q_DECLARE_METATYPE(Meanwhile)

class OpeningTourTest : public QObject {
    Q_OBJECT
private slots:
    void whatTheUserDoesWhileATourOpens_data()
    {
        QTest::addColumn<Meanwhile>("meanwhile");
        QTest::addColumn<QString>("screenAfter");
        QTest::addColumn<bool>("panoramaShown");
        QTest::addColumn<QString>("errorAfter");
        const QString error = viewerStrings(u"en").text.panoramaError;
        QTest::newRow("nothing") << Meanwhile::Nothing << QStringLiteral("viewer") << true << QString();
        QTest::newRow("opened again at once") << Meanwhile::OpenAgain << QStringLiteral("viewer") << true << QString();
        QTest::newRow("back at once") << Meanwhile::GoBack << QStringLiteral("library") << false << QString();
        QTest::newRow("back, then opened again") << Meanwhile::GoBackAndOpenAgain << QStringLiteral("viewer") << true
                                                 << QString();
        QTest::newRow("files removed") << Meanwhile::RemoveFiles << QStringLiteral("viewer") << false << error;
    }

    void whatTheUserDoesWhileATourOpens()
    {
        QFETCH(Meanwhile, meanwhile);
        QFETCH(QString, screenAfter);
        QFETCH(bool, panoramaShown);
        QFETCH(QString, errorAfter);
        // a binding of a layer that outlived its viewer, or ran before it
        // was whole, says so as a warning
        QTest::failOnWarning(QRegularExpression(QStringLiteral("TypeError|ReferenceError|Cannot read property")));

        LibraryWindow screen;
        PropertyFixture property;
        property.name = QStringLiteral("Harbour Loft");
        const PropertyRecord record = installWithPicture(screen, property);
        QCOMPARE(record.projectId, property.projectId);

        // Returns once the viewer screen is set, before the window has
        // turned again to make its layers.
        await(screen.app->openProperty(record));
        QCOMPARE(screen.app->screenName(), QStringLiteral("viewer"));
        const QPointer<TourViewer> first = screen.app->viewer();
        QVERIFY(first);
        switch (meanwhile) {
        case Meanwhile::Nothing:
            break;
        case Meanwhile::OpenAgain:
            await(screen.app->openProperty(record));
            // the first viewer goes, after its half-made layers
            QTRY_VERIFY(first.isNull());
            break;
        case Meanwhile::GoBack:
            screen.app->backClicked();
            break;
        case Meanwhile::GoBackAndOpenAgain:
            screen.app->backClicked();
            await(screen.app->openProperty(record));
            break;
        case Meanwhile::RemoveFiles:
            QVERIFY(QDir(screen.dataDir + QStringLiteral("/properties/") + record.dirName).removeRecursively());
            break;
        }

        QTRY_COMPARE_WITH_TIMEOUT(screen.app->screenName(), screenAfter, kLongWaitMs);
        TourViewer *viewer = screen.app->viewer();
        if (screenAfter == QLatin1String("library")) {
            QVERIFY(!viewer);
            // the layers that were being made are gone with their viewer
            QTRY_VERIFY(screen.items(QStringLiteral("tourViewer")).isEmpty());
            QVERIFY(screen.item(QStringLiteral("viewerPending")) == nullptr
                    || !screen.item(QStringLiteral("viewerPending"))->isVisible());
            QTRY_COMPARE(screen.items(QStringLiteral("propertyCard")).size(), 1);
            return;
        }
        QVERIFY(viewer);
        if (panoramaShown)
            QTRY_VERIFY_WITH_TIMEOUT(viewer->isPanoramaShown(), kLongWaitMs);
        else
            QTRY_COMPARE_WITH_TIMEOUT(viewer->errorText(), errorAfter, kLongWaitMs);
        QCOMPARE(viewer->errorText(), errorAfter);
        // one viewer's layers, whole, and nothing standing in for them
        QTRY_COMPARE(screen.items(QStringLiteral("tourViewer")).size(), 1);
        QVERIFY(!screen.item(QStringLiteral("viewerPending"))->isVisible());
        QCOMPARE(screen.items(QStringLiteral("rendererArea")).size(), 1);
        QCOMPARE(screen.text(QStringLiteral("errorOverlay")).isEmpty(), errorAfter.isEmpty());
        QCOMPARE(screen.app->viewedName(), property.name);
    }

    // The cover answers even while the screen is busy, so both clicks of a
    // double click reach it: the tour is assembled and shown once.
    void aDoubleClickOnTheCoverOpensTheTourOnce()
    {
        LibraryWindow screen;
        PropertyFixture property;
        installWithPicture(screen, property);
        QTRY_COMPARE(screen.items(QStringLiteral("propertyCard")).size(), 1);
        QQuickItem *cover = kavira::test::cardItem(screen, QStringLiteral("cardCover"));
        QVERIFY(cover);
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));
        QSignalSpy shown(screen.app.get(), &LibraryApp::screenChanged);

        QTest::mouseDClick(screen.window, Qt::LeftButton, Qt::NoModifier, LibraryWindow::centre(cover).toPoint());

        QTRY_VERIFY_WITH_TIMEOUT(screen.app->viewer() && screen.app->viewer()->isPanoramaShown(), kLongWaitMs);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(screen.items(QStringLiteral("tourViewer")).size(), 1);
        QVERIFY(!screen.app->isBusy());
        // the import's banner stays; no failed opening replaced it
        QCOMPARE(screen.app->bannerKind(), QStringLiteral("ok"));
    }
};

QTEST_MAIN(OpeningTourTest)
#include "tst_openingtour.moc"
