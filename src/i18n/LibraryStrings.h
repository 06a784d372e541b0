#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QVariantMap>

namespace kavira {

// Every text of the library screen, its banners and busy labels, its dialogs
// and the presentation, exactly as the language gives it: placeholders such as
// {name} stand in the text and are filled by the functions of LibraryStrings.
// Each text is a property named by its key, so the table can be listed and
// handed to QML whole; `delete` is a C++ keyword, so that member is `delete_`.
// A text with a second form keeps it in the member after it (the form for a
// count of 1, or the form for a missing name); that form is not a key of its own.
struct LibraryTexts {
    Q_GADGET
public:
    // library screen
    Q_PROPERTY(QString tagline MEMBER tagline CONSTANT)
    QString tagline;
    Q_PROPERTY(QString onThisDevice MEMBER onThisDevice CONSTANT)
    QString onThisDevice;
    Q_PROPERTY(QString demoMode MEMBER demoMode CONSTANT)
    QString demoMode;
    Q_PROPERTY(QString syncTooltip MEMBER syncTooltip CONSTANT)
    QString syncTooltip;
    Q_PROPERTY(QString syncing MEMBER syncing CONSTANT)
    QString syncing;
    Q_PROPERTY(QString pendingSync MEMBER pendingSync CONSTANT)
    QString pendingSync;
    Q_PROPERTY(QString languageToggle MEMBER languageToggle CONSTANT)
    QString languageToggle;
    Q_PROPERTY(QString languageToggleTitle MEMBER languageToggleTitle CONSTANT)
    QString languageToggleTitle;
    Q_PROPERTY(QString searchPlaceholder MEMBER searchPlaceholder CONSTANT)
    QString searchPlaceholder;
    Q_PROPERTY(QString searchAria MEMBER searchAria CONSTANT)
    QString searchAria;
    Q_PROPERTY(QString filterByCollection MEMBER filterByCollection CONSTANT)
    QString filterByCollection;
    Q_PROPERTY(QString allCollections MEMBER allCollections CONSTANT)
    QString allCollections;
    Q_PROPERTY(QString presentTooltip MEMBER presentTooltip CONSTANT)
    QString presentTooltip;
    Q_PROPERTY(QString presentButton MEMBER presentButton CONSTANT)
    QString presentButton;
    Q_PROPERTY(QString importButton MEMBER importButton CONSTANT)
    QString importButton;
    Q_PROPERTY(QString emptyNoProperties MEMBER emptyNoProperties CONSTANT)
    QString emptyNoProperties;
    Q_PROPERTY(QString emptyNoMatch MEMBER emptyNoMatch CONSTANT)
    QString emptyNoMatch;
    Q_PROPERTY(QString openTour MEMBER openTour CONSTANT)
    QString openTour;
    Q_PROPERTY(QString coverAlt MEMBER coverAlt CONSTANT)
    QString coverAlt;
    Q_PROPERTY(QString floorsLabel MEMBER floorsLabel CONSTANT)
    QString floorsLabel; // every count but 1
    QString floorsLabelOne;
    Q_PROPERTY(QString positionsLabel MEMBER positionsLabel CONSTANT)
    QString positionsLabel; // every count but 1
    QString positionsLabelOne;
    Q_PROPERTY(QString importedOn MEMBER importedOn CONSTANT)
    QString importedOn;
    Q_PROPERTY(QString addToCollection MEMBER addToCollection CONSTANT)
    QString addToCollection;
    Q_PROPERTY(QString open MEMBER open CONSTANT)
    QString open;
    Q_PROPERTY(QString checkUpdateTooltip MEMBER checkUpdateTooltip CONSTANT)
    QString checkUpdateTooltip;
    Q_PROPERTY(QString delete MEMBER delete_ CONSTANT)
    QString delete_;
    Q_PROPERTY(QString backToLibrary MEMBER backToLibrary CONSTANT)
    QString backToLibrary;

    // banners and busy labels
    Q_PROPERTY(QString damagedPackage MEMBER damagedPackage CONSTANT)
    QString damagedPackage;
    Q_PROPERTY(QString updatedBanner MEMBER updatedBanner CONSTANT)
    QString updatedBanner;
    Q_PROPERTY(QString importedBanner MEMBER importedBanner CONSTANT)
    QString importedBanner;
    Q_PROPERTY(QString importFailed MEMBER importFailed CONSTANT)
    QString importFailed;
    Q_PROPERTY(QString downloadCancelled MEMBER downloadCancelled CONSTANT)
    QString downloadCancelled;
    Q_PROPERTY(QString downloadFailed MEMBER downloadFailed CONSTANT)
    QString downloadFailed;
    Q_PROPERTY(QString syncedToOffice MEMBER syncedToOffice CONSTANT)
    QString syncedToOffice;
    Q_PROPERTY(QString updateCheckFailed MEMBER updateCheckFailed CONSTANT)
    QString updateCheckFailed;
    Q_PROPERTY(QString couldNotOpen MEMBER couldNotOpen CONSTANT)
    QString couldNotOpen;
    Q_PROPERTY(QString removedFromDevice MEMBER removedFromDevice CONSTANT)
    QString removedFromDevice;
    Q_PROPERTY(QString importing MEMBER importing CONSTANT)
    QString importing;
    Q_PROPERTY(QString opening MEMBER opening CONSTANT)
    QString opening;
    Q_PROPERTY(QString removing MEMBER removing CONSTANT)
    QString removing;
    Q_PROPERTY(QString replacing MEMBER replacing CONSTANT)
    QString replacing;
    Q_PROPERTY(QString leadSuccess MEMBER leadSuccess CONSTANT)
    QString leadSuccess;

    // library dialogs
    Q_PROPERTY(QString alreadyInstalledTitle MEMBER alreadyInstalledTitle CONSTANT)
    QString alreadyInstalledTitle;
    Q_PROPERTY(QString updateAvailableTitle MEMBER updateAvailableTitle CONSTANT)
    QString updateAvailableTitle;
    Q_PROPERTY(QString olderVersionTitle MEMBER olderVersionTitle CONSTANT)
    QString olderVersionTitle;
    Q_PROPERTY(QString sameVersionBody MEMBER sameVersionBody CONSTANT)
    QString sameVersionBody;
    Q_PROPERTY(QString differentVersionBody MEMBER differentVersionBody CONSTANT)
    QString differentVersionBody;
    Q_PROPERTY(QString keepInstalled MEMBER keepInstalled CONSTANT)
    QString keepInstalled;
    Q_PROPERTY(QString replace MEMBER replace CONSTANT)
    QString replace;
    Q_PROPERTY(QString downloadingProperty MEMBER downloadingProperty CONSTANT)
    QString downloadingProperty;
    Q_PROPERTY(QString ofWord MEMBER ofWord CONSTANT)
    QString ofWord;
    Q_PROPERTY(QString cancelDownload MEMBER cancelDownload CONSTANT)
    QString cancelDownload;
    Q_PROPERTY(QString savePropertyTitle MEMBER savePropertyTitle CONSTANT)
    QString savePropertyTitle;
    Q_PROPERTY(QString willDownloadFrom MEMBER willDownloadFrom CONSTANT)
    QString willDownloadFrom;
    QString willDownloadFromNoName; // no name, no placeholder
    Q_PROPERTY(QString cancel MEMBER cancel CONSTANT)
    QString cancel;
    Q_PROPERTY(QString downloadAndSave MEMBER downloadAndSave CONSTANT)
    QString downloadAndSave;
    Q_PROPERTY(QString checkingForUpdates MEMBER checkingForUpdates CONSTANT)
    QString checkingForUpdates;
    Q_PROPERTY(QString upToDate MEMBER upToDate CONSTANT)
    QString upToDate;
    Q_PROPERTY(QString updateAvailableV MEMBER updateAvailableV CONSTANT)
    QString updateAvailableV;
    Q_PROPERTY(QString checkingName MEMBER checkingName CONSTANT)
    QString checkingName;
    Q_PROPERTY(QString latestVersionBody MEMBER latestVersionBody CONSTANT)
    QString latestVersionBody;
    Q_PROPERTY(QString installedAvailable MEMBER installedAvailable CONSTANT)
    QString installedAvailable;
    Q_PROPERTY(QString filesCount MEMBER filesCount CONSTANT)
    QString filesCount;
    Q_PROPERTY(QString installedTag MEMBER installedTag CONSTANT)
    QString installedTag;
    Q_PROPERTY(QString later MEMBER later CONSTANT)
    QString later;
    Q_PROPERTY(QString updateNow MEMBER updateNow CONSTANT)
    QString updateNow;
    Q_PROPERTY(QString collectionFor MEMBER collectionFor CONSTANT)
    QString collectionFor;
    Q_PROPERTY(QString collectionHelp MEMBER collectionHelp CONSTANT)
    QString collectionHelp;
    Q_PROPERTY(QString collectionNameAria MEMBER collectionNameAria CONSTANT)
    QString collectionNameAria;
    Q_PROPERTY(QString save MEMBER save CONSTANT)
    QString save;
    Q_PROPERTY(QString removeTitle MEMBER removeTitle CONSTANT)
    QString removeTitle;
    Q_PROPERTY(QString removeBody MEMBER removeBody CONSTANT)
    QString removeBody;
    Q_PROPERTY(QString remove MEMBER remove CONSTANT)
    QString remove;

    // presentation mode
    Q_PROPERTY(QString presentationAria MEMBER presentationAria CONSTANT)
    QString presentationAria;
    Q_PROPERTY(QString slideCounter MEMBER slideCounter CONSTANT)
    QString slideCounter;
    Q_PROPERTY(QString exitPresentation MEMBER exitPresentation CONSTANT)
    QString exitPresentation;
    Q_PROPERTY(QString escClose MEMBER escClose CONSTANT)
    QString escClose;
    Q_PROPERTY(QString prevProperty MEMBER prevProperty CONSTANT)
    QString prevProperty;
    Q_PROPERTY(QString nextProperty MEMBER nextProperty CONSTANT)
    QString nextProperty;
    Q_PROPERTY(QString openTourEnter MEMBER openTourEnter CONSTANT)
    QString openTourEnter;
    Q_PROPERTY(QString presentationCaption MEMBER presentationCaption CONSTANT)
    QString presentationCaption;

    // Shown but not keys of the table: QML never asks for them by name.
    // The label of a download whose link names no property: the one word
    // "property" in both languages.
    QString unnamedProperty;
    // Why a card shows the house where its cover should be.
    QString coverUnreadable;
    // A request that got no usable answer, by its cause, in the
    // application's words; {detail} is the English text of the failure.
    // The server could not be reached (refused, no such host, TLS).
    QString connectionFailed;
    // The connection broke off, or the body ended before its announced length.
    QString connectionInterrupted;
    // Nothing arrived for the stall limit.
    QString serverSilent;
    QString tooManyRedirects;
    // {host}: whose certificate was refused.
    QString untrustedCertificate;
    // {scheme}: of the address the server redirected to.
    QString redirectRefused;
    // A download whose announced {size} is more than the disk's {available}.
    QString noRoomForDownload;
    // A server that sent more than the {size} it announced.
    QString downloadTooLong;
    // An update that failed: the installed copy stays as it was.
    QString updateFailed;
    // Why a click on the pending-sync badge sends nothing: the machine is
    // offline, or another process (a second viewer, `kavira sync`) is
    // syncing the same library.
    QString syncOffline;
    QString syncElsewhere;
    // A second start that could not hand its command line to the running
    // viewer, which does not answer; printed on the error output, as that
    // process has no window.
    QString viewerNotAnswering;
};

// The library string table of one language.
struct LibraryStrings {
    QString dir; // "ltr" or "rtl"
    // the same, for C++ to keep with a text composed in this language
    Qt::LayoutDirection direction = Qt::LeftToRight;
    LibraryTexts text;

    // The texts built from arguments. Counts are written as plain digits.
    QString onThisDevice(const QString &size) const;
    QString pendingSync(qint64 n) const;
    QString coverAlt(const QString &name) const;
    QString floorsLabel(qint64 n) const;
    QString positionsLabel(qint64 n) const;
    QString importedOn(const QString &date) const;
    QString damagedPackage(const QString &error) const;
    QString updatedBanner(const QString &name, const QString &from, const QString &to) const;
    QString importedBanner(const QString &name, const QString &version) const;
    QString syncedToOffice(qint64 leads, qint64 events) const;
    QString couldNotOpen(const QString &name) const;
    QString removedFromDevice(const QString &name) const;
    QString importing(const QString &name) const;
    QString opening(const QString &name) const;
    QString removing(const QString &name) const;
    QString sameVersionBody(const QString &name, const QString &version) const;
    QString differentVersionBody(const QString &name, const QString &installed, const QString &incoming) const;
    // The form without a name when `name` is null or empty.
    QString willDownloadFrom(const QString &name) const;
    QString updateAvailableV(const QString &version) const;
    QString checkingName(const QString &name) const;
    QString latestVersionBody(const QString &name, const QString &version) const;
    QString installedAvailable(const QString &installed, const QString &available) const;
    QString filesCount(qint64 n) const;
    QString collectionFor(const QString &name) const;
    QString removeBody(const QString &name) const;
    QString presentationAria(const QString &name) const;
    QString slideCounter(qint64 index, qint64 count) const;
    // The sizes line of a download: "{received} of {total} ({percent}%)",
    // or the received size and "…" while the total is unknown (0 or less).
    QString downloadSizes(qint64 received, qint64 total) const;
    QString connectionFailed(const QString &detail) const;
    QString connectionInterrupted(const QString &detail) const;
    QString serverSilent(const QString &detail) const;
    QString tooManyRedirects(const QString &detail) const;
    QString untrustedCertificate(const QString &host, const QString &detail) const;
    QString redirectRefused(const QString &scheme, const QString &detail) const;
    // Sizes in bytes, shown with formatSize.
    QString noRoomForDownload(qint64 size, qint64 available) const;
    QString downloadTooLong(qint64 size) const;
    QString updateFailed(const QString &reason) const;
    // floorsLabel and positionsLabel of this same language, joined.
    QString presentationCaption(qint64 floors, qint64 positions) const;

    // `dir` and every text by key, placeholders unfilled: what QML binds to.
    QVariantMap textMap() const;
};

// The table of a language code: "he" gives Hebrew, any other code English.
const LibraryStrings &libraryStrings(QStringView language);

} // namespace kavira
