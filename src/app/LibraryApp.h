#pragma once

#include "app/DiagnosticLog.h"
#include "app/LibraryDialogs.h"
#include "app/LibraryDownloads.h"
#include "app/LibraryPresentation.h"
#include "app/LibraryState.h"
#include "app/LibrarySync.h"
#include "app/PropertyCards.h"
#include "i18n/LibraryStrings.h"
#include "library/PlatformProvider.h"
#include "package/PackageSource.h"
#include "viewer/TourViewer.h"

#include <QObject>
#include <QSet>
#include <QSettings>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <chrono>
#include <memory>

class QQuickImageProvider;

namespace kavira {

class HostServices;

// The root of the user interface: it owns the one Platform of the run and
// LibraryState, everything the screens show. It runs the library's own
// operations (listing, importing, opening) and hands the rest to focused
// parts, each the only writer of its fields of LibraryState: downloads (with
// import links and update checks), dialogs, presentation and sync. The logic
// is plain C++ that tests drive without a window; QML (LibraryRoot.qml) only
// binds to the properties and calls the *Clicked functions.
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
    // the direction of the banner's own language, whatever the screen's
    Q_PROPERTY(Qt::LayoutDirection bannerDirection READ bannerDirection NOTIFY bannerChanged)

    Q_PROPERTY(QString screen READ screenName NOTIFY screenChanged) // "library" or "viewer"
    Q_PROPERTY(QString viewedName READ viewedName NOTIFY screenChanged)
    // the open tour's viewer while the viewer screen shows, else null
    Q_PROPERTY(kavira::TourViewer *viewer READ viewer NOTIFY screenChanged)
    // Whether the window fills the screen: only while a tour shows, and
    // never past it, however the tour is left.
    Q_PROPERTY(bool fullScreen READ isFullScreen NOTIFY fullScreenChanged)

    Q_PROPERTY(kavira::LibraryDownloads *downloads READ downloads CONSTANT)
    Q_PROPERTY(kavira::LibraryDialogs *dialogs READ dialogs CONSTANT)
    Q_PROPERTY(kavira::LibraryPresentation *presentation READ presentation CONSTANT)
    Q_PROPERTY(kavira::LibrarySync *sync READ sync CONSTANT)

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

    const Setup &setup() const { return m_setup; }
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
    // keepPlace: the cards that stay keep their place (a change made
    // outside); otherwise the grid shows a new list.
    QCoro::Task<> refreshLibrary(bool keepPlace = false);
    // What the screen does with an import's outcome (banner, confirmation,
    // listing again).
    QCoro::Task<> showImportOutcome(ImportOutcome outcome);
    // Imports a package (bytes, or a file read where it lies) under a
    // display name; its failures end in the banner.
    QCoro::Task<> importFile(PackageSource package, QString name);
    QCoro::Task<> importFromDialog();
    // The demo store's import entry: does what importFile does, in demo mode only.
    QCoro::Task<> demoImport(PackageSource package, QString name);
    // Assembles the tour and shows it; a failure is logged and shown in the banner.
    QCoro::Task<> openProperty(PropertyRecord record);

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
    Qt::LayoutDirection bannerDirection() const;
    QString screenName() const;
    QString viewedName() const;
    TourViewer *viewer() const { return m_viewer.get(); }
    bool isFullScreen() const { return m_state.screen.fullScreen; }
    LibraryDownloads *downloads() { return &m_downloads; }
    LibraryDialogs *dialogs() { return &m_dialogs; }
    LibraryPresentation *presentation() { return &m_presentation; }
    LibrarySync *sync() { return &m_sync; }

    // The property of a shown card, by its project id.
    std::optional<PropertyRecord> shownRecord(const QString &projectId) const;
    // The message line and the busy label, which every operation shares:
    // the last one set shows.
    void setBanner(std::optional<Banner> banner);
    void setBusyLabel(std::optional<QString> label);

    // The controls of the screens.
    Q_INVOKABLE void languageClicked();
    Q_INVOKABLE void importClicked();
    Q_INVOKABLE void coverClicked(const QString &projectId);
    Q_INVOKABLE void openClicked(const QString &projectId);
    Q_INVOKABLE void backClicked();
    // Full screen on or off, as the shown tour asks; the library never takes it.
    Q_INVOKABLE void requestFullScreen(bool on);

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
    void fullScreenChanged();

private:
    // The parts write their own fields of the state.
    friend class LibraryDownloads;
    friend class LibraryDialogs;
    friend class LibraryPresentation;
    friend class LibrarySync;

    void setProperties(QList<PropertyRecord> properties, bool keepPlace);
    // The cards as the filter shows the properties: a new list when the
    // search or the filter changed, the same cards where they were when
    // only the library did.
    void updateShown(bool keepPlace = false);
    // Another process (the command-line tool) changed the library.
    void followOutsideChange();
    void setScreen(Screen screen);
    QCoro::Task<> handleDrop(QStringList paths);

    Setup m_setup;
    std::shared_ptr<PlatformProvider> m_platforms;
    DiagnosticLog m_log;
    LibraryState m_state;
    Unsubscribe m_unsubscribeDrops;
    Unsubscribe m_unsubscribeOutsideChanges;
    // The table the cover decoders name a failure in; they run on other threads.
    std::shared_ptr<std::atomic<const LibraryStrings *>> m_coverStrings;

    // derived from properties, searchText and collectionFilter only
    QStringList m_collectionNames;
    qint64 m_librarySize = 0;
    PropertyCards m_cards;
    // made for each opening of a tour, destroyed on the way back
    std::unique_ptr<TourViewer> m_viewer;
    // the properties whose tours are being assembled, so that a double click
    // opens a tour once
    QSet<QString> m_opening;

    LibraryDownloads m_downloads;
    LibraryDialogs m_dialogs;
    LibraryPresentation m_presentation;
    LibrarySync m_sync;
};

} // namespace kavira
