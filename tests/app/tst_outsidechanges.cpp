// The viewer and the `kavira` command-line tool share one library: what the
// real tool imports or removes while the viewer runs shows on the running
// library screen by itself, with the search and the place in the grid as the
// user left them.
#include "LibraryWindow.h"

#include "library/ProductInfo.h"
#include "support/CliProcess.h"

#include <QSignalSpy>

using namespace kavira;
using namespace kavira::test;

namespace {

QStringList idsOf(const QList<PropertyRecord> &records)
{
    QStringList ids;
    for (const PropertyRecord &record : records)
        ids.append(record.projectId);
    return ids;
}

// "p11" … "p0": newest first, as the library lists them
QStringList lofts(std::initializer_list<int> numbers)
{
    QStringList ids;
    for (int number : numbers)
        ids.append(QStringLiteral("p%1").arg(number));
    return ids;
}

} // namespace

class OutsideChangesTest : public QObject {
    Q_OBJECT
private slots:
    void theScreenFollowsTheCommandLineTool_data()
    {
        QTest::addColumn<QStringList>("command"); // "{package}" stands for Garden house's file
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("shown");

        const QStringList all = lofts({11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
        QTest::newRow("imported by the tool") << QStringList{QStringLiteral("import"), QStringLiteral("{package}")}
                                              << QString() << QStringList{QStringLiteral("garden")} + all
                                              << QStringList{QStringLiteral("garden")} + all;
        QTest::newRow("removed by the tool") << QStringList{QStringLiteral("remove"), QStringLiteral("p3")} << QString()
                                             << lofts({11, 10, 9, 8, 7, 6, 5, 4, 2, 1, 0})
                                             << lofts({11, 10, 9, 8, 7, 6, 5, 4, 2, 1, 0});
        // the search still holds: the new property is there, but not shown
        QTest::newRow("imported under a search that hides it")
            << QStringList{QStringLiteral("import"), QStringLiteral("{package}")} << QStringLiteral("loft 1")
            << QStringList{QStringLiteral("garden")} + all << lofts({11, 10, 1});
        QTest::newRow("removed under a search") << QStringList{QStringLiteral("remove"), QStringLiteral("p10")}
                                                << QStringLiteral("loft 1") << lofts({11, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0})
                                                << lofts({11, 1});
    }

    void theScreenFollowsTheCommandLineTool()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, search);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, shown);

        // where the tool finds the library: $XDG_DATA_HOME/<application id>
        LibraryWindow screen(QStringLiteral("home/") + kApplicationId);
        for (int i = 0; i < 12; ++i)
            screen.install(propertyFixture(QStringLiteral("p%1").arg(i), QStringLiteral("Loft %1").arg(i)));
        const QString package = screen.save(QStringLiteral("garden.kavira"),
                                            propertyFixture(QStringLiteral("garden"), QStringLiteral("Garden house")));
        screen.app->setSearchText(search);
        QQuickItem *grid = screen.item(QStringLiteral("cardGrid"));
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));

        // the user has scrolled down the grid, when there is room to
        if (search.isEmpty()) {
            QTRY_VERIFY(grid->property("contentHeight").toReal() > grid->height());
            const QPointF at(600, 500);
            QWheelEvent wheel(at, screen.window->mapToGlobal(at), QPoint(), QPoint(0, -360), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(screen.window, &wheel);
            QTRY_VERIFY(grid->property("contentY").toReal() > 100);
            QTRY_VERIFY(!grid->property("moving").toBool());
        }
        const qreal place = grid->property("contentY").toReal();
        QSignalSpy resets(screen.app->cards(), &QAbstractItemModel::modelReset);

        QStringList arguments = command;
        arguments.replaceInStrings(QStringLiteral("{package}"), package);
        const CliRun run = runCli(QStringLiteral(KAVIRA_CLI_PATH), screen.root.filePath(QStringLiteral("home")), arguments);
        QVERIFY2(run.status == 0, qPrintable(run.out + QLatin1Char('\n') + run.err));

        QTRY_COMPARE(idsOf(screen.app->state().properties), installed);
        QCOMPARE(idsOf(screen.app->filteredProperties()), shown);
        QTRY_COMPARE(screen.items(QStringLiteral("propertyCard")).isEmpty(), shown.isEmpty());
        QCOMPARE(screen.app->searchText(), search);
        // the cards stayed where they were: no new list, the same place
        QCOMPARE(resets.size(), 0);
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));
        QVERIFY2(std::abs(grid->property("contentY").toReal() - place) < 1,
                 qPrintable(QStringLiteral("%1 then %2").arg(place).arg(grid->property("contentY").toReal())));
    }

    // A tour that is open stays open when the tool removes its property; back
    // in the library its card is gone.
    void anOpenTourOutlivesItsRemoval()
    {
        LibraryWindow screen(QStringLiteral("home/") + kApplicationId);
        screen.install(propertyFixture(QStringLiteral("a"), QStringLiteral("Harbour Loft")));
        screen.install(propertyFixture(QStringLiteral("b"), QStringLiteral("Cabin")));
        await(screen.app->openProperty(screen.app->filteredProperties().last()));
        QCOMPARE(screen.app->viewedName(), QStringLiteral("Harbour Loft"));

        const CliRun run = runCli(QStringLiteral(KAVIRA_CLI_PATH), screen.root.filePath(QStringLiteral("home")),
                                  {QStringLiteral("remove"), QStringLiteral("a")});
        QCOMPARE(run.status, 0);
        QTRY_COMPARE(idsOf(screen.app->state().properties), QStringList{QStringLiteral("b")});
        QCOMPARE(screen.app->screenName(), QStringLiteral("viewer"));
        QCOMPARE(screen.app->viewedName(), QStringLiteral("Harbour Loft"));

        screen.app->backClicked();
        QCOMPARE(screen.app->screenName(), QStringLiteral("library"));
        QCOMPARE(idsOf(screen.app->filteredProperties()), QStringList{QStringLiteral("b")});
    }
};

QTEST_MAIN(OutsideChangesTest)
#include "tst_outsidechanges.moc"
