#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

class QIODevice;

namespace kavira {

// The bytes a download holds, in its package file. The body passes through
// one small buffer, used again for every block, so a download takes the
// same memory whatever the package's size (and whatever a server claims it
// to be). A failed write fails with DownloadRefused (Unwritable).
class PackageFile {
public:
    // Creates the file, empty.
    explicit PackageFile(const QString &path);

    // Reads everything the device has available onto the end of the file,
    // but never past `limit` bytes in all (-1: no limit); what lies beyond
    // stays unread in the device. Returns the number of bytes written.
    qint64 appendFrom(QIODevice &device, qint64 limit);

    // Drops the bytes held.
    void clear();

    qint64 size() const { return m_size; }
    QString path() const { return m_file.fileName(); }

    // Writes out what is buffered and closes the file.
    void finish();

private:
    [[noreturn]] void writeFailed() const;

    QFile m_file;
    qint64 m_size = 0;
    QByteArray m_block;
};

} // namespace kavira
