#include "package/VerifiedPackage.h"

#include "package/EntryPath.h"
#include "package/Sha256.h"
#include "package/TextDecoding.h"
#include "package/WorkerThread.h"
#include "package/ZipArchive.h"

#include <QCoro/QCoroFuture>

namespace kavira {

namespace {

const QString kManifestName = QStringLiteral("manifest.json");
const QString kChecksumsName = QStringLiteral("checksums.json");

VerificationResult failure(QStringList errors)
{
    VerificationResult result;
    result.errors = std::move(errors);
    return result;
}

// Step 7: an object whose keys and values are texts of at least one character.
std::optional<ChecksumList> readChecksumList(const std::string &text)
{
    Json value;
    try {
        value = parseJson(text);
    } catch (const Error &) {
        return std::nullopt;
    }
    if (!value.is_object())
        return std::nullopt;
    ChecksumList list;
    for (const auto &[key, digest] : value.items()) {
        if (key.empty() || !digest.is_string() || digest.get_ref<const std::string &>().empty())
            return std::nullopt;
        list.insert(utf8ToString(key), jsonString(digest));
    }
    return list;
}

} // namespace

VerificationResult verifyPackageBlocking(const QByteArray &bytes)
{
    // 1. Open the archive.
    const std::unique_ptr<ZipArchive> archive = ZipArchive::open(bytes);
    if (!archive)
        return failure({QStringLiteral("The file is not a valid .kavira package (broken archive)")});

    // 2. Every file entry's path must be safe; directories are ignored.
    QStringList unsafe;
    for (const ZipArchive::Entry &entry : archive->entries()) {
        if (!entry.isDirectory && !isSafeEntryPath(entry.name))
            unsafe << QStringLiteral("unsafe path in package: \"%1\"").arg(entry.name);
    }
    if (!unsafe.isEmpty())
        return failure(unsafe);

    // 3. manifest.json as text (a byte-order mark stays and fails step 4).
    const ZipArchive::Entry *manifestEntry = archive->findFile(kManifestName);
    const std::string manifestText = manifestEntry ? archive->readText(*manifestEntry) : std::string();
    if (manifestText.empty())
        return failure({QStringLiteral("manifest.json is missing")});

    // 4. Parse it.
    Json manifestValue;
    try {
        manifestValue = parseJson(manifestText);
    } catch (const Error &) {
        return failure({QStringLiteral("manifest.json is not valid JSON")});
    }

    // 5. Validate it.
    ManifestValidation validation = validateManifest(manifestValue);
    if (!validation.ok()) {
        QStringList errors;
        for (const QString &message : std::as_const(validation.errors))
            errors << QStringLiteral("manifest: ") + message;
        return failure(errors);
    }
    const PackageManifest &manifest = *validation.manifest;

    // 6. checksums.json as text.
    const ZipArchive::Entry *checksumsEntry = archive->findFile(kChecksumsName);
    const std::string checksumsText = checksumsEntry ? archive->readText(*checksumsEntry) : std::string();
    if (checksumsText.empty())
        return failure({QStringLiteral("checksums.json is missing")});

    // 7. Parse and check it.
    std::optional<ChecksumList> checksums = readChecksumList(checksumsText);
    if (!checksums)
        return failure({QStringLiteral("checksums.json is invalid")});

    // 8. Every listed file, one after another, in list order.
    QStringList notes;
    PackageFiles files;
    for (const ChecksumList::Entry &listed : *checksums) {
        const ZipArchive::Entry *entry = archive->findFile(listed.path);
        if (!entry) {
            notes << QStringLiteral("file listed in checksums is missing: %1").arg(listed.path);
            continue;
        }
        QByteArray data = archive->readBytes(*entry);
        if (sha256Hex(data) != listed.digest)
            notes << QStringLiteral("checksum mismatch (corrupted file): %1").arg(listed.path);
        else
            files.insert(listed.path, std::move(data));
    }

    // 9. Every file the list does not cover, in archive order.
    for (const ZipArchive::Entry &entry : archive->entries()) {
        if (entry.isDirectory || entry.name == kManifestName || entry.name == kChecksumsName)
            continue;
        if (!checksums->contains(entry.name))
            notes << QStringLiteral("unexpected file not covered by checksums: %1").arg(entry.name);
    }

    // 10. The entry file must have passed.
    if (!files.contains(manifest.entryFile))
        notes << QStringLiteral("entry file is missing or failed verification: %1").arg(manifest.entryFile);

    // 11. The count.
    if (manifest.assetCount != checksums->size())
        notes << QStringLiteral("manifest assetCount (%1) does not match checksums (%2)")
                     .arg(manifest.assetCount)
                     .arg(checksums->size());

    // 12.
    if (!notes.isEmpty())
        return failure(notes);
    VerificationResult result;
    result.package = VerifiedPackage{manifest, std::move(*checksums), std::move(files)};
    return result;
}

QCoro::Task<VerificationResult> verifyPackage(QByteArray bytes)
{
    QFuture<VerificationResult> work = detail::onWorkerThread([bytes = std::move(bytes)] { return verifyPackageBlocking(bytes); });
    co_return co_await work;
}

} // namespace kavira
