#include "app/LibraryApp.h"

#include "acquisition/ImportPackage.h"
#include "app/CoverImageProvider.h"
#include "app/DroppedFiles.h"
#include "app/FailureText.h"
#include "app/LibraryView.h"
#include "core/OwnerTie.h"
#include "i18n/FormatSize.h"
#include "i18n/LanguageChoice.h"
#include "library/HostServices.h"
#include "library/Stamps.h"
#include "viewer/tour/LoadTour.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>

namespace kavira {

namespace {

const QString kDemoKind = QStringLiteral("browser-demo");
// The longest the cover listing holds the UI thread before letting it draw.
constexpr qint64 kCoverSliceMs = 8;

std::shared_ptr<PlatformProvider> providerFor(const LibraryApp::Setup &setup)
{
    if (!setup.demoMode)
        return std::make_shared<PlatformProvider>(setup.services);
    // The demo store keeps nothing of the machine's but its open-file dialog.
    auto services = setup.services;
    return std::make_shared<PlatformProvider>(nullptr, [services](FileFilter filter) {
        return services->pickFile(std::move(filter));
    });
}

QString logDirectory(const LibraryApp::Setup &setup)
{
    if (setup.demoMode || !setup.services)
        return {};
    return setup.services->dataDirectory() + QStringLiteral("/logs");
}

QString chosenLanguage(const LibraryApp::Setup &setup)
{
    if (setup.preferences)
        return chooseLanguage(*setup.preferences, setup.systemLanguageTag);
    return languageOfSystemTag(setup.systemLanguageTag);
}

// A listing nobody waits for: one that fails leaves the cards as they were
// until the next change lists them again.
QCoro::Task<> listQuietly(LibraryApp *app)
{
    try {
        QCoro::Task<> listing = app->refreshLibrary(true);
        co_await std::move(listing);
    } catch (const std::exception &) {
    }
}

} // namespace

LibraryApp::LibraryApp(Setup setup, QObject *parent)
    : QObject(parent), m_setup(std::move(setup)), m_platforms(providerFor(m_setup)), m_log(logDirectory(m_setup)),
      m_coverStrings(std::make_shared<std::atomic<const LibraryStrings *>>()), m_downloads(*this), m_dialogs(*this),
      m_presentation(*this), m_sync(*this)
{
    m_state.locale = chosenLanguage(m_setup);
    m_state.sessionId = newUuid();
    m_cards.setStrings(currentStrings());
    m_coverStrings->store(&currentStrings());
}

LibraryApp::~LibraryApp()
{
    if (m_unsubscribeDrops)
        m_unsubscribeDrops();
    if (m_unsubscribeOutsideChanges)
        m_unsubscribeOutsideChanges();
}

const LibraryStrings &LibraryApp::currentStrings() const
{
    return libraryStrings(m_state.locale);
}

QQuickImageProvider *LibraryApp::createCoverProvider() const
{
    const bool onDisk = !m_setup.demoMode && m_setup.services;
    return new CoverImageProvider(onDisk ? m_setup.services->dataDirectory() : QString(), m_coverStrings);
}

QCoro::Task<> LibraryApp::start()
{
    // Links wait for the user's answer, so they need no Platform to arrive.
    m_downloads.setUpLinkDelivery();
    // Held by this frame too, so a window closed during start-up leaves the
    // provider's own work something to finish on.
    const std::shared_ptr<PlatformProvider> provider = m_platforms;
    std::shared_ptr<Platform> platform;
    try {
        QCoro::Task<std::shared_ptr<Platform>> obtaining = provider->platform();
        platform = co_await tiedTo(this, std::move(obtaining));
    } catch (const std::exception &) {
        co_return;
    }
    m_state.platform = platform;
    emit subtitleChanged();
    // Before the first listing, so a change made while it runs is not missed.
    m_unsubscribeOutsideChanges = platform->onOutsideChange([this] { followOutsideChange(); });
    QCoro::Task<> firstSync = m_sync.startSchedule();

    bool listed = false;
    try {
        QCoro::Task<> listing = refreshLibrary();
        co_await tiedTo(this, std::move(listing));
        listed = true;
    } catch (const std::exception &) {
        // no drop subscription, and nothing shown
    }
    if (listed)
        m_unsubscribeDrops = platform->onFileDrop([this](const QStringList &paths) { handleDrop(paths); });
    co_await tiedTo(this, std::move(firstSync));
}

QCoro::Task<> LibraryApp::handleDrop(QStringList paths)
{
    const std::shared_ptr<Platform> platform = m_state.platform;
    // Reading is tied to the application as importing is, so no further
    // file is read or imported once it is gone.
    FileReader read = [this, platform](QString path) -> QCoro::Task<PackageSource> {
        QCoro::Task<PackageSource> reading = platform->readAbsoluteFile(std::move(path));
        co_return co_await tiedTo(this, std::move(reading));
    };
    FileImporter import = [this](PackageSource package, QString name) {
        return importFile(std::move(package), std::move(name));
    };
    QCoro::Task<> handling = importFilesInTurn(std::move(paths), std::move(read), std::move(import));
    co_await tiedTo(this, std::move(handling));
}

QCoro::Task<> LibraryApp::refreshLibrary(bool keepPlace)
{
    const std::shared_ptr<Platform> platform = m_state.platform;
    if (!platform)
        co_return;
    QCoro::Task<QList<PropertyRecord>> listing = platform->listProperties();
    const QList<PropertyRecord> properties = co_await tiedTo(this, std::move(listing));
    setProperties(properties, keepPlace);

    QHash<QString, QString> covers;
    QElapsedTimer slice;
    slice.start();
    for (const PropertyRecord &record : properties) {
        // A store that answers at once would otherwise keep the UI thread
        // for a thousand covers in a row; the cards are drawn in between.
        if (slice.elapsed() >= kCoverSliceMs) {
            QCoro::Task<> drawing = QCoro::sleepFor(std::chrono::milliseconds(0));
            co_await tiedTo(this, std::move(drawing));
            slice.restart();
        }
        if (!record.coverFile)
            continue;
        try {
            QCoro::Task<QString> locating = platform->fileUrl(record.dirName, *record.coverFile);
            const QString locator = co_await tiedTo(this, std::move(locating));
            covers.insert(record.projectId, locator);
        } catch (const std::exception &) {
            // the card shows the house instead
        }
    }
    m_state.covers = covers;
    m_cards.setCovers(covers);
}

void LibraryApp::followOutsideChange()
{
    // The cards show what the library holds now, where they were, under the
    // same search and filter. A tour that is open stays open: it has its
    // data, and a card that vanished can no longer be opened.
    listQuietly(this);
    m_sync.refreshPendingCount();
}

QCoro::Task<> LibraryApp::showImportOutcome(ImportOutcome outcome)
{
    const LibraryStrings &strings = currentStrings();
    switch (outcome.status) {
    case ImportOutcome::Status::Invalid:
        setBanner(Banner{Banner::Kind::Error, strings.damagedPackage(outcome.errors.value(0))});
        co_return;
    case ImportOutcome::Status::NeedsConfirmation:
        m_dialogs.askToReplace(std::move(outcome));
        co_return;
    case ImportOutcome::Status::Updated:
        setBanner(Banner{Banner::Kind::Ok,
                         strings.updatedBanner(outcome.record->name, QString::number(outcome.fromVersion),
                                               QString::number(outcome.record->version))});
        break;
    case ImportOutcome::Status::Imported:
        setBanner(Banner{Banner::Kind::Ok,
                         strings.importedBanner(outcome.record->name, QString::number(outcome.record->version))});
        break;
    }
    QCoro::Task<> listing = refreshLibrary();
    co_await tiedTo(this, std::move(listing));
}

QCoro::Task<> LibraryApp::importFile(PackageSource package, QString name)
{
    const std::shared_ptr<Platform> platform = m_state.platform;
    if (!platform)
        co_return;
    setBusyLabel(currentStrings().importing(name));
    setBanner(std::nullopt);

    std::optional<QString> failure;
    try {
        QCoro::Task<ImportOutcome> importing = importPackage(platform, std::move(package));
        ImportOutcome outcome = co_await tiedTo(this, std::move(importing));
        QCoro::Task<> showing = showImportOutcome(std::move(outcome));
        co_await tiedTo(this, std::move(showing));
    } catch (const std::exception &error) {
        failure = failureText(error, currentStrings());
    }
    if (failure)
        setBanner(Banner{Banner::Kind::Error, failure->isEmpty() ? currentStrings().text.importFailed : *failure});
    setBusyLabel(std::nullopt);
}

QCoro::Task<> LibraryApp::importFromDialog()
{
    const std::shared_ptr<Platform> platform = m_state.platform;
    if (!platform)
        co_return;
    std::optional<PickedFile> picked;
    try {
        QCoro::Task<std::optional<PickedFile>> picking = platform->pickPackageFile();
        picked = co_await tiedTo(this, std::move(picking));
    } catch (const std::exception &) {
        // a chosen file that cannot be read shows nothing
        co_return;
    }
    if (!picked)
        co_return;
    QCoro::Task<> importing = importFile(std::move(picked->data), std::move(picked->name));
    co_await tiedTo(this, std::move(importing));
}

QCoro::Task<> LibraryApp::demoImport(PackageSource package, QString name)
{
    if (!m_state.platform || m_state.platform->kind() != kDemoKind)
        co_return;
    QCoro::Task<> importing = importFile(std::move(package), std::move(name));
    co_await tiedTo(this, std::move(importing));
}

QCoro::Task<> LibraryApp::openProperty(PropertyRecord record)
{
    const std::shared_ptr<Platform> platform = m_state.platform;
    if (!platform || m_opening.contains(record.projectId))
        co_return;
    m_opening.insert(record.projectId);
    setBusyLabel(currentStrings().opening(record.name));

    std::optional<TourData> data;
    QString failure;
    try {
        QCoro::Task<TourData> loading = loadTour(platform, record);
        data = co_await tiedTo(this, std::move(loading));
    } catch (const std::exception &error) {
        failure = failureText(error, currentStrings());
    }
    m_opening.remove(record.projectId);
    if (data) {
        setScreen(Screen{Screen::Kind::Viewer, record, std::move(data)});
        setBusyLabel(std::nullopt);
        co_return;
    }
    // The banner stays when the user comes back from a tour, so opening
    // never clears it; only a failure replaces it.
    setBanner(Banner{Banner::Kind::Error, currentStrings().couldNotOpen(record.name)});
    setBusyLabel(std::nullopt);
    QCoro::Task<> logging = m_log.append(QStringLiteral("could not open \"%1\" (project %2, folder %3): %4")
                                             .arg(record.name, record.projectId, record.dirName, failure));
    co_await tiedTo(this, std::move(logging));
}

QVariantMap LibraryApp::strings() const
{
    return currentStrings().textMap();
}

bool LibraryApp::isDemoMode() const
{
    return m_state.platform && m_state.platform->kind() == kDemoKind;
}

QString LibraryApp::subtitle() const
{
    const LibraryStrings &strings = currentStrings();
    QString line = strings.text.tagline;
    if (!m_state.properties.isEmpty())
        line += QStringLiteral(" · ") + strings.onThisDevice(formatSize(m_librarySize));
    if (isDemoMode())
        line += QLatin1Char(' ') + strings.text.demoMode;
    return line;
}

void LibraryApp::setSearchText(const QString &text)
{
    if (text == m_state.searchText)
        return;
    m_state.searchText = text;
    emit searchTextChanged();
    updateShown();
}

void LibraryApp::setCollectionFilter(const QString &collection)
{
    if (collection == m_state.collectionFilter)
        return;
    m_state.collectionFilter = collection;
    emit collectionFilterChanged();
    emit collectionChoicesChanged();
    updateShown();
}

QStringList LibraryApp::collectionChoices() const
{
    QStringList choices = m_collectionNames;
    if (!m_state.collectionFilter.isEmpty() && !choices.contains(m_state.collectionFilter)) {
        choices.append(m_state.collectionFilter);
        std::sort(choices.begin(), choices.end());
    }
    return choices;
}

QString LibraryApp::emptyText() const
{
    const LibraryStrings &strings = currentStrings();
    return m_state.properties.isEmpty() ? strings.text.emptyNoProperties : strings.text.emptyNoMatch;
}

bool LibraryApp::anyAddressShown() const
{
    const QList<PropertyRecord> &shown = m_cards.records();
    return std::any_of(shown.begin(), shown.end(),
                       [](const PropertyRecord &record) { return !record.address.value_or(QString()).isEmpty(); });
}

QString LibraryApp::bannerKind() const
{
    if (!m_state.banner)
        return {};
    return m_state.banner->kind == Banner::Kind::Error ? QStringLiteral("error") : QStringLiteral("ok");
}

QString LibraryApp::bannerText() const
{
    return m_state.banner ? m_state.banner->text : QString();
}

Qt::LayoutDirection LibraryApp::bannerDirection() const
{
    return m_state.banner ? m_state.banner->direction : Qt::LeftToRight;
}

QString LibraryApp::screenName() const
{
    return m_state.screen.kind == Screen::Kind::Viewer ? QStringLiteral("viewer") : QStringLiteral("library");
}

QString LibraryApp::viewedName() const
{
    return m_state.screen.record ? m_state.screen.record->name : QString();
}

void LibraryApp::languageClicked()
{
    // Demo mode keeps even the language choice to the run.
    if (m_setup.preferences && !m_setup.demoMode)
        m_state.locale = switchLanguage(m_state.locale, *m_setup.preferences);
    else
        m_state.locale = otherLanguage(m_state.locale);
    // Banners and busy labels keep the language they were made in.
    m_cards.setStrings(currentStrings());
    m_coverStrings->store(&currentStrings());
    emit localeChanged();
    emit subtitleChanged();
    emit emptyTextChanged();
}

void LibraryApp::importClicked()
{
    if (isBusy())
        return;
    importFromDialog();
}

void LibraryApp::coverClicked(const QString &projectId)
{
    // The cover opens the tour even while the screen is busy.
    if (const auto record = shownRecord(projectId))
        openProperty(*record);
}

void LibraryApp::openClicked(const QString &projectId)
{
    if (isBusy())
        return;
    if (const auto record = shownRecord(projectId))
        openProperty(*record);
}

void LibraryApp::backClicked()
{
    if (m_state.screen.kind == Screen::Kind::Library)
        return;
    setScreen(Screen{});
}

void LibraryApp::requestFullScreen(bool on)
{
    const bool granted = on && m_state.screen.kind == Screen::Kind::Viewer;
    if (granted == m_state.screen.fullScreen)
        return;
    m_state.screen.fullScreen = granted;
    emit fullScreenChanged();
}

void LibraryApp::setProperties(QList<PropertyRecord> properties, bool keepPlace)
{
    const bool wasEmpty = m_state.properties.isEmpty();
    m_state.properties = std::move(properties);
    QStringList names = kavira::collectionNames(m_state.properties);
    if (names != m_collectionNames) {
        m_collectionNames = std::move(names);
        emit collectionChoicesChanged();
    }
    m_librarySize = kavira::librarySize(m_state.properties);
    emit subtitleChanged();
    if (wasEmpty != m_state.properties.isEmpty())
        emit emptyTextChanged();
    updateShown(keepPlace);
}

void LibraryApp::updateShown(bool keepPlace)
{
    QList<PropertyRecord> shown = filterProperties(m_state.properties, m_state.searchText, m_state.collectionFilter);
    if (keepPlace)
        m_cards.updateRecords(shown);
    else
        m_cards.setRecords(std::move(shown));
    emit cardsChanged();
}

void LibraryApp::setBusyLabel(std::optional<QString> label)
{
    if (label == m_state.busyLabel)
        return;
    m_state.busyLabel = std::move(label);
    emit busyChanged();
}

void LibraryApp::setBanner(std::optional<Banner> banner)
{
    // Every banner's text is composed in the current language just before
    // it is set, never across a wait.
    if (banner)
        banner->direction = currentStrings().direction;
    if (banner == m_state.banner)
        return;
    m_state.banner = std::move(banner);
    emit bannerChanged();
}

void LibraryApp::setScreen(Screen screen)
{
    // The old tour closes before anything else changes, so that what shows
    // it lets go of it first; it goes after the layers that showed it, which
    // may have been half made and go on the next turn.
    if (m_viewer) {
        m_viewer->close();
        m_viewer.release()->deleteLater();
    }
    const bool wasFullScreen = m_state.screen.fullScreen;
    m_state.screen = std::move(screen);
    if (m_state.screen.kind == Screen::Kind::Viewer && m_state.screen.record && m_state.screen.data) {
        const QString projectId = m_state.screen.record->projectId;
        TourViewerOptions options;
        options.data = *m_state.screen.data;
        options.locale = m_state.locale;
        options.leadSuccessText = currentStrings().text.leadSuccess;
        options.onEvent = [this, projectId](const TourEvent &event) { m_sync.recordEvent(projectId, event); };
        options.onSubmitLead = [this, projectId](LeadSubmission lead) {
            return m_sync.submitLeadAndSync(projectId, std::move(lead));
        };
        options.opener = m_setup.opener;
        m_viewer = std::make_unique<TourViewer>(std::move(options));
    }
    // the window has its own size back before the library lays itself out in it
    if (wasFullScreen != m_state.screen.fullScreen)
        emit fullScreenChanged();
    emit screenChanged();
}

std::optional<PropertyRecord> LibraryApp::shownRecord(const QString &projectId) const
{
    for (const PropertyRecord &record : m_cards.records()) {
        if (record.projectId == projectId)
            return record;
    }
    return std::nullopt;
}

} // namespace kavira
