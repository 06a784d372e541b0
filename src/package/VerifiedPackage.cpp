#include "package/VerifiedPackage.h"

#include "package/EntryPath.h"
#include "package/Sha256.h"
#include "package/TextDecoding.h"
#include "package/WorkerThread.h"
#include "package/ZipArchive.h"

#include <QCoro/QCoroFuture>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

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

// The checksum list: an object whose keys and values are texts of at least
// one character.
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

// One listed file that the archive holds, and what hashing it gave.
struct Hashing {
    const ChecksumList::Entry *listed = nullptr;
    const ZipArchive::Entry *entry = nullptr;
    QString digest;
    std::exception_ptr failure;
};

// Hashing runs on at most this many threads: the machines this runs on have
// two to four cores, and each thread holds its own read buffers.
constexpr unsigned kMaxHashingThreads = 4;

// Hashes every job's entry, on this thread and on helpers with archives of
// their own over the same package, each taking the next job in list order.
// A job that fails keeps its failure; the caller decides what it means.
// The helpers are the shared pool's threads, taken only where one is idle
// now: this thread is usually one of the pool's itself, and never waits for
// a helper that has not started.
void hashAll(const ZipArchive &archive, std::vector<Hashing> &jobs)
{
    std::atomic<size_t> next{0};
    const auto work = [&](const ZipArchive &reader) {
        Sha256 digest;
        for (size_t i = next++; i < jobs.size(); i = next++) {
            try {
                reader.readPieces(*jobs[i].entry, [&](QByteArrayView piece) { digest.add(piece); });
                jobs[i].digest = digest.hex();
            } catch (...) {
                jobs[i].failure = std::current_exception();
                digest.hex(); // starts afresh for the next job
            }
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min<size_t>(std::min(cores, kMaxHashingThreads) - 1, jobs.size() / 2);
    std::mutex mutex;
    std::condition_variable helperEnded;
    size_t running = 0;
    for (size_t i = 0; i < helpers; ++i) {
        {
            std::lock_guard lock(mutex);
            ++running;
        }
        const bool started = QThreadPool::globalInstance()->tryStart([&] {
            try {
                // Only helps: whatever it cannot do, this thread does.
                if (const std::unique_ptr<ZipArchive> own = ZipArchive::open(archive.source()))
                    work(*own);
            } catch (...) {
            }
            std::lock_guard lock(mutex);
            --running;
            helperEnded.notify_all();
        });
        if (!started) {
            std::lock_guard lock(mutex);
            --running;
            break;
        }
    }
    work(archive);
    std::unique_lock lock(mutex);
    helperEnded.wait(lock, [&] { return running == 0; });
}

} // namespace

VerificationResult verifyPackageBlocking(const PackageSource &source)
{
    // Nothing else can be judged in a file that is not a ZIP archive.
    std::unique_ptr<ZipArchive> archive = ZipArchive::open(source);
    if (!archive)
        return failure({QStringLiteral("The file is not a valid .kavira package (broken archive)")});

    // Every file entry's path must be safe before any entry is read;
    // directories are never written, so their names do not matter.
    QStringList unsafe;
    for (const ZipArchive::Entry &entry : archive->entries()) {
        if (!entry.isDirectory && !isSafeEntryPath(entry.name))
            unsafe << QStringLiteral("unsafe path in package: \"%1\"").arg(entry.name);
    }
    if (!unsafe.isEmpty())
        return failure(unsafe);

    // manifest.json as text (a byte-order mark stays and fails the parse).
    const ZipArchive::Entry *manifestEntry = archive->findFile(kManifestName);
    const std::string manifestText = manifestEntry ? archive->readText(*manifestEntry) : std::string();
    if (manifestText.empty())
        return failure({QStringLiteral("manifest.json is missing")});

    Json manifestValue;
    try {
        manifestValue = parseJson(manifestText);
    } catch (const Error &) {
        return failure({QStringLiteral("manifest.json is not valid JSON")});
    }

    // Every field's message at once, each prefixed so the user knows the
    // manifest is meant.
    ManifestValidation validation = validateManifest(manifestValue);
    if (!validation.ok()) {
        QStringList errors;
        for (const QString &message : std::as_const(validation.errors))
            errors << QStringLiteral("manifest: ") + message;
        return failure(errors);
    }
    const PackageManifest &manifest = *validation.manifest;

    // The checksum list, which the files are judged against.
    const ZipArchive::Entry *checksumsEntry = archive->findFile(kChecksumsName);
    const std::string checksumsText = checksumsEntry ? archive->readText(*checksumsEntry) : std::string();
    if (checksumsText.empty())
        return failure({QStringLiteral("checksums.json is missing")});

    std::optional<ChecksumList> checksums = readChecksumList(checksumsText);
    if (!checksums)
        return failure({QStringLiteral("checksums.json is invalid")});

    // Every listed file, in list order: hashed on every core, straight
    // from the package, nothing of it kept; the first entry in list order
    // that cannot be read ends verification, as it would one by one.
    std::vector<Hashing> jobs;
    jobs.reserve(size_t(checksums->size()));
    for (const ChecksumList::Entry &listed : *checksums)
        jobs.push_back(Hashing{&listed, archive->findFile(listed.path), {}, {}});
    std::vector<Hashing> present;
    std::copy_if(jobs.begin(), jobs.end(), std::back_inserter(present), [](const Hashing &job) { return job.entry; });
    hashAll(*archive, present);
    QStringList notes;
    QHash<QString, const ZipArchive::Entry *> passed;
    auto hashed = present.cbegin();
    for (const Hashing &job : jobs) {
        if (!job.entry) {
            notes << QStringLiteral("file listed in checksums is missing: %1").arg(job.listed->path);
            continue;
        }
        const Hashing &result = *hashed++;
        if (result.failure)
            std::rethrow_exception(result.failure);
        if (result.digest != job.listed->digest)
            notes << QStringLiteral("checksum mismatch (corrupted file): %1").arg(job.listed->path);
        else
            passed.insert(job.listed->path, job.entry);
    }

    // Every file the list does not cover, in archive order: an unlisted file
    // would be installed unchecked.
    for (const ZipArchive::Entry &entry : archive->entries()) {
        if (entry.isDirectory || entry.name == kManifestName || entry.name == kChecksumsName)
            continue;
        if (!checksums->contains(entry.name))
            notes << QStringLiteral("unexpected file not covered by checksums: %1").arg(entry.name);
    }

    // Without a verified entry file there is no tour to load.
    if (!passed.contains(manifest.entryFile))
        notes << QStringLiteral("entry file is missing or failed verification: %1").arg(manifest.entryFile);

    // The manifest's count guards against a list that lost entries.
    if (manifest.assetCount != checksums->size())
        notes << QStringLiteral("manifest assetCount (%1) does not match checksums (%2)")
                     .arg(manifest.assetCount)
                     .arg(checksums->size());

    // The file problems are collected, not stopped at, so that one attempt
    // shows the publisher everything that is wrong.
    if (!notes.isEmpty())
        return failure(notes);
    PackageFiles files(std::move(archive));
    for (const ChecksumList::Entry &listed : *checksums)
        files.append(listed.path, *passed.value(listed.path));
    VerificationResult result;
    result.package = VerifiedPackage{manifest, std::move(*checksums), std::move(files)};
    return result;
}

QCoro::Task<VerificationResult> verifyPackage(PackageSource source)
{
    QFuture<VerificationResult> work = detail::onWorkerThread([source = std::move(source)] { return verifyPackageBlocking(source); });
    co_return co_await work;
}

} // namespace kavira
