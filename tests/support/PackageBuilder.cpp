/*
 * Implements the package builder. Its state is the ordered content files plus overrides for the
 * manifest and the checksum list. zip() assembles the archive in a fixed order: manifest.json,
 * checksums.json, then the content files. manifest() and the computed checksum list are always
 * derived from the files at the moment they are called, so edits made in any order show in the
 * next build.
 */
#include "support/PackageBuilder.h"

#include "package/Sha256.h"
#include "support/TourFixtures.h"

namespace kavira::test {

PackageBuilder PackageBuilder::validTour()
{
    PackageBuilder builder;
    builder.setJsonFile(QStringLiteral("project.json"), validProjectJson());
    builder.setJsonFile(QStringLiteral("floors/ground.json"), validFloorJson());
    builder.setFile(QStringLiteral("media/pano-1.jpg"), fakeJpeg(3000, 1));
    builder.setFile(QStringLiteral("media/pano-2.jpg"), fakeJpeg(2000, 2));
    return builder;
}

PackageBuilder PackageBuilder::empty()
{
    return {};
}

// Replacing keeps the file's position, so archive order and the computed checksum list order do
// not change.
PackageBuilder &PackageBuilder::setFile(const QString &path, const QByteArray &bytes)
{
    for (File &file : files) {
        if (file.first == path) {
            file.second = bytes;
            return *this;
        }
    }
    files.append({path, bytes});
    return *this;
}

PackageBuilder &PackageBuilder::setJsonFile(const QString &path, const Json &value)
{
    return setFile(path, jsonBytes(value));
}

PackageBuilder &PackageBuilder::removeFile(const QString &path)
{
    // Removes every entry with that path, not only the first.
    files.removeIf([&](const File &file) { return file.first == path; });
    return *this;
}

PackageBuilder &PackageBuilder::setManifestField(const QString &key, const Json &value)
{
    manifestFields[key.toStdString()] = value;
    // A set after a removal undoes that removal; with removeManifestField, the later call always
    // wins.
    manifestRemovals.removeAll(key);
    return *this;
}

// Every project.json entry is rewritten with the new version. When there is none, only the
// manifest changes, so the two can be made to disagree on purpose.
PackageBuilder &PackageBuilder::setProjectVersion(qint64 version)
{
    for (File &file : files) {
        if (file.first == QStringLiteral("project.json")) {
            Json project = Json::parse(file.second.toStdString());
            project["project"]["version"] = version;
            file.second = jsonBytes(project);
        }
    }
    return setManifestField(QStringLiteral("projectVersion"), version);
}

QMap<QString, QByteArray> PackageBuilder::filesByPath() const
{
    QMap<QString, QByteArray> byPath;
    for (const File &file : files)
        byPath.insert(file.first, file.second);
    return byPath;
}

PackageBuilder &PackageBuilder::removeManifestField(const QString &key)
{
    manifestFields.erase(key.toStdString());
    manifestRemovals << key;
    return *this;
}

// An explicit list is returned as it stands, even when it no longer matches the files.
QList<PackageBuilder::Listed> PackageBuilder::effectiveChecksumList() const
{
    if (checksumList)
        return *checksumList;
    QList<Listed> list;
    for (const File &file : files)
        list.append({file.first, sha256Hex(file.second)});
    return list;
}

Json PackageBuilder::manifest() const
{
    // Counts only the content files, not manifest.json or checksums.json: files of 10 and 20 bytes
    // give a totalSize of 30.
    qint64 totalSize = 0;
    for (const File &file : files)
        totalSize += file.second.size();
    // assetCount follows the list that will be written, so an explicit checksumList of three
    // entries gives an assetCount of 3 whatever the files are.
    Json manifest = validManifestJson(effectiveChecksumList().size(), totalSize);
    for (const auto &[key, value] : manifestFields.items())
        manifest[key] = value;
    for (const QString &key : manifestRemovals)
        manifest.erase(key.toStdString());
    return manifest;
}

ZipBuilder PackageBuilder::zip() const
{
    ZipBuilder zip;
    if (includeManifest)
        zip.file(QStringLiteral("manifest.json"), manifestText ? *manifestText : jsonBytes(manifest()));
    if (includeChecksums) {
        QByteArray text;
        if (checksumsText) {
            text = *checksumsText;
        } else {
            Json list = Json::object();
            // Keys are paths. Because an object can hold a path only once, a repeated path in an
            // explicit list leaves one entry.
            for (const Listed &listed : effectiveChecksumList())
                list[listed.first.toStdString()] = listed.second.toStdString();
            text = jsonBytes(list);
        }
        zip.file(QStringLiteral("checksums.json"), text);
    }
    for (const File &file : files)
        zip.file(file.first, file.second);
    return zip;
}

} // namespace kavira::test
