#pragma once

#include "package/ZipWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kavira::test {

// Builds a ZIP archive in memory entry by entry, including archives that no
// honest tool makes: encrypted entries, unknown compression methods, wrong
// CRCs, deflate streams that cannot be inflated, raw name bytes, directory
// attributes, lying sizes, ZIP64 records. Entries go into the archive in the
// order they are added.
class ZipBuilder {
public:
    using Compression = ZipCompression;

    // An ordinary file (deflate falls back to stored when it does not shrink).
    ZipBuilder &file(const QString &name, const QByteArray &contents, Compression compression = Compression::Deflate);
    // A directory entry (`/` is appended when missing).
    ZipBuilder &directory(const QString &name);
    // Any entry, every field as given.
    ZipBuilder &entry(const ZipEntry &entry);

    // General purpose bit 0 set (traditional encryption); the data is not really encrypted.
    ZipBuilder &encryptedFile(const QString &name, const QByteArray &contents);
    // Compression method 12 (bzip2) or any other number; the bytes are stored as they are.
    ZipBuilder &fileWithMethod(const QString &name, const QByteArray &contents, quint16 method);
    // Right bytes, wrong CRC-32 in both headers.
    ZipBuilder &fileWithWrongCrc(const QString &name, const QByteArray &contents,
                                 Compression compression = Compression::Deflate);
    // Method 8 with a stream that libdeflate rejects (reserved block type).
    ZipBuilder &fileWithCorruptDeflate(const QString &name, quint64 declaredSize = 100);
    // A deflated file whose header declares another uncompressed size.
    ZipBuilder &fileWithDeclaredSize(const QString &name, const QByteArray &contents, quint64 declaredSize);
    // The name's bytes exactly as given; flags 0 leaves the UTF-8 bit off.
    ZipBuilder &fileWithRawName(const QByteArray &rawName, const QByteArray &contents, quint16 flags = 0x0800);
    // Host system (high byte of "version made by": 0 DOS, 3 Unix) and external attributes.
    ZipBuilder &fileWithAttributes(const QString &name, const QByteArray &contents, quint8 system,
                                   quint32 externalAttributes);

    // Write every entry and the directory with ZIP64 records.
    ZipBuilder &zip64(bool on = true);

    QList<ZipEntry> &entries() { return m_entries; }
    QByteArray build() const;

private:
    QList<ZipEntry> m_entries;
    bool m_zip64 = false;
};

} // namespace kavira::test
