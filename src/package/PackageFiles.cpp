#include "package/PackageFiles.h"

#include <mutex>

namespace kavira {

struct PackageFiles::Reader {
    std::unique_ptr<ZipArchive> archive;
    std::mutex mutex; // an archive reads on one thread at a time
};

PackageFiles::PackageFiles(std::unique_ptr<ZipArchive> archive) : m_reader(std::make_shared<Reader>())
{
    m_reader->archive = std::move(archive);
}

void PackageFiles::append(const QString &path, const ZipArchive::Entry &entry)
{
    m_index.insert(path, m_paths.size());
    m_paths.append(path);
    m_entries.append(entry);
}

std::optional<QByteArray> PackageFiles::find(const QString &path) const
{
    const auto found = m_index.constFind(path);
    if (found == m_index.constEnd())
        return std::nullopt;
    QByteArray bytes;
    readInto(*found, bytes);
    return bytes;
}

void PackageFiles::readInto(qsizetype index, QByteArray &out) const
{
    const std::lock_guard lock(m_reader->mutex);
    const ZipArchive &archive = *m_reader->archive;
    // The bytes were verified in the file as it was opened; the file must
    // still be that one, before the read and after it.
    archive.source().checkUnchanged();
    archive.readInto(m_entries[index], out);
    archive.source().checkUnchanged();
}

bool PackageFiles::operator==(const PackageFiles &other) const
{
    if (m_paths != other.m_paths)
        return false;
    QByteArray mine;
    QByteArray theirs;
    for (qsizetype i = 0; i < size(); ++i) {
        readInto(i, mine);
        other.readInto(i, theirs);
        if (mine != theirs)
            return false;
    }
    return true;
}

PackageFiles::Entry PackageFiles::const_iterator::operator*() const
{
    QByteArray bytes;
    m_files->readInto(m_index, bytes);
    return {m_files->path(m_index), std::move(bytes)};
}

} // namespace kavira
