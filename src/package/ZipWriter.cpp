/*
 * Lays a ZIP archive down in memory. makeZipEntry prepares one entry; add() writes its local
 * header and data at once and keeps the header, offset and stored size; finish() then builds the
 * central directory and end records from what add() kept and hands the bytes over, leaving the
 * writer empty. Every field is written little-endian through put16/put32/put64.
 */
#include "package/ZipWriter.h"

#include "core/Error.h"

#include <libdeflate.h>

#include <memory>

namespace kavira {

namespace {

constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kZip64EndOfDirectory = 0x06064b50;
constexpr quint32 kZip64Locator = 0x07064b50;
constexpr quint16 kZip64ExtraId = 0x0001;
constexpr quint32 kMax32 = 0xFFFFFFFFu;
constexpr quint16 kMax16 = 0xFFFFu;
constexpr quint16 kVersion20 = 20;
constexpr quint16 kVersion45 = 45; // ZIP64

void put16(QByteArray &out, quint16 v)
{
    // Low byte first, as every ZIP field is stored: put32(m_out, kLocalHeader) writes 50 4b 03 04.
    const char b[2] = {char(v & 0xFF), char(v >> 8)};
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    put16(out, quint16(v & 0xFFFF));
    put16(out, quint16(v >> 16));
}

void put64(QByteArray &out, quint64 v)
{
    put32(out, quint32(v & kMax32));
    put32(out, quint32(v >> 32));
}

} // namespace

ZipEntry makeZipEntry(const QString &name, const QByteArray &contents, ZipCompression compression)
{
    ZipEntry entry;
    entry.name = name.toUtf8();
    if (name.endsWith(u'/')) {
        // The high 16 bits carry the Unix mode and the low byte the DOS directory attribute; data,
        // sizes and CRC stay zero.
        entry.externalAttributes = (040755u << 16) | 0x10u;
        return entry;
    }
    entry.uncompressedSize = static_cast<quint64>(contents.size());
    entry.crc32 = libdeflate_crc32(0, contents.constData(), static_cast<size_t>(contents.size()));
    entry.data = contents;
    if (compression == ZipCompression::Deflate && !contents.isEmpty()) {
        std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> deflater(
            libdeflate_alloc_compressor(9), &libdeflate_free_compressor);
        if (!deflater)
            throw Error(QStringLiteral("cannot start the deflate compressor"));
        QByteArray packed(static_cast<qsizetype>(
                              libdeflate_deflate_compress_bound(deflater.get(), static_cast<size_t>(contents.size()))),
                          Qt::Uninitialized);
        const size_t size = libdeflate_deflate_compress(deflater.get(), contents.constData(), static_cast<size_t>(contents.size()),
                                                        packed.data(), static_cast<size_t>(packed.size()));
        // Deflate is kept only when strictly smaller, and a size of zero means compression failed:
        // 100 bytes packing into 100 stay stored with method 0.
        if (size > 0 && size < static_cast<size_t>(contents.size())) {
            packed.truncate(static_cast<qsizetype>(size));
            entry.data = packed;
            entry.method = 8;
        }
    }
    return entry;
}

void ZipWriter::setDosTime(ZipEntry &entry, int year, int month, int day, int hour, int minute, int second)
{
    // The DOS date counts years from 1980 and cannot go earlier, so such moments become 1980-01-01
    // 00:00:00.
    if (year < 1980) {
        entry.dosDate = (0 << 9) | (1 << 5) | 1;
        entry.dosTime = 0;
        return;
    }
    // Year offset in bits 9-15, month 5-8, day 0-4; hours 11-15, minutes 5-10, two-second units
    // 0-4. 2024-03-15 14:30:45 gives date 22639 and time 29654.
    entry.dosDate = quint16(((year - 1980) << 9) | (month << 5) | day);
    entry.dosTime = quint16((hour << 11) | (minute << 5) | (second / 2));
}

void ZipWriter::add(const ZipEntry &entry)
{
    Written written;
    written.header = entry;
    written.header.data.clear();
    // Where this local header starts, which the central directory record must point to.
    written.offset = static_cast<quint64>(m_out.size());
    written.compressedSize = static_cast<quint64>(entry.data.size());
    // 0xFFFFFFFF itself counts as too large, because that value in a 32-bit field means "see the
    // ZIP64 extra"; the choice is kept so finish() writes the same.
    const bool zip64 = entry.zip64 || written.compressedSize >= kMax32 || entry.uncompressedSize >= kMax32;
    written.header.zip64 = zip64;

    put32(m_out, kLocalHeader);
    put16(m_out, zip64 ? kVersion45 : kVersion20);
    put16(m_out, entry.flags);
    put16(m_out, entry.method);
    put16(m_out, entry.dosTime);
    put16(m_out, entry.dosDate);
    put32(m_out, entry.crc32);
    put32(m_out, zip64 ? kMax32 : quint32(written.compressedSize));
    put32(m_out, zip64 ? kMax32 : quint32(entry.uncompressedSize));
    put16(m_out, quint16(entry.name.size()));
    // Extra length 20: 4 bytes of id and size, then two 64-bit sizes, uncompressed first.
    put16(m_out, zip64 ? 20 : 0);
    m_out.append(entry.name);
    if (zip64) {
        put16(m_out, kZip64ExtraId);
        put16(m_out, 16);
        put64(m_out, entry.uncompressedSize);
        put64(m_out, written.compressedSize);
    }
    m_out.append(entry.data);
    m_written.append(std::move(written));
}

QByteArray ZipWriter::finish(bool forceZip64)
{
    const quint64 directoryOffset = static_cast<quint64>(m_out.size());
    bool anyZip64 = forceZip64;
    for (const Written &w : std::as_const(m_written)) {
        const ZipEntry &e = w.header;
        // An entry written without ZIP64 still needs it here when its header starts at or past 4
        // GiB, which add() could not know.
        const bool zip64 = e.zip64 || w.offset >= kMax32;
        anyZip64 = anyZip64 || zip64;
        put32(m_out, kCentralHeader);
        put16(m_out, e.versionMadeBy);
        put16(m_out, zip64 ? kVersion45 : kVersion20);
        put16(m_out, e.flags);
        put16(m_out, e.method);
        put16(m_out, e.dosTime);
        put16(m_out, e.dosDate);
        put32(m_out, e.crc32);
        put32(m_out, zip64 ? kMax32 : quint32(w.compressedSize));
        put32(m_out, zip64 ? kMax32 : quint32(e.uncompressedSize));
        put16(m_out, quint16(e.name.size()));
        // Extra length 28: 4 bytes of id and size, then three 64-bit values.
        put16(m_out, zip64 ? 28 : 0);
        put16(m_out, 0); // comment
        put16(m_out, 0); // disk
        put16(m_out, 0); // internal attributes
        put32(m_out, e.externalAttributes);
        put32(m_out, zip64 ? kMax32 : quint32(w.offset));
        m_out.append(e.name);
        if (zip64) {
            put16(m_out, kZip64ExtraId);
            put16(m_out, 24);
            put64(m_out, e.uncompressedSize);
            put64(m_out, w.compressedSize);
            put64(m_out, w.offset);
        }
    }
    const quint64 directorySize = static_cast<quint64>(m_out.size()) - directoryOffset;
    const quint64 count = static_cast<quint64>(m_written.size());
    // The classic end record holds counts only up to 0xFFFF and offset and size only up to
    // 0xFFFFFFFF.
    anyZip64 = anyZip64 || count >= kMax16 || directoryOffset >= kMax32 || directorySize >= kMax32;
    if (anyZip64) {
        const quint64 recordOffset = static_cast<quint64>(m_out.size());
        put32(m_out, kZip64EndOfDirectory);
        // Size of the record after its first 12 bytes (signature and this field): 56 - 12 = 44.
        put64(m_out, 44);
        put16(m_out, (3 << 8) | kVersion45);
        put16(m_out, kVersion45);
        put32(m_out, 0);
        put32(m_out, 0);
        put64(m_out, count);
        put64(m_out, count);
        put64(m_out, directorySize);
        put64(m_out, directoryOffset);
        // The locator follows the record and points back to it: disk 0, the record's offset, one
        // disk in all.
        put32(m_out, kZip64Locator);
        put32(m_out, 0);
        put64(m_out, recordOffset);
        put32(m_out, 1);
    }
    put32(m_out, kEndOfDirectory);
    put16(m_out, 0);
    put16(m_out, 0);
    // With ZIP64 every classic field holds its all-ones marker, so readers take the values from
    // the ZIP64 record.
    put16(m_out, anyZip64 ? kMax16 : quint16(count));
    put16(m_out, anyZip64 ? kMax16 : quint16(count));
    put32(m_out, anyZip64 ? kMax32 : quint32(directorySize));
    put32(m_out, anyZip64 ? kMax32 : quint32(directoryOffset));
    put16(m_out, 0);
    // Both members start empty again, so the writer can build another archive.
    m_written.clear();
    return std::exchange(m_out, QByteArray());
}

} // namespace kavira
