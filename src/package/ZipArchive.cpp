#include "package/ZipArchive.h"

#include "core/Error.h"
#include "package/EntryPath.h"
#include "package/TextDecoding.h"

#include <QFile>
#include <QHash>

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <limits>
#include <new>

namespace kavira {

namespace {

constexpr quint16 kStored = 0;
constexpr quint16 kDeflate = 8;
constexpr quint32 kDosDirectory = 0x10;
constexpr quint32 kUnixDirectory = 0x4000;

// Deflate cannot expand data by more than 1032:1 (a 258-byte match in one
// bit); a declared size beyond that cannot come out of the stream, so it is
// refused before anything is allocated for it.
constexpr quint64 kMaxDeflateRatio = 1032;
constexpr quint64 kDeflateSlack = 1024;

// QByteArray keeps a header in front of its data.
constexpr quint64 kMaxBufferSize = static_cast<quint64>(std::numeric_limits<qsizetype>::max() / 2);

// Stored data is hashed or copied in pieces of this size, small enough to
// stay in the CPU's cache between the read and its use.
constexpr quint64 kPieceSize = 256 << 10;

// Resizes `buffer` for `size` bytes; its memory is used again when it is
// large enough and not shared.
void resizeFor(QByteArray &buffer, quint64 size, const QString &name)
{
    if (size > kMaxBufferSize)
        throw Error(QStringLiteral("%1: declared size %2 bytes cannot be held in memory").arg(name).arg(size));
    try {
        buffer.resize(static_cast<qsizetype>(size));
    } catch (const std::bad_alloc &) {
        throw Error(QStringLiteral("%1: declared size %2 bytes cannot be held in memory").arg(name).arg(size));
    }
}

QString libdeflateMessage(libdeflate_result result)
{
    switch (result) {
    case LIBDEFLATE_BAD_DATA: return QStringLiteral("invalid deflate data");
    case LIBDEFLATE_SHORT_OUTPUT: return QStringLiteral("deflate data ends early");
    case LIBDEFLATE_INSUFFICIENT_SPACE: return QStringLiteral("deflate data inflates beyond the declared size");
    default: return QStringLiteral("inflate failed");
    }
}

// libzip's view of a package file: read through a handle of its own, so
// that archives on other threads never move its read position.
struct FileReader {
    std::unique_ptr<QFile> file;
    qint64 size = 0;
    qint64 position = 0;
    zip_error_t error;

    FileReader() { zip_error_init(&error); }
    ~FileReader() { zip_error_fini(&error); }
};

zip_int64_t readFile(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *reader = static_cast<FileReader *>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        reader->position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        if (reader->file->pos() != reader->position && !reader->file->seek(reader->position)) {
            zip_error_set(&reader->error, ZIP_ER_SEEK, 0);
            return -1;
        }
        const qint64 wanted = qint64(std::min<zip_uint64_t>(length, quint64(std::numeric_limits<qint64>::max())));
        const qint64 read = reader->file->read(static_cast<char *>(data), wanted);
        if (read < 0) {
            zip_error_set(&reader->error, ZIP_ER_READ, 0);
            return -1;
        }
        reader->position += read;
        return read;
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->size = zip_uint64_t(reader->size);
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(*stat);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&reader->error, data, length);
    case ZIP_SOURCE_FREE:
        delete reader;
        return 0;
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t position = zip_source_seek_compute_offset(zip_uint64_t(reader->position),
                                                                    zip_uint64_t(reader->size), data, length,
                                                                    &reader->error);
        if (position < 0)
            return -1;
        reader->position = position;
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return reader->position;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                              ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&reader->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

zip_source_t *createSource(const PackageSource &source, zip_error_t *error)
{
    if (const QByteArray *bytes = source.bytes())
        return zip_source_buffer_create(bytes->constData(), static_cast<zip_uint64_t>(bytes->size()), 0, error);
    auto reader = std::make_unique<FileReader>();
    reader->file = source.reopen();
    reader->size = source.size();
    zip_source_t *created = zip_source_function_create(readFile, reader.get(), error);
    if (created)
        reader.release(); // freed by ZIP_SOURCE_FREE
    return created;
}

} // namespace

struct ZipArchive::Handle {
    PackageSource source; // libzip reads bytes in memory in place
    zip_t *zip = nullptr;
    libdeflate_decompressor *inflater = nullptr;
    QHash<QString, qsizetype> byName; // normalised name -> position in m_entries
    // Used again from entry to entry: a deflated entry's data and what it
    // inflates to, and a piece of a stored entry.
    QByteArray raw;
    QByteArray inflated;
    QByteArray piece;

    ~Handle()
    {
        if (zip)
            zip_discard(zip);
        if (inflater)
            libdeflate_free_decompressor(inflater);
    }
};

ZipArchive::ZipArchive(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}

ZipArchive::~ZipArchive() = default;

std::unique_ptr<ZipArchive> ZipArchive::open(const PackageSource &source, QString *reason)
{
    auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return nullptr;
    };
    // libzip takes an empty source for a new, empty archive; as a file it is broken.
    if (source.isEmpty())
        return fail(QStringLiteral("empty file"));

    auto handle = std::make_unique<Handle>();
    handle->source = source;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *zipSource = createSource(handle->source, &error);
    if (!zipSource) {
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return fail(why);
    }
    handle->zip = zip_open_from_source(zipSource, ZIP_RDONLY, &error);
    if (!handle->zip) {
        zip_source_free(zipSource);
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return fail(why);
    }
    zip_error_fini(&error);

    std::unique_ptr<ZipArchive> archive(new ZipArchive(std::move(handle)));
    Handle &h = *archive->m_handle;
    const zip_int64_t count = zip_get_num_entries(h.zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(h.zip, index, ZIP_FL_ENC_RAW, &stat) != 0)
            return fail(QString::fromUtf8(zip_strerror(h.zip)));
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            return fail(QStringLiteral("entry %1 is encrypted").arg(i));
        if (!(stat.valid & ZIP_STAT_COMP_METHOD) || (stat.comp_method != kStored && stat.comp_method != kDeflate))
            return fail(QStringLiteral("entry %1 uses compression method %2").arg(i).arg(stat.comp_method));

        const char *rawName = zip_get_name(h.zip, index, ZIP_FL_ENC_RAW);
        if (!rawName)
            return fail(QString::fromUtf8(zip_strerror(h.zip)));
        const QByteArrayView raw(rawName);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(h.zip, index, 0, &system, &attributes) != 0)
            return fail(QString::fromUtf8(zip_strerror(h.zip)));

        Entry entry;
        entry.isDirectory = raw.endsWith('/') || (attributes & kDosDirectory)
            || (system == ZIP_OPSYS_UNIX && ((attributes >> 16) & kUnixDirectory));
        entry.name = normalizeEntryName(utf8ToString(decodeUtf8Lossy(raw)));
        if (entry.isDirectory && !entry.name.endsWith(u'/'))
            entry.name += u'/';
        entry.index = index;
        entry.method = stat.comp_method;
        entry.compressedSize = stat.comp_size;
        entry.size = stat.size;

        // The later of two entries with one name counts, at the first one's place.
        if (const auto found = h.byName.constFind(entry.name); found != h.byName.constEnd()) {
            archive->m_entries[*found] = std::move(entry);
        } else {
            h.byName.insert(entry.name, archive->m_entries.size());
            archive->m_entries.append(std::move(entry));
        }
    }
    h.inflater = libdeflate_alloc_decompressor();
    if (!h.inflater)
        throw std::bad_alloc();
    return archive;
}

const ZipArchive::Entry *ZipArchive::findFile(const QString &name) const
{
    const auto found = m_handle->byName.constFind(name);
    if (found == m_handle->byName.constEnd())
        return nullptr;
    const Entry &entry = m_entries[*found];
    return entry.isDirectory ? nullptr : &entry;
}

const PackageSource &ZipArchive::source() const
{
    return m_handle->source;
}

QByteArray ZipArchive::readBytes(const Entry &entry) const
{
    QByteArray out;
    readInto(entry, out);
    return out;
}

namespace {

// Reads an entry's raw data into `buffer` of `capacity` bytes, handing each
// filled buffer (the last one possibly part-filled) to `take`.
void readRaw(zip_file_t *file, const ZipArchive::Entry &entry, char *buffer, quint64 capacity,
             const std::function<void(QByteArrayView)> &take)
{
    quint64 done = 0;
    quint64 filled = 0;
    while (done < entry.compressedSize) {
        const zip_int64_t n = zip_fread(file, buffer + filled, std::min(entry.compressedSize - done, capacity - filled));
        if (n < 0)
            throw Error(QStringLiteral("%1: %2").arg(entry.name, QString::fromUtf8(zip_file_strerror(file))));
        if (n == 0)
            break;
        done += static_cast<quint64>(n);
        filled += static_cast<quint64>(n);
        if (filled == capacity || done == entry.compressedSize) {
            take(QByteArrayView(buffer, qsizetype(filled)));
            filled = 0;
        }
    }
    if (done != entry.compressedSize)
        throw Error(QStringLiteral("%1: data ends after %2 of %3 bytes").arg(entry.name).arg(done).arg(entry.compressedSize));
}

void ignore(QByteArrayView) {}

} // namespace

void ZipArchive::read(const Entry &entry, QByteArray *into, const std::function<void(QByteArrayView)> &take) const
{
    Handle &h = *m_handle;
    const auto archiveSize = static_cast<quint64>(h.source.size());
    if (entry.compressedSize > archiveSize)
        throw Error(QStringLiteral("%1: compressed size %2 bytes exceeds the archive").arg(entry.name).arg(entry.compressedSize));
    if (entry.method == kDeflate && entry.size > entry.compressedSize * kMaxDeflateRatio + kDeflateSlack)
        throw Error(QStringLiteral("%1: declared size %2 bytes cannot come from %3 compressed bytes")
                        .arg(entry.name).arg(entry.size).arg(entry.compressedSize));

    zip_file_t *file = zip_fopen_index(h.zip, entry.index, ZIP_FL_COMPRESSED);
    if (!file)
        throw Error(QStringLiteral("%1: %2").arg(entry.name, QString::fromUtf8(zip_strerror(h.zip))));
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> closing(file, zip_fclose);

    if (entry.method == kStored) {
        // Stored data is the file, whatever size the header declares: read
        // straight into its destination, or handed on piece by piece.
        if (into) {
            resizeFor(*into, entry.compressedSize, entry.name);
            readRaw(file, entry, into->data(), entry.compressedSize, ignore);
        } else {
            resizeFor(h.piece, std::min(entry.compressedSize, kPieceSize), entry.name);
            readRaw(file, entry, h.piece.data(), quint64(h.piece.size()), take);
        }
        return;
    }

    resizeFor(h.raw, entry.compressedSize, entry.name);
    readRaw(file, entry, h.raw.data(), entry.compressedSize, ignore);
    QByteArray &out = into ? *into : h.inflated;
    resizeFor(out, entry.size, entry.name);
    size_t produced = 0;
    const libdeflate_result result = libdeflate_deflate_decompress(
        h.inflater, h.raw.constData(), static_cast<size_t>(entry.compressedSize), out.data(),
        static_cast<size_t>(entry.size), &produced);
    if (result != LIBDEFLATE_SUCCESS)
        throw Error(QStringLiteral("%1: %2").arg(entry.name, libdeflateMessage(result)));
    // A stream that ends before the declared size gives what it holds: the
    // checksum list, not the header, decides whether those bytes are right.
    if (into)
        into->truncate(qsizetype(produced));
    else
        take(QByteArrayView(out.constData(), qsizetype(produced)));
}

void ZipArchive::readInto(const Entry &entry, QByteArray &out) const
{
    read(entry, &out, ignore);
}

void ZipArchive::readPieces(const Entry &entry, const std::function<void(QByteArrayView)> &take) const
{
    read(entry, nullptr, take);
}

std::string ZipArchive::readText(const Entry &entry) const
{
    return decodeUtf8Lossy(readBytes(entry));
}

} // namespace kavira
