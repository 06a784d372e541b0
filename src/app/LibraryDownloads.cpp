// LibraryApp's downloads, import links and update checks: the operations
// behind the save-from-link, progress and update dialogs and the ⟳ button.

#include "app/LibraryApp.h"

#include "acquisition/DownloadPackage.h"
#include "acquisition/FetchPackageInfo.h"
#include "acquisition/ImportLink.h"
#include "acquisition/ImportPackage.h"
#include "acquisition/UpdateCheck.h"
#include "app/FailureText.h"
#include "i18n/FormatSize.h"
#include "library/HostServices.h"

#include <QPointer>

namespace kavira {

namespace {

// The label of a link without a name, the same in every language.
const QString kUnnamedLinkLabel = QStringLiteral("property");
const QString kSeparator = QStringLiteral(" · ");

// A size reads left to right inside Hebrew text too: the mark in front makes
// its digits belong to the unit after them, not to the words before them.
QString sizeText(qint64 bytes)
{
    return QChar(0x200E) + formatSize(bytes);
}

} // namespace

void LibraryApp::setUpLinkDelivery()
{
    if (!m_setup.services || m_unsubscribeLinks)
        return;
    QStringList current;
    try {
        current = m_setup.services->currentLinks();
    } catch (const std::exception &) {
        // a host that cannot tell counts as one started without a link
    }
    if (!current.isEmpty())
        acceptImportLinks(current);
    QPointer<LibraryApp> self(this);
    m_unsubscribeLinks = m_setup.services->subscribeNewLinks([self](const QStringList &texts) {
        if (self)
            self->acceptImportLinks(texts);
    });
}

void LibraryApp::acceptImportLinks(const QStringList &texts)
{
    std::optional<ImportLink> pending;
    if (m_state.pendingLink)
        pending = *m_state.pendingLink;
    std::optional<ImportLink> accepted = kavira::acceptImportLinks(texts, pending);
    if (accepted == pending)
        return;
    m_state.pendingLink = std::make_shared<const ImportLink>(std::move(*accepted));
    emit linkChanged();
}

QCoro::Task<> LibraryApp::downloadAndImport(QString packageUrl, QString label, bool autoReplace)
{
    const std::shared_ptr<Platform> platform = m_state.platform;
    if (!platform)
        co_return;
    QPointer<LibraryApp> self(this);
    const auto controller = std::make_shared<Cancellation>();
    // A later download takes the dialog over; an earlier one still running
    // reports into it no more and leaves it open when it ends.
    m_state.download = DownloadState{label, 0, std::nullopt, controller};
    emit downloadChanged();
    setBanner(std::nullopt);

    DownloadOptions options;
    options.cancellation = controller;
    options.onProgress = [self, controller](const DownloadProgress &progress) {
        if (!self || !self->m_state.download || self->m_state.download->controller != controller)
            return;
        self->m_state.download->received = progress.received;
        self->m_state.download->total = progress.total;
        emit self->downloadChanged();
    };

    bool cancelled = false;
    std::optional<QString> failure;
    try {
        QCoro::Task<QByteArray> downloading = downloadPackage(packageUrl, std::move(options));
        QByteArray bytes = co_await std::move(downloading);
        if (!self)
            co_return;
        endDownload(controller);
        setBusyLabel(currentStrings().importing(label));
        QCoro::Task<ImportOutcome> importing =
            importPackage(platform, std::move(bytes), ImportOptions{packageUrl, autoReplace});
        ImportOutcome outcome = co_await std::move(importing);
        if (!self)
            co_return;
        QCoro::Task<> showing = showImportOutcome(std::move(outcome));
        co_await std::move(showing);
    } catch (const DownloadCancelled &) {
        cancelled = true;
    } catch (const std::exception &error) {
        failure = failureText(error);
    }
    if (!self)
        co_return;
    const LibraryStrings &strings = currentStrings();
    if (cancelled)
        setBanner(Banner{Banner::Kind::Ok, strings.text.downloadCancelled});
    else if (failure)
        setBanner(Banner{Banner::Kind::Error, failure->isEmpty() ? strings.text.downloadFailed : *failure});
    endDownload(controller);
    setBusyLabel(std::nullopt);
}

QCoro::Task<> LibraryApp::checkForUpdate(PropertyRecord record)
{
    if (!m_state.platform || !record.sourceUrl)
        co_return;
    QPointer<LibraryApp> self(this);
    setUpdateCheck(UpdateCheckState{UpdateCheckState::State::Checking, record, nullptr});

    std::optional<PackageInfo> info;
    QString failure;
    try {
        QCoro::Task<PackageInfo> fetching = fetchPackageInfo(packageInfoUrl(*record.sourceUrl));
        info = co_await std::move(fetching);
    } catch (const std::exception &error) {
        failure = failureText(error);
    }
    if (!self)
        co_return;
    // The answer is shown even when the dialog was closed while it was
    // awaited, or another check has started since: the user asked for it.
    if (!info) {
        setUpdateCheck(std::nullopt);
        setBanner(Banner{Banner::Kind::Error, failure.isEmpty() ? currentStrings().text.updateCheckFailed : failure});
        co_return;
    }
    if (compareWithInstalled(*info, record.version) == UpdateCheckResult::Available)
        setUpdateCheck(UpdateCheckState{UpdateCheckState::State::Available, record,
                                        std::make_shared<const PackageInfo>(std::move(*info))});
    else
        setUpdateCheck(UpdateCheckState{UpdateCheckState::State::UpToDate, record, nullptr});
}

QString LibraryApp::downloadLabel() const
{
    return m_state.download ? m_state.download->label : QString();
}

qreal LibraryApp::downloadReceived() const
{
    return m_state.download ? qreal(m_state.download->received) : 0;
}

qreal LibraryApp::downloadTotal() const
{
    if (!m_state.download || !m_state.download->total)
        return -1;
    return qreal(*m_state.download->total);
}

QString LibraryApp::downloadSizes() const
{
    if (!m_state.download)
        return {};
    const qint64 received = m_state.download->received;
    const qint64 total = m_state.download->total.value_or(0);
    // A total of 0 tells nothing about the size, as an unknown one.
    if (total <= 0)
        return sizeText(received) + QStringLiteral("…");
    const qint64 percent = qRound64(double(received) * 100.0 / double(total));
    return QStringLiteral("%1 %2 %3 (%4%)")
        .arg(sizeText(received), currentStrings().text.ofWord, sizeText(total), QString::number(percent));
}

QString LibraryApp::linkName() const
{
    return m_state.pendingLink ? m_state.pendingLink->name.value_or(QString()) : QString();
}

QString LibraryApp::linkUrl() const
{
    return m_state.pendingLink ? m_state.pendingLink->packageUrl : QString();
}

QString LibraryApp::linkQuestion() const
{
    return m_state.pendingLink ? currentStrings().willDownloadFrom(linkName()) : QString();
}

QString LibraryApp::updateCheckStateName() const
{
    if (!m_state.updateCheck)
        return {};
    switch (m_state.updateCheck->state) {
    case UpdateCheckState::State::Checking: return QStringLiteral("checking");
    case UpdateCheckState::State::UpToDate: return QStringLiteral("up-to-date");
    case UpdateCheckState::State::Available: break;
    }
    return QStringLiteral("available");
}

QString LibraryApp::updateCheckName() const
{
    return m_state.updateCheck ? m_state.updateCheck->record.name : QString();
}

QString LibraryApp::updateCheckTitle() const
{
    if (!m_state.updateCheck)
        return {};
    const LibraryStrings &strings = currentStrings();
    const UpdateCheckState &check = *m_state.updateCheck;
    switch (check.state) {
    case UpdateCheckState::State::Checking: return strings.text.checkingForUpdates;
    case UpdateCheckState::State::UpToDate: return strings.text.upToDate;
    case UpdateCheckState::State::Available: break;
    }
    return strings.updateAvailableV(QString::number(check.info->latestVersion.value_or(0)));
}

QString LibraryApp::updateCheckBody() const
{
    if (!m_state.updateCheck)
        return {};
    const LibraryStrings &strings = currentStrings();
    const UpdateCheckState &check = *m_state.updateCheck;
    const QString installed = QString::number(check.record.version);
    switch (check.state) {
    case UpdateCheckState::State::Checking: return strings.checkingName(check.record.name);
    case UpdateCheckState::State::UpToDate: return strings.latestVersionBody(check.record.name, installed);
    case UpdateCheckState::State::Available: break;
    }
    return strings.installedAvailable(installed, QString::number(check.info->latestVersion.value_or(0)));
}

QStringList LibraryApp::updateVersionLines() const
{
    if (!m_state.updateCheck || !m_state.updateCheck->info)
        return {};
    const LibraryStrings &strings = currentStrings();
    const qint64 installed = m_state.updateCheck->record.version;
    QStringList lines;
    for (const PackageVersionInfo &version : m_state.updateCheck->info->versions) {
        QStringList parts{QStringLiteral("v%1").arg(version.version)};
        if (version.publishedAt && !version.publishedAt->isEmpty())
            parts << shortDate(*version.publishedAt);
        if (version.assetCount)
            parts << strings.filesCount(*version.assetCount);
        if (version.fileSize)
            parts << sizeText(*version.fileSize);
        if (version.version == installed)
            parts << strings.text.installedTag;
        lines << parts.join(kSeparator);
    }
    return lines;
}

void LibraryApp::cancelDownloadClicked()
{
    // The dialog stays until the download has ended with the cancellation.
    if (m_state.download)
        m_state.download->controller->trigger();
}

void LibraryApp::downloadAndSaveClicked()
{
    if (!m_state.pendingLink)
        return;
    const std::shared_ptr<const ImportLink> link = std::move(m_state.pendingLink);
    m_state.pendingLink = nullptr;
    emit linkChanged();
    downloadAndImport(link->packageUrl, link->name.value_or(kUnnamedLinkLabel), false);
}

void LibraryApp::dismissLinkClicked()
{
    if (!m_state.pendingLink)
        return;
    m_state.pendingLink = nullptr;
    emit linkChanged();
}

void LibraryApp::checkUpdateClicked(const QString &projectId)
{
    if (isBusy() || isDownloading())
        return;
    if (const auto record = shownRecord(projectId))
        checkForUpdate(*record);
}

void LibraryApp::updateNowClicked()
{
    if (!m_state.updateCheck || m_state.updateCheck->state != UpdateCheckState::State::Available)
        return;
    const PropertyRecord record = m_state.updateCheck->record;
    setUpdateCheck(std::nullopt);
    downloadAndImport(record.sourceUrl.value_or(QString()), record.name, true);
}

void LibraryApp::updateLaterClicked()
{
    // A check still running goes on; its answer opens the dialog again.
    setUpdateCheck(std::nullopt);
}

void LibraryApp::retranslateDownloads()
{
    if (m_state.download)
        emit downloadChanged();
    if (m_state.pendingLink)
        emit linkChanged();
    if (m_state.updateCheck)
        emit updateCheckChanged();
}

void LibraryApp::endDownload(const std::shared_ptr<Cancellation> &controller)
{
    if (!m_state.download || m_state.download->controller != controller)
        return;
    m_state.download.reset();
    emit downloadChanged();
}

void LibraryApp::setUpdateCheck(std::optional<UpdateCheckState> check)
{
    if (!check && !m_state.updateCheck)
        return;
    m_state.updateCheck = std::move(check);
    emit updateCheckChanged();
}

} // namespace kavira
