#pragma once

#include "acquisition/ImportOutcome.h"
#include "library/Platform.h"
#include "library/PropertyRecord.h"
#include "viewer/tour/TourData.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace kavira {

// Defined with downloads and import links; the state only holds them.
class Cancellation;
struct ImportLink;
struct PackageInfo;

// The message line under the toolbar.
struct Banner {
    enum class Kind { Ok, Error };
    Kind kind = Kind::Ok;
    QString text;
    // The direction of the language the text was composed in: a banner kept
    // across a language switch still reads in its own.
    Qt::LayoutDirection direction = Qt::LeftToRight;

    friend bool operator==(const Banner &, const Banner &) = default;
};

// Which screen the window shows; the viewer screen carries the property it
// shows and the tour assembled from it, and whether it fills the screen.
struct Screen {
    enum class Kind { Library, Viewer };
    Kind kind = Kind::Library;
    std::optional<PropertyRecord> record; // with Viewer
    std::optional<TourData> data;         // with Viewer
    bool fullScreen = false;              // with Viewer only
};

// A running download, as its progress dialog shows it.
struct DownloadState {
    QString label; // in the dialog and in the busy label
    qint64 received = 0;
    std::optional<qint64> total;
    // Triggering it ends the download as cancelled.
    std::shared_ptr<Cancellation> controller;
};

// The update-check dialog of one installed property.
struct UpdateCheckState {
    enum class State { Checking, UpToDate, Available };
    State state = State::Checking;
    PropertyRecord record;
    std::shared_ptr<const PackageInfo> info; // only in Available
};

// Everything the screens show. It lives as long as the window; switching
// between the library and the viewer keeps all of it. A dialog is open
// exactly while its field is set. LibraryApp holds it; each field has one
// writer, named beside its group.
struct LibraryState {
    // LibraryApp
    QString locale; // "en" or "he"
    std::shared_ptr<Platform> platform; // null until obtained and initialised
    QList<PropertyRecord> properties;   // as last listed: newest import first
    QHash<QString, QString> covers;     // project id -> locator of its cover
    Screen screen;
    QString searchText; // as typed
    QString collectionFilter; // empty: every collection
    std::optional<QString> busyLabel; // set: the screen is busy
    std::optional<Banner> banner;
    QString sessionId; // made once per run; names this run's view events

    // LibrarySync
    qint64 pendingSyncCount = 0;
    bool syncing = false;

    // LibraryDialogs
    std::optional<ImportOutcome> pendingConfirmation; // status NeedsConfirmation
    std::optional<PropertyRecord> collectionTarget;
    std::optional<PropertyRecord> removeTarget;

    // LibraryDownloads
    std::optional<DownloadState> download;
    std::shared_ptr<const ImportLink> pendingLink; // null: no link waits
    std::optional<UpdateCheckState> updateCheck;

    // LibraryPresentation
    std::optional<int> presentationIndex; // into the filtered list; null: not presenting
};

} // namespace kavira
