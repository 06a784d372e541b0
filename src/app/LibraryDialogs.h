#pragma once

#include "app/LibraryState.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kavira {

class LibraryApp;

// The library's questions: the replacement confirmation of an import, the
// collection editor and the removal confirmation. It holds their fields of
// LibraryState (pendingConfirmation, collectionTarget, removeTarget), which
// only this part writes, composes their texts in the current language and
// runs what their buttons start. A dialog is open exactly while its field is set.
class LibraryDialogs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The library application makes its dialogs.")

    Q_PROPERTY(bool confirmationOpen READ isConfirmationOpen NOTIFY dialogsChanged)
    Q_PROPERTY(QString confirmationTitle READ confirmationTitle NOTIFY dialogsChanged)
    Q_PROPERTY(QString confirmationBody READ confirmationBody NOTIFY dialogsChanged)
    Q_PROPERTY(bool collectionEditorOpen READ isCollectionEditorOpen NOTIFY dialogsChanged)
    Q_PROPERTY(QString collectionEditorTitle READ collectionEditorTitle NOTIFY dialogsChanged)
    // what the editor's field holds when it opens
    Q_PROPERTY(QString collectionEditorText READ collectionEditorText NOTIFY dialogsChanged)
    Q_PROPERTY(bool removalOpen READ isRemovalOpen NOTIFY dialogsChanged)
    Q_PROPERTY(QString removalBody READ removalBody NOTIFY dialogsChanged)

public:
    explicit LibraryDialogs(LibraryApp &app);

    // An import waits for the user's word; a later question replaces an earlier one.
    void askToReplace(ImportOutcome outcome);

    // Installs the package that waits in the confirmation in place of the
    // installed copy; a failure ends in the banner.
    QCoro::Task<> replaceInstalled();
    // Stores the collection of the property in the editor: the trimmed
    // text, or none when nothing is left. The editor closes once stored and
    // stays as it is when storing fails.
    QCoro::Task<> saveCollection(QString typed);
    // Removes the property waiting in removeTarget, its record and its files
    // together; the confirmation closes once it is gone and stays when the
    // removal fails.
    QCoro::Task<> removeProperty();

    bool isConfirmationOpen() const;
    QString confirmationTitle() const;
    QString confirmationBody() const;
    bool isCollectionEditorOpen() const;
    QString collectionEditorTitle() const;
    QString collectionEditorText() const;
    bool isRemovalOpen() const;
    QString removalBody() const;

    // The collection names to offer for what is typed: those holding the
    // typed text in any case, but not the very name typed.
    Q_INVOKABLE QStringList collectionSuggestions(const QString &typed) const;

    // A card's collection link and its Delete button open their dialogs.
    Q_INVOKABLE void collectionLinkClicked(const QString &projectId);
    Q_INVOKABLE void deleteClicked(const QString &projectId);
    // Replacement confirmation: keep the installed copy, or replace it.
    Q_INVOKABLE void keepInstalledClicked();
    Q_INVOKABLE void replaceClicked();
    // Collection editor: close without writing, or store the typed name.
    Q_INVOKABLE void collectionCancelClicked();
    Q_INVOKABLE void collectionSaveClicked(const QString &typed);
    // Removal confirmation.
    Q_INVOKABLE void removalCancelClicked();
    Q_INVOKABLE void removalConfirmClicked();

signals:
    // A dialog's field was set or cleared, or the language changed.
    void dialogsChanged();

private:
    LibraryState &state() const;

    LibraryApp &m_app;
};

} // namespace kavira
