/*
 * Builds a whole ZIP package in memory from a list of path-and-bytes files. writePackage first
 * checks every path, then parses project.json and takes the manifest's fields and the entry order
 * from it. It hashes each file into the checksum list and sums the sizes, then writes
 * manifest.json, checksums.json and the files, all stamped with one modification time taken from
 * createdAt. readPackageFolder turns a folder on disk into that same list of files, so a folder
 * can be packed by passing its result to writePackage.
 */
#include "package/PackageWriter.h"

#include "core/Error.h"
#include "package/DocumentTimestamp.h"
#include "package/EntryPath.h"
#include "package/Json.h"
#include "package/PackageManifest.h"
#include "package/ProjectDocument.h"
#include "package/Sha256.h"
#include "package/TextDecoding.h"
#include "package/ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace kavira {

namespace {

// Archive paths at the top of the package. writePackage always writes the manifest and the
// checksum list itself, so it rejects them as inputs, and readPackageFolder skips them.
const QString kProjectFile = QStringLiteral("project.json");
const QString kManifestFile = QStringLiteral("manifest.json");
const QString kChecksumsFile = QStringLiteral("checksums.json");
// The version of the viewer that reads format 1.1.0.
const char kMinimumViewerVersion[] = "1.0.0";

// Media that is compressed already gains nothing from deflate.
bool isCompressedMedia(const QString &path)
{
    // Built once, on the first call. Matching is by ending and ignores case, so "Hall.JPG" is
    // stored while "hall.jpg.txt" is deflated.
    static const QStringList kSuffixes = {
        QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"), QStringLiteral(".mp4"),
        QStringLiteral(".m4v"), QStringLiteral(".mov"), QStringLiteral(".webm"), QStringLiteral(".webp"),
        QStringLiteral(".gif"), QStringLiteral(".avif"), QStringLiteral(".zip")};
    for (const QString &suffix : kSuffixes) {
        if (path.endsWith(suffix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QByteArray jsonBytes(const Json &value)
{
    // Indented by two spaces with a newline at the end, so the same value always gives the same
    // bytes.
    std::string text = value.dump(2);
    text += '\n';
    return QByteArray::fromStdString(text);
}

// The ZIP entries' modification time: the manifest's createdAt as written
// (DOS time has no zone), so the bytes follow from the inputs alone.
void stampEntry(ZipEntry &entry, const QString &createdAt)
{
    // Reads fixed character positions of the timestamp: year at 0–3, month at 5–6, day at 8–9,
    // hour at 11–12, minute at 14–15 and seconds at 17–18; toInt yields 0 for text that is not a
    // number.
    auto field = [&](qsizetype at, qsizetype length) { return createdAt.mid(at, length).toInt(); };
    // A timestamp given only to the minute has no colon at index 16, so its seconds become 0.
    const bool hasSeconds = createdAt.size() > 16 && createdAt[16] == u':';
    ZipWriter::setDosTime(entry, field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2),
                          hasSeconds ? field(17, 2) : 0);
}

} // namespace

QByteArray writePackage(const QList<PackageSourceFile> &files, const PackOptions &options)
{
    // Holds pointers to the caller's elements, which stay valid for the whole call because `files`
    // is not changed.
    QHash<QString, const PackageSourceFile *> byPath;
    for (const PackageSourceFile &file : files) {
        // The checks run file by file, in list order, and the first one that fails throws; a
        // repeated path is rejected, not overwritten.
        if (!isSafeEntryPath(file.path))
            throw Error(QStringLiteral("unsafe path for a package file: \"%1\"").arg(file.path));
        if (file.path == kManifestFile || file.path == kChecksumsFile)
            throw Error(QStringLiteral("%1 is written by the packer, not taken from the files").arg(file.path));
        if (byPath.contains(file.path))
            throw Error(QStringLiteral("file given twice: %1").arg(file.path));
        byPath.insert(file.path, &file);
    }
    // value() gives null when project.json is not among the files.
    const PackageSourceFile *projectFile = byPath.value(kProjectFile);
    if (!projectFile)
        throw Error(QStringLiteral("project.json is missing"));
    std::optional<ProjectDocument> project;
    try {
        // Decoding, parsing and the structure check can each throw; any such error is rethrown
        // with a "project.json: " prefix and the original error passed along.
        project = parseProjectDocument(parseJson(decodeDocumentText(projectFile->bytes)));
    } catch (const Error &error) {
        throw Error(QStringLiteral("project.json: %1").arg(error.message()), error);
    }
    // parseProjectDocument gives no message of its own, so this text is the only one the caller
    // sees.
    if (!project)
        throw Error(QStringLiteral("project.json has an unsupported structure"));

    // An explicit createdAt wins; when it is empty, publishedAt is used, so the output depends
    // only on the files.
    const QString createdAt = options.createdAt.isEmpty() ? project->project.publishedAt : options.createdAt;
    if (!isDocumentTimestamp(createdAt.toStdString()))
        throw Error(QStringLiteral("createdAt %1 is not a document timestamp").arg(createdAt));

    // List order: the entry file, the floors in the order they are shown, then the rest by path.
    QStringList order{kProjectFile};
    // `placed` keeps each path in the list once. A floor named twice, a floor missing from the
    // files, or project.json named as a floor adds nothing here.
    QSet<QString> placed{kProjectFile};
    for (const QString &floor : std::as_const(project->floorFiles)) {
        if (byPath.contains(floor) && !placed.contains(floor)) {
            order << floor;
            placed.insert(floor);
        }
    }
    QStringList rest;
    for (const PackageSourceFile &file : files) {
        if (!placed.contains(file.path))
            rest << file.path;
    }
    // Compares UTF-8 bytes rather than QString's UTF-16 order, so the rest follow a byte-wise sort
    // of their paths.
    std::sort(rest.begin(), rest.end(), [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
    order += rest;

    Json checksums = Json::object();
    qint64 totalSize = 0;
    // Each file appears exactly once in `order`. For example, a 1200-byte project.json and two
    // 500000-byte images give a totalSize of 1001200 and an assetCount of 3.
    for (const QString &path : std::as_const(order)) {
        const QByteArray &bytes = byPath.value(path)->bytes;
        checksums[path.toStdString()] = sha256Hex(bytes).toStdString();
        totalSize += bytes.size();
    }

    Json manifest = Json::object();
    manifest["formatName"] = "kavira";
    manifest["formatVersion"] = kSupportedFormatVersion.toString().toStdString();
    manifest["projectId"] = project->project.id.toStdString();
    manifest["projectVersion"] = project->project.version;
    manifest["projectName"] = project->project.name.toStdString();
    manifest["createdAt"] = createdAt.toStdString();
    manifest["minimumViewerVersion"] = kMinimumViewerVersion;
    manifest["entryFile"] = kProjectFile.toStdString();
    manifest["totalSize"] = totalSize;
    manifest["assetCount"] = order.size();
    manifest["checksumAlgorithm"] = "sha256";

    ZipWriter writer;
    auto add = [&](const QString &path, const QByteArray &bytes, ZipCompression compression) {
        ZipEntry entry = makeZipEntry(path, bytes, compression);
        stampEntry(entry, createdAt);
        writer.add(entry);
    };
    // The manifest goes first, then the checksum list, then the files in checksum-list order.
    add(kManifestFile, jsonBytes(manifest), ZipCompression::Deflate);
    add(kChecksumsFile, jsonBytes(checksums), ZipCompression::Deflate);
    for (const QString &path : std::as_const(order))
        add(path, byPath.value(path)->bytes, isCompressedMedia(path) ? ZipCompression::Stored : ZipCompression::Deflate);
    return writer.finish();
}

QList<PackageSourceFile> readPackageFolder(const QString &dir)
{
    // Absolute, so that the iterator's paths and the root's agree: a
    // relative root would leave them relative too, and relativeFilePath
    // returns a relative path unchanged.
    const QDir root(QFileInfo(dir).absoluteFilePath());
    // A missing folder is reported by name here; without this check the iterator would simply
    // yield nothing.
    if (!root.exists())
        throw Error(QStringLiteral("no such folder: %1").arg(dir));
    QStringList paths;
    // Only files are yielded, including hidden ones, from every subfolder.
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        // Only top-level names match this test: "media/manifest.json" carries a folder prefix and
        // is kept.
        if (relative == kManifestFile || relative == kChecksumsFile)
            continue;
        paths << relative;
    }
    // Sorting makes the list independent of the order the system lists entries in.
    std::sort(paths.begin(), paths.end());
    QList<PackageSourceFile> files;
    files.reserve(paths.size());
    for (const QString &path : std::as_const(paths)) {
        QFile file(root.filePath(path));
        if (!file.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        // Each file is read whole into memory.
        files.append({path, file.readAll()});
    }
    return files;
}

} // namespace kavira
