/*
 * Holds the viewer's two fixed text tables, English and Hebrew, each with its writing direction,
 * and turns their {name}-style templates into finished sentences through fillArguments. Each table
 * is a function-local static built on first call and kept for the program's life, so the
 * references handed out stay valid. The member functions pick a template from `text`, turn numbers
 * into digits or byte sizes, and pass named values in. libraryStrings chooses the table, and
 * textMap hands every raw text to QML.
 */
#include "i18n/LibraryStrings.h"

#include "i18n/FormatSize.h"
#include "i18n/TextTable.h"

namespace kavira {

using namespace Qt::StringLiterals;

namespace {

// QString::number writes plain ASCII digits without grouping or locale: 1234 gives "1234" and -1
// gives "-1" in both languages.
QString digits(qint64 n)
{
    return QString::number(n);
}

// Built on first use, so no table depends on the order in which static
// objects start.
const LibraryStrings &english()
{
    // Designated initializers must name the members in their declared order; a text left out would
    // be an empty string. The static is built once, and C++ makes that first initialization safe
    // when several threads arrive together.
    static const LibraryStrings table{
        .dir = u"ltr"_s,
        .direction = Qt::LeftToRight,
        .text = {
            // library screen
            .tagline = u"Offline property library"_s,
            .onThisDevice = u"{size} on this device"_s,
            .demoMode = u"— demo mode (browser, not persisted)"_s,
            .syncTooltip = u"Leads and view events waiting to be sent to the office"_s,
            .syncing = u"Syncing…"_s,
            .pendingSync = u"⟳ {n} pending sync"_s,
            .languageToggle = u"עב"_s,
            .languageToggleTitle = u"עברית"_s,
            .searchPlaceholder = u"Search by name or address…"_s,
            .searchAria = u"Search properties"_s,
            .filterByCollection = u"Filter by collection"_s,
            .allCollections = u"All collections"_s,
            .presentTooltip = u"Full-screen presentation of the listed properties (arrow keys to navigate)"_s,
            .presentButton = u"▶ Present"_s,
            .importButton = u"+ Import .kavira"_s,
            .emptyNoProperties = u"No properties yet. Import a .kavira file — or drag one onto this window."_s,
            .emptyNoMatch = u"No properties match the search."_s,
            .openTour = u"Open tour"_s,
            .coverAlt = u"Cover of {name}"_s,
            .floorsLabel = u"{n} floors"_s,
            .floorsLabelOne = u"{n} floor"_s,
            .positionsLabel = u"{n} positions"_s,
            .positionsLabelOne = u"{n} position"_s,
            .importedOn = u"Imported {date} · ✓ available offline"_s,
            .addToCollection = u"Add to collection…"_s,
            .open = u"Open"_s,
            .checkUpdateTooltip = u"Check for a newer published version"_s,
            .delete_ = u"Delete"_s,
            .backToLibrary = u"← Library"_s,

            // banners and busy labels
            .damagedPackage = u"The package is damaged: {error}"_s,
            .updatedBanner = u"\"{name}\" updated from v{from} to v{to}"_s,
            .importedBanner = u"\"{name}\" imported (v{version})"_s,
            .importFailed = u"Import failed"_s,
            .downloadCancelled = u"Download cancelled"_s,
            .downloadFailed = u"Download failed"_s,
            .syncedToOffice = u"Synced to the office: {leads} leads, {events} events"_s,
            .updateCheckFailed = u"Update check failed (are you online?)"_s,
            .couldNotOpen = u"Could not open \"{name}\" — files may be damaged. Try re-importing the package."_s,
            .removedFromDevice = u"\"{name}\" removed from this device"_s,
            .importing = u"Importing {name}…"_s,
            .opening = u"Opening {name}…"_s,
            .removing = u"Removing {name}…"_s,
            .replacing = u"Replacing…"_s,
            .leadSuccess = u"Saved on this device — it will be sent to the office when back online."_s,

            // library dialogs
            .alreadyInstalledTitle = u"Already installed"_s,
            .updateAvailableTitle = u"Update available"_s,
            .olderVersionTitle = u"Older version"_s,
            .sameVersionBody = u"\"{name}\" v{version} is already in the library. Replace it with the imported copy?"_s,
            .differentVersionBody = u"\"{name}\" is installed as v{installed}; the file contains v{incoming}. Replace the installed copy?"_s,
            .keepInstalled = u"Keep installed"_s,
            .replace = u"Replace"_s,
            .downloadingProperty = u"Downloading property"_s,
            .ofWord = u"of"_s,
            .cancelDownload = u"Cancel download"_s,
            .savePropertyTitle = u"Save property for offline viewing?"_s,
            .willDownloadFrom = u"\"{name}\" will be downloaded from:"_s,
            .willDownloadFromNoName = u"A property will be downloaded from:"_s,
            .cancel = u"Cancel"_s,
            .downloadAndSave = u"Download & save"_s,
            .checkingForUpdates = u"Checking for updates…"_s,
            .upToDate = u"Up to date"_s,
            .updateAvailableV = u"Update available — v{version}"_s,
            .checkingName = u"Checking \"{name}\"…"_s,
            .latestVersionBody = u"\"{name}\" v{version} is the latest published version."_s,
            .installedAvailable = u"Installed: v{installed} · Available: v{available}"_s,
            .filesCount = u"{n} files"_s,
            .installedTag = u"installed"_s,
            .later = u"Later"_s,
            .updateNow = u"Update now"_s,
            .collectionFor = u"Collection for \"{name}\""_s,
            .collectionHelp = u"Type a collection name (e.g. \"Rentals\", \"Client Brell\") or pick an existing one. Leave empty to remove."_s,
            .collectionNameAria = u"Collection name"_s,
            .save = u"Save"_s,
            .removeTitle = u"Remove from this device?"_s,
            .removeBody = u"\"{name}\" and its offline files will be removed from this computer. The original .kavira file is not affected."_s,
            .remove = u"Remove"_s,

            // presentation mode
            .presentationAria = u"Presentation: {name}"_s,
            .slideCounter = u"{index} / {count}"_s,
            .exitPresentation = u"Exit presentation"_s,
            .escClose = u"✕ Esc"_s,
            .prevProperty = u"Previous property"_s,
            .nextProperty = u"Next property"_s,
            .openTourEnter = u"Open the tour (Enter)"_s,
            .presentationCaption = u"{floors} · {positions} — click the photo or press Enter to open the tour"_s,

            // not keys
            .unnamedProperty = u"property"_s,
            .coverUnreadable = u"The cover cannot be read."_s,
            .connectionFailed = u"The server could not be reached — check the connection and try again. ({detail})"_s,
            .connectionInterrupted = u"The connection broke off before the whole package arrived — try again. ({detail})"_s,
            .serverSilent = u"The server stopped answering — try again later. ({detail})"_s,
            .tooManyRedirects = u"The server redirected the download too many times. ({detail})"_s,
            .untrustedCertificate = u"The security certificate of {host} is not trusted, so nothing was downloaded from it. ({detail})"_s,
            .redirectRefused = u"The server redirected the download to a {scheme} address, which is not followed. ({detail})"_s,
            .noRoomForDownload = u"There is not enough free disk space for this download: it needs {size}, {available} are free."_s,
            .downloadTooLong = u"The server sent more than the {size} it announced, so the download was stopped."_s,
            .updateFailed = u"The update failed; the installed version is unchanged. {reason}"_s,
            .syncOffline = u"This computer is offline. The leads and view events will be sent when the connection returns."_s,
            .syncElsewhere = u"Another sync of this library is running, in another window or on the command line. Try again when it ends."_s,
            .viewerNotAnswering = u"Kavira Viewer is already running but does not answer. Close it and try again."_s,
        },
    };
    // A reference to the static, valid until the program ends.
    return table;
}

// The file name ".kavira" stands in Hebrew texts as an isolate (U+2066 …
// U+2069): bare, its full stop would join the Hebrew words before it and show
// after the name.
const LibraryStrings &hebrew()
{
    // Holds the same members as the English table. The singular floor and position labels hold no
    // {n}, and the back button's arrow points right to suit right-to-left reading; each table's
    // language toggle shows the other language's label.
    static const LibraryStrings table{
        .dir = u"rtl"_s,
        .direction = Qt::RightToLeft,
        .text = {
            // library screen
            .tagline = u"ספריית נכסים אופליין"_s,
            .onThisDevice = u"{size} במכשיר הזה"_s,
            .demoMode = u"— מצב הדגמה (דפדפן, ללא שמירה)"_s,
            .syncTooltip = u"לידים ואירועי צפייה שממתינים לשליחה למשרד"_s,
            .syncing = u"מסנכרנים…"_s,
            .pendingSync = u"⟳ {n} ממתינים לסנכרון"_s,
            .languageToggle = u"EN"_s,
            .languageToggleTitle = u"English"_s,
            .searchPlaceholder = u"חיפוש לפי שם או כתובת…"_s,
            .searchAria = u"חיפוש נכסים"_s,
            .filterByCollection = u"סינון לפי אוסף"_s,
            .allCollections = u"כל האוספים"_s,
            .presentTooltip = u"מצגת במסך מלא של הנכסים שברשימה (ניווט עם מקשי החצים)"_s,
            .presentButton = u"▶ מצגת"_s,
            .importButton = u"+ ייבוא \u2066.kavira\u2069"_s,
            .emptyNoProperties = u"עדיין אין נכסים. ייבאו קובץ \u2066.kavira\u2069 — או גררו אותו לחלון הזה."_s,
            .emptyNoMatch = u"אין נכסים שמתאימים לחיפוש."_s,
            .openTour = u"פתיחת הסיור"_s,
            .coverAlt = u"תמונת השער של {name}"_s,
            .floorsLabel = u"{n} קומות"_s,
            .floorsLabelOne = u"קומה אחת"_s,
            .positionsLabel = u"{n} עמדות"_s,
            .positionsLabelOne = u"עמדה אחת"_s,
            .importedOn = u"יובא ב-{date} · ✓ זמין אופליין"_s,
            .addToCollection = u"הוספה לאוסף…"_s,
            .open = u"פתיחה"_s,
            .checkUpdateTooltip = u"בדיקה אם פורסמה גרסה חדשה"_s,
            .delete_ = u"מחיקה"_s,
            .backToLibrary = u"→ לספרייה"_s,

            // banners and busy labels
            .damagedPackage = u"החבילה פגומה: {error}"_s,
            .updatedBanner = u"\"{name}\" עודכן מ-v{from} ל-v{to}"_s,
            .importedBanner = u"\"{name}\" יובא (v{version})"_s,
            .importFailed = u"הייבוא נכשל"_s,
            .downloadCancelled = u"ההורדה בוטלה"_s,
            .downloadFailed = u"ההורדה נכשלה"_s,
            .syncedToOffice = u"סונכרן למשרד: {leads} לידים, {events} אירועים"_s,
            .updateCheckFailed = u"בדיקת העדכון נכשלה (יש חיבור לאינטרנט?)"_s,
            .couldNotOpen = u"לא ניתן לפתוח את \"{name}\" — ייתכן שהקבצים פגומים. נסו לייבא את החבילה מחדש."_s,
            .removedFromDevice = u"\"{name}\" הוסר מהמכשיר הזה"_s,
            .importing = u"מייבאים את {name}…"_s,
            .opening = u"פותחים את {name}…"_s,
            .removing = u"מסירים את {name}…"_s,
            .replacing = u"מחליפים…"_s,
            .leadSuccess = u"נשמר במכשיר הזה — יישלח למשרד כשיהיה חיבור לאינטרנט."_s,

            // library dialogs
            .alreadyInstalledTitle = u"כבר מותקן"_s,
            .updateAvailableTitle = u"עדכון זמין"_s,
            .olderVersionTitle = u"גרסה ישנה יותר"_s,
            .sameVersionBody = u"\"{name}\" v{version} כבר נמצא בספרייה. להחליף אותו בעותק שיובא?"_s,
            .differentVersionBody = u"\"{name}\" מותקן בגרסה v{installed}; הקובץ מכיל את v{incoming}. להחליף את העותק המותקן?"_s,
            .keepInstalled = u"להשאיר את המותקן"_s,
            .replace = u"החלפה"_s,
            .downloadingProperty = u"מורידים נכס"_s,
            .ofWord = u"מתוך"_s,
            .cancelDownload = u"ביטול ההורדה"_s,
            .savePropertyTitle = u"לשמור את הנכס לצפייה אופליין?"_s,
            .willDownloadFrom = u"\"{name}\" יירד מהכתובת:"_s,
            .willDownloadFromNoName = u"נכס יירד מהכתובת:"_s,
            .cancel = u"ביטול"_s,
            .downloadAndSave = u"הורדה ושמירה"_s,
            .checkingForUpdates = u"בודקים אם יש עדכונים…"_s,
            .upToDate = u"מעודכן"_s,
            .updateAvailableV = u"עדכון זמין — v{version}"_s,
            .checkingName = u"בודקים את \"{name}\"…"_s,
            .latestVersionBody = u"\"{name}\" v{version} היא הגרסה האחרונה שפורסמה."_s,
            .installedAvailable = u"מותקנת: v{installed} · זמינה: v{available}"_s,
            .filesCount = u"{n} קבצים"_s,
            .installedTag = u"מותקנת"_s,
            .later = u"אחר כך"_s,
            .updateNow = u"עדכון עכשיו"_s,
            .collectionFor = u"אוסף עבור \"{name}\""_s,
            .collectionHelp = u"הקלידו שם אוסף (למשל \"השכרה\", \"לקוח ברל\") או בחרו אוסף קיים. השאירו ריק כדי להסיר."_s,
            .collectionNameAria = u"שם האוסף"_s,
            .save = u"שמירה"_s,
            .removeTitle = u"להסיר מהמכשיר הזה?"_s,
            .removeBody = u"\"{name}\" והקבצים האופליין שלו יוסרו מהמחשב הזה. קובץ ה-\u2066.kavira\u2069 המקורי לא יימחק."_s,
            .remove = u"הסרה"_s,

            // presentation mode
            .presentationAria = u"מצגת: {name}"_s,
            .slideCounter = u"{index} / {count}"_s,
            .exitPresentation = u"יציאה מהמצגת"_s,
            .escClose = u"✕ Esc"_s,
            .prevProperty = u"הנכס הקודם"_s,
            .nextProperty = u"הנכס הבא"_s,
            .openTourEnter = u"פתיחת הסיור (Enter)"_s,
            .presentationCaption = u"{floors} · {positions} — לחצו על התמונה או הקישו Enter כדי לפתוח את הסיור"_s,

            // not keys
            .unnamedProperty = u"property"_s,
            .coverUnreadable = u"לא ניתן לקרוא את תמונת השער."_s,
            .connectionFailed = u"לא ניתן להתחבר לשרת — בדקו את החיבור ונסו שוב. ({detail})"_s,
            .connectionInterrupted = u"החיבור נקטע לפני שהחבילה התקבלה במלואה — נסו שוב. ({detail})"_s,
            .serverSilent = u"השרת הפסיק להגיב — נסו שוב מאוחר יותר. ({detail})"_s,
            .tooManyRedirects = u"השרת הפנה את ההורדה יותר מדי פעמים. ({detail})"_s,
            .untrustedCertificate = u"תעודת האבטחה של {host} אינה מהימנה, ולכן לא הורד ממנו דבר. ({detail})"_s,
            .redirectRefused = u"השרת הפנה את ההורדה לכתובת מסוג {scheme}, והפניה כזאת אינה מתקבלת. ({detail})"_s,
            .noRoomForDownload = u"אין בדיסק די מקום פנוי להורדה הזאת: נדרשים {size}, ופנויים {available}."_s,
            .downloadTooLong = u"השרת שלח יותר מ־{size}, הגודל שעליו הודיע, ולכן ההורדה הופסקה."_s,
            .updateFailed = u"העדכון נכשל; הגרסה המותקנת לא השתנתה. {reason}"_s,
            .syncOffline = u"המחשב לא מחובר לרשת. הלידים ואירועי הצפייה יישלחו כשהחיבור יחזור."_s,
            .syncElsewhere = u"סנכרון אחר של הספרייה הזו כבר פועל, בחלון אחר או בשורת הפקודה. נסו שוב כשיסתיים."_s,
            .viewerNotAnswering = u"התוכנה \u2066Kavira Viewer\u2069 כבר פועלת אבל לא מגיבה. סגרו אותה ונסו שוב."_s,
        },
    };
    // Like english(), one table shared by every caller.
    return table;
}

} // namespace

QString LibraryStrings::onThisDevice(const QString &size) const
{
    // Takes a size already formatted, such as "2.9 MB", giving "2.9 MB on this device"; bytes must
    // go through formatSize first.
    return fillArguments(text.onThisDevice, {{u"size", size}});
}

QString LibraryStrings::pendingSync(qint64 n) const
{
    // pendingSync(3) gives "⟳ 3 pending sync" in English; the count is not checked, so 0 reads "⟳
    // 0 pending sync".
    return fillArguments(text.pendingSync, {{u"n", digits(n)}});
}

QString LibraryStrings::coverAlt(const QString &name) const
{
    // The name is inserted as given: coverAlt("Loft") gives "Cover of Loft".
    return fillArguments(text.coverAlt, {{u"name", name}});
}

QString LibraryStrings::floorsLabel(qint64 n) const
{
    // Only exactly 1 takes the singular text: 1 gives "1 floor", while 0 and negative counts take
    // the plural, e.g. "0 floors".
    return fillArguments(n == 1 ? text.floorsLabelOne : text.floorsLabel, {{u"n", digits(n)}});
}

QString LibraryStrings::positionsLabel(qint64 n) const
{
    // Same rule as floorsLabel: 1 gives "1 position", 12 gives "12 positions".
    return fillArguments(n == 1 ? text.positionsLabelOne : text.positionsLabel, {{u"n", digits(n)}});
}

QString LibraryStrings::importedOn(const QString &date) const
{
    // The date arrives as finished text; nothing here formats or localizes it.
    return fillArguments(text.importedOn, {{u"date", date}});
}

QString LibraryStrings::damagedPackage(const QString &error) const
{
    // The error text follows the colon unchanged, e.g. "The package is damaged: bad manifest".
    return fillArguments(text.damagedPackage, {{u"error", error}});
}

QString LibraryStrings::updatedBanner(const QString &name, const QString &from, const QString &to) const
{
    // Versions are text and the template adds the "v": ("Loft", "2", "3") gives ""Loft" updated
    // from v2 to v3", so callers pass bare version numbers.
    return fillArguments(text.updatedBanner, {{u"name", name}, {u"from", from}, {u"to", to}});
}

QString LibraryStrings::importedBanner(const QString &name, const QString &version) const
{
    // Like updatedBanner: the version is passed without its "v", and the template supplies the
    // quotes around the name.
    return fillArguments(text.importedBanner, {{u"name", name}, {u"version", version}});
}

QString LibraryStrings::syncedToOffice(qint64 leads, qint64 events) const
{
    // No singular form here: syncedToOffice(1, 0) reads "1 leads, 0 events".
    return fillArguments(text.syncedToOffice, {{u"leads", digits(leads)}, {u"events", digits(events)}});
}

QString LibraryStrings::couldNotOpen(const QString &name) const
{
    // The template puts the name in quotes, so callers pass it bare.
    return fillArguments(text.couldNotOpen, {{u"name", name}});
}

QString LibraryStrings::removedFromDevice(const QString &name) const
{
    // Like couldNotOpen, the quotes come from the template.
    return fillArguments(text.removedFromDevice, {{u"name", name}});
}

QString LibraryStrings::importing(const QString &name) const
{
    // Unlike the banners, the busy labels add no quotes: importing("Loft") gives "Importing
    // Loft…".
    return fillArguments(text.importing, {{u"name", name}});
}

QString LibraryStrings::opening(const QString &name) const
{
    // No quotes either: opening("Loft") gives "Opening Loft…".
    return fillArguments(text.opening, {{u"name", name}});
}

QString LibraryStrings::removing(const QString &name) const
{
    // Same shape: removing("Loft") gives "Removing Loft…".
    return fillArguments(text.removing, {{u"name", name}});
}

QString LibraryStrings::sameVersionBody(const QString &name, const QString &version) const
{
    // For an incoming copy whose version matches the installed one: ("Loft", "3") asks whether to
    // replace "Loft" v3 already in the library.
    return fillArguments(text.sameVersionBody, {{u"name", name}, {u"version", version}});
}

QString LibraryStrings::differentVersionBody(const QString &name, const QString &installed,
                                             const QString &incoming) const
{
    // The installed version comes before the incoming one; swapping the arguments would swap them
    // in the sentence.
    return fillArguments(text.differentVersionBody,
                            {{u"name", name}, {u"installed", installed}, {u"incoming", incoming}});
}

QString LibraryStrings::willDownloadFrom(const QString &name) const
{
    // Only an empty name picks the text without a name; a name of spaces alone is not empty and
    // goes into the quoted template.
    if (name.isEmpty())
        return text.willDownloadFromNoName;
    return fillArguments(text.willDownloadFrom, {{u"name", name}});
}

QString LibraryStrings::updateAvailableV(const QString &version) const
{
    // updateAvailableV("4") gives "Update available — v4".
    return fillArguments(text.updateAvailableV, {{u"version", version}});
}

QString LibraryStrings::checkingName(const QString &name) const
{
    // Unlike importing, this busy label quotes the name: "Checking "Loft"…".
    return fillArguments(text.checkingName, {{u"name", name}});
}

QString LibraryStrings::latestVersionBody(const QString &name, const QString &version) const
{
    // Both values are decorated by the template: ("Loft", "3") gives ""Loft" v3 is the latest
    // published version."
    return fillArguments(text.latestVersionBody, {{u"name", name}, {u"version", version}});
}

QString LibraryStrings::installedAvailable(const QString &installed, const QString &available) const
{
    // Installed first, then available, each prefixed with "v" by the template.
    return fillArguments(text.installedAvailable, {{u"installed", installed}, {u"available", available}});
}

QString LibraryStrings::filesCount(qint64 n) const
{
    // Plural in every case: filesCount(1) gives "1 files".
    return fillArguments(text.filesCount, {{u"n", digits(n)}});
}

QString LibraryStrings::collectionFor(const QString &name) const
{
    // The dialog title quotes the name: collectionFor("Loft") gives "Collection for "Loft"".
    return fillArguments(text.collectionFor, {{u"name", name}});
}

QString LibraryStrings::removeBody(const QString &name) const
{
    // Fills only the property name; the rest of the sentence is fixed.
    return fillArguments(text.removeBody, {{u"name", name}});
}

QString LibraryStrings::presentationAria(const QString &name) const
{
    // presentationAria("Loft") gives "Presentation: Loft".
    return fillArguments(text.presentationAria, {{u"name", name}});
}

QString LibraryStrings::slideCounter(qint64 index, qint64 count) const
{
    // Both numbers are printed as given, so whether the first slide is 0 or 1 is up to the caller:
    // (1, 5) gives "1 / 5".
    return fillArguments(text.slideCounter, {{u"index", digits(index)}, {u"count", digits(count)}});
}

QString LibraryStrings::downloadSizes(qint64 received, qint64 total) const
{
    // A total of 0 or less means the length is unknown, so only the received size shows: 512 bytes
    // gives "1 KB…", since formatSize rounds halves up.
    if (total <= 0)
        return fillArguments(u"{received}…", {{u"received", formatSize(received)}});
    // Rounded to the nearest whole percent, with no cap: receiving twice the total reads 200%, and
    // 524,288 of 1,048,576 bytes gives 50.
    const QString percent = digits(qRound64(double(received) * 100.0 / double(total))) + u'%';
    // The template is built here around the table's word for "of", so both languages share the
    // order; 524,288 of 1,048,576 bytes reads "512 KB of 1.0 MB (50%)".
    return fillArguments(u"{received} "_s + text.ofWord + u" {total} ({percent})"_s,
                         {{u"received", formatSize(received)}, {u"total", formatSize(total)}, {u"percent", percent}});
}

QString LibraryStrings::connectionFailed(const QString &detail) const
{
    // The detail lands in parentheses after the sentence.
    return fillArguments(text.connectionFailed, {{u"detail", detail}});
}

QString LibraryStrings::connectionInterrupted(const QString &detail) const
{
    // Same shape as connectionFailed, for a transfer that broke off partway.
    return fillArguments(text.connectionInterrupted, {{u"detail", detail}});
}

QString LibraryStrings::serverSilent(const QString &detail) const
{
    return fillArguments(text.serverSilent, {{u"detail", detail}});
}

QString LibraryStrings::tooManyRedirects(const QString &detail) const
{
    return fillArguments(text.tooManyRedirects, {{u"detail", detail}});
}

QString LibraryStrings::untrustedCertificate(const QString &host, const QString &detail) const
{
    // The host names the server inside the sentence; the detail follows in parentheses.
    return fillArguments(text.untrustedCertificate, {{u"host", host}, {u"detail", detail}});
}

QString LibraryStrings::redirectRefused(const QString &scheme, const QString &detail) const
{
    // The scheme is inserted bare, so "http" reads "to a http address".
    return fillArguments(text.redirectRefused, {{u"scheme", scheme}, {u"detail", detail}});
}

QString LibraryStrings::noRoomForDownload(qint64 size, qint64 available) const
{
    // Both byte counts go through formatSize: 3,000,000 bytes reads "2.9 MB", and 700,000 bytes
    // reads "684 KB".
    return fillArguments(text.noRoomForDownload, {{u"size", formatSize(size)}, {u"available", formatSize(available)}});
}

QString LibraryStrings::downloadTooLong(qint64 size) const
{
    // The size is the one the server announced, in bytes, shown through formatSize.
    return fillArguments(text.downloadTooLong, {{u"size", formatSize(size)}});
}

QString LibraryStrings::updateFailed(const QString &reason) const
{
    // The reason follows the fixed first sentence after one space, so it should read as a sentence
    // of its own.
    return fillArguments(text.updateFailed, {{u"reason", reason}});
}

QString LibraryStrings::presentationCaption(qint64 floors, qint64 positions) const
{
    // Each count goes through its label first, so the singular rule applies inside: (1, 12) gives
    // "1 floor · 12 positions — click the photo…".
    return fillArguments(text.presentationCaption,
                            {{u"floors", floorsLabel(floors)}, {u"positions", positionsLabel(positions)}});
}

QVariantMap LibraryStrings::textMap() const
{
    // Reads every property that LibraryTexts declares to its meta-object out of `text`, one map
    // entry per text.
    QVariantMap map = gadgetTexts(LibraryTexts::staticMetaObject, &text);
    // dir is added by hand as "ltr" or "rtl"; direction, the Qt enum, is not in the map.
    map.insert(u"dir"_s, dir);
    return map;
}

const LibraryStrings &libraryStrings(QStringView language)
{
    // Only exactly "he" gives Hebrew; "he-IL", "HE" or an empty view give English, so callers pass
    // a language from chooseLanguage, not a system tag.
    return language == u"he" ? hebrew() : english();
}

} // namespace kavira
