#pragma once

#include "library/Database.h"
#include "package/PackageSource.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QMetaType>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kavira {

struct DropEvent {
    enum class Type { Enter, Over, Drop, Leave };
    Type type = Type::Drop;
    QStringList paths; // absolute paths, only for Drop
};

struct FileFilter {
    QString name;            // shown in the dialog, e.g. "Kavira package"
    QStringList extensions;  // without the dot, e.g. {"kavira"}
};

// Ends a subscription; calling it twice is harmless.
using Unsubscribe = std::function<void()>;

// A lock held for as long as any copy of it lives; empty when not taken.
using HeldLock = std::shared_ptr<void>;

// The machine services the application logic uses, and nothing else of the
// host's. Every operation that touches the disk completes on a worker thread
// and fails with kavira::Error carrying the system's message. File operations
// are confined to the per-user data directory, except reading a file the user
// picked in the open-file dialog or dropped on the window.
class HostServices {
public:
    virtual ~HostServices() = default;

    virtual QString dataDirectory() const = 0;
    // Joins components with the system's separator; pure, so not asynchronous.
    virtual QString joinPath(const QStringList &components) const = 0;

    virtual QCoro::Task<bool> fileExists(QString path) = 0;
    virtual QCoro::Task<> createDirectory(QString path) = 0; // with missing parents
    virtual QCoro::Task<QByteArray> readFile(QString path) = 0;
    // The same file as readFile would read, opened to be read piece by
    // piece where it lies: a package of several hundred megabytes is never
    // held whole. Fails as readFile does.
    virtual QCoro::Task<PackageSource> openFile(QString path) = 0;
    virtual QCoro::Task<> writeFile(QString path, QByteArray data) = 0; // create or truncate
    virtual QCoro::Task<> removeRecursively(QString path) = 0;
    // Renames a file or folder in one step, both paths in the data
    // directory (so on one file system); fails when `to` exists.
    virtual QCoro::Task<> movePath(QString from, QString to) = 0;
    // The names of a folder's entries, sorted; empty when it does not exist.
    virtual QCoro::Task<QStringList> listDirectory(QString path) = 0;
    // Takes the lock file at path, or gives an empty lock when a running
    // process (this one included) holds it. A lock left by a process that
    // died is taken over.
    virtual QCoro::Task<HeldLock> tryLock(QString path) = 0;

    // Opens (creating when missing) the database of that name in the
    // per-user configuration directory.
    virtual QCoro::Task<std::shared_ptr<Database>> openDatabase(QString relativeName) = 0;

    // The chosen absolute path, or nothing when the user cancels.
    virtual QCoro::Task<std::optional<QString>> pickFile(FileFilter filter) = 0;
    virtual Unsubscribe subscribeDrops(std::function<void(const DropEvent &)> callback) = 0;

    // A text the user interface's image, video and link loaders accept for
    // a file inside the data directory.
    virtual QCoro::Task<QString> displayLocator(QString absolutePath) = 0;

    // The link the process was started with (a list of one), or empty.
    virtual QStringList currentLinks() const = 0;
    virtual Unsubscribe subscribeNewLinks(std::function<void(const QStringList &)> callback) = 0;

    // Whether the machine counts as online, for the office sync. A host that
    // cannot tell says online: a request that fails costs a retry later,
    // while a machine wrongly held offline would keep every lead back.
    virtual bool isOnline() const = 0;
    // Calls back with the new status each time it changes.
    virtual Unsubscribe subscribeConnectivity(std::function<void(bool online)> callback) = 0;
};

} // namespace kavira

Q_DECLARE_METATYPE(kavira::DropEvent)
