/*
 * Runs the library's downloads, import links and update checks. It keeps the download, pendingLink
 * and updateCheck fields of LibraryState through state(), and after each write it sends the
 * matching changed signal so the QML properties read them again. A download goes through
 * downloadAndImport, which queues it while another runs, and then runDownload. runDownload opens
 * the progress state with a fresh Cancellation, downloads into a staging folder, closes the
 * progress state, imports, hands the outcome to LibraryApp, shows the ending in the banner and
 * starts the next queued request. Links arrive from the host through setUpLinkDelivery into
 * acceptImportLinks. An update check moves from Checking to Available or UpToDate, or closes with
 * a banner.
 */
#include "app/LibraryDownloads.h"

#include "acquisition/DownloadPackage.h"
#include "acquisition/FetchPackageInfo.h"
#include "acquisition/ImportLink.h"
#include "acquisition/ImportPackage.h"
#include "acquisition/UpdateCheck.h"
#include "app/FailureText.h"
#include "app/LibraryApp.h"
#include "core/OwnerTie.h"
#include "i18n/FormatSize.h"
#include "i18n/ShownText.h"
#include "i18n/VersionLine.h"
#include "library/HostServices.h"

#include <QPointer>

namespace kavira {

LibraryDownloads::LibraryDownloads(LibraryApp &app) : m_app(app)
{
    // The texts come from currentStrings() each time they are read, so a language change only
    // needs retranslate to send the signals again.
    connect(&m_app, &LibraryApp::localeChanged, this, &LibraryDownloads::retranslate);
}

LibraryDownloads::~LibraryDownloads()
{
    // Ends the host's link subscription, if one was made, so the host stops delivering links to
    // this object.
    if (m_unsubscribeLinks)
        m_unsubscribeLinks();
}

LibraryState &LibraryDownloads::state() const
{
    return m_app.m_state;
}

bool LibraryDownloads::isDownloading() const
{
    return state().download.has_value();
}

bool LibraryDownloads::isLinkPending() const
{
    return state().pendingLink != nullptr;
}

void LibraryDownloads::setUpLinkDelivery()
{
    // Without host services there is nothing to listen to, and once the subscription is stored a
    // further call does nothing.
    if (!m_app.setup().services || m_unsubscribeLinks)
        return;
    QStringList current;
    // If the host throws, current stays empty and no link is taken at start-up.
    try {
        current = m_app.setup().services->currentLinks();
    } catch (const std::exception &) {
        // a host that cannot tell counts as one started without a link
    }
    if (!current.isEmpty())
        acceptImportLinks(current);
    // The callback runs only while this object still exists; a delivery that reaches it later is
    // dropped.
    QPointer<LibraryDownloads> self(this);
    m_unsubscribeLinks = m_app.setup().services->subscribeNewLinks([self](const QStringList &texts) {
        if (self)
            self->acceptImportLinks(texts);
    });
}

void LibraryDownloads::acceptImportLinks(const QStringList &texts)
{
    // The waiting link is copied into an optional so the free acceptImportLinks can compare
    // against it.
    std::optional<ImportLink> pending;
    if (state().pendingLink)
        pending = *state().pendingLink;
    std::optional<ImportLink> accepted = kavira::acceptImportLinks(texts, pending);
    // When the result equals the link already waiting, nothing changes and no signal is sent.
    if (accepted == pending)
        return;
    // A new accepted link replaces the waiting one, as an immutable shared object.
    state().pendingLink = std::make_shared<const ImportLink>(std::move(*accepted));
    emit linkChanged();
}

QCoro::Task<> LibraryDownloads::downloadAndImport(QString packageUrl, QString label, bool autoReplace)
{
    // Without a platform there is nowhere to import to, so the request is dropped and not queued.
    if (!state().platform)
        co_return;
    // A second download at once would run unseen and uncancellable under
    // the one the dialog shows; it waits its turn instead.
    if (m_downloadRunning) {
        // The queued request starts later, from the end of the running one, and this task
        // completes now.
        m_waitingDownloads.append(DownloadRequest{std::move(packageUrl), std::move(label), autoReplace});
        co_return;
    }
    // waited is false, so the banner from any earlier ending is cleared when this download starts.
    QCoro::Task<> running = runDownload(DownloadRequest{std::move(packageUrl), std::move(label), autoReplace}, false);
    co_await std::move(running);
}

QCoro::Task<> LibraryDownloads::runDownload(DownloadRequest request, bool waited)
{
    // The platform is held locally, so the import uses the same platform that was present when the
    // download began.
    const std::shared_ptr<Platform> platform = state().platform;
    if (!platform)
        co_return;
    const QString packageUrl = request.packageUrl;
    const QString label = request.label;
    const bool autoReplace = request.autoReplace;
    QPointer<LibraryDownloads> self(this);
    // The flag is set before the first suspension, so a downloadAndImport that arrives during any
    // await is queued.
    m_downloadRunning = true;
    // Each download gets its own controller. The progress callback and endDownload compare
    // controllers by identity, so a late report or ending from an earlier download cannot touch a
    // newer download's state.
    const auto controller = std::make_shared<Cancellation>();
    state().download = DownloadState{label, 0, std::nullopt, controller};
    emit downloadChanged();
    if (!waited)
        m_app.setBanner(std::nullopt);

    DownloadOptions options;
    options.cancellation = controller;
    options.onProgress = [self, controller](const DownloadProgress &progress) {
        // The report is dropped when this object is gone, no download is shown, or the shown
        // download belongs to another controller.
        if (!self || !self->state().download || self->state().download->controller != controller)
            return;
        self->state().download->received = progress.received;
        self->state().download->total = progress.total;
        emit self->downloadChanged();
    };

    bool cancelled = false;
    std::optional<QString> failure;
    try {
        // The package goes to a file of the library's staging folder, never
        // whole into memory; it is removed once nothing reads it any more.
        QCoro::Task<std::shared_ptr<const DownloadFolder>> making = DownloadFolder::create(m_app.setup().services);
        std::shared_ptr<const DownloadFolder> folder = co_await tiedTo(this, std::move(making));
        QCoro::Task<PackageSource> downloading = downloadPackage(packageUrl, std::move(folder), std::move(options));
        PackageSource package = co_await tiedTo(this, std::move(downloading));
        // Closes the progress dialog once the bytes are in; during the import, the busy label
        // names the property instead.
        endDownload(controller);
        m_app.setBusyLabel(m_app.currentStrings().importing(label));
        QCoro::Task<ImportOutcome> importing =
            importPackage(platform, std::move(package), ImportOptions{packageUrl, autoReplace});
        ImportOutcome outcome = co_await tiedTo(this, std::move(importing));
        QCoro::Task<> showing = m_app.showImportOutcome(std::move(outcome));
        co_await tiedTo(this, std::move(showing));
    } catch (const DownloadCancelled &) {
        cancelled = true;
    } catch (const std::exception &error) {
        // failureText may give an empty text; the banners below then fall back to downloadFailed.
        failure = failureText(error, m_app.currentStrings());
    }
    const LibraryStrings &strings = m_app.currentStrings();
    // A cancellation is reported as Ok. A failure of an update, where autoReplace is set, is
    // wrapped in updateFailed. A success sets no banner here, because showImportOutcome has
    // already shown it.
    if (cancelled)
        m_app.setBanner(Banner{Banner::Kind::Ok, strings.text.downloadCancelled});
    else if (failure && autoReplace)
        m_app.setBanner(Banner{Banner::Kind::Error,
                               strings.updateFailed(failure->isEmpty() ? strings.text.downloadFailed : *failure)});
    else if (failure)
        m_app.setBanner(Banner{Banner::Kind::Error, failure->isEmpty() ? strings.text.downloadFailed : *failure});
    // This covers failures and cancellations during the download. After a success, the state was
    // already cleared at the earlier endDownload, so this call finds no download and returns.
    endDownload(controller);
    m_app.setBusyLabel(std::nullopt);
    // Cleared before the next request starts, because runDownload sets the flag again for it.
    m_downloadRunning = false;
    if (!m_waitingDownloads.isEmpty())
        runDownload(m_waitingDownloads.takeFirst(), true);
}

QCoro::Task<> LibraryDownloads::checkForUpdate(PropertyRecord record)
{
    // A record without a source URL has no office to ask.
    if (!state().platform || !record.sourceUrl)
        co_return;
    // The dialog opens at once in Checking, before the fetch is awaited.
    setUpdateCheck(UpdateCheckState{UpdateCheckState::State::Checking, record, nullptr});

    std::optional<PackageInfo> info;
    QString failure;
    try {
        // The address asked is the one packageInfoUrl derives from the record's source URL.
        QCoro::Task<PackageInfo> fetching = fetchPackageInfo(packageInfoUrl(*record.sourceUrl));
        info = co_await tiedTo(this, std::move(fetching));
    } catch (const std::exception &error) {
        failure = failureText(error, m_app.currentStrings());
    }
    // The answer is shown even when the dialog was closed while it was
    // awaited, or another check has started since: the user asked for it.
    if (!info) {
        // A failed fetch closes the dialog, including one opened by another check since. The
        // banner carries the failure text, or updateCheckFailed when that text is empty.
        setUpdateCheck(std::nullopt);
        m_app.setBanner(Banner{Banner::Kind::Error, failure.isEmpty() ? m_app.currentStrings().text.updateCheckFailed : failure});
        co_return;
    }
    // Only an Available result keeps the fetched info, which the title, body and version lines
    // read. Any other result of compareWithInstalled shows UpToDate.
    if (compareWithInstalled(*info, record.version) == UpdateCheckResult::Available)
        setUpdateCheck(UpdateCheckState{UpdateCheckState::State::Available, record,
                                        std::make_shared<const PackageInfo>(std::move(*info))});
    else
        setUpdateCheck(UpdateCheckState{UpdateCheckState::State::UpToDate, record, nullptr});
}

QString LibraryDownloads::downloadLabel() const
{
    return state().download ? state().download->label : QString();
}

qreal LibraryDownloads::downloadReceived() const
{
    return state().download ? qreal(state().download->received) : 0;
}

qreal LibraryDownloads::downloadTotal() const
{
    // Gives -1 when no download runs or no total has been reported. A reported total is returned
    // as given, including 0.
    if (!state().download || !state().download->total)
        return -1;
    return qreal(*state().download->total);
}

QString LibraryDownloads::downloadSizes() const
{
    if (!state().download)
        return {};
    // A total of 0 tells nothing about the size, as an unknown one.
    return m_app.currentStrings().downloadSizes(state().download->received, state().download->total.value_or(0));
}

QString LibraryDownloads::linkName() const
{
    // A link without a name reads as empty, the same as having no link.
    return state().pendingLink ? state().pendingLink->name.value_or(QString()) : QString();
}

QString LibraryDownloads::linkUrl() const
{
    return state().pendingLink ? state().pendingLink->packageUrl : QString();
}

QString LibraryDownloads::linkQuestion() const
{
    // The question takes linkName(), so a link without a name is composed with an empty name.
    return state().pendingLink ? m_app.currentStrings().willDownloadFrom(linkName()) : QString();
}

QString LibraryDownloads::updateCheckStateName() const
{
    if (!state().updateCheck)
        return {};
    switch (state().updateCheck->state) {
    case UpdateCheckState::State::Checking: return QStringLiteral("checking");
    case UpdateCheckState::State::UpToDate: return QStringLiteral("up-to-date");
    // Available breaks out to the return after the switch, which is also reached by any value
    // outside the three cases.
    case UpdateCheckState::State::Available: break;
    }
    return QStringLiteral("available");
}

QString LibraryDownloads::updateCheckName() const
{
    return state().updateCheck ? state().updateCheck->record.name : QString();
}

QString LibraryDownloads::updateCheckTitle() const
{
    if (!state().updateCheck)
        return {};
    const LibraryStrings &strings = m_app.currentStrings();
    const UpdateCheckState &check = *state().updateCheck;
    switch (check.state) {
    case UpdateCheckState::State::Checking: return strings.text.checkingForUpdates;
    case UpdateCheckState::State::UpToDate: return strings.text.upToDate;
    case UpdateCheckState::State::Available: break;
    }
    // The title shows the latest published version from the fetched info, or 0 when the info has
    // none.
    return strings.updateAvailableV(QString::number(check.info->latestVersion.value_or(0)));
}

QString LibraryDownloads::updateCheckBody() const
{
    if (!state().updateCheck)
        return {};
    const LibraryStrings &strings = m_app.currentStrings();
    const UpdateCheckState &check = *state().updateCheck;
    const QString installed = QString::number(check.record.version);
    switch (check.state) {
    case UpdateCheckState::State::Checking: return strings.checkingName(check.record.name);
    case UpdateCheckState::State::UpToDate: return strings.latestVersionBody(check.record.name, installed);
    case UpdateCheckState::State::Available: break;
    }
    return strings.installedAvailable(installed, QString::number(check.info->latestVersion.value_or(0)));
}

QStringList LibraryDownloads::updateVersionLines() const
{
    // Lines exist only while info is set, which happens only in the Available state.
    if (!state().updateCheck || !state().updateCheck->info)
        return {};
    const LibraryStrings &strings = m_app.currentStrings();
    const qint64 installed = state().updateCheck->record.version;
    QStringList lines;
    for (const PackageVersionInfo &version : state().updateCheck->info->versions) {
        // A version line is marked as installed when its number equals the record's version. For
        // example, with installed version 3 and published versions 4, 3, 2, only the second line
        // is marked.
        lines << versionLine({version.version, version.publishedAt, version.assetCount, version.fileSize,
                              version.version == installed},
                             strings);
    }
    return lines;
}

void LibraryDownloads::cancelDownloadClicked()
{
    // The dialog stays until the download has ended with the cancellation.
    if (state().download)
        state().download->controller->trigger();
}

void LibraryDownloads::downloadAndSaveClicked()
{
    if (!state().pendingLink)
        return;
    // The link is taken out and cleared before the download starts, so the question closes. The
    // label falls back to unnamedProperty in the language current at the click.
    const std::shared_ptr<const ImportLink> link = std::move(state().pendingLink);
    state().pendingLink = nullptr;
    emit linkChanged();
    // The task is not awaited; the download and its queueing run on their own.
    downloadAndImport(link->packageUrl, link->name.value_or(m_app.currentStrings().text.unnamedProperty), false);
}

void LibraryDownloads::dismissLinkClicked()
{
    if (!state().pendingLink)
        return;
    state().pendingLink = nullptr;
    emit linkChanged();
}

void LibraryDownloads::checkUpdateClicked(const QString &projectId)
{
    // Checking is ignored while the library is busy or a download runs.
    if (m_app.isBusy() || isDownloading())
        return;
    // An id that the shown list does not hold starts no check.
    if (const auto record = m_app.shownRecord(projectId))
        checkForUpdate(*record);
}

void LibraryDownloads::updateNowClicked()
{
    // Update Now only acts while the dialog offers an available version.
    if (!state().updateCheck || state().updateCheck->state != UpdateCheckState::State::Available)
        return;
    const PropertyRecord record = state().updateCheck->record;
    // The dialog closes before the download is requested. autoReplace is true, so a failure reads
    // as a failed update.
    setUpdateCheck(std::nullopt);
    // A record without a source URL passes an empty address to downloadAndImport.
    downloadAndImport(record.sourceUrl.value_or(QString()), record.name, true);
}

void LibraryDownloads::updateLaterClicked()
{
    // A check still running goes on; its answer opens the dialog again.
    setUpdateCheck(std::nullopt);
}

void LibraryDownloads::retranslate()
{
    // Only states that are shown get a signal, because the others have no texts to refresh.
    if (state().download)
        emit downloadChanged();
    if (state().pendingLink)
        emit linkChanged();
    if (state().updateCheck)
        emit updateCheckChanged();
}

void LibraryDownloads::endDownload(const std::shared_ptr<Cancellation> &controller)
{
    // An ending from a download whose controller is no longer the shown one is ignored.
    if (!state().download || state().download->controller != controller)
        return;
    state().download.reset();
    emit downloadChanged();
}

void LibraryDownloads::setUpdateCheck(std::optional<UpdateCheckState> check)
{
    // Clearing a check that is already cleared sends no signal; setting one always sends it, even
    // when the state is the same.
    if (!check && !state().updateCheck)
        return;
    state().updateCheck = std::move(check);
    emit updateCheckChanged();
}

} // namespace kavira
