/*
 * Pins the library and viewer text tables in English and Hebrew: each record's property names and
 * their order, every raw text as QML gets it through textMap(), which language code selects which
 * table along with its direction and locale entries, the Hebrew labels handed to the panorama
 * view, plural and second forms, filled texts, and how fillPlaceholders treats braces. The two
 * expected tables drive both the key check and the per-text rows, so a text added to the product
 * needs a row in its table, in declaration order. Each test slot has a _data slot whose rows QTest
 * feeds to it one at a time.
 */
#include "i18n/LibraryStrings.h"
#include "i18n/TextTable.h"
#include "i18n/ViewerStrings.h"
#include "support/ReadableText.h"

#include <QMetaProperty>
#include <QTest>

#include <span>

using namespace kavira;
using kavira::test::readable;

namespace {

// The texts as the product's tables state them, key by key, in table order.
// A text that takes arguments appears with its placeholders unfilled; the
// second forms (a count of 1, a missing name) are checked with the plurals.
struct ExpectedText {
    // Property name in the text record; it is matched against the meta-object's property names and
    // against the keys of the textMap() result.
    const char *key;
    // Views of string literals, so the tables hold no QString objects; toString() builds one only
    // when a data row needs it.
    QStringView english;
    QStringView hebrew;
};

// Must list the same keys in the same order as the properties of LibraryTexts, because keys()
// compares the ordered lists and the count row pins them at 81. The Hebrew texts wrap ".kavira" in
// U+2066 and U+2069 (a left-to-right isolate and its closing mark) so the extension keeps its
// order inside right-to-left text. The back arrow points the other way in Hebrew, and the language
// toggle shows the name of the other language.
const ExpectedText kLibraryTexts[] = {
    // library screen
    {"tagline", u"Offline property library", u"ספריית נכסים אופליין"},
    {"onThisDevice", u"{size} on this device", u"{size} במכשיר הזה"},
    {"demoMode", u"— demo mode (browser, not persisted)", u"— מצב הדגמה (דפדפן, ללא שמירה)"},
    {"syncTooltip", u"Leads and view events waiting to be sent to the office", u"לידים ואירועי צפייה שממתינים לשליחה למשרד"},
    {"syncing", u"Syncing…", u"מסנכרנים…"},
    {"pendingSync", u"⟳ {n} pending sync", u"⟳ {n} ממתינים לסנכרון"},
    {"languageToggle", u"עב", u"EN"},
    {"languageToggleTitle", u"עברית", u"English"},
    {"searchPlaceholder", u"Search by name or address…", u"חיפוש לפי שם או כתובת…"},
    {"searchAria", u"Search properties", u"חיפוש נכסים"},
    {"filterByCollection", u"Filter by collection", u"סינון לפי אוסף"},
    {"allCollections", u"All collections", u"כל האוספים"},
    {"presentTooltip", u"Full-screen presentation of the listed properties (arrow keys to navigate)", u"מצגת במסך מלא של הנכסים שברשימה (ניווט עם מקשי החצים)"},
    {"presentButton", u"▶ Present", u"▶ מצגת"},
    {"importButton", u"+ Import .kavira", u"+ ייבוא \u2066.kavira\u2069"},
    {"emptyNoProperties", u"No properties yet. Import a .kavira file — or drag one onto this window.", u"עדיין אין נכסים. ייבאו קובץ \u2066.kavira\u2069 — או גררו אותו לחלון הזה."},
    {"emptyNoMatch", u"No properties match the search.", u"אין נכסים שמתאימים לחיפוש."},
    {"openTour", u"Open tour", u"פתיחת הסיור"},
    {"coverAlt", u"Cover of {name}", u"תמונת השער של {name}"},
    {"floorsLabel", u"{n} floors", u"{n} קומות"},
    {"positionsLabel", u"{n} positions", u"{n} עמדות"},
    {"importedOn", u"Imported {date} · ✓ available offline", u"יובא ב-{date} · ✓ זמין אופליין"},
    {"addToCollection", u"Add to collection…", u"הוספה לאוסף…"},
    {"open", u"Open", u"פתיחה"},
    {"checkUpdateTooltip", u"Check for a newer published version", u"בדיקה אם פורסמה גרסה חדשה"},
    {"delete", u"Delete", u"מחיקה"},
    {"backToLibrary", u"← Library", u"→ לספרייה"},
    // banners and busy labels
    {"damagedPackage", u"The package is damaged: {error}", u"החבילה פגומה: {error}"},
    {"updatedBanner", u"\"{name}\" updated from v{from} to v{to}", u"\"{name}\" עודכן מ-v{from} ל-v{to}"},
    {"importedBanner", u"\"{name}\" imported (v{version})", u"\"{name}\" יובא (v{version})"},
    {"importFailed", u"Import failed", u"הייבוא נכשל"},
    {"downloadCancelled", u"Download cancelled", u"ההורדה בוטלה"},
    {"downloadFailed", u"Download failed", u"ההורדה נכשלה"},
    {"syncedToOffice", u"Synced to the office: {leads} leads, {events} events", u"סונכרן למשרד: {leads} לידים, {events} אירועים"},
    {"updateCheckFailed", u"Update check failed (are you online?)", u"בדיקת העדכון נכשלה (יש חיבור לאינטרנט?)"},
    {"couldNotOpen", u"Could not open \"{name}\" — files may be damaged. Try re-importing the package.", u"לא ניתן לפתוח את \"{name}\" — ייתכן שהקבצים פגומים. נסו לייבא את החבילה מחדש."},
    {"removedFromDevice", u"\"{name}\" removed from this device", u"\"{name}\" הוסר מהמכשיר הזה"},
    {"importing", u"Importing {name}…", u"מייבאים את {name}…"},
    {"opening", u"Opening {name}…", u"פותחים את {name}…"},
    {"removing", u"Removing {name}…", u"מסירים את {name}…"},
    {"replacing", u"Replacing…", u"מחליפים…"},
    {"leadSuccess", u"Saved on this device — it will be sent to the office when back online.", u"נשמר במכשיר הזה — יישלח למשרד כשיהיה חיבור לאינטרנט."},
    // library dialogs
    {"alreadyInstalledTitle", u"Already installed", u"כבר מותקן"},
    {"updateAvailableTitle", u"Update available", u"עדכון זמין"},
    {"olderVersionTitle", u"Older version", u"גרסה ישנה יותר"},
    {"sameVersionBody", u"\"{name}\" v{version} is already in the library. Replace it with the imported copy?", u"\"{name}\" v{version} כבר נמצא בספרייה. להחליף אותו בעותק שיובא?"},
    {"differentVersionBody", u"\"{name}\" is installed as v{installed}; the file contains v{incoming}. Replace the installed copy?", u"\"{name}\" מותקן בגרסה v{installed}; הקובץ מכיל את v{incoming}. להחליף את העותק המותקן?"},
    {"keepInstalled", u"Keep installed", u"להשאיר את המותקן"},
    {"replace", u"Replace", u"החלפה"},
    {"downloadingProperty", u"Downloading property", u"מורידים נכס"},
    {"ofWord", u"of", u"מתוך"},
    {"cancelDownload", u"Cancel download", u"ביטול ההורדה"},
    {"savePropertyTitle", u"Save property for offline viewing?", u"לשמור את הנכס לצפייה אופליין?"},
    {"willDownloadFrom", u"\"{name}\" will be downloaded from:", u"\"{name}\" יירד מהכתובת:"},
    {"cancel", u"Cancel", u"ביטול"},
    {"downloadAndSave", u"Download & save", u"הורדה ושמירה"},
    {"checkingForUpdates", u"Checking for updates…", u"בודקים אם יש עדכונים…"},
    {"upToDate", u"Up to date", u"מעודכן"},
    {"updateAvailableV", u"Update available — v{version}", u"עדכון זמין — v{version}"},
    {"checkingName", u"Checking \"{name}\"…", u"בודקים את \"{name}\"…"},
    {"latestVersionBody", u"\"{name}\" v{version} is the latest published version.", u"\"{name}\" v{version} היא הגרסה האחרונה שפורסמה."},
    {"installedAvailable", u"Installed: v{installed} · Available: v{available}", u"מותקנת: v{installed} · זמינה: v{available}"},
    {"filesCount", u"{n} files", u"{n} קבצים"},
    {"installedTag", u"installed", u"מותקנת"},
    {"later", u"Later", u"אחר כך"},
    {"updateNow", u"Update now", u"עדכון עכשיו"},
    {"collectionFor", u"Collection for \"{name}\"", u"אוסף עבור \"{name}\""},
    {"collectionHelp", u"Type a collection name (e.g. \"Rentals\", \"Client Brell\") or pick an existing one. Leave empty to remove.", u"הקלידו שם אוסף (למשל \"השכרה\", \"לקוח ברל\") או בחרו אוסף קיים. השאירו ריק כדי להסיר."},
    {"collectionNameAria", u"Collection name", u"שם האוסף"},
    {"save", u"Save", u"שמירה"},
    {"removeTitle", u"Remove from this device?", u"להסיר מהמכשיר הזה?"},
    {"removeBody", u"\"{name}\" and its offline files will be removed from this computer. The original .kavira file is not affected.", u"\"{name}\" והקבצים האופליין שלו יוסרו מהמחשב הזה. קובץ ה-\u2066.kavira\u2069 המקורי לא יימחק."},
    {"remove", u"Remove", u"הסרה"},
    // presentation mode
    {"presentationAria", u"Presentation: {name}", u"מצגת: {name}"},
    {"slideCounter", u"{index} / {count}", u"{index} / {count}"},
    {"exitPresentation", u"Exit presentation", u"יציאה מהמצגת"},
    {"escClose", u"✕ Esc", u"✕ Esc"},
    {"prevProperty", u"Previous property", u"הנכס הקודם"},
    {"nextProperty", u"Next property", u"הנכס הבא"},
    {"openTourEnter", u"Open the tour (Enter)", u"פתיחת הסיור (Enter)"},
    {"presentationCaption", u"{floors} · {positions} — click the photo or press Enter to open the tour", u"{floors} · {positions} — לחצו על התמונה או הקישו Enter כדי לפתוח את הסיור"},
};

// Same rule as the library table against ViewerTexts, pinned at 37 keys; "emailAction" and "email"
// are separate keys that share a text.
const ExpectedText kViewerTexts[] = {
    // viewer and mini-map
    {"loading", u"Loading…", u"טוען…"},
    {"panoramaError", u"The panorama could not be loaded.", u"לא ניתן לטעון את התמונה הפנורמית."},
    {"movingTo", u"Moving to {name}…", u"עוברים אל {name}…"},
    {"noPositions", u"This tour has no published positions yet.", u"בסיור הזה עדיין אין עמדות שפורסמו."},
    {"showMap", u"Show map", u"הצגת המפה"},
    {"mapButton", u"🗺 Map", u"🗺 מפה"},
    {"enlargeMap", u"Enlarge map", u"הגדלת המפה"},
    {"shrinkMap", u"Shrink map", u"הקטנת המפה"},
    {"fullscreenMap", u"Full-screen map", u"מפה במסך מלא"},
    {"exitFullscreenMap", u"Exit full-screen map", u"יציאה ממסך מלא"},
    {"closeFullscreenMap", u"Close full-screen map", u"סגירת המפה"},
    {"hideMap", u"Hide map", u"הסתרת המפה"},
    {"close", u"Close", u"סגירה"},
    {"tourMap", u"Tour map", u"מפת הסיור"},
    {"floorPlanAlt", u"Floor plan: {name}", u"תוכנית קומה: {name}"},
    {"goTo", u"Go to {name}", u"מעבר אל {name}"},
    // hotspot dialog, branding panel and lead form
    {"openDocument", u"Open document", u"פתיחת המסמך"},
    {"openLink", u"Open link", u"פתיחת הקישור"},
    {"logoAlt", u"Logo", u"לוגו"},
    {"details", u"Details", u"פרטים"},
    {"about", u"About {name}", u"אודות {name}"},
    {"price", u"Price", u"מחיר"},
    {"area", u"Area", u"שטח"},
    {"rooms", u"Rooms", u"חדרים"},
    {"areaValue", u"{area} m²", u"{area} מ״ר"},
    {"whatsapp", u"WhatsApp", u"וואטסאפ"},
    {"whatsappGreeting", u"Hi, I'm interested in \"{name}\"", u"היי, אשמח לשמוע פרטים על \"{name}\""},
    {"emailAction", u"Email", u"אימייל"},
    {"scheduleVisit", u"Schedule a visit", u"תיאום ביקור"},
    {"fullName", u"Full name", u"שם מלא"},
    {"phone", u"Phone", u"טלפון"},
    {"email", u"Email", u"אימייל"},
    {"message", u"Message", u"הודעה"},
    {"sending", u"Sending…", u"שולחים…"},
    {"requestVisit", u"Request a visit", u"שליחת בקשה לביקור"},
    {"sendFailed", u"Sending failed — please try again.", u"השליחה נכשלה — נסו שוב."},
    {"leadSuccessDefault", u"Thank you! Your details were saved — we'll be in touch.", u"תודה! הפרטים נשמרו — ניצור איתכם קשר בהקדם."},
};

// The Hebrew labels laid over the panorama view's English ones; `loading`
// is deliberately absent, so the caption stays "Loading..." in Hebrew.
const std::pair<const char *, QStringView> kHebrewRendererLabels[] = {
    {"zoom", u"זום"},
    {"zoomOut", u"התרחקות"},
    {"zoomIn", u"התקרבות"},
    {"moveUp", u"הזזה למעלה"},
    {"moveDown", u"הזזה למטה"},
    {"moveLeft", u"הזזה שמאלה"},
    {"moveRight", u"הזזה ימינה"},
    {"description", u"תיאור"},
    {"download", u"הורדה"},
    {"fullscreen", u"מסך מלא"},
    {"menu", u"תפריט"},
    {"close", u"סגירה"},
    {"twoFingers", u"השתמשו בשתי אצבעות כדי להסתובב בתמונה"},
    {"ctrlZoom", u"החזיקו ctrl כדי לעשות זום עם הגלגלת"},
    {"loadError", u"לא ניתן לטעון את התמונה הפנורמית"},
};

using Labels = QHash<QString, QString>;

// Starts at propertyOffset(), so only properties declared by the class itself are listed, and none
// from base meta-objects; the order is declaration order, which keys() depends on.
QStringList propertyNames(const QMetaObject &metaObject)
{
    QStringList names;
    for (int i = metaObject.propertyOffset(); i < metaObject.propertyCount(); ++i)
        names << QString::fromLatin1(metaObject.property(i).name());
    return names;
}

// Keeps table order so that QCOMPARE on the two lists also catches keys that are reordered.
QStringList expectedKeys(std::span<const ExpectedText> table)
{
    QStringList keys;
    for (const ExpectedText &text : table)
        keys << QString::fromLatin1(text.key);
    return keys;
}

// Any record name other than "library" selects the viewer table; the language code is passed on
// unchanged.
QVariantMap textMapOf(const QString &record, const QString &language)
{
    return record == u"library" ? libraryStrings(language).textMap() : viewerStrings(language).textMap();
}

} // namespace

// Every test slot is paired with a _data slot; QTest runs the test slot once per row that its
// _data slot adds.
class TestStringTables : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void texts_data();
    void texts();
    void tableOfLanguage_data();
    void tableOfLanguage();
    void rendererLabels_data();
    void rendererLabels();
    void plurals_data();
    void plurals();
    void filledTexts_data();
    void filledTexts();
    void placeholders_data();
    void placeholders();
};

// Both languages are one record type, so they cannot differ in keys; the
// keys themselves, their order and their number must be the tables'.
void TestStringTables::keys_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("count");
    // The explicit count fails even when a key is added to the record and to the expected table
    // together, so the number changes only on purpose.
    QTest::newRow("library") << propertyNames(LibraryTexts::staticMetaObject) << expectedKeys(kLibraryTexts) << 81;
    QTest::newRow("viewer") << propertyNames(ViewerTexts::staticMetaObject) << expectedKeys(kViewerTexts) << 37;
}

void TestStringTables::keys()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, expected);
    QFETCH(int, count);
    // A list comparison, so a missing, extra or moved key each fails here and names the first
    // difference.
    QCOMPARE(keys, expected);
    // Checked after the list comparison: if the lists match, only a changed expected count can
    // fail this.
    QCOMPARE(keys.size(), count);
}

// Every text of every table in both languages, character for character, as
// QML receives it.
void TestStringTables::texts_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // Spans over the two arrays let one loop walk both tables; the record name doubles as the
    // textMapOf() selector.
    const std::pair<const char *, std::span<const ExpectedText>> records[] = {{"library", kLibraryTexts},
                                                                               {"viewer", kViewerTexts}};
    for (const auto &[record, table] : records) {
        for (const ExpectedText &text : table) {
            // Two rows per key, named like "library he tagline", so a failure shows the record,
            // language and key in the row name.
            QTest::addRow("%s en %s", record, text.key) << record << "en" << text.key << text.english.toString();
            QTest::addRow("%s he %s", record, text.key) << record << "he" << text.key << text.hebrew.toString();
        }
    }
}

void TestStringTables::texts()
{
    QFETCH(QString, record);
    QFETCH(QString, language);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QVariantMap map = textMapOf(record, language);
    // Reports a missing key by name, instead of comparing the expected text with the empty value
    // that map.value() gives for an absent key.
    QVERIFY2(map.contains(key), qPrintable(key));
    QCOMPARE(map.value(key).toString(), expected);
}

// Which table a code gives, and the direction and code it carries; QML reads
// them from the same map as the texts.
void TestStringTables::tableOfLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("backToLibrary");
    QTest::addColumn<QString>("loading");
    // Only the exact lowercase "he" selects Hebrew; the rows below show that an empty code, an
    // unknown code and "HE" all fall back to the English table, ltr direction and locale "en".
    QTest::newRow("he") << "he" << "rtl" << "he" << QStringLiteral("→ לספרייה") << QStringLiteral("טוען…");
    QTest::newRow("en") << "en" << "ltr" << "en" << QStringLiteral("← Library") << QStringLiteral("Loading…");
    QTest::newRow("none") << "" << "ltr" << "en" << QStringLiteral("← Library") << QStringLiteral("Loading…");
    QTest::newRow("other language") << "fr" << "ltr" << "en" << QStringLiteral("← Library")
                                    << QStringLiteral("Loading…");
    QTest::newRow("upper case is not a code") << "HE" << "ltr" << "en" << QStringLiteral("← Library")
                                              << QStringLiteral("Loading…");
}

void TestStringTables::tableOfLanguage()
{
    QFETCH(QString, code);
    QFETCH(QString, dir);
    QFETCH(QString, locale);
    QFETCH(QString, backToLibrary);
    QFETCH(QString, loading);
    const QVariantMap library = libraryStrings(code).textMap();
    QCOMPARE(library.value(QStringLiteral("dir")).toString(), dir);
    QCOMPARE(library.value(QStringLiteral("backToLibrary")).toString(), backToLibrary);
    // 81 texts plus the "dir" entry; the library map carries no "locale".
    QCOMPARE(library.size(), 81 + 1);
    const QVariantMap viewer = viewerStrings(code).textMap();
    QCOMPARE(viewer.value(QStringLiteral("dir")).toString(), dir);
    QCOMPARE(viewer.value(QStringLiteral("locale")).toString(), locale);
    QCOMPARE(viewer.value(QStringLiteral("loading")).toString(), loading);
    // 37 texts plus "dir" and "locale"; these added entries are why the map sizes differ from the
    // key counts checked in keys().
    QCOMPARE(viewer.size(), 37 + 2);
}

void TestStringTables::rendererLabels_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<Labels>("expected");
    // The expected hash is built from kHebrewRendererLabels, so that table is the single list of
    // Hebrew overrides.
    Labels hebrew;
    for (const auto &[key, text] : kHebrewRendererLabels)
        hebrew.insert(QString::fromLatin1(key), text.toString());
    QTest::newRow("he") << "he" << hebrew;
    // English expects an empty hash: no label is overridden and the view keeps its own texts.
    QTest::newRow("en: the view's own labels") << "en" << Labels();
}

void TestStringTables::rendererLabels()
{
    QFETCH(QString, language);
    QFETCH(Labels, expected);
    // rendererLabels is compared as a whole hash, so an extra or a missing override fails, not
    // only a wrong text.
    QCOMPARE(viewerStrings(language).rendererLabels, expected);
}

void TestStringTables::plurals_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("floors");
    QTest::addColumn<QString>("positions");
    // English uses the singular only for exactly 1; 0, 11 and 21 take the plural.
    QTest::newRow("en 0") << "en" << 0 << "0 floors" << "0 positions";
    QTest::newRow("en 1") << "en" << 1 << "1 floor" << "1 position";
    QTest::newRow("en 2") << "en" << 2 << "2 floors" << "2 positions";
    QTest::newRow("en 11") << "en" << 11 << "11 floors" << "11 positions";
    QTest::newRow("en 21") << "en" << 21 << "21 floors" << "21 positions";
    QTest::newRow("he 0") << "he" << 0 << QStringLiteral("0 קומות") << QStringLiteral("0 עמדות");
    // Hebrew for 1 is a word phrase with no digit, while 0, 2 and 11 keep the digit with the
    // plural noun.
    QTest::newRow("he 1: a word, no digit") << "he" << 1 << QStringLiteral("קומה אחת") << QStringLiteral("עמדה אחת");
    QTest::newRow("he 2") << "he" << 2 << QStringLiteral("2 קומות") << QStringLiteral("2 עמדות");
    QTest::newRow("he 11") << "he" << 11 << QStringLiteral("11 קומות") << QStringLiteral("11 עמדות");
}

void TestStringTables::plurals()
{
    QFETCH(QString, language);
    QFETCH(int, n);
    QFETCH(QString, floors);
    QFETCH(QString, positions);
    const LibraryStrings &strings = libraryStrings(language);
    // Both plural helpers use the language's own rule; the output goes through readable() before
    // comparison, as in the filled-text checks.
    QCOMPARE(readable(strings.floorsLabel(n)), floors);
    QCOMPARE(readable(strings.positionsLabel(n)), positions);
}

// Each text that takes arguments, filled, in both languages: the right
// placeholder gets the right value, and the language's own plural rule and
// second form are used.
void TestStringTables::filledTexts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    const LibraryStrings &en = libraryStrings(u"en");
    const LibraryStrings &he = libraryStrings(u"he");
    const ViewerStrings &ven = viewerStrings(u"en");
    const ViewerStrings &vhe = viewerStrings(u"he");
    const QString name = QStringLiteral("Sea View");

    // The size comes in already formatted as text and is inserted unchanged in both languages.
    QTest::newRow("en onThisDevice") << en.onThisDevice("1.5 MB") << "1.5 MB on this device";
    QTest::newRow("he onThisDevice") << he.onThisDevice("1.5 MB") << QStringLiteral("1.5 MB במכשיר הזה");
    QTest::newRow("en pendingSync") << en.pendingSync(3) << QStringLiteral("⟳ 3 pending sync");
    // pendingSync has a single English form, so a count of 1 reads the same as any other.
    QTest::newRow("en pendingSync of 1: one form") << en.pendingSync(1) << QStringLiteral("⟳ 1 pending sync");
    QTest::newRow("he pendingSync") << he.pendingSync(12) << QStringLiteral("⟳ 12 ממתינים לסנכרון");
    QTest::newRow("en coverAlt") << en.coverAlt(name) << "Cover of Sea View";
    QTest::newRow("en importedOn") << en.importedOn("5/1/24") << QStringLiteral("Imported 5/1/24 · ✓ available offline");
    QTest::newRow("he importedOn") << he.importedOn("1.5.2024") << QStringLiteral("יובא ב-1.5.2024 · ✓ זמין אופליין");
    QTest::newRow("en damagedPackage") << en.damagedPackage("missing manifest.json")
                                       << "The package is damaged: missing manifest.json";
    // An empty error is still inserted, leaving the colon and the trailing space.
    QTest::newRow("en damagedPackage without an error") << en.damagedPackage({}) << "The package is damaged: ";
    QTest::newRow("en updatedBanner") << en.updatedBanner(name, "1.0.0", "1.1.0")
                                      << "\"Sea View\" updated from v1.0.0 to v1.1.0";
    QTest::newRow("he updatedBanner") << he.updatedBanner(name, "1.0.0", "1.1.0")
                                      << QStringLiteral("\"Sea View\" עודכן מ-v1.0.0 ל-v1.1.0");
    QTest::newRow("en importedBanner") << en.importedBanner(name, "2.0.1") << "\"Sea View\" imported (v2.0.1)";
    QTest::newRow("he importedBanner") << he.importedBanner(name, "2.0.1")
                                       << QStringLiteral("\"Sea View\" יובא (v2.0.1)");
    // syncedToOffice has no singular form: one lead prints as "1 leads".
    QTest::newRow("en syncedToOffice") << en.syncedToOffice(1, 14) << "Synced to the office: 1 leads, 14 events";
    QTest::newRow("he syncedToOffice") << he.syncedToOffice(2, 0)
                                       << QStringLiteral("סונכרן למשרד: 2 לידים, 0 אירועים");
    QTest::newRow("en couldNotOpen") << en.couldNotOpen(name)
                                     << QStringLiteral("Could not open \"Sea View\" — files may be damaged. "
                                                       "Try re-importing the package.");
    QTest::newRow("en removedFromDevice") << en.removedFromDevice(name) << "\"Sea View\" removed from this device";
    QTest::newRow("en importing") << en.importing("tour.kavira") << QStringLiteral("Importing tour.kavira…");
    QTest::newRow("he importing") << he.importing("tour.kavira") << QStringLiteral("מייבאים את tour.kavira…");
    QTest::newRow("en opening") << en.opening(name) << QStringLiteral("Opening Sea View…");
    QTest::newRow("en removing") << en.removing(name) << QStringLiteral("Removing Sea View…");
    QTest::newRow("en sameVersionBody") << en.sameVersionBody(name, "1.0.0")
                                        << "\"Sea View\" v1.0.0 is already in the library. "
                                           "Replace it with the imported copy?";
    QTest::newRow("en differentVersionBody") << en.differentVersionBody(name, "1.0.0", "1.2.0")
                                             << "\"Sea View\" is installed as v1.0.0; the file contains v1.2.0. "
                                                "Replace the installed copy?";
    // The Hebrew text keeps the version numbers in the same slots as the English one; only the
    // words around them change.
    QTest::newRow("he differentVersionBody")
        << he.differentVersionBody(name, "1.0.0", "1.2.0")
        << QStringLiteral("\"Sea View\" מותקן בגרסה v1.0.0; הקובץ מכיל את v1.2.0. להחליף את העותק המותקן?");
    QTest::newRow("en willDownloadFrom") << en.willDownloadFrom(name) << "\"Sea View\" will be downloaded from:";
    // An empty name and a null name both switch to the second form, which starts with a generic
    // subject instead of a quoted name.
    QTest::newRow("en willDownloadFrom empty name") << en.willDownloadFrom(QStringLiteral(""))
                                                    << "A property will be downloaded from:";
    QTest::newRow("en willDownloadFrom no name") << en.willDownloadFrom({}) << "A property will be downloaded from:";
    QTest::newRow("he willDownloadFrom") << he.willDownloadFrom(name) << QStringLiteral("\"Sea View\" יירד מהכתובת:");
    // Hebrew has its own nameless form as well.
    QTest::newRow("he willDownloadFrom no name") << he.willDownloadFrom({}) << QStringLiteral("נכס יירד מהכתובת:");
    QTest::newRow("en updateAvailableV") << en.updateAvailableV("3.0.0") << QStringLiteral("Update available — v3.0.0");
    QTest::newRow("en checkingName") << en.checkingName(name) << QStringLiteral("Checking \"Sea View\"…");
    QTest::newRow("en latestVersionBody") << en.latestVersionBody(name, "1.0.0")
                                          << "\"Sea View\" v1.0.0 is the latest published version.";
    QTest::newRow("en installedAvailable") << en.installedAvailable("1.0.0", "1.1.0")
                                           << QStringLiteral("Installed: v1.0.0 · Available: v1.1.0");
    QTest::newRow("he installedAvailable") << he.installedAvailable("1.0.0", "1.1.0")
                                           << QStringLiteral("מותקנת: v1.0.0 · זמינה: v1.1.0");
    // filesCount has no singular form either: "1 files".
    QTest::newRow("en filesCount of 1: one form") << en.filesCount(1) << "1 files";
    QTest::newRow("he filesCount") << he.filesCount(42) << QStringLiteral("42 קבצים");
    QTest::newRow("en collectionFor") << en.collectionFor(name) << "Collection for \"Sea View\"";
    QTest::newRow("en removeBody") << en.removeBody(name)
                                   << "\"Sea View\" and its offline files will be removed from this computer. "
                                      "The original .kavira file is not affected.";
    QTest::newRow("en presentationAria") << en.presentationAria(name) << "Presentation: Sea View";
    QTest::newRow("en slideCounter") << en.slideCounter(2, 17) << "2 / 17";
    // The counter has the same layout in both languages.
    QTest::newRow("he slideCounter") << he.slideCounter(2, 17) << "2 / 17";
    // presentationCaption combines floorsLabel and positionsLabel, so each count follows its own
    // plural rule.
    QTest::newRow("en presentationCaption 1 1")
        << en.presentationCaption(1, 1)
        << QStringLiteral("1 floor · 1 position — click the photo or press Enter to open the tour");
    QTest::newRow("en presentationCaption 2 9")
        << en.presentationCaption(2, 9)
        << QStringLiteral("2 floors · 9 positions — click the photo or press Enter to open the tour");
    QTest::newRow("he presentationCaption 1 1")
        << he.presentationCaption(1, 1)
        << QStringLiteral("קומה אחת · עמדה אחת — לחצו על התמונה או הקישו Enter כדי לפתוח את הסיור");
    // 3 floors take the digit form while 1 position takes the word form, so the two rules are
    // applied independently in one caption.
    QTest::newRow("he presentationCaption 3 1")
        << he.presentationCaption(3, 1)
        << QStringLiteral("3 קומות · עמדה אחת — לחצו על התמונה או הקישו Enter כדי לפתוח את הסיור");

    QTest::newRow("en movingTo") << ven.movingTo("Kitchen") << QStringLiteral("Moving to Kitchen…");
    // Position names are inserted as they are, untranslated, into the Hebrew text.
    QTest::newRow("he movingTo") << vhe.movingTo("Kitchen") << QStringLiteral("עוברים אל Kitchen…");
    QTest::newRow("en floorPlanAlt") << ven.floorPlanAlt("Ground") << "Floor plan: Ground";
    QTest::newRow("en goTo") << ven.goTo("Kitchen") << "Go to Kitchen";
    QTest::newRow("he goTo") << vhe.goTo("Kitchen") << QStringLiteral("מעבר אל Kitchen");
    QTest::newRow("en about") << ven.about(name) << "About Sea View";
    QTest::newRow("en areaValue") << ven.areaValue("120") << QStringLiteral("120 m²");
    // The area comes in as text, so "3.5" keeps its decimal point as given.
    QTest::newRow("he areaValue") << vhe.areaValue("3.5") << QStringLiteral("3.5 מ״ר");
    QTest::newRow("en whatsappGreeting") << ven.whatsappGreeting(name) << "Hi, I'm interested in \"Sea View\"";
    QTest::newRow("he whatsappGreeting") << vhe.whatsappGreeting(name)
                                         << QStringLiteral("היי, אשמח לשמוע פרטים על \"Sea View\"");
    // These texts are not among the table keys, so they are checked only here, filled. 1258291 /
    // 1048576 is about 1.2 MB, 3670016 is 3.5 MB, and the share is about 34.3%, shown as 34%.
    QTest::newRow("en downloadSizes") << en.downloadSizes(1258291, 3670016) << "1.2 MB of 3.5 MB (34%)";
    QTest::newRow("he downloadSizes") << he.downloadSizes(1258291, 3670016) << QStringLiteral("1.2 MB מתוך 3.5 MB (34%)");
    // A total of 0 drops the "of" part and the percentage, leaving the received size followed by
    // an ellipsis.
    QTest::newRow("en downloadSizes without a total") << en.downloadSizes(1258291, 0) << QStringLiteral("1.2 MB…");
    // The error detail is appended in parentheses, untranslated, in both languages.
    QTest::newRow("en connectionFailed") << en.connectionFailed("Connection closed")
                                         << QStringLiteral("The server could not be reached — check the connection and try again. (Connection closed)");
    QTest::newRow("he connectionFailed") << he.connectionFailed("Connection closed")
                                         << QStringLiteral("לא ניתן להתחבר לשרת — בדקו את החיבור ונסו שוב. (Connection closed)");
    QTest::newRow("en untrustedCertificate")
        << en.untrustedCertificate("office.example", "The certificate is self-signed")
        << QStringLiteral("The security certificate of office.example is not trusted, so nothing was "
                          "downloaded from it. (The certificate is self-signed)");
    QTest::newRow("he untrustedCertificate")
        << he.untrustedCertificate("office.example", "The certificate is self-signed")
        << QStringLiteral("תעודת האבטחה של office.example אינה מהימנה, ולכן לא הורד ממנו דבר. "
                          "(The certificate is self-signed)");
    QTest::newRow("he redirectRefused") << he.redirectRefused("file", "Refused")
                                        << QStringLiteral("השרת הפנה את ההורדה לכתובת מסוג file, והפניה "
                                                          "כזאת אינה מתקבלת. (Refused)");
    // 10737418240 bytes is 10240 MiB and 524288 bytes is 512 KiB; both print as formatSize gives
    // them, MB with one decimal and KB as a whole number.
    QTest::newRow("en noRoomForDownload")
        << en.noRoomForDownload(10737418240, 524288)
        << QStringLiteral("There is not enough free disk space for this download: it needs 10240.0 MB, "
                          "512 KB are free.");
    // 1048576 bytes prints as "1.0 MB", the MB form of formatSize.
    QTest::newRow("he downloadTooLong") << he.downloadTooLong(1048576)
                                        << QStringLiteral("השרת שלח יותר מ־1.0 MB, הגודל שעליו הודיע, ולכן "
                                                          "ההורדה הופסקה.");
    QTest::newRow("en updateFailed") << en.updateFailed("Download failed")
                                     << "The update failed; the installed version is unchanged. Download failed";
    // The reason is appended verbatim after the Hebrew sentence, even when it is itself Hebrew.
    QTest::newRow("he updateFailed") << he.updateFailed(QStringLiteral("ההורדה נכשלה"))
                                     << QStringLiteral("העדכון נכשל; הגרסה המותקנת לא השתנתה. ההורדה נכשלה");
}

void TestStringTables::filledTexts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    // Both sides go through readable(), the same as in the plural checks.
    QCOMPARE(readable(actual), expected);
}

// A value is inserted as it stands: a property or file name that looks like a
// placeholder must not pull another argument into the text.
void TestStringTables::placeholders_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    const LibraryStrings &en = libraryStrings(u"en");
    // The name "{version}" is not filled in a second time, so inserted values are never scanned
    // for placeholders.
    QTest::newRow("name looking like a later placeholder")
        << en.importedBanner("{version}", "1.0.0") << "\"{version}\" imported (v1.0.0)";
    // Each value only fills its own placeholder, even when the values look like the names of the
    // others.
    QTest::newRow("values looking like each other")
        << en.updatedBanner("{to}", "{name}", "{from}") << "\"{to}\" updated from v{name} to v{from}";
    QTest::newRow("braces in a file name") << en.importing("a{b}c.kavira") << QStringLiteral("Importing a{b}c.kavira…");
    // A placeholder with no matching name stays in the text, braces included.
    QTest::newRow("unknown placeholder kept") << fillPlaceholders(u"{a} and {b}", {{u"a", u"1"}}) << "1 and {b}";
    // A brace that is never closed stays as literal text.
    QTest::newRow("unclosed brace kept") << fillPlaceholders(u"{a} {oops", {{u"a", u"1"}}) << "1 {oops";
    // Only the innermost "{a}" is a placeholder; the outer "{x" and "}" stay, so "{x{a}}" becomes
    // "{x1}".
    QTest::newRow("brace inside a brace") << fillPlaceholders(u"{x{a}}", {{u"a", u"1"}}) << "{x1}";
    // Every occurrence of a name is filled, not only the first.
    QTest::newRow("same placeholder twice") << fillPlaceholders(u"{a}-{a}", {{u"a", u"z"}}) << "z-z";
    // "{}" is not a placeholder and stays unchanged, even when values are given.
    QTest::newRow("empty name") << fillPlaceholders(u"{}", {{u"a", u"1"}}) << "{}";
    // An empty template gives an empty string regardless of the values.
    QTest::newRow("nothing to fill") << fillPlaceholders(u"", {{u"a", u"1"}}) << "";
}

void TestStringTables::placeholders()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(readable(actual), expected);
}

// Runs the slots under a QCoreApplication with no GUI; the moc include is needed because a
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestStringTables)
#include "tst_stringtables.moc"
