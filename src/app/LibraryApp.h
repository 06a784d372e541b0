#pragma once

#include "app/DiagnosticLog.h"
#include "app/LibraryState.h"
#include "app/PropertyCards.h"
#include "i18n/LibraryStrings.h"
#include "library/PlatformProvider.h"
#include "sync/SyncRunner.h"
#include "viewer/TourViewer.h"
#include "viewer/geometry/LeadSubmission.h"
#include "viewer/geometry/TourEvent.h"

#include <QObject>
#include <QSettings>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

class QQuickImageProvider;

namespace kavira {

class HostServices;

// The root of the user interface: it owns the one Platform of the run and
// every piece of state the screens show (LibraryState), and runs the
// operations behind their controls. The logic is plain C++ that tests drive
// without a window; QML (LibraryRoot.qml) only binds to the properties below
// and calls the *Clicked functions, which start the operations.
class LibraryApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The host makes the one LibraryApp of the run.")

    // every fixed text of the current language by key, and `dir`
    Q_PROPERTY(QVariantMap strings READ strings NOTIFY localeChanged)
    // tagline, then the library's size and the demo note where they apply
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)

    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString collectionFilter READ collectionFilter WRITE setCollectionFilter NOTIFY collectionFilterChanged)
    // The selector's choices after "all collections": the collection names,
    // and the chosen collection while it is chosen even when no property is
    // left in it, so the user can always choose all collections again. No
    // choice: no selector.
    Q_PROPERTY(QStringList collectionChoices READ collectionChoices NOTIFY collectionChoicesChanged)
    Q_PROPERTY(kavira::PropertyCards *cards READ cards CONSTANT)
    // emptyNoProperties or emptyNoMatch, for when no card is shown
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)
    // Whether a shown card has an address line; the grid's rows make room for one.
    Q_PROPERTY(bool anyAddressShown READ anyAddressShown NOTIFY cardsChanged)

    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(QString busyLabel READ busyLabel NOTIFY busyChanged)
    Q_PROPERTY(QString bannerKind READ bannerKind NOTIFY bannerChanged) // "", "ok" or "error"
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY bannerChanged)

    Q_PROPERTY(QString screen READ screenName NOTIFY screenChanged) // "library" or "viewer"
    Q_PROPERTY(QString viewedName READ viewedName NOTIFY screenChanged)
    // the open tour's viewer while the viewer screen shows, else null
    Q_PROPERTY(kavira::TourViewer *viewer READ viewer NOTIFY screenChanged)

    Q_PROPERTY(int pendingSyncCount READ pendingSyncCount NOTIFY syncChanged)
    Q_PROPERTY(bool syncing READ isSyncing NOTIFY syncChanged)
    Q_PROPERTY(QString syncBadgeText READ syncBadgeText NOTIFY syncChanged)
    Q_PROPERTY(bool downloading READ isDownloading NOTIFY downloadChanged)

    // The dialogs and the presentation. Their texts are composed here in the
    // current language; QML shows them and reports the clicks below.
    Q_PROPERTY(QStringList collectionNames READ collectionNames NOTIFY collectionChoicesChanged)
    Q_PROPERTY(bool confirmationOpen READ isConfirmationOpen NOTIFY dialogsChanged)
    Q_PROPERTY(QString confirmationTitle READ confirmationTitle NOTIFY dialogsChanged)
    Q_PROPERTY(QString confirmationBody READ confirmationBody NOTIFY dialogsChanged)
    Q_PROPERTY(bool collectionEditorOpen READ isCollectionEditorOpen NOTIFY dialogsChanged)
    Q_PROPERTY(QString collectionEditorTitle READ collectionEditorTitle NOTIFY dialogsChanged)
    // what the editor's field holds when it opens
    Q_PROPERTY(QString collectionEditorText READ collectionEditorText NOTIFY dialogsChanged)
    Q_PROPERTY(bool removalOpen READ isRemovalOpen NOTIFY dialogsChanged)
    Q_PROPERTY(QString removalBody READ removalBody NOTIFY dialogsChanged)
    Q_PROPERTY(bool presenting READ isPresenting NOTIFY presentationChanged)
    // whether a property is at the presentation's index (the list may have
    // shrunk under it); the slide* texts are empty while none is
    Q_PROPERTY(bool slideShown READ isSlideShown NOTIFY slideChanged)
    Q_PROPERTY(QString slideCounter READ slideCounter NOTIFY slideChanged)
    Q_PROPERTY(QString slideName READ slideName NOTIFY slideChanged)
    Q_PROPERTY(QString slideAddress READ slideAddress NOTIFY slideChanged)
    Q_PROPERTY(QString slideCaption READ slideCaption NOTIFY slideChanged)
    Q_PROPERTY(QString slideCoverSource READ slideCoverSource NOTIFY slideChanged) // empty: no cover
    Q_PROPERTY(QString presentationName READ presentationName NOTIFY slideChanged)

public:
    struct Setup {
        // The machine's services; their data directory also holds logs/.
        std::shared_ptr<HostServices> services;
        // Everything in memory: the demo store, no log, no stored language.
        bool demoMode = false;
        // Where the language choice is kept between runs.
        std::shared_ptr<QSettings> preferences;
        // The operating system's user-interface language tag ("he-IL").
        QString systemLanguageTag;
        // Where a tour's links and documents go; outlives the application.
        ExternalOpener *opener = nullptr;
        // How often the office sync runs by itself.
        std::chrono::milliseconds syncInterval{180'000};
    };

    explicit LibraryApp(Setup setup, QObject *parent = nullptr);
    ~LibraryApp() override;

    const LibraryState &state() const { return m_state; }
    const QList<PropertyRecord> &filteredProperties() const { return m_cards.records(); }
    const LibraryStrings &currentStrings() const;
    QString logFilePath() const { return m_log.filePath(); }
    // Serves the cards' covers to the QML engine, which takes ownership.
    QQuickImageProvider *createCoverProvider() const;

    // Start-up: obtains the Platform, starts the office sync's schedule,
    // lists the library and subscribes to file drops; completes when the
    // first sync has ended too. Without a Platform the screen stays empty
    // and every operation that needs one does nothing.
    QCoro::Task<> start();

    // Lists the library again, then asks for every cover's locator. Fails
    // when the listing fails; a cover that cannot be found is left out.
    QCoro::Task<> refreshLibrary();
    // What the screen does with an import's outcome (banner, confirmation,
    // listing again).
    QCoro::Task<> showImportOutcome(ImportOutcome outcome);
    // Imports package bytes under a display name; its failures end in the banner.
    QCoro::Task<> importFile(QByteArray bytes, QString name);
    QCoro::Task<> importFromDialog();
    // The demo store's import entry: does what importFile does, in demo mode only.
    QCoro::Task<> demoImport(QByteArray bytes, QString name);
    // Assembles the tour and shows it; a failure is logged and shown in the banner.
    QCoro::Task<> openProperty(PropertyRecord record);
    // Removes the property waiting in removeTarget.
    QCoro::Task<> removeProperty();

    // What the tour viewer of a property reports. An event is stored with
    // this run's session id; a failure to store it is ignored.
    QCoro::Task<> recordEvent(QString projectId, TourEvent event);
    // Stores the lead and its "lead-submitted" event; fails when either
    // cannot be stored, which the lead form shows.
    QCoro::Task<> submitLead(QString projectId, LeadSubmission lead);
    // Counts the leads and events not yet sent to the office.
    QCoro::Task<> refreshPendingCount();

    QVariantMap strings() const;
    QString locale() const { return m_state.locale; }
    bool isDemoMode() const;
    QString subtitle() const;
    QString searchText() const { return m_state.searchText; }
    void setSearchText(const QString &text);
    QString collectionFilter() const { return m_state.collectionFilter; }
    void setCollectionFilter(const QString &collection);
    QStringList collectionNames() const { return m_collectionNames; }
    QStringList collectionChoices() const;
    qint64 librarySize() const { return m_librarySize; }
    PropertyCards *cards() { return &m_cards; }
    QString emptyText() const;
    bool anyAddressShown() const;
    bool isBusy() const { return m_state.busyLabel.has_value(); }
    QString busyLabel() const { return m_state.busyLabel.value_or(QString()); }
    QString bannerKind() const;
    QString bannerText() const;
    QString screenName() const;
    QString viewedName() const;
    TourViewer *viewer() const { return m_viewer.get(); }
    int pendingSyncCount() const { return int(m_state.pendingSyncCount); }
    bool isSyncing() const { return m_state.syncing; }
    QString syncBadgeText() const;
    bool isDownloading() const { return m_state.download.has_value(); }
    int presentationIndex() const { return m_state.presentationIndex.value_or(-1); } // -1: not presenting

    // The controls of the screens.
    Q_INVOKABLE void languageClicked();
    Q_INVOKABLE void importClicked();
    Q_INVOKABLE void presentClicked();
    Q_INVOKABLE void coverClicked(const QString &projectId);
    Q_INVOKABLE void openClicked(const QString &projectId);
    Q_INVOKABLE void collectionLinkClicked(const QString &projectId);
    Q_INVOKABLE void deleteClicked(const QString &projectId);
    Q_INVOKABLE void backClicked();

    // --- dialogs and presentation (LibraryDialogs.cpp) ---
    bool isConfirmationOpen() const { return m_state.pendingConfirmation.has_value(); }
    QString confirmationTitle() const;
    QString confirmationBody() const;
    bool isCollectionEditorOpen() const { return m_state.collectionTarget.has_value(); }
    QString collectionEditorTitle() const;
    QString collectionEditorText() const;
    bool isRemovalOpen() const { return m_state.removeTarget.has_value(); }
    QString removalBody() const;
    bool isPresenting() const { return m_state.presentationIndex.has_value(); }
    bool isSlideShown() const { return slideRecord() != nullptr; }
    QString slideCounter() const;
    QString slideName() const;
    QString slideAddress() const;
    QString slideCaption() const;
    QString slideCoverSource() const;
    QString presentationName() const;

    // The collection names to offer for what is typed: those holding the
    // typed text in any case, but not the very name typed.
    Q_INVOKABLE QStringList collectionSuggestions(const QString &typed) const;

    // Replacement confirmation: keep the installed copy, or replace it.
    Q_INVOKABLE void keepInstalledClicked();
    Q_INVOKABLE void replaceClicked();
    // Collection editor: close without writing, or store the typed name.
    Q_INVOKABLE void collectionCancelClicked();
    Q_INVOKABLE void collectionSaveClicked(const QString &typed);
    // Removal confirmation.
    Q_INVOKABLE void removalCancelClicked();
    Q_INVOKABLE void removalConfirmClicked();
    // Presentation: next and previous go round the listed properties.
    Q_INVOKABLE void presentationNext();
    Q_INVOKABLE void presentationPrevious();
    Q_INVOKABLE void presentationOpen();
    Q_INVOKABLE void presentationExit();

    // Installs the package that waits in the confirmation in place of the
    // installed copy; a failure ends in the banner.
    QCoro::Task<> replaceInstalled();
    // Stores the collection of the property in the editor: the trimmed
    // text, or none when nothing is left. The editor closes once stored and
    // stays as it is when storing fails.
    QCoro::Task<> saveCollection(QString typed);
    // --- end of dialogs and presentation ---

signals:
    void localeChanged();
    void subtitleChanged();
    void searchTextChanged();
    void collectionFilterChanged();
    void collectionChoicesChanged();
    void cardsChanged();
    void emptyTextChanged();
    void busyChanged();
    void bannerChanged();
    void screenChanged();
    void syncChanged();
    void downloadChanged();
    // presentationIndex was set or cleared
    void presentationChanged();
    // A dialog's field was set or cleared (pendingConfirmation,
    // collectionTarget, removeTarget).
    void dialogsChanged();
    // what the presentation shows changed (index, list, covers or language)
    void slideChanged();

    // ---- Downloads, import links and update checks (LibraryDownloads.cpp) ----
public:
    Q_PROPERTY(QString downloadLabel READ downloadLabel NOTIFY downloadChanged)
    Q_PROPERTY(qreal downloadReceived READ downloadReceived NOTIFY downloadChanged)
    Q_PROPERTY(qreal downloadTotal READ downloadTotal NOTIFY downloadChanged) // -1 while unknown
    // the line under the progress bar, sizes and percentage, in the current language
    Q_PROPERTY(QString downloadSizes READ downloadSizes NOTIFY downloadChanged)
    Q_PROPERTY(bool linkPending READ isLinkPending NOTIFY linkChanged)
    Q_PROPERTY(QString linkName READ linkName NOTIFY linkChanged) // empty also when the link has none
    Q_PROPERTY(QString linkUrl READ linkUrl NOTIFY linkChanged)
    // what the save-from-link question says above the URL
    Q_PROPERTY(QString linkQuestion READ linkQuestion NOTIFY linkChanged)
    // "", "checking", "up-to-date" or "available"
    Q_PROPERTY(QString updateCheckState READ updateCheckStateName NOTIFY updateCheckChanged)
    Q_PROPERTY(QString updateCheckName READ updateCheckName NOTIFY updateCheckChanged)
    Q_PROPERTY(QString updateCheckTitle READ updateCheckTitle NOTIFY updateCheckChanged)
    Q_PROPERTY(QString updateCheckBody READ updateCheckBody NOTIFY updateCheckChanged)
    // one line per published version, as the update dialog lists them
    Q_PROPERTY(QStringList updateVersionLines READ updateVersionLines NOTIFY updateCheckChanged)

    // Downloads the package at packageUrl (requested and remembered as its
    // source exactly as given) under the progress dialog and imports it;
    // every ending is shown in the banner.
    QCoro::Task<> downloadAndImport(QString packageUrl, QString label, bool autoReplace);
    // Asks the office at the record's source whether a newer version is
    // published; the update dialog shows the answer, a failure the banner.
    QCoro::Task<> checkForUpdate(PropertyRecord record);
    // The first import link among the texts becomes the pending link.
    void acceptImportLinks(const QStringList &texts);

    QString downloadLabel() const;
    qreal downloadReceived() const;
    qreal downloadTotal() const;
    QString downloadSizes() const;
    bool isLinkPending() const { return m_state.pendingLink != nullptr; }
    QString linkName() const;
    QString linkUrl() const;
    QString linkQuestion() const;
    QString updateCheckStateName() const;
    QString updateCheckName() const;
    QString updateCheckTitle() const;
    QString updateCheckBody() const;
    QStringList updateVersionLines() const;

    Q_INVOKABLE void cancelDownloadClicked();
    Q_INVOKABLE void downloadAndSaveClicked();
    Q_INVOKABLE void dismissLinkClicked();
    Q_INVOKABLE void checkUpdateClicked(const QString &projectId);
    Q_INVOKABLE void updateNowClicked();
    Q_INVOKABLE void updateLaterClicked();

signals:
    // pendingLink was set or cleared
    void linkChanged();
    // updateCheck was set, changed state or was cleared
    void updateCheckChanged();

private:
    // Current links now, new ones as they arrive; once per run.
    void setUpLinkDelivery();
    // The texts above follow the language.
    void retranslateDownloads();
    // Ends the download state when it still belongs to this controller.
    void endDownload(const std::shared_ptr<Cancellation> &controller);
    void setUpdateCheck(std::optional<UpdateCheckState> check);
    Unsubscribe m_unsubscribeLinks;
    // ---- end of downloads, import links and update checks ----

private:
    void setProperties(QList<PropertyRecord> properties);
    void updateShown();
    void setBusyLabel(std::optional<QString> label);
    void setBanner(std::optional<Banner> banner);
    void setScreen(Screen screen);
    std::optional<PropertyRecord> shownRecord(const QString &projectId) const;
    QCoro::Task<> handleDrop(QStringList paths);
    // the property the presentation shows; null when none
    const PropertyRecord *slideRecord() const;
    void setPresentationIndex(std::optional<int> index);

    Setup m_setup;
    std::shared_ptr<PlatformProvider> m_platforms;
    DiagnosticLog m_log;
    LibraryState m_state;
    Unsubscribe m_unsubscribeDrops;

    // derived from properties, searchText and collectionFilter only
    QStringList m_collectionNames;
    qint64 m_librarySize = 0;
    PropertyCards m_cards;
    // made for each opening of a tour, destroyed on the way back
    std::unique_ptr<TourViewer> m_viewer;

    // Office sync (LibrarySync.cpp): from the moment the platform is set, a
    // first count and sync, a sync on every return online, one on a timer
    // that other syncs do not reset, and one after every submitted lead.
public:
    // Sends what is pending to the offices, unless there is no platform,
    // the machine is offline or a sync runs already; shows what the office
    // accepted and counts again. Completes when that sync has ended.
    QCoro::Task<> syncNow();
    // The pending-sync badge; it is disabled while a sync runs.
    Q_INVOKABLE void syncClicked();

private:
    // Starts the timer and the connectivity subscription; gives the first
    // count and sync.
    QCoro::Task<> startSyncSchedule();
    // What the lead form's submission runs: the lead is kept and counted,
    // then a sync starts that the form does not wait for.
    QCoro::Task<> submitLeadAndSync(QString projectId, LeadSubmission lead);
    void setSyncing(bool syncing);

    SyncRunner m_syncRunner;
    QTimer m_syncTimer;
    Unsubscribe m_unsubscribeConnectivity;
};

} // namespace kavira
