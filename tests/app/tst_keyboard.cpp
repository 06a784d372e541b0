// The library with the keyboard alone, in the real main window under Xvfb:
// Tab walks the controls in reading order in both languages with a ring on
// each, Enter presses what Space presses, a dialog keeps Tab inside it and
// gives the keyboard back where it was, and the library's questions wait for
// the library screen.
#include "LibraryWindow.h"
#include "app/LibraryApp.h"
#include "app/LibraryDialogs.h"
#include "app/LibraryPresentation.h"
#include "support/PropertyPackages.h"
#include "support/QmlItems.h"
#include "support/TaskOutcome.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QTest>

using namespace kavira;
using kavira::test::await;
using kavira::test::LibraryWindow;
using kavira::test::PropertyFixture;
using kavira::test::propertyFixture;

namespace {

// The named item that holds the keyboard: the focused item or the nearest
// of its ancestors with a name, since a control's inner parts have none.
QString focusedName(const LibraryWindow &screen)
{
    for (QQuickItem *item = screen.window->activeFocusItem(); item; item = item->parentItem()) {
        if (!item->objectName().isEmpty())
            return item->objectName();
    }
    return QStringLiteral("<nothing>");
}

QQuickItem *focusedControl(const LibraryWindow &screen)
{
    for (QQuickItem *item = screen.window->activeFocusItem(); item; item = item->parentItem()) {
        if (!item->objectName().isEmpty())
            return item;
    }
    return nullptr;
}

// Whether the focus ring of the control that holds the keyboard shows.
bool ringShown(const LibraryWindow &screen)
{
    QQuickItem *control = focusedControl(screen);
    if (!control)
        return false;
    for (QQuickItem *child : control->childItems()) {
        if (child->objectName() == QLatin1String("focusRing"))
            return child->isVisible() && child->width() > 0 && child->height() > 0;
    }
    return false;
}

bool holds(const QQuickItem *outer, const QQuickItem *item)
{
    for (const QQuickItem *inside = item; inside; inside = inside->parentItem()) {
        if (inside == outer)
            return true;
    }
    return false;
}

QPointF sceneCentre(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

// The window as the user finds it: active, the keyboard on no control yet.
bool activate(const LibraryWindow &screen)
{
    screen.window->requestActivate();
    return QTest::qWaitForWindowActive(screen.window) && QQuickTest::qWaitForPolish(screen.window);
}

// Presses Tab until the keyboard reaches the control of that name.
bool tabTo(const LibraryWindow &screen, const QString &name)
{
    if (!activate(screen))
        return false;
    for (int press = 0; press < 40; ++press) {
        if (focusedName(screen) == name)
            return true;
        QTest::keyClick(screen.window, Qt::Key_Tab);
    }
    return false;
}

// The name of the card that holds the keyboard, or nothing.
QString focusedCard(const LibraryWindow &screen)
{
    for (QQuickItem *item = screen.window->activeFocusItem(); item; item = item->parentItem()) {
        if (item->objectName() == QLatin1String("propertyCard"))
            return item->property("name").toString();
    }
    return {};
}

// Whether the control that holds the keyboard is whole inside the card grid's view.
bool focusInView(const LibraryWindow &screen)
{
    QQuickItem *control = focusedControl(screen);
    QQuickItem *grid = screen.item(QStringLiteral("cardGrid"));
    if (!control || !grid)
        return false;
    // within a pixel, as the view rounds its rows to pixels
    const QRectF shown = control->mapRectToItem(grid, QRectF(0, 0, control->width(), control->height()));
    return QRectF(-1, -1, grid->width() + 2, grid->height() + 2).contains(shown);
}

// A library taller than the smallest window: its cards far below the first
// rows are not made until the grid scrolls to them.
QStringList installLongLibrary(LibraryWindow &screen, int count)
{
    for (int number = 1; number <= count; ++number) {
        PropertyFixture property = propertyFixture(QStringLiteral("p%1").arg(number, 2, 10, QLatin1Char('0')),
                                                   QStringLiteral("Loft %1").arg(number, 2, 10, QLatin1Char('0')));
        property.cover.reset();
        screen.install(property);
    }
    screen.window->resize(900, 600);
    QStringList names;
    for (const PropertyRecord &record : screen.app->filteredProperties())
        names << record.name;
    return names;
}

const QStringList kCardControls = {QStringLiteral("cardCover"), QStringLiteral("collectionLink"),
                                   QStringLiteral("openButton"), QStringLiteral("deleteButton")};

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
private slots:
    void tabWalksTheLibraryInReadingOrder_data()
    {
        QTest::addColumn<bool>("hebrew");
        QTest::newRow("English") << false;
        QTest::newRow("Hebrew") << true;
    }

    // Every press moves a ring that shows, through the toolbar and each card
    // in the order they read, and Shift+Tab walks the same way back.
    void tabWalksTheLibraryInReadingOrder()
    {
        QFETCH(bool, hebrew);
        LibraryWindow screen;
        screen.install(propertyFixture(QStringLiteral("p1"), QStringLiteral("Loft 1")));
        screen.install(propertyFixture(QStringLiteral("p2"), QStringLiteral("Loft 2")));
        if (hebrew)
            screen.app->languageClicked();
        QTRY_COMPARE(screen.items(QStringLiteral("propertyCard")).size(), 2);
        QVERIFY(activate(screen));

        const QStringList card = {QStringLiteral("cardCover"), QStringLiteral("collectionLink"),
                                  QStringLiteral("openButton"), QStringLiteral("deleteButton")};
        const QStringList order = QStringList{QStringLiteral("languageButton"), QStringLiteral("searchBox"),
                                              QStringLiteral("presentButton"), QStringLiteral("importButton")}
                                  + card + card;
        QStringList walked;
        QList<QQuickItem *> controls;
        for (qsizetype press = 0; press < order.size(); ++press) {
            QQuickItem *before = screen.window->activeFocusItem();
            QTest::keyClick(screen.window, Qt::Key_Tab);
            QVERIFY2(screen.window->activeFocusItem() != before, qPrintable(QStringLiteral("press %1").arg(press)));
            QVERIFY2(ringShown(screen), qPrintable(focusedName(screen)));
            walked << focusedName(screen);
            controls << focusedControl(screen);
        }
        QCOMPARE(walked, order);
        // reading order on screen: the toolbar runs toward the end side of
        // the language, and the second card's controls come after the first's
        for (int i = 1; i < 4; ++i) {
            const qreal step = sceneCentre(controls.at(i)).x() - sceneCentre(controls.at(i - 1)).x();
            QVERIFY2(hebrew ? step < 0 : step > 0, qPrintable(walked.at(i)));
        }
        const qreal cardStep = sceneCentre(controls.at(4 + card.size())).x() - sceneCentre(controls.at(4)).x();
        QVERIFY(hebrew ? cardStep < 0 : cardStep > 0);

        QStringList back;
        for (qsizetype press = 0; press < order.size() - 1; ++press) {
            QTest::keyClick(screen.window, Qt::Key_Backtab);
            QVERIFY(ringShown(screen));
            back.prepend(focusedName(screen));
        }
        QCOMPARE(back, order.first(order.size() - 1));
    }

    void tabReachesEveryCardOfALongLibrary_data()
    {
        QTest::addColumn<bool>("hebrew");
        QTest::newRow("English") << false;
        QTest::newRow("Hebrew") << true;
    }

    // Forty cards in a 900×600 window: Tab goes through every control of
    // every card in the list's order, each in view with its ring as it is
    // reached, then round to the toolbar at the top; Shift+Tab goes the same
    // way back, from the toolbar to the last card first.
    void tabReachesEveryCardOfALongLibrary()
    {
        QFETCH(bool, hebrew);
        LibraryWindow screen;
        const QStringList names = installLongLibrary(screen, 40);
        if (hebrew)
            screen.app->languageClicked();
        QCOMPARE(names.size(), 40);
        QVERIFY(tabTo(screen, QStringLiteral("importButton")));

        QStringList expected;
        QStringList walked;
        for (const QString &name : names) {
            for (const QString &control : kCardControls) {
                expected << name + QLatin1Char('/') + control;
                QTest::keyClick(screen.window, Qt::Key_Tab);
                walked << focusedCard(screen) + QLatin1Char('/') + focusedName(screen);
                QVERIFY2(ringShown(screen), qPrintable(walked.last()));
                QVERIFY2(focusInView(screen), qPrintable(walked.last()));
            }
        }
        QCOMPARE(walked, expected);
        QTest::keyClick(screen.window, Qt::Key_Tab);
        QCOMPARE(focusedName(screen), QStringLiteral("languageButton"));
        QVERIFY(focusInView(screen));

        QStringList back;
        for (qsizetype press = 0; press < expected.size(); ++press) {
            QTest::keyClick(screen.window, Qt::Key_Backtab);
            back.prepend(focusedCard(screen) + QLatin1Char('/') + focusedName(screen));
            QVERIFY2(ringShown(screen), qPrintable(back.first()));
            QVERIFY2(focusInView(screen), qPrintable(back.first()));
        }
        QCOMPARE(back, expected);
        QTest::keyClick(screen.window, Qt::Key_Backtab);
        QCOMPARE(focusedName(screen), QStringLiteral("importButton"));
        QVERIFY(focusInView(screen));
    }

    void backFromTheTourToTheCardThatOpenedIt_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("Enter on a cover far down") << 29 << QStringLiteral("cardCover") << true;
        QTest::newRow("Enter on Open far down") << 33 << QStringLiteral("openButton") << true;
        QTest::newRow("a click on Open") << 0 << QStringLiteral("openButton") << false;
    }

    // "← Library" gives the keyboard back to the control that opened the
    // tour, in view, ringed when the keyboard had brought it there; it stays
    // in view when the window grows, and Tab goes on from it.
    void backFromTheTourToTheCardThatOpenedIt()
    {
        QFETCH(int, card);
        QFETCH(QString, control);
        QFETCH(bool, byKeyboard);
        LibraryWindow screen;
        const QStringList names = installLongLibrary(screen, 40);
        QVERIFY(activate(screen));
        if (byKeyboard) {
            for (int press = 0; press < 400 && !(focusedCard(screen) == names.at(card)
                                                 && focusedName(screen) == control);
                 ++press)
                QTest::keyClick(screen.window, Qt::Key_Tab);
            QCOMPARE(focusedCard(screen), names.at(card));
            QCOMPARE(focusedName(screen), control);
            QTest::keyClick(screen.window, Qt::Key_Return);
        } else {
            QVERIFY(screen.click(cardItem(screen, control, card)));
        }
        QTRY_COMPARE(screen.app->screenName(), QStringLiteral("viewer"));
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));
        if (byKeyboard) {
            QVERIFY(tabTo(screen, QStringLiteral("backButton")));
            QTest::keyClick(screen.window, Qt::Key_Return);
        } else {
            QVERIFY(screen.click(screen.item(QStringLiteral("backButton"))));
        }
        QTRY_COMPARE(screen.app->screenName(), QStringLiteral("library"));
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));

        QCOMPARE(focusedCard(screen), names.at(card));
        QCOMPARE(focusedName(screen), control);
        QVERIFY(focusInView(screen));
        QCOMPARE(ringShown(screen), byKeyboard);
        // as the window leaving full screen does: the rows move, the card stays in view
        screen.window->resize(1500, 800);
        QTRY_COMPARE(screen.item(QStringLiteral("libraryScreen"))->width(), 1500.0);
        QTRY_VERIFY2(focusInView(screen), qPrintable(focusedCard(screen) + QLatin1Char('/') + focusedName(screen)));
        QTest::keyClick(screen.window, Qt::Key_Tab);
        QCOMPARE(focusedCard(screen), names.at(card));
        QCOMPARE(focusedName(screen), kCardControls.at(kCardControls.indexOf(control) + 1));
        QVERIFY(ringShown(screen));
    }

    void backFromAPresentedTourToItsCard_data()
    {
        QTest::addColumn<int>("slide");
        QTest::addColumn<bool>("hebrew");
        QTest::newRow("the first slide") << 0 << false;
        QTest::newRow("a slide far down") << 29 << false;
        QTest::newRow("Hebrew: a slide far down") << 27 << true;
    }

    // A tour opened with Enter from the presentation, then "← Library": the
    // keyboard is on the card of that property, in view and ringed, and Tab
    // goes on from there.
    void backFromAPresentedTourToItsCard()
    {
        QFETCH(int, slide);
        QFETCH(bool, hebrew);
        LibraryWindow screen;
        const QStringList names = installLongLibrary(screen, 40);
        if (hebrew)
            screen.app->languageClicked();
        QVERIFY(activate(screen));
        screen.app->presentation()->presentClicked();
        QTRY_VERIFY(screen.item(QStringLiteral("presentationView"))->hasActiveFocus());
        for (int press = 0; press < slide; ++press)
            QTest::keyClick(screen.window, Qt::Key_Right);
        QCOMPARE(kavira::test::readable(screen.app->presentation()->slideName()), names.at(slide));
        QTest::keyClick(screen.window, Qt::Key_Return);
        QTRY_COMPARE(screen.app->screenName(), QStringLiteral("viewer"));
        QCOMPARE(screen.app->viewedName(), names.at(slide));
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));

        QVERIFY(screen.click(screen.item(QStringLiteral("backButton"))));
        QTRY_COMPARE(screen.app->screenName(), QStringLiteral("library"));
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));
        QCOMPARE(focusedCard(screen), names.at(slide));
        QCOMPARE(focusedName(screen), kCardControls.first());
        QVERIFY(focusInView(screen));
        QVERIFY(ringShown(screen));
        QTest::keyClick(screen.window, Qt::Key_Tab);
        QCOMPARE(focusedCard(screen), names.at(slide));
        QCOMPARE(focusedName(screen), kCardControls.at(1));
    }

    void enterPressesTheFocusedControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("screenAfter");
        QTest::addColumn<bool>("removalAsked");
        QTest::newRow("Enter on the cover") << QStringLiteral("cardCover") << int(Qt::Key_Return)
                                            << QStringLiteral("viewer") << false;
        QTest::newRow("Enter on Open") << QStringLiteral("openButton") << int(Qt::Key_Return)
                                       << QStringLiteral("viewer") << false;
        QTest::newRow("keypad Enter on Delete") << QStringLiteral("deleteButton") << int(Qt::Key_Enter)
                                                << QStringLiteral("library") << true;
        QTest::newRow("Space on Delete") << QStringLiteral("deleteButton") << int(Qt::Key_Space)
                                         << QStringLiteral("library") << true;
    }

    void enterPressesTheFocusedControl()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(QString, screenAfter);
        QFETCH(bool, removalAsked);
        LibraryWindow screen;
        screen.install(propertyFixture(QStringLiteral("p1"), QStringLiteral("Loft 1")));
        QTRY_COMPARE(screen.items(QStringLiteral("propertyCard")).size(), 1);
        QVERIFY(tabTo(screen, control));
        QTest::keyClick(screen.window, Qt::Key(key));
        QTRY_COMPARE(screen.app->screenName(), screenAfter);
        QCOMPARE(screen.app->dialogs()->isRemovalOpen(), removalAsked);
    }

    // Tab and Shift+Tab go round the removal question's two buttons only;
    // Escape closes it and the keyboard is back on Delete, ringed.
    void aDialogHoldsTheKeyboardAndGivesItBack()
    {
        LibraryWindow screen;
        screen.install(propertyFixture(QStringLiteral("p1"), QStringLiteral("Loft 1")));
        screen.install(propertyFixture(QStringLiteral("p2"), QStringLiteral("Loft 2")));
        QTRY_COMPARE(screen.items(QStringLiteral("propertyCard")).size(), 2);
        QVERIFY(tabTo(screen, QStringLiteral("deleteButton")));
        QQuickItem *deleteButton = focusedControl(screen);
        QTest::keyClick(screen.window, Qt::Key_Space);
        QTRY_VERIFY(screen.item(QStringLiteral("removalConfirmation"))->isVisible());
        QQuickItem *dialog = screen.item(QStringLiteral("removalConfirmation"));
        QVERIFY(holds(dialog, screen.window->activeFocusItem()));

        QStringList walked;
        for (int press = 0; press < 5; ++press) {
            QTest::keyClick(screen.window, Qt::Key_Tab);
            QVERIFY2(holds(dialog, screen.window->activeFocusItem()), qPrintable(focusedName(screen)));
            QVERIFY(ringShown(screen));
            walked << focusedName(screen);
        }
        QCOMPARE(walked, (QStringList{QStringLiteral("removalCancelButton"), QStringLiteral("removeButton"),
                                      QStringLiteral("removalCancelButton"), QStringLiteral("removeButton"),
                                      QStringLiteral("removalCancelButton")}));
        for (int press = 0; press < 3; ++press) {
            QTest::keyClick(screen.window, Qt::Key_Backtab);
            QVERIFY(holds(dialog, screen.window->activeFocusItem()));
        }
        QCOMPARE(focusedName(screen), QStringLiteral("removeButton"));
        // the question is still the only thing the keyboard reaches
        QCOMPARE(screen.app->screenName(), QStringLiteral("library"));

        QTest::keyClick(screen.window, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(focusedControl(screen), deleteButton);
        QVERIFY(ringShown(screen));
        QCOMPARE(screen.items(QStringLiteral("propertyCard")).size(), 2);
    }

    void libraryQuestionsWaitForTheLibraryScreen_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("removal") << QStringLiteral("removalConfirmation");
        QTest::newRow("collection") << QStringLiteral("collectionEditor");
        QTest::newRow("replacement") << QStringLiteral("replaceConfirmation");
    }

    // Asked while a tour shows, a question stays off the tour, Escape there
    // does not answer it, and it shows once the library is back.
    void libraryQuestionsWaitForTheLibraryScreen()
    {
        QFETCH(QString, dialog);
        LibraryWindow screen;
        const PropertyFixture property = propertyFixture(QStringLiteral("p1"), QStringLiteral("Loft 1"));
        screen.install(property);
        QTRY_COMPARE(screen.items(QStringLiteral("propertyCard")).size(), 1);
        QVERIFY(screen.item(dialog));
        screen.app->openClicked(property.projectId);
        QTRY_COMPARE(screen.app->screenName(), QStringLiteral("viewer"));

        if (dialog == QLatin1String("removalConfirmation"))
            screen.app->dialogs()->deleteClicked(property.projectId);
        else if (dialog == QLatin1String("collectionEditor"))
            screen.app->dialogs()->collectionLinkClicked(property.projectId);
        else
            screen.install(property);
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));
        QVERIFY(!screen.item(dialog)->isVisible());
        QTest::keyClick(screen.window, Qt::Key_Escape);

        QVERIFY(screen.click(screen.item(QStringLiteral("backButton"))));
        QTRY_COMPARE(screen.app->screenName(), QStringLiteral("library"));
        QTRY_VERIFY(screen.item(dialog)->isVisible());
        QVERIFY(holds(screen.item(dialog), screen.window->activeFocusItem()));
    }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
