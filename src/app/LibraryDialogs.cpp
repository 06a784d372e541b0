// LibraryApp's dialogs (replacement, collection, removal) and its
// presentation: their texts in the current language and what their
// controls do.
#include "app/CoverImageProvider.h"
#include "app/LibraryApp.h"
#include "core/Error.h"

#include <QPointer>

namespace kavira {

namespace {

QString failureMessage(const std::exception &failure)
{
    if (const auto *error = dynamic_cast<const Error *>(&failure))
        return error->message();
    return QString::fromUtf8(failure.what());
}

} // namespace

QString LibraryApp::confirmationTitle() const
{
    if (!m_state.pendingConfirmation || !m_state.pendingConfirmation->installed)
        return {};
    const ImportOutcome &outcome = *m_state.pendingConfirmation;
    const LibraryTexts &text = currentStrings().text;
    if (outcome.reason == ImportOutcome::Reason::SameVersion)
        return text.alreadyInstalledTitle;
    return outcome.incomingVersion > outcome.installed->version ? text.updateAvailableTitle : text.olderVersionTitle;
}

QString LibraryApp::confirmationBody() const
{
    if (!m_state.pendingConfirmation || !m_state.pendingConfirmation->installed)
        return {};
    const ImportOutcome &outcome = *m_state.pendingConfirmation;
    const PropertyRecord &installed = *outcome.installed;
    const LibraryStrings &strings = currentStrings();
    if (outcome.reason == ImportOutcome::Reason::SameVersion)
        return strings.sameVersionBody(installed.name, QString::number(installed.version));
    return strings.differentVersionBody(installed.name, QString::number(installed.version),
                                        QString::number(outcome.incomingVersion));
}

QString LibraryApp::collectionEditorTitle() const
{
    return m_state.collectionTarget ? currentStrings().collectionFor(m_state.collectionTarget->name) : QString();
}

QString LibraryApp::collectionEditorText() const
{
    return m_state.collectionTarget ? m_state.collectionTarget->collection.value_or(QString()) : QString();
}

QString LibraryApp::removalBody() const
{
    return m_state.removeTarget ? currentStrings().removeBody(m_state.removeTarget->name) : QString();
}

const PropertyRecord *LibraryApp::slideRecord() const
{
    const QList<PropertyRecord> &shown = filteredProperties();
    if (!m_state.presentationIndex || *m_state.presentationIndex < 0 || *m_state.presentationIndex >= shown.size())
        return nullptr;
    return &shown[*m_state.presentationIndex];
}

QString LibraryApp::slideCounter() const
{
    if (!slideRecord())
        return {};
    return currentStrings().slideCounter(*m_state.presentationIndex + 1, filteredProperties().size());
}

QString LibraryApp::slideName() const
{
    const PropertyRecord *record = slideRecord();
    return record ? record->name : QString();
}

QString LibraryApp::slideAddress() const
{
    const PropertyRecord *record = slideRecord();
    return record ? record->address.value_or(QString()) : QString();
}

QString LibraryApp::slideCaption() const
{
    const PropertyRecord *record = slideRecord();
    return record ? currentStrings().presentationCaption(record->floorsCount, record->positionsCount) : QString();
}

QString LibraryApp::slideCoverSource() const
{
    const PropertyRecord *record = slideRecord();
    if (!record)
        return {};
    const auto cover = m_state.covers.constFind(record->projectId);
    return cover == m_state.covers.constEnd() ? QString() : coverImageSource(*cover, record->importedAt);
}

QString LibraryApp::presentationName() const
{
    return currentStrings().presentationAria(slideName());
}

QStringList LibraryApp::collectionSuggestions(const QString &typed) const
{
    const QString wanted = typed.trimmed();
    QStringList offered;
    for (const QString &name : m_collectionNames) {
        if (name != wanted && name.contains(wanted, Qt::CaseInsensitive))
            offered.append(name);
    }
    return offered;
}

void LibraryApp::keepInstalledClicked()
{
    if (!m_state.pendingConfirmation)
        return;
    // dropping the outcome lets go of the loaded package; nothing is written
    m_state.pendingConfirmation.reset();
    emit dialogsChanged();
}

void LibraryApp::replaceClicked()
{
    replaceInstalled();
}

QCoro::Task<> LibraryApp::replaceInstalled()
{
    if (!m_state.pendingConfirmation)
        co_return;
    const std::function<QCoro::Task<ImportOutcome>()> proceed = std::move(m_state.pendingConfirmation->proceed);
    m_state.pendingConfirmation.reset();
    emit dialogsChanged();
    if (!proceed)
        co_return;
    QPointer<LibraryApp> self(this);
    setBusyLabel(currentStrings().text.replacing);

    std::optional<QString> failure;
    try {
        QCoro::Task<ImportOutcome> replacing = proceed();
        ImportOutcome outcome = co_await std::move(replacing);
        if (!self)
            co_return;
        QCoro::Task<> showing = showImportOutcome(std::move(outcome));
        co_await std::move(showing);
    } catch (const std::exception &error) {
        failure = failureMessage(error);
    }
    if (!self)
        co_return;
    if (failure)
        setBanner(Banner{Banner::Kind::Error, failure->isEmpty() ? currentStrings().text.importFailed : *failure});
    setBusyLabel(std::nullopt);
}

void LibraryApp::collectionCancelClicked()
{
    if (!m_state.collectionTarget)
        return;
    m_state.collectionTarget.reset();
    emit dialogsChanged();
}

void LibraryApp::collectionSaveClicked(const QString &typed)
{
    saveCollection(typed);
}

QCoro::Task<> LibraryApp::saveCollection(QString typed)
{
    const std::shared_ptr<Platform> platform = m_state.platform;
    if (!platform || !m_state.collectionTarget)
        co_return;
    QPointer<LibraryApp> self(this);
    const PropertyRecord target = *m_state.collectionTarget;
    const QString trimmed = typed.trimmed();
    const std::optional<QString> value = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    try {
        QCoro::Task<> storing = platform->setCollection(target.projectId, value);
        co_await std::move(storing);
    } catch (const std::exception &) {
        // the editor stays open with the text as typed; nothing is shown
        co_return;
    }
    if (!self)
        co_return;
    // another property's editor may have been opened meanwhile
    if (m_state.collectionTarget && m_state.collectionTarget->projectId == target.projectId) {
        m_state.collectionTarget.reset();
        emit dialogsChanged();
    }
    try {
        QCoro::Task<> listing = refreshLibrary();
        co_await std::move(listing);
    } catch (const std::exception &) {
        // the list stays as it was; the name itself was stored
    }
}

void LibraryApp::removalCancelClicked()
{
    if (!m_state.removeTarget)
        return;
    m_state.removeTarget.reset();
    emit dialogsChanged();
}

void LibraryApp::removalConfirmClicked()
{
    removeProperty();
}

void LibraryApp::setPresentationIndex(std::optional<int> index)
{
    if (index == m_state.presentationIndex)
        return;
    m_state.presentationIndex = index;
    emit presentationChanged();
}

void LibraryApp::presentationNext()
{
    const qsizetype count = filteredProperties().size();
    if (!m_state.presentationIndex || count == 0)
        return;
    setPresentationIndex(int((*m_state.presentationIndex + 1) % count));
}

void LibraryApp::presentationPrevious()
{
    const qsizetype count = filteredProperties().size();
    if (!m_state.presentationIndex || count == 0)
        return;
    setPresentationIndex(int((*m_state.presentationIndex - 1 + count) % count));
}

void LibraryApp::presentationOpen()
{
    if (!m_state.presentationIndex)
        return;
    const PropertyRecord *current = slideRecord();
    const std::optional<PropertyRecord> record = current ? std::optional<PropertyRecord>(*current) : std::nullopt;
    setPresentationIndex(std::nullopt);
    if (record)
        openProperty(*record);
}

void LibraryApp::presentationExit()
{
    setPresentationIndex(std::nullopt);
}

} // namespace kavira
