#include "acquisition/DownloadFolder.h"

#include "core/Error.h"
#include "library/StagingArea.h"

#include <QDir>
#include <QFileInfo>

namespace kavira {

namespace {

const QString kPackageFile = QStringLiteral("package.kavira");

} // namespace

QCoro::Task<std::shared_ptr<const DownloadFolder>> DownloadFolder::create(std::shared_ptr<HostServices> host)
{
    if (!host)
        throw Error(QStringLiteral("There is no data folder to download into"));
    StagingArea staging(host, host->dataDirectory());
    std::shared_ptr<DownloadFolder> folder(new DownloadFolder);
    for (const QString &parent : {staging.root(), host->dataDirectory()}) {
        if (!QFileInfo::exists(parent))
            folder->m_madeParents << parent;
    }
    StagingArea::Copy copy = co_await staging.create();
    folder->m_folder = copy.folder;
    folder->m_lock = std::move(copy.lock);
    folder->m_packagePath = staging.filePath(copy, kPackageFile);
    co_return folder;
}

DownloadFolder::~DownloadFolder()
{
    // On the thread that lets go: a few directory entries, and the package
    // file's blocks are given back by the system, not written.
    if (!m_folder.isEmpty()) // empty when making the copy failed; QDir("") is the working folder
        QDir(m_folder).removeRecursively();
    m_lock.reset();
    for (const QString &parent : std::as_const(m_madeParents))
        QDir().rmdir(parent); // only when empty
}

} // namespace kavira
