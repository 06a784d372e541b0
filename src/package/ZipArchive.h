#pragma once

#include "package/PackageSource.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace kavira {

// The ZIP reader over a package's bytes, in memory or read from its file
// piece by piece (libzip for the directory, libdeflate for the data).
//
// - open() fails (nullptr) on anything that stops the archive from opening:
//   not a ZIP, a truncated or inconsistent directory, an encrypted entry or a
//   compression method other than stored (0) and deflate (8) in any entry.
// - entries() lists the entries in central-directory order with UTF-8 decoded,
//   normalised names (normalizeEntryName). Directories end with `/`. Of two
//   entries with the same normalised name the later one counts: the list keeps
//   the place of the first and the data of the later.
// - Data is read (raw, then inflated) only when asked for, with no CRC check.
//   The archive keeps the buffers it reads and inflates into and uses them
//   again, so reading entry after entry touches no fresh memory once the
//   largest has been read.
//
// One archive is used by one thread at a time; threads that read one
// package together each open their own.
class ZipArchive {
public:
    struct Entry {
        QString name;           // normalised; a directory's ends with `/`
        bool isDirectory = false;
        quint64 index = 0;      // libzip's index of the entry that counts
        quint16 method = 0;     // 0 stored, 8 deflate
        quint64 compressedSize = 0;
        quint64 size = 0;       // declared uncompressed size
    };

    // Opens the archive; nullptr when it is broken. Bytes in memory are
    // shared, not copied. When given, *reason receives libzip's (or our)
    // explanation. Throws kavira::Error when a file cannot be opened again
    // or changed since it was first opened.
    static std::unique_ptr<ZipArchive> open(const PackageSource &source, QString *reason = nullptr);

    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    const QList<Entry> &entries() const { return m_entries; }

    // The file entry of exactly that normalised name (case-sensitive), or
    // nullptr; directory entries are never found.
    const Entry *findFile(const QString &name) const;

    // The entry's uncompressed bytes. Throws kavira::Error with the reader's
    // message when the data cannot be read or inflated into the declared
    // size, or the declared size cannot be held in memory.
    QByteArray readBytes(const Entry &entry) const;

    // The same into `out`, resized to fit: memory `out` holds already is
    // used again when it is large enough and not shared.
    void readInto(const Entry &entry, QByteArray &out) const;

    // The entry's uncompressed bytes handed to `take` in order, piece by
    // piece, out of buffers the archive uses again. Throws as readBytes.
    void readPieces(const Entry &entry, const std::function<void(QByteArrayView)> &take) const;

    const PackageSource &source() const;

    // The entry's bytes as UTF-8 text: malformed sequences become U+FFFD and a
    // leading byte-order mark is kept. Throws as readBytes.
    std::string readText(const Entry &entry) const;

private:
    // Reads into `into` when given, else hands the bytes to `take`.
    void read(const Entry &entry, QByteArray *into, const std::function<void(QByteArrayView)> &take) const;

    struct Handle;
    explicit ZipArchive(std::unique_ptr<Handle> handle);

    std::unique_ptr<Handle> m_handle;
    QList<Entry> m_entries;
};

} // namespace kavira
