#include "acquisition/PackageFile.h"

#include "acquisition/DownloadPackage.h"

#include <QIODevice>

#include <algorithm>

namespace kavira {

namespace {

// As much as the reply holds for us at most (its read buffer), so one read
// takes all it has.
constexpr qint64 kBlockSize = 256 << 10;

} // namespace

PackageFile::PackageFile(const QString &path) : m_file(path), m_block(kBlockSize, Qt::Uninitialized)
{
    // Unbuffered: the blocks are large already, and a copy in QFile's buffer
    // would only delay them.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        writeFailed();
}

qint64 PackageFile::appendFrom(QIODevice &device, qint64 limit)
{
    qint64 written = 0;
    while (true) {
        qint64 wanted = std::min(device.bytesAvailable(), kBlockSize);
        if (limit >= 0)
            wanted = std::min(wanted, limit - m_size);
        if (wanted <= 0)
            return written;
        const qint64 read = device.read(m_block.data(), wanted);
        if (read <= 0)
            return written;
        if (m_file.write(m_block.constData(), read) != read)
            writeFailed();
        m_size += read;
        written += read;
    }
}

void PackageFile::clear()
{
    if (!m_file.resize(0) || !m_file.seek(0))
        writeFailed();
    m_size = 0;
}

void PackageFile::finish()
{
    if (!m_file.flush())
        writeFailed();
    m_file.close();
}

void PackageFile::writeFailed() const
{
    throw DownloadRefused(DownloadRefused::Cause::Unwritable,
                          QStringLiteral("Could not save the download in %1: %2").arg(m_file.fileName(), m_file.errorString()));
}

} // namespace kavira
