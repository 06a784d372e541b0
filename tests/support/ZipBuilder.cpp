/*
 * Collects ZipEntry values in a list and encodes nothing until build, which hands them to
 * ZipWriter in the order they were added. Each adding method makes an entry with makeZipEntry, or
 * by hand, then overwrites one or two fields to produce an unusual or malformed record, and
 * returns the builder so calls chain. The archive-wide ZIP64 switch is kept apart from the entries
 * and is applied to each one only when build runs.
 */
#include "support/ZipBuilder.h"

#include <libdeflate.h>

namespace kavira::test {

ZipBuilder &ZipBuilder::file(const QString &name, const QByteArray &contents, Compression compression)
{
    m_entries.append(makeZipEntry(name, contents, compression));
    return *this;
}

ZipBuilder &ZipBuilder::directory(const QString &name)
{
    // A name that already ends in a slash is kept as it is, so directory("a/") and directory("a")
    // both give "a/"; the entry carries no data and is always stored.
    m_entries.append(makeZipEntry(name.endsWith(u'/') ? name : name + u'/', {}, Compression::Stored));
    return *this;
}

ZipBuilder &ZipBuilder::entry(const ZipEntry &entry)
{
    m_entries.append(entry);
    return *this;
}

ZipBuilder &ZipBuilder::encryptedFile(const QString &name, const QByteArray &contents)
{
    ZipEntry e = makeZipEntry(name, contents, Compression::Stored);
    // Only bit 0 is ORed in, so any flags makeZipEntry chose stay. The filler is prepended after
    // makeZipEntry has built the entry from the contents alone.
    e.flags |= 0x0001;
    e.data.prepend(QByteArray(12, '\x5a')); // where the encryption header would be
    m_entries.append(e);
    return *this;
}

ZipBuilder &ZipBuilder::fileWithMethod(const QString &name, const QByteArray &contents, quint16 method)
{
    ZipEntry e = makeZipEntry(name, contents, Compression::Stored);
    // The entry is built as stored, so its data is the raw contents; only the method number is
    // replaced afterwards.
    e.method = method;
    m_entries.append(e);
    return *this;
}

ZipBuilder &ZipBuilder::fileWithWrongCrc(const QString &name, const QByteArray &contents, Compression compression)
{
    ZipEntry e = makeZipEntry(name, contents, compression);
    // XOR with a fixed nonzero constant always changes the CRC, while the data and sizes stay
    // those of the real contents.
    e.crc32 ^= 0xDEADBEEF;
    m_entries.append(e);
    return *this;
}

ZipBuilder &ZipBuilder::fileWithCorruptDeflate(const QString &name, quint64 declaredSize)
{
    // Built by hand rather than through makeZipEntry, so every field except name, method, data and
    // uncompressed size keeps ZipEntry's defaults; the declared size is 100 unless one is given.
    ZipEntry e;
    e.name = name.toUtf8();
    e.method = 8;
    // First byte 0xFF: final block of the reserved type 3.
    e.data = QByteArray("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
    e.uncompressedSize = declaredSize;
    m_entries.append(e);
    return *this;
}

ZipBuilder &ZipBuilder::fileWithDeclaredSize(const QString &name, const QByteArray &contents, quint64 declaredSize)
{
    ZipEntry e = makeZipEntry(name, contents, Compression::Deflate);
    // Replaced after the real compression, so the data inflates to contents.size() bytes while the
    // header claims declaredSize.
    e.uncompressedSize = declaredSize;
    m_entries.append(e);
    return *this;
}

ZipBuilder &ZipBuilder::fileWithRawName(const QByteArray &rawName, const QByteArray &contents, quint16 flags)
{
    // A placeholder name makes the entry, and the given bytes then replace it unconverted. The
    // flags are overwritten entirely, so the default 0x0800 leaves only the UTF-8 bit set.
    ZipEntry e = makeZipEntry(QStringLiteral("x"), contents, Compression::Stored);
    e.name = rawName;
    e.flags = flags;
    m_entries.append(e);
    return *this;
}

ZipBuilder &ZipBuilder::fileWithAttributes(const QString &name, const QByteArray &contents, quint8 system,
                                           quint32 externalAttributes)
{
    ZipEntry e = makeZipEntry(name, contents, Compression::Stored);
    // The low byte is always 20 and the system goes in the high byte; for example, system 3 gives
    // 0x0314.
    e.versionMadeBy = quint16((system << 8) | 20);
    e.externalAttributes = externalAttributes;
    m_entries.append(e);
    return *this;
}

ZipBuilder &ZipBuilder::zip64(bool on)
{
    m_zip64 = on;
    return *this;
}

QByteArray ZipBuilder::build() const
{
    ZipWriter writer;
    // Each e is a copy, so applying the switch leaves m_entries unchanged and build can be called
    // again; an entry already marked ZIP64 stays so even when the switch is off.
    for (ZipEntry e : m_entries) {
        e.zip64 = e.zip64 || m_zip64;
        writer.add(e);
    }
    // The same switch goes to finish, so the end-of-archive records match the entries.
    return writer.finish(m_zip64);
}

} // namespace kavira::test
