// The library screen in the real main window under Xvfb, on a real library:
// imports through the real open-file dialog and by drops on the window, what
// a card shows and draws, the language switch and the mirrored layout, the
// way to a tour and back, and the pending-sync badge with a real office.
#include "LibraryWindow.h"
#include "acquisition/ImportPackage.h"
#include "app/LibraryApp.h"
#include "host/DesktopHostServices.h"
#include "host/MainWindow.h"
#include "host/QmlPlugins.h"
#include "i18n/FormatSize.h"
#include "support/ColourDistance.h"
#include "support/Gate.h"
#include "support/PropertyPackages.h"
#include "support/QmlItems.h"
#include "support/ReadableText.h"
#include "support/RecordingOffice.h"
#include "support/TaskOutcome.h"
#include "ui/GraphicsSetup.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

using namespace kavira;
using kavira::test::readable;
using kavira::test::await;
using kavira::test::cardItem;
using kavira::test::LibraryWindow;
using kavira::test::PropertyFixture;
using kavira::test::propertyFixture;
using kavira::test::propertyPackage;
using kavira::test::channelDistance;

namespace {

const QColor kPage(0xf8, 0xfa, 0xfc);

// Answers the open-file dialog once it is up, as the user would.
void answerDialogWith(const QString &choice)
{
    // Reschedules itself every 20 ms until a QFileDialog is the active modal widget, so it can be
    // called before the click that opens the dialog, which then blocks in its own event loop while
    // this timer still fires.
    QTimer::singleShot(20, [choice] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            answerDialogWith(choice);
            return;
        }
        // Selecting the full path and accepting makes the dialog return that path to whatever code
        // opened it, just as if the user had picked the file.
        dialog->selectFile(choice);
        // QFileDialog declares its accept() override as protected, so the call goes through
        // QDialog, where accept() is public; the virtual call still reaches QFileDialog's version.
        static_cast<QDialog *>(dialog)->accept();
    });
}

// The shown entry of the collection selector's list for that collection.
QQuickItem *choiceNamed(QQuickItem *root, const QString &collection)
{
    // Depth-first over the whole item tree below root, so an entry is found wherever the
    // selector's list places its delegates.
    for (QQuickItem *child : root->childItems()) {
        // Only a visible item whose modelData matches counts, so hidden items carrying the same
        // modelData are passed over and the first shown match wins.
        if (child->isVisible() && child->property("modelData").toString() == collection)
            return child;
        if (QQuickItem *found = choiceNamed(child, collection))
            return found;
    }
    // A null result lets the caller poll with QTRY_VERIFY until the list has been opened and laid
    // out.
    return nullptr;
}

} // namespace

// Each slot builds its own LibraryWindow, so every test starts from a fresh main window and
// library, and no state carries over from one test to the next.
class LibraryScreenTest : public QObject {
    Q_OBJECT
private slots:
    // Without this the platform's native dialog could be used, which is not a QFileDialog widget,
    // so answerDialogWith would never find it.
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    void anEmptyLibrary()
    {
        LibraryWindow screen;
        // QTRY_VERIFY polls until the QML has loaded and the item exists, because item() may
        // return null before then.
        QTRY_VERIFY(screen.item(QStringLiteral("emptyState")) && screen.item(QStringLiteral("emptyState"))->isVisible());
        QCOMPARE(screen.text(QStringLiteral("emptyMessage")),
                 QStringLiteral("No properties yet. Import a .kavira file — or drag one onto this window."));
        QCOMPARE(screen.text(QStringLiteral("subtitle")), QStringLiteral("Offline property library"));
        // With no properties, the library screen shows only the empty state and the import button;
        // the selector, present button, banner and sync badge all stay hidden.
        QVERIFY(!screen.item(QStringLiteral("collectionSelector"))->isVisible());
        QVERIFY(!screen.item(QStringLiteral("presentButton"))->isVisible());
        QVERIFY(!screen.item(QStringLiteral("banner"))->isVisible());
        QVERIFY(!screen.item(QStringLiteral("syncBadge"))->isVisible());
        QVERIFY(screen.items(QStringLiteral("propertyCard")).isEmpty());
        QCOMPARE(screen.text(QStringLiteral("importButton")), QStringLiteral("+ Import .kavira"));
    }

    void importingThroughTheOpenFileDialog()
    {
        LibraryWindow screen;
        // save writes the package to disk and returns its path, which the dialog is told to
        // select.
        const QString package = screen.save(QStringLiteral("Harbour Loft.kavira"), propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft")));

        // The answer is armed before the click because the click opens the modal dialog and only
        // returns once the dialog is closed.
        answerDialogWith(package);
        QVERIFY(screen.click(screen.item(QStringLiteral("importButton"))));

        QTRY_COMPARE(screen.items(QStringLiteral("propertyCard")).size(), 1);
        QTRY_VERIFY(screen.item(QStringLiteral("banner"))->isVisible());
        // The banner names the imported property and its version, which comes from the fixture as
        // 3.
        QCOMPARE(screen.text(QStringLiteral("bannerText")), QStringLiteral("\"Harbour Loft\" imported (v3)"));
        QCOMPARE(readable(cardItem(screen, QStringLiteral("cardName"))->property("text").toString()), QStringLiteral("Harbour Loft"));
        QVERIFY(!screen.item(QStringLiteral("emptyState"))->isVisible());
        QVERIFY(screen.item(QStringLiteral("presentButton"))->isVisible());
    }

    void droppedPackagesAreImportedAndAnInstalledOneAsks()
    {
        LibraryWindow screen;
        const QString loft = screen.save(QStringLiteral("loft.kavira"), propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft")));
        const QString cabin = screen.save(QStringLiteral("cabin.kavira"), PropertyFixture{.projectId = QStringLiteral("prj-2"), .name = QStringLiteral("Cabin"), .cover = QColor(Qt::blue)});
        // prj-1 is installed first, so dropping loft.kavira, which carries the same project, has
        // to ask before replacing it, while cabin.kavira imports straight away.
        screen.install(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft")));

        screen.drop({cabin, loft});

        // Two cards means cabin was added beside the installed loft, even though the loft drop is
        // still waiting for an answer.
        QTRY_COMPARE(screen.items(QStringLiteral("propertyCard")).size(), 2);
        QTRY_VERIFY(screen.app->dialogs()->isConfirmationOpen());
        // The pending confirmation refers to the installed record of the project already in the
        // library, prj-1.
        QCOMPARE(screen.app->state().pendingConfirmation->installed->projectId, QStringLiteral("prj-1"));
        QCOMPARE(readable(cardItem(screen, QStringLiteral("cardName"))->property("text").toString()), QStringLiteral("Cabin"));
    }

    void aCardShowsItsPropertyAndItsCover()
    {
        LibraryWindow screen;
        screen.install(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft")));
        // a downloaded property in a collection
        PropertyRecord record = screen.app->state().properties.first();
        // Giving the record a source URL marks it as downloaded, and that is what makes the update
        // button visible and enabled further down.
        record.sourceUrl = QStringLiteral("https://office.example/api/tour/t-1/package");
        await(screen.app->state().platform->upsertProperty(record));
        await(screen.app->state().platform->setCollection(record.projectId, QStringLiteral("Rentals")));
        // Writes go to the platform directly, so the library has to be refreshed before the screen
        // shows the collection and the source.
        await(screen.app->refreshLibrary());
        QTRY_COMPARE(screen.items(QStringLiteral("propertyCard")).size(), 1);
        QQuickItem *card = cardItem(screen, {});

        QCOMPARE(readable(findItem(card, QStringLiteral("cardName"))->property("text").toString()), QStringLiteral("Harbour Loft"));
        QCOMPARE(readable(findItem(card, QStringLiteral("cardAddress"))->property("text").toString()), QStringLiteral("12 Quay Street"));
        QCOMPARE(readable(findItem(card, QStringLiteral("cardVersion"))->property("text").toString()), QStringLiteral("v3"));
        QCOMPARE(readable(findItem(card, QStringLiteral("cardFloors"))->property("text").toString()), QStringLiteral("1 floor"));
        QCOMPARE(readable(findItem(card, QStringLiteral("cardPositions"))->property("text").toString()), QStringLiteral("2 positions"));
        QCOMPARE(readable(findItem(card, QStringLiteral("cardSize"))->property("text").toString()), formatSize(record.totalSize));
        // The imported date is the record's ISO timestamp, turned into local time and shown in the
        // system locale's short date format, so the expected text follows the machine the test
        // runs on.
        QCOMPARE(QVariant(readable(findItem(card, QStringLiteral("cardImportedOn"))->property("text").toString())),
                 QVariant(QStringLiteral("Imported %1 · ✓ available offline")
                              .arg(QLocale::system().toString(
                                  QDateTime::fromString(record.importedAt, Qt::ISODateWithMs).toLocalTime().date(),
                                  QLocale::ShortFormat))));
        // The collection name sits inside the card's collection link, so the search goes two
        // levels down.
        QCOMPARE(QVariant(readable(findItem(findItem(card, QStringLiteral("collectionLink")), QStringLiteral("folderName"))->property("text").toString())),
                 QVariant(QStringLiteral("Rentals")));
        // the facts in order, left to right
        QVERIFY(findItem(card, QStringLiteral("cardVersion"))->x() < findItem(card, QStringLiteral("cardFloors"))->x());
        // Comparing x positions checks the order in which the facts are laid out, not their exact
        // places.
        QVERIFY(findItem(card, QStringLiteral("cardFloors"))->x() < findItem(card, QStringLiteral("cardSize"))->x());
        // downloaded, so it can be checked for updates
        QVERIFY(findItem(card, QStringLiteral("updateButton"))->isVisible());
        QVERIFY(findItem(card, QStringLiteral("updateButton"))->isEnabled());

        // three columns of at least 280 px share 1152 px with 16 px gaps,
        // centred in the window
        QCOMPARE(card->width(), (1152.0 + 16) / 3 - 16);
        // With a card width of (1152 + 16) / 3 − 16 ≈ 373.33 px, the first card starts at the left
        // edge of the 1152 px column, centred in the window.
        QCOMPARE(card->mapToScene({}).x(), (screen.window->width() - 1152) / 2.0);
        QQuickItem *cover = findItem(card, QStringLiteral("cardCover"));
        // The cover is twice as wide as it is high, about 373.33 by 186.67 px here.
        QCOMPARE(cover->height(), cover->width() / 2);
        QQuickItem *image = findItem(card, QStringLiteral("coverImage"));
        // The image must be fully loaded before its sourceSize is read and before the frame is
        // grabbed for colour checks; with a 373.33 px cover the expected source size is
        // ceil(373.33 / 40) = 10 steps, which is 400 × 200.
        QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
        // decoded at the size it is shown, a step of 40 px up
        QCOMPARE(image->property("sourceSize").toSize(),
                 QSize(int(std::ceil(cover->width() / 40)) * 40, int(std::ceil(cover->width() / 40)) * 20));

        const QImage frame = screen.window->grabWindow();
        const QPointF middle = LibraryWindow::centre(cover);
        // The middle of the cover must be close to pure red, which is the cover colour this check
        // expects from propertyFixture; a distance under 40 allows for scaling and blending.
        QVERIFY(channelDistance(frame.pixel(middle.toPoint()), qRgb(255, 0, 0)) < 40);
        // the picture stops at the card's rounded corner
        const QPointF corner = cover->mapToScene(QPointF(2, 2));
        // Two pixels inside the cover's top-left corner lies outside the rounded clip, so the
        // pixel there must match the page colour kPage within 12; on failure the message gives the
        // colour actually found.
        QVERIFY2(channelDistance(frame.pixel(corner.toPoint()), kPage.rgb()) < 12,
                 qPrintable(QColor(frame.pixel(corner.toPoint())).name()));

        // while busy the card's buttons wait; the import button names the work
        QCoro::Task<> importing = screen.app->importFile(
            propertyPackage(propertyFixture(QStringLiteral("prj-2"), QStringLiteral("Cabin"))).build(), QStringLiteral("cabin.kavira"));
        // A QCoro task starts eagerly, so the import is already under way, and the busy state is
        // visible, before it is awaited.
        QCOMPARE(findItem(card, QStringLiteral("openButton"))->property("enabled"), QVariant(false));
        QCOMPARE(findItem(card, QStringLiteral("deleteButton"))->property("enabled"), QVariant(false));
        // Only the open and delete buttons are disabled while busy; the cover stays enabled.
        QCOMPARE(findItem(card, QStringLiteral("cardCover"))->property("enabled"), QVariant(true));
        QCOMPARE(screen.text(QStringLiteral("importButton")), QStringLiteral("Importing cabin.kavira…"));
        QCOMPARE(screen.item(QStringLiteral("importButton"))->property("enabled"), QVariant(false));
        // Awaiting the task runs the import to its end, after which the import button gets its
        // normal label back.
        await(std::move(importing));
        QCOMPARE(screen.text(QStringLiteral("importButton")), QStringLiteral("+ Import .kavira"));
    }

    void switchingToHebrewKeepsTheBannerAndMirrorsTheScreen()
    {
        LibraryWindow screen;
        screen.install(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft")));
        QTRY_COMPARE(screen.items(QStringLiteral("propertyCard")).size(), 1);
        const QString banner = screen.text(QStringLiteral("bannerText"));
        QCOMPARE(banner, QStringLiteral("\"Harbour Loft\" imported (v3)"));
        QQuickItem *language = screen.item(QStringLiteral("languageButton"));
        QQuickItem *importButton = screen.item(QStringLiteral("importButton"));
        // In English the language button lies left of the import button, and after the switch
        // their order must be reversed.
        QVERIFY(LibraryWindow::centre(language).x() < LibraryWindow::centre(importButton).x());

        QVERIFY(screen.click(language));

        QTRY_COMPARE(screen.text(QStringLiteral("importButton")), QStringLiteral("+ ייבוא .kavira"));
        // The banner keeps the English text it was made with; it is not translated by the language
        // switch.
        QCOMPARE(screen.text(QStringLiteral("bannerText")), banner);
        // The chosen locale is saved to the preferences under this key.
        QCOMPARE(screen.preferences->value(QStringLiteral("kavira:locale")), QVariant(QStringLiteral("he")));
        QTRY_VERIFY(LibraryWindow::centre(language).x() > LibraryWindow::centre(importButton).x());
        const qreal middle = screen.window->width() / 2.0;
        // the toolbar at the left, the title and the first card at the right,
        // all within the same centred column
        const qreal side = (screen.window->width() - 1152) / 2.0;
        // In Hebrew the import button starts at the left edge of the centred column, the same side
        // offset as the header's right end on the other side.
        QCOMPARE(importButton->mapToScene({}).x(), side);
        QQuickItem *title = screen.item(QStringLiteral("productTitle"));
        QVERIFY(LibraryWindow::centre(title).x() > middle);
        QQuickItem *header = screen.item(QStringLiteral("libraryHeader"));
        QCOMPARE(header->mapToScene(QPointF(header->width(), 0)).x(), screen.window->width() - side);
        QQuickItem *card = cardItem(screen, {});
        QVERIFY(LibraryWindow::centre(card).x() > middle);
        // The first card ends at the right edge of the column, so the grid fills from the right.
        QCOMPARE(card->mapToScene(QPointF(card->width(), 0)).x(), screen.window->width() - side);
        // the facts run from the right, but the title and the version read left to right
        QQuickItem *version = findItem(card, QStringLiteral("cardVersion"));
        QQuickItem *size = findItem(card, QStringLiteral("cardSize"));
        // The version is now to the right of the size, because the row of facts is mirrored.
        QVERIFY(version->mapToScene({}).x() > size->mapToScene({}).x());
        QCOMPARE(readable(version->property("text").toString()), QStringLiteral("v3"));
        const QList<QQuickItem *> words = title->childItems();
        QCOMPARE(words.size(), 2);
        QCOMPARE(words.at(0)->property("text"), QVariant(QStringLiteral("KAVIRA")));
        // The product title has two word items, and KAVIRA stays the left one even in the mirrored
        // layout.
        QVERIFY(words.at(0)->x() < words.at(1)->x());
        QCOMPARE(readable(findItem(card, QStringLiteral("cardFloors"))->property("text").toString()), QStringLiteral("קומה אחת"));
        // a name aligned to the right edge of its card
        QQuickItem *name = findItem(card, QStringLiteral("cardName"));
        // The name's effective alignment resolves to right once the layout is mirrored.
        QCOMPARE(name->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
    }

    void theColumnStaysInTheMiddleAtEveryWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("language");
        // the column is narrower than the window below 1,200 px and at its
        // widest above; from 1,560 px the window holds one more cell than
        // the column has
        for (const int width : {1000, 1559, 1560, 1920}) {
            // Every width is run in both languages, so both the left-aligned and the mirrored grid
            // are checked.
            for (const QString &language : {QStringLiteral("en"), QStringLiteral("he")})
                QTest::addRow("%d px, %s", width, qPrintable(language)) << width << language;
        }
    }

    void theColumnStaysInTheMiddleAtEveryWidth()
    {
        QFETCH(int, width);
        QFETCH(QString, language);
        LibraryWindow screen;
        // Four cards is one more than the three columns every tested width gives, so the grid
        // needs a second row.
        for (int i = 0; i < 4; ++i)
            screen.install(propertyFixture(QStringLiteral("p%1").arg(i), QStringLiteral("Loft %1").arg(i)));
        // A single click of the language button switches between the two locales, so it is only
        // clicked when the starting locale differs.
        if (language != screen.app->locale())
            QVERIFY(screen.click(screen.item(QStringLiteral("languageButton"))));
        QTRY_COMPARE(screen.app->locale(), language);
        screen.window->resize(width, 900);
        QTRY_COMPARE(screen.window->width(), width);
        // Waiting for polish makes sure the layout has been recomputed for the new width before
        // positions are read.
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));

        // The column is the window minus 48 px, capped at 1152: 1000 px gives 952 with sides of
        // 24, and 1559 px gives 1152 with sides of 203.5.
        const qreal column = std::min(1152, width - 48);
        const qreal side = (width - column) / 2;
        // n cells of 280 px with 16 px gaps fit while n·296 − 16 ≤ column, so n = (column + 16) /
        // 296 rounded down; both 952 and 1152 give 3.
        const int columns = int((column + 16) / (280 + 16));
        QQuickItem *header = screen.item(QStringLiteral("libraryHeader"));
        QTRY_COMPARE(header->mapToScene({}).x(), side);
        QCOMPARE(header->mapToScene(QPointF(header->width(), 0)).x(), width - side);
        QQuickItem *banner = screen.item(QStringLiteral("banner"));
        QCOMPARE(banner->mapToScene({}).x(), side);
        QCOMPARE(banner->mapToScene(QPointF(banner->width(), 0)).x(), width - side);

        const QList<QQuickItem *> cards = screen.items(QStringLiteral("propertyCard"));
        QCOMPARE(cards.size(), 4);
        QSet<qreal> lefts;
        qreal least = width;
        qreal most = 0;
        for (QQuickItem *card : cards) {
            const qreal left = card->mapToScene({}).x();
            const qreal right = card->mapToScene(QPointF(card->width(), 0)).x();
            // Half a pixel of slack covers sides like 203.5, where card edges may land on a
            // rounded position.
            QVERIFY2(left >= side - 0.5 && right <= width - side + 0.5,
                     qPrintable(QStringLiteral("a card at %1…%2").arg(left).arg(right)));
            // Rounding the left edges merges cards of the same column, so the size of the set
            // counts the distinct columns in use.
            lefts.insert(std::round(left));
            least = std::min(least, left);
            most = std::max(most, right);
        }
        // as many cards side by side as the column has room for, from its start
        QCOMPARE(lefts.size(), std::min(columns, 4));
        // Hebrew fills from the right, so the rightmost card edge must meet the column's right
        // edge; English must start exactly at the column's left edge.
        if (language == QLatin1String("he"))
            QCOMPARE(most, width - side);
        else
            QCOMPARE(least, side);
    }

    void aBannerReadsInTheDirectionOfItsOwnLanguage_data()
    {
        QTest::addColumn<QString>("madeIn");
        QTest::addColumn<QString>("shownIn");
        // Each row makes the banner in one language, then shows it in either the same or the other
        // language.
        QTest::newRow("English on the English screen") << QStringLiteral("en") << QStringLiteral("en");
        QTest::newRow("English kept on the Hebrew screen") << QStringLiteral("en") << QStringLiteral("he");
        QTest::newRow("Hebrew on the Hebrew screen") << QStringLiteral("he") << QStringLiteral("he");
        QTest::newRow("Hebrew kept on the English screen") << QStringLiteral("he") << QStringLiteral("en");
    }

    void aBannerReadsInTheDirectionOfItsOwnLanguage()
    {
        QFETCH(QString, madeIn);
        QFETCH(QString, shownIn);
        LibraryWindow screen;
        // The banner is composed in the locale that is active at import time, so the locale is set
        // before installing.
        if (madeIn != screen.app->locale())
            QVERIFY(screen.click(screen.item(QStringLiteral("languageButton"))));
        QTRY_COMPARE(screen.app->locale(), madeIn);
        screen.install(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft")));
        const bool rightToLeft = madeIn == QLatin1String("he");
        // The banner must match the string made by that language's own importedBanner, with the
        // version given as 3.
        QCOMPARE(readable(screen.text(QStringLiteral("bannerText"))),
                 readable(libraryStrings(madeIn).importedBanner(QStringLiteral("Harbour Loft"), QStringLiteral("3"))));
        // The switch after the import shows the banner under the other locale, to check it keeps
        // its own direction.
        if (shownIn != madeIn)
            QVERIFY(screen.click(screen.item(QStringLiteral("languageButton"))));
        QTRY_COMPARE(screen.app->locale(), shownIn);

        QQuickItem *message = screen.item(QStringLiteral("bannerText"));
        const QString shown = message->property("text").toString();
        QVERIFY(!shown.isEmpty());
        // the paragraph's own direction mark, then the text as composed
        QCOMPARE(shown.front(), rightToLeft ? QChar(0x200F) : QChar(0x200E));
        // from its own language's side of the banner
        QCOMPARE(message->property("effectiveHorizontalAlignment").toInt(),
                 int(rightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    }

    void comingBackFromATourFindsTheLibraryAsItWas()
    {
        LibraryWindow screen;
        for (int i = 0; i < 12; ++i)
            screen.install(propertyFixture(QStringLiteral("p%1").arg(i), QStringLiteral("Loft %1").arg(i)));
        // p3 and p5 are put in Rentals, so filtering by it and searching for loft leaves two
        // cards.
        await(screen.app->state().platform->setCollection(QStringLiteral("p3"), QStringLiteral("Rentals")));
        await(screen.app->state().platform->setCollection(QStringLiteral("p5"), QStringLiteral("Rentals")));
        await(screen.app->refreshLibrary());
        // The selector becomes visible only once at least one collection exists.
        QTRY_VERIFY(screen.item(QStringLiteral("collectionSelector"))->isVisible());

        // choose the collection as the user does, in the selector's list
        QVERIFY(screen.click(screen.item(QStringLiteral("collectionSelector"))));
        QQuickItem *choice = nullptr;
        // The list's entries appear only after the click has opened it, so the search is retried
        // until a shown Rentals entry exists.
        QTRY_VERIFY((choice = choiceNamed(screen.window->contentItem(), QStringLiteral("Rentals"))));
        QVERIFY(screen.click(choice));
        QTRY_COMPARE(screen.app->collectionFilter(), QStringLiteral("Rentals"));
        // a collection that sorts before it does not change what is chosen
        await(screen.app->state().platform->setCollection(QStringLiteral("p7"), QStringLiteral("Attic rooms")));
        await(screen.app->refreshLibrary());
        // Adding Attic rooms, which sorts before Rentals, gives two choices; the selector must
        // still show Rentals even though its position in the list changes.
        QTRY_COMPARE(screen.app->collectionChoices().size(), 2);
        QTRY_COMPARE(screen.item(QStringLiteral("collectionSelector"))->property("currentText"),
                     QVariant(QStringLiteral("Rentals")));

        // type into the search box
        QVERIFY(screen.click(screen.item(QStringLiteral("searchBox"))));
        // Each letter is sent as a separate key click to the focused search box.
        for (const char letter : QByteArrayLiteral("loft"))
            QTest::keyClick(screen.window, letter);
        QTRY_COMPARE(screen.app->searchText(), QStringLiteral("loft"));
        QTRY_COMPARE(screen.items(QStringLiteral("propertyCard")).size(), 2);
        const QString banner = screen.text(QStringLiteral("bannerText"));
        // The banner still names the last install, Loft 11, and must survive the round trip to the
        // tour.
        QCOMPARE(banner, QStringLiteral("\"Loft 11\" imported (v3)"));

        // The first of the two filtered cards is opened; the app reports it as Loft 5.
        QVERIFY(screen.click(findItem(cardItem(screen, {}), QStringLiteral("openButton"))));
        QTRY_COMPARE(screen.app->screenName(), QStringLiteral("viewer"));
        QTRY_VERIFY(screen.item(QStringLiteral("viewerScreen"))->isVisible());
        QVERIFY(!screen.item(QStringLiteral("libraryScreen"))->isVisible());
        QCOMPARE(screen.text(QStringLiteral("backButton")), QStringLiteral("← Library"));
        QCOMPARE(screen.item(QStringLiteral("viewedName"))->property("visible"), QVariant(true));
        QCOMPARE(screen.app->viewedName(), QStringLiteral("Loft 5"));
        // the tour itself, under the way back
        QVERIFY(screen.app->viewer());
        // The panorama view is created asynchronously, hence the polling.
        QTRY_VERIFY(screen.app->viewer()->panoramaView());
        QVERIFY(screen.item(QStringLiteral("tourViewer"))->isVisible());

        QVERIFY(screen.click(screen.item(QStringLiteral("backButton"))));
        QTRY_VERIFY(screen.item(QStringLiteral("libraryScreen"))->isVisible());
        QVERIFY(!screen.item(QStringLiteral("viewerScreen"))->isVisible());
        // Going back destroys the viewer and removes the tour item from the scene, so item()
        // returns null for it.
        QVERIFY(!screen.app->viewer());
        QVERIFY(!screen.item(QStringLiteral("tourViewer")));
        // Search text, collection, card count and banner are all compared with what they were
        // before the tour.
        QCOMPARE(screen.text(QStringLiteral("searchBox")), QStringLiteral("loft"));
        QCOMPARE(screen.item(QStringLiteral("collectionSelector"))->property("currentText"), QVariant(QStringLiteral("Rentals")));
        QCOMPARE(screen.items(QStringLiteral("propertyCard")).size(), 2);
        QCOMPARE(screen.text(QStringLiteral("bannerText")), banner);
        QVERIFY(screen.item(QStringLiteral("banner"))->isVisible());
    }

    void aBannerThatAppearsAtTheTopIsInView()
    {
        LibraryWindow screen;
        for (int i = 0; i < 12; ++i)
            screen.install(propertyFixture(QStringLiteral("p%1").arg(i), QStringLiteral("Loft %1").arg(i)));
        QQuickItem *header = screen.item(QStringLiteral("libraryHeader"));
        QQuickItem *banner = screen.item(QStringLiteral("banner"));
        // importing an installed package clears the banner and asks instead
        screen.install(propertyFixture(QStringLiteral("p0"), QStringLiteral("Loft 0")));
        QVERIFY(screen.app->dialogs()->isConfirmationOpen());
        QTRY_VERIFY(!banner->isVisible());
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));
        // The header stays at y = 32 both with the banner hidden and, further down, with the error
        // banner shown, so the banner appears below it without the header moving.
        QTRY_COMPARE(header->mapToScene({}).y(), 32.0);
        // the question covers the screen until it is answered
        QTest::keyClick(screen.window, Qt::Key_Escape);
        QTRY_VERIFY(!screen.app->dialogs()->isConfirmationOpen());

        // a tour that cannot be opened: the error shows at the top of the page
        QVERIFY(QFile::remove(screen.dataDir + QStringLiteral("/properties/p11/project.json")));
        QVERIFY(screen.click(findItem(cardItem(screen, {}), QStringLiteral("openButton"))));
        QTRY_COMPARE(screen.app->bannerKind(), QStringLiteral("error"));
        QTRY_VERIFY(banner->isVisible());
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));
        QTRY_COMPARE(header->mapToScene({}).y(), 32.0);
        // The error banner sits below the header, within the visible top of the page.
        QVERIFY(banner->mapToScene({}).y() > header->mapToScene({}).y());
    }

    void theGridKeepsItsPlaceAcrossATour()
    {
        LibraryWindow screen;
        for (int i = 0; i < 12; ++i)
            screen.install(propertyFixture(QStringLiteral("p%1").arg(i), QStringLiteral("Loft %1").arg(i)));
        QQuickItem *grid = screen.item(QStringLiteral("cardGrid"));
        // Twelve cards must be taller than the grid, or there would be nothing to scroll.
        QTRY_VERIFY(grid->property("contentHeight").toReal() > grid->height());
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));
        const qreal top = grid->property("contentY").toReal();
        const QPointF at(600, 500);
        // An angle delta of −360 is three wheel notches of 120 downward, enough to move the grid
        // by more than 100 px.
        QWheelEvent wheel(at, screen.window->mapToGlobal(at), QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(screen.window, &wheel);
        QTRY_VERIFY(grid->property("contentY").toReal() > top + 100);
        // The place is recorded only after scrolling has settled, so later movement cannot make it
        // differ.
        QTRY_VERIFY(!grid->property("moving").toBool());
        const qreal place = grid->property("contentY").toReal();

        const QList<QQuickItem *> cards = screen.items(QStringLiteral("propertyCard"));
        QQuickItem *inView = nullptr;
        for (QQuickItem *card : cards) {
            const QPointF top = card->mapToScene({});
            // The loop keeps the last card lying fully inside the window, so the click lands on a
            // visible cover.
            if (top.y() > 0 && top.y() + card->height() < screen.window->height())
                inView = card;
        }
        QVERIFY(inView);
        // Clicking the cover opens the tour, the same as the open button.
        QVERIFY(screen.click(findItem(inView, QStringLiteral("cardCover"))));
        QTRY_COMPARE(screen.app->screenName(), QStringLiteral("viewer"));
        QVERIFY(screen.click(screen.item(QStringLiteral("backButton"))));
        QTRY_COMPARE(screen.app->screenName(), QStringLiteral("library"));
        // the same place, to the pixel
        QVERIFY2(std::abs(grid->property("contentY").toReal() - place) < 1,
                 qPrintable(QStringLiteral("%1 then %2").arg(place).arg(grid->property("contentY").toReal())));
    }

    void theSyncBadgeCountsWhatWaitsAndSendsItWhenClicked()
    {
        test::RecordingOffice office;
        // Locals are destroyed in reverse order, so declaring the gate first keeps it alive until
        // after the office, whose handler refers to it.
        test::Gate gate; // goes before the office
        office.answer([&](const test::RecordedRequest &, int) {
            // Each request the office receives waits at the gate, so a sync stays in progress
            // until gate.open() below.
            gate.pass();
            return test::OfficeReply::accepted();
        });
        LibraryWindow screen;
        const LibraryStrings &english = libraryStrings(u"en");
        // Importing with the office's package URL makes the property one that belongs to that
        // office.
        await(importPackage(screen.app->state().platform, propertyPackage(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft"))).build(),
                            ImportOptions{office.packageUrl(QStringLiteral("t-1")), false}));
        await(screen.app->refreshLibrary());
        QQuickItem *badge = screen.item(QStringLiteral("syncBadge"));
        // Nothing is pending yet, so the badge is hidden.
        QVERIFY(!badge->isVisible());

        await(screen.app->sync()->submitLead(QStringLiteral("prj-1"), LeadSubmission{QStringLiteral("Dana Levi"), {}, {}, {}}));
        QTRY_VERIFY(badge->isVisible());
        // After one lead, the badge counts two pending items; the finished sync later sends two
        // requests.
        QCOMPARE(readable(badge->property("text").toString()), QStringLiteral("⟳ 2 pending sync"));
        QVERIFY(badge->isEnabled());
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));
        // the pill's fill beside its text, and its place after the subtitle
        const QPointF corner = badge->mapToScene({});
        const QImage frame = screen.window->grabWindow();
        // The pixel one below the top edge, at the horizontal middle, must be the pill's fill
        // colour within a distance of 8.
        QVERIFY(channelDistance(frame.pixel(QPoint(int(corner.x() + badge->width() / 2), int(corner.y() + 1))),
                                QColor(0xfe, 0xf3, 0xc7).rgb()) <= 8);
        QQuickItem *subtitle = screen.item(QStringLiteral("subtitle"));
        // The badge starts 8 px after the subtitle's right edge.
        QCOMPARE(corner.x(), subtitle->mapToScene({}).x() + subtitle->width() + 8);

        const QPoint middle = LibraryWindow::centre(badge).toPoint();
        QTest::mouseMove(screen.window, middle);
        QTRY_VERIFY(badge->property("hovered").toBool());
        QTRY_COMPARE(shownTooltip(screen.window->contentItem()), english.text.syncTooltip);

        QVERIFY(screen.click(badge));
        // Syncing starts as soon as the badge is clicked, before any reply arrives.
        QVERIFY(screen.app->sync()->isSyncing());
        QTRY_COMPARE(readable(badge->property("text").toString()), english.text.syncing);
        QVERIFY(!badge->isEnabled());
        // Only one request reaches the office while the gate is closed, because the first is held
        // there.
        QTRY_COMPARE(office.requests().size(), 1); // the lead, held by the office
        // a disabled badge starts nothing
        QTest::mouseClick(screen.window, Qt::LeftButton, Qt::NoModifier, middle);
        QTest::qWait(200); // time for a second request that must not come
        QCOMPARE(office.requests().size(), 1);

        gate.open();
        QTRY_VERIFY(!badge->isVisible());
        QVERIFY(!screen.app->sync()->isSyncing());
        // Once the gate opens, the sync completes, the badge hides, and the banner reports the
        // result built by syncedToOffice(1, 1).
        QCOMPARE(screen.text(QStringLiteral("bannerText")), readable(english.syncedToOffice(1, 1)));
        QCOMPARE(office.requests().size(), 2);
    }
};

// QTEST_MAIN creates the application object and runs every private slot of LibraryScreenTest in
// declaration order, with each _data slot supplying rows for its test.
QTEST_MAIN(LibraryScreenTest)
#include "tst_libraryscreen.moc"
