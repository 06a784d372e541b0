#pragma once

#include "library/HostServices.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace kavira {

// Where one download writes its package: a folder of the library's staging
// area, so that a package never has to fit in memory. The verifier and the
// import then read the file in blocks, as they read a dropped one.
//
// The folder, with everything in it, goes when the last holder lets go of
// it (the download, and the package read from it until the import, or the
// user's answer to a replacement question, is over). It is a staging copy
// like the others, locked while this process lives, so a crash leaves
// nothing for long: the next start of the library removes it. Folders the
// download had to make (the staging folder, the data folder itself) go too
// when nothing else has come into them, so a failed download leaves the
// disk as it found it.
class DownloadFolder {
public:
    static QCoro::Task<std::shared_ptr<const DownloadFolder>> create(std::shared_ptr<HostServices> host);

    DownloadFolder(const DownloadFolder &) = delete;
    DownloadFolder &operator=(const DownloadFolder &) = delete;
    ~DownloadFolder();

    // The package file's path; the download creates the file.
    QString packagePath() const { return m_packagePath; }

private:
    DownloadFolder() = default;

    QString m_folder;
    QString m_packagePath;
    HeldLock m_lock;
    // Made for this download, innermost first; removed again when empty.
    QStringList m_madeParents;
};

} // namespace kavira
