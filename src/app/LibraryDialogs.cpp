/*
 * Runs the library screen's three dialogs: the confirmation before an import replaces an installed
 * property, the collection editor and the removal confirmation. Each dialog is open exactly while
 * its own optional field of LibraryState holds a value. askToReplace and the *Clicked handlers set
 * or clear that field and emit dialogsChanged, which also fires on every language change so the
 * title and body getters read the current strings again. The confirming handlers start coroutines
 * that call the Platform, share the app's busy label and banner, and list the library again after
 * a success.
 */
#include "app/LibraryDialogs.h"

#include "app/FailureText.h"
#include "app/LibraryApp.h"
#include "core/OwnerTie.h"

namespace kavira {

LibraryDialogs::LibraryDialogs(LibraryApp &app) : m_app(app)
{
    // the texts follow the language at once
    connect(&m_app, &LibraryApp::localeChanged, this, &LibraryDialogs::dialogsChanged);
}

LibraryState &LibraryDialogs::state() const
{
    return m_app.m_state;
}

// A newer outcome replaces one still pending, and the replaced outcome's proceed step is dropped
// without running.
void LibraryDialogs::askToReplace(ImportOutcome outcome)
{
    state().pendingConfirmation = std::move(outcome);
    emit dialogsChanged();
}

bool LibraryDialogs::isConfirmationOpen() const
{
    return state().pendingConfirmation.has_value();
}

QString LibraryDialogs::confirmationTitle() const
{
    // With no installed record there is nothing to compare, so the title is empty. SameVersion
    // wins first; otherwise the version numbers decide. Incoming 5 over installed 3 gives
    // updateAvailableTitle, 2 over 3 gives olderVersionTitle, and equal numbers under another
    // reason also fall to olderVersionTitle.
    if (!state().pendingConfirmation || !state().pendingConfirmation->installed)
        return {};
    const ImportOutcome &outcome = *state().pendingConfirmation;
    const LibraryTexts &text = m_app.currentStrings().text;
    if (outcome.reason == ImportOutcome::Reason::SameVersion)
        return text.alreadyInstalledTitle;
    return outcome.incomingVersion > outcome.installed->version ? text.updateAvailableTitle : text.olderVersionTitle;
}

QString LibraryDialogs::confirmationBody() const
{
    if (!state().pendingConfirmation || !state().pendingConfirmation->installed)
        return {};
    const ImportOutcome &outcome = *state().pendingConfirmation;
    const PropertyRecord &installed = *outcome.installed;
    const LibraryStrings &strings = m_app.currentStrings();
    if (outcome.reason == ImportOutcome::Reason::SameVersion)
        return strings.sameVersionBody(installed.name, QString::number(installed.version));
    return strings.differentVersionBody(installed.name, QString::number(installed.version),
                                        QString::number(outcome.incomingVersion));
}

bool LibraryDialogs::isCollectionEditorOpen() const
{
    return state().collectionTarget.has_value();
}

QString LibraryDialogs::collectionEditorTitle() const
{
    return state().collectionTarget ? m_app.currentStrings().collectionFor(state().collectionTarget->name) : QString();
}

QString LibraryDialogs::collectionEditorText() const
{
    return state().collectionTarget ? state().collectionTarget->collection.value_or(QString()) : QString();
}

bool LibraryDialogs::isRemovalOpen() const
{
    return state().removeTarget.has_value();
}

QString LibraryDialogs::removalBody() const
{
    return state().removeTarget ? m_app.currentStrings().removeBody(state().removeTarget->name) : QString();
}

QStringList LibraryDialogs::collectionSuggestions(const QString &typed) const
{
    // Offers every known name containing the trimmed text in any case, except an exact,
    // case-sensitive match. Typing " Nor" offers "North" but not "Nor", and empty text offers all
    // names.
    const QString wanted = typed.trimmed();
    QStringList offered;
    for (const QString &name : m_app.collectionNames()) {
        if (name != wanted && name.contains(wanted, Qt::CaseInsensitive))
            offered.append(name);
    }
    return offered;
}

void LibraryDialogs::collectionLinkClicked(const QString &projectId)
{
    // Only a card that is shown now can be edited; an unknown id leaves the dialog closed.
    if (const auto record = m_app.shownRecord(projectId)) {
        state().collectionTarget = record;
        emit dialogsChanged();
    }
}

void LibraryDialogs::deleteClicked(const QString &projectId)
{
    // No removal dialog opens while any operation holds the busy label.
    if (m_app.isBusy())
        return;
    if (const auto record = m_app.shownRecord(projectId)) {
        state().removeTarget = record;
        emit dialogsChanged();
    }
}

void LibraryDialogs::keepInstalledClicked()
{
    if (!state().pendingConfirmation)
        return;
    // dropping the outcome lets go of the loaded package; nothing is written
    state().pendingConfirmation.reset();
    emit dialogsChanged();
}

void LibraryDialogs::replaceClicked()
{
    // The returned task is not kept, so the click returns while the replacement carries on.
    replaceInstalled();
}

QCoro::Task<> LibraryDialogs::replaceInstalled()
{
    if (!state().pendingConfirmation)
        co_return;
    // The proceed step is moved out before the outcome is reset, so the dialog closes first and a
    // second click finds nothing pending.
    const std::function<QCoro::Task<ImportOutcome>()> proceed = std::move(state().pendingConfirmation->proceed);
    state().pendingConfirmation.reset();
    emit dialogsChanged();
    // An outcome without a proceed step only closes the dialog, and no busy label is set.
    if (!proceed)
        co_return;
    m_app.setBusyLabel(m_app.currentStrings().text.replacing);

    std::optional<QString> failure;
    try {
        QCoro::Task<ImportOutcome> replacing = proceed();
        ImportOutcome outcome = co_await tiedTo(this, std::move(replacing));
        QCoro::Task<> showing = m_app.showImportOutcome(std::move(outcome));
        co_await tiedTo(this, std::move(showing));
    } catch (const std::exception &error) {
        // failureText may give an empty string, in which case the banner falls back to the generic
        // importFailed text.
        failure = failureText(error, m_app.currentStrings());
    }
    if (failure)
        m_app.setBanner(
            Banner{Banner::Kind::Error, failure->isEmpty() ? m_app.currentStrings().text.importFailed : *failure});
    // Reached on success and on failure alike, so the busy label never outlives the replacement.
    m_app.setBusyLabel(std::nullopt);
}

void LibraryDialogs::collectionCancelClicked()
{
    if (!state().collectionTarget)
        return;
    state().collectionTarget.reset();
    emit dialogsChanged();
}

void LibraryDialogs::collectionSaveClicked(const QString &typed)
{
    saveCollection(typed);
}

QCoro::Task<> LibraryDialogs::saveCollection(QString typed)
{
    const std::shared_ptr<Platform> platform = state().platform;
    if (!platform || !state().collectionTarget)
        co_return;
    // The target is copied because the editor may close or be retargeted while the store is
    // awaited.
    const PropertyRecord target = *state().collectionTarget;
    const QString trimmed = typed.trimmed();
    // Empty or whitespace-only text passes no value rather than an empty name.
    const std::optional<QString> value = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    try {
        QCoro::Task<> storing = platform->setCollection(target.projectId, value);
        co_await tiedTo(this, std::move(storing));
    } catch (const std::exception &) {
        // the editor stays open with the text as typed; nothing is shown
        co_return;
    }
    // another property's editor may have been opened meanwhile
    if (state().collectionTarget && state().collectionTarget->projectId == target.projectId) {
        state().collectionTarget.reset();
        emit dialogsChanged();
    }
    try {
        QCoro::Task<> listing = m_app.refreshLibrary();
        co_await tiedTo(this, std::move(listing));
    } catch (const std::exception &) {
        // the list stays as it was; the name itself was stored
    }
}

void LibraryDialogs::removalCancelClicked()
{
    if (!state().removeTarget)
        return;
    state().removeTarget.reset();
    emit dialogsChanged();
}

void LibraryDialogs::removalConfirmClicked()
{
    removeProperty();
}

QCoro::Task<> LibraryDialogs::removeProperty()
{
    const std::shared_ptr<Platform> platform = state().platform;
    if (!platform || !state().removeTarget)
        co_return;
    const PropertyRecord target = *state().removeTarget;
    // The busy label is set before the removal starts and is cleared at the end on every path,
    // failure included.
    m_app.setBusyLabel(m_app.currentStrings().removing(target.name));

    bool removed = false;
    try {
        QCoro::Task<> removing = platform->removeProperty(target);
        co_await tiedTo(this, std::move(removing));
        removed = true;
    } catch (const std::exception &) {
        // the confirmation stays open; nothing is shown
    }
    if (removed) {
        state().removeTarget.reset();
        emit dialogsChanged();
        // The success banner is set before the new listing, so a failed listing still leaves it in
        // place.
        m_app.setBanner(Banner{Banner::Kind::Ok, m_app.currentStrings().removedFromDevice(target.name)});
        try {
            QCoro::Task<> listing = m_app.refreshLibrary();
            co_await tiedTo(this, std::move(listing));
        } catch (const std::exception &) {
            // the list stays as it was; the removal itself succeeded
        }
    }
    m_app.setBusyLabel(std::nullopt);
}

} // namespace kavira
