#pragma once

// Shared by the tests of the library and of the import pipeline: a desktop
// library in a temporary folder on real files and a real SQLite database.

#include "core/Error.h"
#include "library/DesktopPlatform.h"
#include "library/LocalHostServices.h"
#include "library/SqliteDatabase.h"
#include "support/TaskOutcome.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <memory>

namespace kavira::testing {

using kavira::test::await;
using kavira::test::failureOf;

// A record with every field set, so a test sees what an operation changed.
inline PropertyRecord makeRecord(const QString &projectId, qint64 version = 1,
                                 const QString &importedAt = QStringLiteral("2024-05-01T09:30:00.000Z"))
{
    PropertyRecord record;
    record.projectId = projectId;
    record.name = QStringLiteral("Villa ") + projectId;
    record.address = QStringLiteral("1 Harbour Road");
    record.version = version;
    record.assetCount = 7;
    record.totalSize = 5'000'000'000; // beyond 32 bits
    record.floorsCount = 2;
    record.positionsCount = 9;
    record.coverFile = QStringLiteral("media/thumb.jpg");
    record.dirName = projectId;
    record.importedAt = importedAt;
    return record;
}

// What a package opened where it lies reads as: it must not be held in
// memory, which is the reason it is opened rather than read.
inline QByteArray readInPlace(const PackageSource &package)
{
    if (package.bytes())
        throw Error(QStringLiteral("the package was read into memory"));
    return package.reopen()->readAll();
}

// Every file and folder under dir, relative to it, sorted.
inline QStringList treeOf(const QString &dir)
{
    QStringList paths;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(QDir(dir).relativeFilePath(it.next()));
    paths.sort();
    return paths;
}

// Every file under dir with its bytes, by path relative to dir.
inline QMap<QString, QByteArray> filesIn(const QString &dir)
{
    QMap<QString, QByteArray> files;
    for (const QString &path : treeOf(dir)) {
        QFile file(dir + QLatin1Char('/') + path);
        if (QFileInfo(file).isFile() && file.open(QIODevice::ReadOnly))
            files.insert(path, file.readAll());
    }
    return files;
}

// The library in that data folder, opened and set up as the viewer does:
// what the viewer would see of what another process wrote there.
inline std::shared_ptr<DesktopPlatform> openLibraryAt(const QString &dataDir)
{
    auto platform = std::make_shared<DesktopPlatform>(std::make_shared<LocalHostServices>(dataDir));
    await(platform->init());
    return platform;
}

// A library on disk: {root}/data holds properties/ and library.db.
template <typename Host = LocalHostServices>
struct DiskLibrary {
    QTemporaryDir root;
    QString dataDir = root.filePath(QStringLiteral("data"));
    std::shared_ptr<Host> host = std::make_shared<Host>(dataDir);
    std::shared_ptr<DesktopPlatform> platform = std::make_shared<DesktopPlatform>(host);

    QString databasePath() const { return dataDir + QStringLiteral("/library.db"); }
    QString propertyDir(const QString &dirName) const { return dataDir + QStringLiteral("/properties/") + dirName; }
    QString stagingDir() const { return dataDir + QStringLiteral("/staging"); }

    // A second connection to library.db, to look at the rows as stored.
    std::shared_ptr<SqliteDatabase> inspect() const { return await(SqliteDatabase::open(databasePath())); }
};

} // namespace kavira::testing
