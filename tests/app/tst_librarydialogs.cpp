// The library's dialogs and its presentation in the real main window under
// Xvfb, on a real library: what opens each dialog, what it says in both
// languages, each way of closing it and what that leaves in the library;
// the presentation's keys and buttons in both writing directions.
#include "LibraryWindow.h"
#include "app/LibraryApp.h"
#include "support/AccessibleText.h"
#include "support/PropertyPackages.h"
#include "support/QmlItems.h"
#include "support/ReadableText.h"
#include "support/TaskOutcome.h"
#include "ui/TextRule.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <sqlite3.h>

using namespace kavira;
using kavira::test::await;
using kavira::test::LibraryWindow;
using kavira::test::PropertyFixture;
using kavira::test::propertyFixture;
using kavira::test::propertyPackage;
using kavira::test::readable;
using kavira::test::accessibleName;

namespace {

// Switches to that language unless it is in use; the language in use after.
[[nodiscard]] QString useLanguage(LibraryWindow &screen, const QString &locale)
{
    // A single languageClicked is expected to reach the requested language; returning the
    // resulting locale lets each caller's QCOMPARE catch a click that landed elsewhere, rather
    // than running the row in the wrong language.
    if (screen.app->locale() != locale)
        screen.app->languageClicked();
    return screen.app->locale();
}

// The library as the store has it now, read afresh from its database.
QList<PropertyRecord> stored(LibraryWindow &screen)
{
    // Awaiting the refresh makes state().properties reflect what the database holds now, not what
    // the app last cached, so a write that never reached the store shows up as a mismatch.
    await(screen.app->refreshLibrary());
    return screen.app->state().properties;
}

// Whether the dialog of that object name is up, and what it announces.
bool shown(const LibraryWindow &screen, const QString &dialog)
{
    // A dialog that has not been created yet has no item, and that counts as not shown.
    QQuickItem *item = screen.item(dialog);
    return item && item->isVisible();
}

// What a text item shows, without the direction mark a right-to-left
// paragraph starts with.
QString shownText(QQuickItem *item)
{
    // The "<missing>" placeholder turns an absent item into a readable QCOMPARE failure instead of
    // a null dereference.
    return item ? readable(item->property("text").toString()) : QStringLiteral("<missing>");
}

// NoRole when the item has no accessible interface, so a comparison against QAccessible::Dialog
// fails cleanly instead of dereferencing null.
QAccessible::Role accessibleRole(QQuickItem *item)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
    return face ? face->role() : QAccessible::NoRole;
}

// Closes the dialog the way the row names: its button, the backdrop or
// Escape; false when the button is missing or the window does not settle.
[[nodiscard]] bool closeBy(LibraryWindow &screen, const QString &dialog, const QString &way, const QString &button)
{
    // Escape goes to the window, whichever item has focus, and counts as sent; whether it closed
    // anything is left to the caller's QTRY check.
    if (way == QLatin1String("escape")) {
        QTest::keyClick(screen.window, Qt::Key_Escape);
        return true;
    }
    if (way == QLatin1String("backdrop")) {
        // The click lands at a fixed point, so layout must be settled first; otherwise the corner
        // could still be covered by an unpolished panel.
        if (!QQuickTest::qWaitForPolish(screen.window))
            return false;
        // a corner of the window, far outside the centred panel
        QTest::mouseClick(screen.window, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
        return true;
    }
    // Any other way is taken as the object name of a button inside the dialog; callers pass the
    // row's way twice, so one table column serves as both the choice and the button name.
    return screen.click(findItem(screen.item(dialog), button));
}

// Types the text into the focused item, character by character.
void typeText(QQuickWindow *window, const QString &text)
{
    for (const QChar ch : text) {
        // ASCII characters map to the Qt::Key of their uppercase code, since Qt::Key_A is 0x41 and
        // Qt::Key_Space is 0x20; so 'r' sends Key_R with text "r", and ' ' sends Key_Space.
        // Non-ASCII characters, such as the Hebrew in the "he" rows, go as Key_unknown and rely on
        // the event text alone.
        const Qt::Key code = ch.unicode() < 128 ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, window, code, QString(ch), Qt::NoModifier);
    }
}

// The centre of an item in the window, for telling left from right.
qreal sceneX(QQuickItem *item)
{
    // Only the x of the centre is used, to compare where two buttons sit in the scene.
    return LibraryWindow::centre(item).x();
}

} // namespace

// Each slot builds its own LibraryWindow and installs its own properties, so nothing a row leaves
// in the library carries into the next slot's checks.
class LibraryDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // initTestCase runs before any slot, so the attribute already holds when the first window is
    // built.
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    // The relation between installed and incoming picks the dialog's title and wording: equal
    // versions ask "Already installed", an older incoming copy asks "Older version", and a newer
    // one offers an update. versionAfter is the installed version unless the row replaces, and
    // banner stays empty whenever nothing was written.
    void replaceConfirmation_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("installed");
        QTest::addColumn<qint64>("incoming");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<qint64>("versionAfter");
        QTest::addColumn<QString>("banner");

        // Equal versions name the version once; the older/newer wording names both, e.g. installed
        // v5 and incoming v3 give "installed as v5; the file contains v3".
        const QString same = QStringLiteral("\"Harbour Loft\" v3 is already in the library. Replace it with the imported copy?");
        const QString older = QStringLiteral("\"Harbour Loft\" is installed as v5; the file contains v3. Replace the installed copy?");
        // Keep, Escape and backdrop are three ways of declining; each must leave v3 in place and
        // set no banner.
        QTest::newRow("same version, keep") << "en" << qint64(3) << qint64(3) << "keepInstalledButton"
                                            << "Already installed" << same << qint64(3) << "";
        QTest::newRow("same version, Escape") << "en" << qint64(3) << qint64(3) << "escape" << "Already installed" << same
                                              << qint64(3) << "";
        QTest::newRow("older, backdrop") << "en" << qint64(5) << qint64(3) << "backdrop" << "Older version" << older
                                         << qint64(5) << "";
        // Replacing with an older copy is allowed: v5 becomes v3, and the banner reads "updated
        // from v5 to v3" even though the number went down.
        QTest::newRow("older, replace") << "en" << qint64(5) << qint64(3) << "replaceButton" << "Older version" << older
                                        << qint64(3) << "\"Harbour Loft\" updated from v5 to v3";
        QTest::newRow("newer, replace, Hebrew")
            << "he" << qint64(3) << qint64(5) << "replaceButton" << "עדכון זמין"
            << "\"Harbour Loft\" מותקן בגרסה v3; הקובץ מכיל את v5. להחליף את העותק המותקן?" << qint64(5)
            << "\"Harbour Loft\" עודכן מ-v3 ל-v5";
        QTest::newRow("same version, keep, Hebrew")
            << "he" << qint64(3) << qint64(3) << "keepInstalledButton" << "כבר מותקן"
            << "\"Harbour Loft\" v3 כבר נמצא בספרייה. להחליף אותו בעותק שיובא?" << qint64(3) << "";
    }

    // Installs one version, drops a second copy of the same project on the window, checks the
    // question's texts and accessibility, closes it the row's way, then re-reads the database for
    // the version that survived.
    void replaceConfirmation()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, installed);
        QFETCH(qint64, incoming);
        QFETCH(QString, way);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(qint64, versionAfter);
        QFETCH(QString, banner);

        LibraryWindow screen;
        // The language is set before anything is installed, so the question is built in that
        // language from the start.
        QCOMPARE(useLanguage(screen, locale), locale);
        screen.install(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft"), installed));
        // Installing by itself must not raise the question; only the second copy of the same
        // project does.
        QVERIFY(!shown(screen, QStringLiteral("replaceConfirmation")));

        // the same project again, dropped on the window as a user would
        const QString path = screen.save(QStringLiteral("again.kavira"),
                                         propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft"), incoming));
        // drop feeds the saved file through the same path as a user's drag onto the window, not
        // through importFile.
        screen.drop({path});
        QTRY_VERIFY(shown(screen, QStringLiteral("replaceConfirmation")));
        // The question can appear while the import is still marked busy; waiting for idle lets the
        // import settle on the question before its texts are read.
        QTRY_VERIFY(!screen.app->isBusy());
        QQuickItem *dialog = screen.item(QStringLiteral("replaceConfirmation"));
        QCOMPARE(shownText(findItem(dialog, QStringLiteral("modalTitle"))), title);
        QCOMPARE(shownText(findItem(dialog, QStringLiteral("replaceBody"))), body);
        // The dialog must expose itself to assistive tools as a dialog whose accessible name is
        // its visible title, in both languages.
        QCOMPARE(accessibleRole(dialog), QAccessible::Dialog);
        QCOMPARE(readable(accessibleName(dialog)), title);

        QVERIFY(closeBy(screen, QStringLiteral("replaceConfirmation"), way, way));
        QTRY_VERIFY(!shown(screen, QStringLiteral("replaceConfirmation")));
        // Checks the dialog controller's own flag as well as the item's visibility, so the model
        // and the view agree that the question is over.
        QVERIFY(!screen.app->dialogs()->isConfirmationOpen());
        QTRY_VERIFY(!screen.app->isBusy());
        // keeping writes nothing and shows nothing
        QCOMPARE(readable(screen.app->bannerText()), banner);
        // Exactly one record means a replacement updated the existing entry in place instead of
        // adding a second one beside it.
        const QList<PropertyRecord> after = stored(screen);
        QCOMPARE(after.size(), 1);
        QCOMPARE(after.first().version, versionAfter);
    }

    // Replacing must announce itself with its own busy label while the store writes the incoming
    // copy.
    void replacingShowsItsBusyLabel()
    {
        LibraryWindow screen;
        screen.install(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft"), 3));
        await(screen.app->importFile(propertyPackage(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft"), 4)).build(),
                                     QStringLiteral("again.kavira")));
        QTRY_VERIFY(shown(screen, QStringLiteral("replaceConfirmation")));
        QStringList labels;
        // The connection is made only once the question is up, so the busy period of the import
        // that raised it is not recorded; the first label seen belongs to the replacement.
        connect(screen.app.get(), &LibraryApp::busyChanged, this,
                [&] { labels.append(screen.app->busyLabel()); });
        QVERIFY(screen.click(screen.item(QStringLiteral("replaceButton"))));
        QTRY_VERIFY(!shown(screen, QStringLiteral("replaceConfirmation")));
        QTRY_COMPARE(readable(screen.app->bannerText()), QStringLiteral("\"Harbour Loft\" updated from v3 to v4"));
        QTRY_VERIFY(!screen.app->isBusy());
        // value(0) yields an empty string if busyChanged never fired, so a silent replacement
        // fails the comparison instead of crashing.
        QCOMPARE(labels.value(0), QStringLiteral("Replacing…"));
    }

    // Rows cover trimming, clearing with a blank name, keeping the typed case next to an existing
    // "Rentals", Enter leaving the dialog open and nothing saved, and the three ways of
    // cancelling, in both languages.
    void collectionEditor_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("before"); // empty: none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<QString>("after"); // "<none>": no collection

        QTest::newRow("trimmed") << "en" << "" << "  Rentals  " << "collectionSaveButton" << false << "Rentals";
        QTest::newRow("blank clears") << "en" << "Old" << "   " << "collectionSaveButton" << false << "<none>";
        QTest::newRow("exact case") << "en" << "" << "rentals" << "collectionSaveButton" << false << "rentals";
        QTest::newRow("Enter does not save") << "en" << "" << "Rentals" << "enter" << true << "<none>";
        QTest::newRow("cancel") << "en" << "Old" << "New" << "collectionCancelButton" << false << "Old";
        QTest::newRow("backdrop") << "en" << "Old" << "New" << "backdrop" << false << "Old";
        QTest::newRow("Escape, Hebrew") << "he" << "Old" << "New" << "escape" << false << "Old";
        QTest::newRow("save, Hebrew") << "he" << "" << " השכרה " << "collectionSaveButton" << false << "השכרה";
    }

    // Gives Harbour Loft the row's starting collection, opens the editor from its card, replaces
    // the field's text by typing, closes the row's way, then reads prj-1's collection back from
    // the database.
    void collectionEditor()
    {
        QFETCH(QString, locale);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, way);
        QFETCH(bool, stillOpen);
        QFETCH(QString, after);

        LibraryWindow screen;
        QCOMPARE(useLanguage(screen, locale), locale);
        // another property already in a collection, whose name is offered
        screen.install(propertyFixture(QStringLiteral("prj-2"), QStringLiteral("Garden House")));
        // Garden House's "Rentals" supplies an existing name, both for the editor to offer and for
        // the "exact case" row to sit beside.
        await(screen.app->state().platform->setCollection(QStringLiteral("prj-2"), QStringLiteral("Rentals")));
        screen.install(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft")));
        if (!before.isEmpty())
            await(screen.app->state().platform->setCollection(QStringLiteral("prj-1"), before));
        // The collections were set through the platform directly, bypassing the app, so the
        // library is refreshed before the cards are read.
        await(screen.app->refreshLibrary());

        // the newest import is the first card
        QTRY_VERIFY(!screen.items(QStringLiteral("propertyCard")).isEmpty());
        // Harbour Loft was installed last, so its card is the first one and its collection link
        // opens the editor for prj-1.
        QQuickItem *link = findItem(screen.items(QStringLiteral("propertyCard")).first(), QStringLiteral("collectionLink"));
        QVERIFY(screen.click(link));
        QTRY_VERIFY(shown(screen, QStringLiteral("collectionEditor")));
        QQuickItem *dialog = screen.item(QStringLiteral("collectionEditor"));
        const bool hebrew = locale == QLatin1String("he");
        const QString title = hebrew ? QStringLiteral("אוסף עבור \"Harbour Loft\"")
                                     : QStringLiteral("Collection for \"Harbour Loft\"");
        QCOMPARE(shownText(findItem(dialog, QStringLiteral("modalTitle"))), title);
        QCOMPARE(readable(accessibleName(dialog)), title);
        QCOMPARE(shownText(findItem(dialog, QStringLiteral("collectionHelp"))),
                 hebrew ? QStringLiteral("הקלידו שם אוסף (למשל \"השכרה\", \"לקוח ברל\") או בחרו אוסף קיים. השאירו ריק כדי להסיר.")
                        : QStringLiteral("Type a collection name (e.g. \"Rentals\", \"Client Brell\") or pick an existing one. "
                                         "Leave empty to remove."));
        QQuickItem *field = findItem(dialog, QStringLiteral("collectionField"));
        // The field opens holding the current collection exactly, or empty when there is none.
        QCOMPARE(field->property("text").toString(), before);
        // typeText sends its keys to the window, so they reach the field only if the field holds
        // active focus.
        QTRY_VERIFY(field->hasActiveFocus());
        QCOMPARE(readable(accessibleName(field)), hebrew ? QStringLiteral("שם האוסף") : QStringLiteral("Collection name"));

        // typed over what the field held
        QTest::keyClick(screen.window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(screen.window, Qt::Key_Delete);
        typeText(screen.window, typed);
        // The field must hold the typing verbatim, surrounding spaces included; trimming happens
        // only on save, as the "trimmed" row expects.
        QCOMPARE(field->property("text").toString(), typed);
        if (way == QLatin1String("enter"))
            QTest::keyClick(screen.window, Qt::Key_Return);
        else
            QVERIFY(closeBy(screen, QStringLiteral("collectionEditor"), way, way));

        if (stillOpen) {
            // A QTRY check would pass at once while the dialog is still up, so a fixed wait gives
            // a mistaken close time to happen.
            QTest::qWait(100); // time for a wrong close to show
            QVERIFY(shown(screen, QStringLiteral("collectionEditor")));
            QCOMPARE(field->property("text").toString(), typed);
        } else {
            QTRY_VERIFY(!shown(screen, QStringLiteral("collectionEditor")));
            QVERIFY(!screen.app->dialogs()->isCollectionEditorOpen());
        }
        QList<PropertyRecord> records = stored(screen);
        // The lookup goes by projectId because the order of the stored records is not relied on
        // here.
        const auto loft = std::find_if(records.begin(), records.end(),
                                       [](const PropertyRecord &r) { return r.projectId == QLatin1String("prj-1"); });
        QVERIFY(loft != records.end());
        QCOMPARE(loft->collection.value_or(QStringLiteral("<none>")), after);
        // the other property keeps its own name, whatever the case of this one
        QVERIFY(screen.app->collectionNames().contains(QStringLiteral("Rentals")));
        // After a save, the new name must be offered as a choice the next time the editor opens.
        if (after != QLatin1String("<none>"))
            QTRY_VERIFY(screen.app->collectionChoices().contains(after));
    }

    // Typing "REN" must narrow the suggestions to "Rentals" alone, so matching ignores case and
    // "Client Brell" is left out.
    void collectionSuggestionsFollowTheTyping()
    {
        LibraryWindow screen;
        screen.install(propertyFixture(QStringLiteral("prj-2"), QStringLiteral("Garden House")));
        await(screen.app->state().platform->setCollection(QStringLiteral("prj-2"), QStringLiteral("Rentals")));
        screen.install(propertyFixture(QStringLiteral("prj-3"), QStringLiteral("Mill Flat")));
        await(screen.app->state().platform->setCollection(QStringLiteral("prj-3"), QStringLiteral("Client Brell")));
        screen.install(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft")));
        await(screen.app->refreshLibrary());
        // Opening the editor through the controller skips the card click; the field is expected to
        // take focus anyway, since the typing goes to the window.
        screen.app->dialogs()->collectionLinkClicked(QStringLiteral("prj-1"));
        QTRY_VERIFY(shown(screen, QStringLiteral("collectionEditor")));
        QQuickItem *list = screen.item(QStringLiteral("collectionSuggestions"));
        // The list stays hidden until something has been typed.
        QVERIFY(!list->isVisible());

        typeText(screen.window, QStringLiteral("REN"));
        QTRY_VERIFY(list->isVisible());
        const QList<QQuickItem *> offered = screen.items(QStringLiteral("collectionSuggestion"));
        QCOMPARE(offered.size(), 1);
        QCOMPARE(offered.first()->property("modelData").toString(), QStringLiteral("Rentals"));
        // Choosing a suggestion fills the field with the exact stored name and closes the list.
        QVERIFY(screen.click(offered.first()));
        QCOMPARE(screen.item(QStringLiteral("collectionField"))->property("text").toString(), QStringLiteral("Rentals"));
        QTRY_VERIFY(!list->isVisible());
    }

    // Two languages times four names give eight rows: a Latin name, one starting with a digit, an
    // all-Hebrew name, and a Latin-first name with Hebrew inside it.
    void namesKeepTheirPlaceInBothDirections_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        for (const QString &locale : {QStringLiteral("en"), QStringLiteral("he")}) {
            for (const QString &name : {QStringLiteral("Harbour Loft"), QStringLiteral("14 Cedar Lane"),
                                       QStringLiteral("דירה בים"), QStringLiteral("Villa דירה 7")}) {
                // The row name joins locale and name, e.g. "he, 14 Cedar Lane".
                QTest::addRow("%s, %s", qPrintable(locale), qPrintable(name)) << locale << name;
            }
        }
    }

    // The banner, a dialog's body and the save-from-link question, as the
    // real window shows them: each sentence is laid out in the language's
    // direction from its start side, whatever the name's script or its first
    // character, and the name stands in it as one isolate.
    void namesKeepTheirPlaceInBothDirections()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        LibraryWindow screen;
        QCOMPARE(useLanguage(screen, locale), locale);
        const bool rightToLeft = locale == u"he";
        // U+2068 and U+2069 are the Unicode first-strong isolate and pop-directional isolate; the
        // name must appear between them as one unit.
        const QString isolate = QChar(0x2068) + name + QChar(0x2069);
        const auto check = [&](QQuickItem *text, const QString &said) {
            QVERIFY2(text && text->isVisible(), qPrintable(said));
            const QString shown = text->property("text").toString();
            // The item must show exactly what TextRule::line makes of the app's own string for
            // that direction, so the view adds nothing and drops nothing on top of the rule.
            QCOMPARE(shown, TextRule::line(said, rightToLeft));
            QVERIFY2(shown.contains(isolate), qPrintable(shown));
            // at the start side: the right edge in Hebrew
            QCOMPARE(text->property("effectiveHorizontalAlignment").toInt(),
                     int(rightToLeft ? Qt::AlignRight : Qt::AlignLeft));
            // The paragraph's direction follows its first character, so in Hebrew that character
            // must be right-to-left and in English it must not be, whether the name begins with a
            // digit or a Hebrew letter.
            QCOMPARE(QString(shown.front()).isRightToLeft(), rightToLeft);
        };

        screen.install(propertyFixture(QStringLiteral("prj-1"), name));
        // An "ok" banner kind marks the install as finished, so the banner now names the property.
        QTRY_COMPARE(screen.app->bannerKind(), QStringLiteral("ok"));
        // effectiveHorizontalAlignment is only final after the window has been polished.
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));
        check(screen.item(QStringLiteral("bannerText")), screen.app->bannerText());

        QVERIFY(screen.click(findItem(screen.items(QStringLiteral("propertyCard")).first(), QStringLiteral("deleteButton"))));
        QTRY_VERIFY(shown(screen, QStringLiteral("removalConfirmation")));
        check(findItem(screen.item(QStringLiteral("removalConfirmation")), QStringLiteral("removalBody")),
              screen.app->dialogs()->removalBody());
        // Cancelling through the controller leaves the property installed for the link step that
        // follows.
        screen.app->dialogs()->removalCancelClicked();
        QTRY_VERIFY(!shown(screen, QStringLiteral("removalConfirmation")));

        screen.services->deliverLink(QStringLiteral("kavira://import?url=%1&name=%2")
                                           .arg(QString::fromLatin1(QUrl::toPercentEncoding(
                                                    QStringLiteral("https://office.example/api/tour/7/package"))),
                                                QString::fromLatin1(QUrl::toPercentEncoding(name))));
        QTRY_VERIFY(shown(screen, QStringLiteral("saveFromLinkDialog")));
        check(screen.item(QStringLiteral("linkQuestion")), screen.app->downloads()->linkQuestion());
        // the package's address reads left to right in both languages
        QVERIFY(!screen.item(QStringLiteral("linkUrl"))->property("text").toString().isRightToLeft());
    }

    // Only removeButton removes; cancel, the backdrop and Escape must all keep the property.
    void removalConfirmation_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("removed");

        QTest::newRow("remove") << "en" << "removeButton" << true;
        QTest::newRow("cancel") << "en" << "removalCancelButton" << false;
        QTest::newRow("backdrop") << "en" << "backdrop" << false;
        QTest::newRow("Escape, Hebrew") << "he" << "escape" << false;
        QTest::newRow("remove, Hebrew") << "he" << "removeButton" << true;
    }

    void removalConfirmation()
    {
        QFETCH(QString, locale);
        QFETCH(QString, way);
        QFETCH(bool, removed);

        LibraryWindow screen;
        QCOMPARE(useLanguage(screen, locale), locale);
        screen.install(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft")));
        QTRY_COMPARE(screen.items(QStringLiteral("propertyCard")).size(), 1);
        // Taken after the install, so a close that removes nothing can be checked to leave the
        // banner exactly as it was.
        const QString bannerBefore = screen.app->bannerText();
        QVERIFY(screen.click(findItem(screen.items(QStringLiteral("propertyCard")).first(), QStringLiteral("deleteButton"))));
        QTRY_VERIFY(shown(screen, QStringLiteral("removalConfirmation")));
        QQuickItem *dialog = screen.item(QStringLiteral("removalConfirmation"));
        const bool hebrew = locale == QLatin1String("he");
        const QString title = hebrew ? QStringLiteral("להסיר מהמכשיר הזה?") : QStringLiteral("Remove from this device?");
        QCOMPARE(shownText(findItem(dialog, QStringLiteral("modalTitle"))), title);
        QCOMPARE(readable(accessibleName(dialog)), title);
        QCOMPARE(shownText(findItem(dialog, QStringLiteral("removalBody"))),
                 hebrew ? QStringLiteral("\"Harbour Loft\" והקבצים האופליין שלו יוסרו מהמחשב הזה. קובץ ה-.kavira המקורי לא יימחק.")
                        : QStringLiteral("\"Harbour Loft\" and its offline files will be removed from this computer. "
                                         "The original .kavira file is not affected."));

        QVERIFY(closeBy(screen, QStringLiteral("removalConfirmation"), way, way));
        QTRY_VERIFY(!shown(screen, QStringLiteral("removalConfirmation")));
        QTRY_VERIFY(!screen.app->isBusy());
        // Re-read from the database: zero records after a removal, one otherwise.
        QCOMPARE(stored(screen).size(), removed ? 0 : 1);
        QCOMPARE(readable(screen.app->bannerText()), !removed ? readable(bannerBefore)
                                           : hebrew ? QStringLiteral("\"Harbour Loft\" הוסר מהמכשיר הזה")
                                                    : QStringLiteral("\"Harbour Loft\" removed from this device"));
    }

    // A removal that fails at the database must leave the question open, so the same choice can be
    // made again once the lock is gone.
    void aFailedRemovalKeepsTheConfirmation()
    {
        LibraryWindow screen;
        screen.install(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft")));
        screen.app->dialogs()->deleteClicked(QStringLiteral("prj-1"));
        QTRY_VERIFY(shown(screen, QStringLiteral("removalConfirmation")));

        // another program holds the library's database locked
        sqlite3 *other = nullptr;
        // A second, separate connection to the app's own library.db file, standing in for another
        // program.
        QCOMPARE(sqlite3_open(QDir(screen.dataDir).filePath(QStringLiteral("library.db")).toUtf8().constData(), &other),
                 SQLITE_OK);
        // BEGIN EXCLUSIVE holds the lock until ROLLBACK, so the app's removal cannot write while
        // it lasts.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        QVERIFY(screen.click(screen.item(QStringLiteral("removeButton"))));
        // The long timeout leaves room for any waiting the store does on the lock before it
        // reports failure; the condition then needs the app idle with removal still open.
        QTRY_VERIFY_WITH_TIMEOUT(!screen.app->isBusy() && screen.app->dialogs()->isRemovalOpen(), 20000);
        QTest::qWait(50); // time for a wrong close to show
        QVERIFY(shown(screen, QStringLiteral("removalConfirmation")));
        // Rolling back and closing releases the lock, so the retry below can succeed.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        // and it can be tried again
        QVERIFY(screen.click(screen.item(QStringLiteral("removeButton"))));
        QTRY_VERIFY(!shown(screen, QStringLiteral("removalConfirmation")));
        QCOMPARE(stored(screen).size(), 0);
    }

    // Three dialogs open at once must stack in the order they were opened, and one Escape must
    // close all of them without acting on any.
    void oneEscapeClosesEveryOpenDialog()
    {
        LibraryWindow screen;
        screen.install(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft")));
        // Importing an identical copy of prj-1 raises the replace question; the editor and the
        // removal question are then opened over it.
        await(screen.app->importFile(propertyPackage(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft"))).build(),
                                     QStringLiteral("again.kavira")));
        screen.app->dialogs()->collectionLinkClicked(QStringLiteral("prj-1"));
        screen.app->dialogs()->deleteClicked(QStringLiteral("prj-1"));
        QTRY_VERIFY(shown(screen, QStringLiteral("replaceConfirmation")));
        QVERIFY(shown(screen, QStringLiteral("collectionEditor")));
        QVERIFY(shown(screen, QStringLiteral("removalConfirmation")));
        // bottom to top: replacement, collection editor, removal
        QVERIFY(screen.item(QStringLiteral("replaceConfirmation"))->z()
                < screen.item(QStringLiteral("collectionEditor"))->z());
        QVERIFY(screen.item(QStringLiteral("collectionEditor"))->z()
                < screen.item(QStringLiteral("removalConfirmation"))->z());

        // A single keypress, then every dialog is checked closed, not just the topmost one.
        QTest::keyClick(screen.window, Qt::Key_Escape);
        QTRY_VERIFY(!shown(screen, QStringLiteral("replaceConfirmation")));
        QVERIFY(!shown(screen, QStringLiteral("collectionEditor")));
        QVERIFY(!shown(screen, QStringLiteral("removalConfirmation")));
        // One record with no collection shows that neither the removal nor the editor acted when
        // Escape closed them.
        const QList<PropertyRecord> records = stored(screen);
        QCOMPARE(records.size(), 1);
        QVERIFY(!records.first().collection);
    }

    // The panel has a fixed width, and a click on the panel itself, away from its buttons, must
    // not count as a click on the backdrop.
    void theFrameKeepsItsSizeAndClicksInsideIt()
    {
        LibraryWindow screen;
        screen.install(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("Harbour Loft")));
        screen.app->dialogs()->deleteClicked(QStringLiteral("prj-1"));
        QTRY_VERIFY(shown(screen, QStringLiteral("removalConfirmation")));
        QQuickItem *panel = findItem(screen.item(QStringLiteral("removalConfirmation")), QStringLiteral("modalPanel"));
        QCOMPARE(panel->width(), 420.0);
        // a click on the panel, away from its buttons, closes nothing
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));
        QTest::mouseClick(screen.window, Qt::LeftButton, Qt::NoModifier,
                          panel->mapToScene(QPointF(panel->width() / 2, 8)).toPoint());
        QTest::qWait(50); // time for a wrong close to show
        QVERIFY(shown(screen, QStringLiteral("removalConfirmation")));
        // Both the item and the controller's flag must still report removal open.
        QVERIFY(screen.app->dialogs()->isRemovalOpen());
    }

    void presentationKeys_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("left to right") << "en";
        QTest::newRow("right to left") << "he";
    }

    // With three properties listed newest first, the arrows move between slides and wrap at the
    // ends in both languages, while the on-screen buttons swap sides in Hebrew.
    void presentationKeys()
    {
        QFETCH(QString, locale);
        LibraryWindow screen;
        QCOMPARE(useLanguage(screen, locale), locale);
        // listed newest first: Third, Second, First
        screen.install(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("First")));
        screen.install(propertyFixture(QStringLiteral("prj-2"), QStringLiteral("Second")));
        screen.install(propertyFixture(QStringLiteral("prj-3"), QStringLiteral("Third")));
        QTRY_COMPARE(screen.items(QStringLiteral("propertyCard")).size(), 3);

        QVERIFY(screen.click(screen.item(QStringLiteral("presentButton"))));
        QTRY_VERIFY(shown(screen, QStringLiteral("presentationView")));
        QCOMPARE(screen.text(QStringLiteral("slideCounter")), QStringLiteral("1 / 3"));
        QCOMPARE(screen.text(QStringLiteral("slideName")), QStringLiteral("Third"));
        const bool hebrew = locale == QLatin1String("he");
        QCOMPARE(readable(accessibleName(screen.item(QStringLiteral("presentationView")))),
                 hebrew ? QStringLiteral("מצגת: Third") : QStringLiteral("Presentation: Third"));
        // The caption is built from the fixture's floor and position counts, here 1 and 2.
        QCOMPARE(screen.text(QStringLiteral("slideCaption")),
                 hebrew ? QStringLiteral("קומה אחת · 2 עמדות — לחצו על התמונה או הקישו Enter כדי לפתוח את הסיור")
                        : QStringLiteral("1 floor · 2 positions — click the photo or press Enter to open the tour"));

        // Left on the first shows the last; Right on the last the first
        QTest::keyClick(screen.window, Qt::Key_Left);
        QTRY_COMPARE(screen.text(QStringLiteral("slideCounter")), QStringLiteral("3 / 3"));
        QCOMPARE(screen.text(QStringLiteral("slideName")), QStringLiteral("First"));
        QTest::keyClick(screen.window, Qt::Key_Right);
        QTRY_COMPARE(screen.text(QStringLiteral("slideCounter")), QStringLiteral("1 / 3"));
        QTest::keyClick(screen.window, Qt::Key_Right);
        QTRY_COMPARE(screen.text(QStringLiteral("slideName")), QStringLiteral("Second"));

        // the buttons keep their order in the writing direction
        QQuickItem *previous = screen.item(QStringLiteral("previousPropertyButton"));
        QQuickItem *next = screen.item(QStringLiteral("nextPropertyButton"));
        QVERIFY(QQuickTest::qWaitForPolish(screen.window));
        // In Hebrew previous sits to the right of next; in English to the left.
        QCOMPARE(sceneX(previous) > sceneX(next), hebrew);
        QCOMPARE(readable(accessibleName(previous)), hebrew ? QStringLiteral("הנכס הקודם") : QStringLiteral("Previous property"));
        // From Second, previous goes to Third, the slide before it in the newest-first order.
        QVERIFY(screen.click(previous));
        QTRY_COMPARE(screen.text(QStringLiteral("slideName")), QStringLiteral("Third"));
        QVERIFY(screen.click(next));
        QTRY_COMPARE(screen.text(QStringLiteral("slideName")), QStringLiteral("Second"));

        // other keys do nothing; Escape ends the presentation
        QTest::keyClick(screen.window, Qt::Key_Up);
        QTest::keyClick(screen.window, Qt::Key_Space);
        QCOMPARE(screen.text(QStringLiteral("slideName")), QStringLiteral("Second"));
        QTest::keyClick(screen.window, Qt::Key_Escape);
        QTRY_VERIFY(!shown(screen, QStringLiteral("presentationView")));
        // Ending the presentation resets its index to -1 and returns to the library screen.
        QCOMPARE(screen.app->presentation()->index(), -1);
        QCOMPARE(screen.app->screenName(), QStringLiteral("library"));
    }

    // Enter and a click on the picture both open the current slide in the viewer; the damaged row
    // removes the tour's files first, so the opening fails.
    void presentationOpens_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("way");
        QTest::newRow("Enter") << false << "enter";
        QTest::newRow("the picture") << false << "picture";
        QTest::newRow("Enter, opening fails") << true << "enter";
    }

    void presentationOpens()
    {
        QFETCH(bool, damaged);
        QFETCH(QString, way);
        LibraryWindow screen;
        screen.install(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("First")));
        screen.install(propertyFixture(QStringLiteral("prj-2"), QStringLiteral("Second")));
        if (damaged) {
            // the tour's files are gone from the disk
            const PropertyRecord second = screen.app->state().properties.first();
            QVERIFY(QDir(QDir(screen.dataDir).filePath(QStringLiteral("properties/") + second.dirName)).removeRecursively());
        }
        screen.app->presentation()->presentClicked();
        QTRY_VERIFY(shown(screen, QStringLiteral("presentationView")));
        if (way == QLatin1String("enter"))
            QTest::keyClick(screen.window, Qt::Key_Return);
        else
            QVERIFY(screen.click(screen.item(QStringLiteral("slidePicture"))));
        // In the damaged row the presentation still closes and the app returns to the library with
        // a banner instead of the viewer.
        QTRY_VERIFY(!shown(screen, QStringLiteral("presentationView")));
        QTRY_VERIFY(!screen.app->isBusy());
        if (damaged) {
            QCOMPARE(screen.app->screenName(), QStringLiteral("library"));
            QCOMPARE(readable(screen.app->bannerText()),
                     QStringLiteral("Could not open \"Second\" — files may be damaged. Try re-importing the package."));
        } else {
            QCOMPARE(screen.app->screenName(), QStringLiteral("viewer"));
            QCOMPARE(screen.app->viewedName(), QStringLiteral("Second"));
        }
    }

    // Filters the list under an open presentation so its index points past the end, then to
    // nothing at all.
    void aListThatShrinksUnderThePresentation()
    {
        LibraryWindow screen;
        screen.install(propertyFixture(QStringLiteral("prj-1"), QStringLiteral("First")));
        screen.install(propertyFixture(QStringLiteral("prj-2"), QStringLiteral("Second")));
        screen.install(propertyFixture(QStringLiteral("prj-3"), QStringLiteral("Third")));
        screen.app->presentation()->presentClicked();
        QTRY_VERIFY(shown(screen, QStringLiteral("presentationView")));
        QTest::keyClick(screen.window, Qt::Key_Left);
        QTRY_COMPARE(screen.text(QStringLiteral("slideCounter")), QStringLiteral("3 / 3"));

        // the list now holds one property: nothing lies at the third place
        screen.app->setSearchText(QStringLiteral("Second"));
        QTRY_VERIFY(!screen.item(QStringLiteral("slidePicture"))->isVisible());
        QVERIFY(shown(screen, QStringLiteral("presentationView")));
        QCOMPARE(screen.text(QStringLiteral("slideCounter")), QString());
        QVERIFY(!screen.item(QStringLiteral("slideName"))->isVisible());
        // next brings a slide back
        QTest::keyClick(screen.window, Qt::Key_Right);
        QTRY_COMPARE(screen.text(QStringLiteral("slideCounter")), QStringLiteral("1 / 1"));
        QCOMPARE(screen.text(QStringLiteral("slideName")), QStringLiteral("Second"));

        // with nothing listed, the arrows change nothing and Escape still ends it
        screen.app->setSearchText(QStringLiteral("nothing like this"));
        QTRY_VERIFY(!screen.item(QStringLiteral("slidePicture"))->isVisible());
        QTest::keyClick(screen.window, Qt::Key_Right);
        QTest::keyClick(screen.window, Qt::Key_Left);
        // With nothing listed the arrows leave the index where Right had put it, 0, instead of
        // moving it.
        QCOMPARE(screen.app->presentation()->index(), 0);
        QTest::keyClick(screen.window, Qt::Key_Escape);
        QTRY_VERIFY(!shown(screen, QStringLiteral("presentationView")));
    }
};

// QTEST_MAIN provides main, builds the application and runs each slot, with its data rows where it
// has them.
QTEST_MAIN(LibraryDialogsTest)
#include "tst_librarydialogs.moc"
