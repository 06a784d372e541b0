#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kavira {

// One entry as the writer lays it down: every header field explicit, the data
// exactly as it goes into the archive (already compressed for method 8).
// makeZipEntry fills it for ordinary files; tests set fields by hand to make
// hostile archives (odd methods, flags, wrong CRCs, raw name bytes).
struct ZipEntry {
    QByteArray name;                 // raw bytes of the name
    QByteArray data;                 // as stored in the archive
    quint16 method = 0;              // 0 stored, 8 deflate, anything for tests
    quint16 flags = 0x0800;          // general purpose bits; 0x0800 = UTF-8 name
    quint32 crc32 = 0;
    quint64 uncompressedSize = 0;
    quint16 versionMadeBy = (3 << 8) | 20;   // Unix, 2.0
    quint32 externalAttributes = 0100644u << 16;
    quint16 dosTime = 0;             // 00:00:00
    quint16 dosDate = (0 << 9) | (1 << 5) | 1; // 1980-01-01
    bool zip64 = false;              // write ZIP64 extra fields even when not needed
};

enum class ZipCompression { Stored, Deflate };

// A file entry with its CRC-32, compressed with libdeflate (level 9) when asked;
// deflate that does not shrink the data falls back to stored. A name ending
// with `/` makes a directory entry (Unix mode 040755, no data).
ZipEntry makeZipEntry(const QString &name, const QByteArray &contents, ZipCompression compression);

// Writes a ZIP archive into memory: local headers and data in the order of
// add(), then the central directory and the end records. ZIP64 records are
// written when an entry asks for them, a size or offset needs them, or
// forceZip64 is set. The same entries always give the same bytes.
class ZipWriter {
public:
    void add(const ZipEntry &entry);
    QByteArray finish(bool forceZip64 = false);

    // DOS date and time fields for a UTC moment (seconds are halved by the format).
    static void setDosTime(ZipEntry &entry, int year, int month, int day, int hour, int minute, int second);

private:
    struct Written {
        ZipEntry header; // data dropped once written
        quint64 offset = 0;
        quint64 compressedSize = 0;
    };
    QByteArray m_out;
    QList<Written> m_written;
};

} // namespace kavira
