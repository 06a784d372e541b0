#include "package/PackageSource.h"

#include "core/Error.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace kavira {

namespace {

// What tells one state of a file from another without reading it. The
// status-change time moves with every write and cannot be set back by a
// program, so a file written to in place is always told apart; the device
// and inode tell a file put in its place.
struct Stamp {
    qint64 size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const Stamp &) const = default;
};

// Asks the system afresh every time: QFile keeps what it learnt once.
Stamp stampOf(QFile &file)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::fstat(file.handle(), &status) != 0)
        return Stamp{};
    return Stamp{qint64(status.st_size), qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
                 qint64(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec, quint64(status.st_dev),
                 quint64(status.st_ino)};
#else
    const QFileInfo info(file.fileName()); // a fresh QFileInfo asks the system
    return Stamp{info.size(), info.lastModified().toMSecsSinceEpoch() * 1'000'000,
                 info.metadataChangeTime().toMSecsSinceEpoch() * 1'000'000, 0, 0};
#endif
}

QString changedMessage(const QString &path)
{
    return QStringLiteral("%1 changed while it was being imported").arg(path);
}

} // namespace

struct PackageSource::File {
    std::shared_ptr<const void> owner; // first: it goes after the handle is closed
    QString path;
    std::unique_ptr<QFile> handle; // kept open: the file that was verified
    Stamp stamp;
};

PackageSource::PackageSource(QByteArray bytes) : m_bytes(std::move(bytes)) {}

PackageSource PackageSource::openFile(const QString &path)
{
    return openFile(path, nullptr);
}

PackageSource PackageSource::openFile(const QString &path, std::shared_ptr<const void> owner)
{
    auto file = std::make_shared<File>();
    file->owner = std::move(owner);
    file->path = path;
    file->handle = std::make_unique<QFile>(path);
    if (!file->handle->open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Could not read %1: %2").arg(path, file->handle->errorString()));
    file->stamp = stampOf(*file->handle);
    PackageSource source;
    source.m_file = std::move(file);
    return source;
}

qint64 PackageSource::size() const
{
    return m_file ? m_file->stamp.size : m_bytes.size();
}

const QByteArray *PackageSource::bytes() const
{
    return m_file ? nullptr : &m_bytes;
}

std::unique_ptr<QFile> PackageSource::reopen() const
{
    if (!m_file)
        return nullptr;
    auto handle = std::make_unique<QFile>(m_file->path);
    if (!handle->open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Could not read %1: %2").arg(m_file->path, handle->errorString()));
    // Opened by name again: it must still be the same file, unchanged.
    if (stampOf(*handle) != m_file->stamp || stampOf(*m_file->handle) != m_file->stamp)
        throw Error(changedMessage(m_file->path));
    return handle;
}

void PackageSource::checkUnchanged() const
{
    if (m_file && stampOf(*m_file->handle) != m_file->stamp)
        throw Error(changedMessage(m_file->path));
}

} // namespace kavira
