#pragma once

#include "library/HostServices.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kavira {

// The folder {data}/staging, beside properties/, where the desktop store
// builds a property's next copy before it takes the installed copy's place,
// and where a removed copy goes before it is deleted. Nothing in it is ever
// taken for a property: properties live only under properties/.
//
// Each copy is a folder named by a random UUID, held by a lock file beside it
// for as long as its process works on it, so a second process that starts
// meanwhile (the command-line tool next to the viewer) leaves it alone:
//
//   {id}/files/…     the new copy, written file by file (empty for a removal)
//   {id}/swap.json   written when the swap begins (see Swap)
//   {id}/previous/…  the copy that was installed, moved out of the way
//   {id}.lock
class StagingArea {
public:
    // One copy being built or retired, and the lock that keeps it ours.
    struct Copy {
        QString folder;
        HeldLock lock;
    };

    // What swap.json says: the property whose directory is being swapped and
    // the importedAt of the record that completes the swap. The record is
    // the commit point: stored with that importedAt, the swap happened;
    // otherwise it is undone. A removal swaps the directory for nothing and
    // is committed the other way round: by that record being gone.
    struct Swap {
        QString projectId;
        QString dirName;
        QString importedAt;
        bool removal = false;
    };

    StagingArea(std::shared_ptr<HostServices> host, QString dataDir);

    QString root() const { return m_root; }

    // A new, empty copy folder with its files/ folder, locked.
    QCoro::Task<Copy> create();
    // Removes the folder and then gives up the lock. Best effort: what
    // cannot be removed now is removed at the next start.
    QCoro::Task<> discard(Copy copy);
    // Gives up the lock and leaves the folder for the next start to settle:
    // for a copy that may hold the only installed files.
    QCoro::Task<> abandon(Copy copy);

    // Where a staged file goes; the relative path was checked by the caller.
    QString filePath(const Copy &copy, const QString &relativePath) const;
    QString filesFolder(const QString &folder) const;
    QString previousFolder(const QString &folder) const;

    QCoro::Task<> writeSwap(const Copy &copy, Swap swap);
    // Nothing when the swap never began; fails when swap.json is unreadable.
    QCoro::Task<std::optional<Swap>> readSwap(QString folder);

    // The copies left behind by processes that no longer run, each with its
    // lock now held by this one. Copies of running processes are left out.
    QCoro::Task<QList<Copy>> takeAbandoned();

private:
    QString lockPath(const QString &folder) const;
    QString swapPath(const QString &folder) const;

    std::shared_ptr<HostServices> m_host;
    QString m_root;
};

} // namespace kavira
