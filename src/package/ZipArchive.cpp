#include "package/ZipArchive.h"

#include "core/Error.h"
#include "package/EntryPath.h"
#include "package/TextDecoding.h"

#include <QHash>

#include <libdeflate.h>
#include <zip.h>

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

QByteArray allocate(quint64 size, const QString &name)
{
    if (size > kMaxBufferSize)
        throw Error(QStringLiteral("%1: declared size %2 bytes cannot be held in memory").arg(name).arg(size));
    try {
        return QByteArray(static_cast<qsizetype>(size), Qt::Uninitialized);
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

} // namespace

struct ZipArchive::Handle {
    QByteArray bytes; // libzip reads them in place
    zip_t *zip = nullptr;
    libdeflate_decompressor *inflater = nullptr;
    QHash<QString, qsizetype> byName; // normalised name -> position in m_entries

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

std::unique_ptr<ZipArchive> ZipArchive::open(const QByteArray &bytes, QString *reason)
{
    auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return nullptr;
    };
    // libzip takes an empty source for a new, empty archive; as a file it is broken.
    if (bytes.isEmpty())
        return fail(QStringLiteral("empty file"));

    auto handle = std::make_unique<Handle>();
    handle->bytes = bytes;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(handle->bytes.constData(),
                                                    static_cast<zip_uint64_t>(handle->bytes.size()), 0, &error);
    if (!source) {
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return fail(why);
    }
    handle->zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!handle->zip) {
        zip_source_free(source);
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

QByteArray ZipArchive::readBytes(const Entry &entry) const
{
    Handle &h = *m_handle;
    const auto archiveSize = static_cast<quint64>(h.bytes.size());
    if (entry.compressedSize > archiveSize)
        throw Error(QStringLiteral("%1: compressed size %2 bytes exceeds the archive").arg(entry.name).arg(entry.compressedSize));
    if (entry.method == kDeflate && entry.size > entry.compressedSize * kMaxDeflateRatio + kDeflateSlack)
        throw Error(QStringLiteral("%1: declared size %2 bytes cannot come from %3 compressed bytes")
                        .arg(entry.name).arg(entry.size).arg(entry.compressedSize));

    // Raw data: stored entries are read straight into the result; deflated
    // ones into a buffer that is then inflated into the declared size.
    QByteArray raw = allocate(entry.compressedSize, entry.name);
    zip_file_t *file = zip_fopen_index(h.zip, entry.index, ZIP_FL_COMPRESSED);
    if (!file)
        throw Error(QStringLiteral("%1: %2").arg(entry.name, QString::fromUtf8(zip_strerror(h.zip))));
    quint64 done = 0;
    while (done < entry.compressedSize) {
        const zip_int64_t n = zip_fread(file, raw.data() + done, entry.compressedSize - done);
        if (n < 0) {
            const QString why = QString::fromUtf8(zip_file_strerror(file));
            zip_fclose(file);
            throw Error(QStringLiteral("%1: %2").arg(entry.name, why));
        }
        if (n == 0)
            break;
        done += static_cast<quint64>(n);
    }
    zip_fclose(file);
    if (done != entry.compressedSize)
        throw Error(QStringLiteral("%1: data ends after %2 of %3 bytes").arg(entry.name).arg(done).arg(entry.compressedSize));

    if (entry.method == kStored)
        return raw; // stored data is the file, whatever size the header declares

    QByteArray out = allocate(entry.size, entry.name);
    size_t produced = 0;
    const libdeflate_result result = libdeflate_deflate_decompress(
        h.inflater, raw.constData(), static_cast<size_t>(raw.size()), out.data(), static_cast<size_t>(out.size()), &produced);
    if (result != LIBDEFLATE_SUCCESS)
        throw Error(QStringLiteral("%1: %2").arg(entry.name, libdeflateMessage(result)));
    // A stream that ends before the declared size gives what it holds: the
    // checksum list, not the header, decides whether those bytes are right.
    if (produced != static_cast<size_t>(out.size()))
        out.truncate(static_cast<qsizetype>(produced));
    return out;
}

std::string ZipArchive::readText(const Entry &entry) const
{
    return decodeUtf8Lossy(readBytes(entry));
}

} // namespace kavira
