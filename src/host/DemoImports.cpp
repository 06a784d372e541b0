/*
 * Feeds package files into the in-memory demo library. importIntoDemo makes each path absolute and
 * lets it be read. It then gives importFilesInTurn a reader and an importer that hold only guarded
 * pointers to the host and the library. importDropsIntoDemo starts such an import for every drop
 * that holds package files.
 */
#include "host/DemoImports.h"

#include "app/DroppedFiles.h"
#include "app/LibraryApp.h"
#include "host/DesktopHostServices.h"

#include "core/Error.h"
#include "package/PackageFileName.h"

#include <QFileInfo>
#include <QPointer>

namespace kavira {

QCoro::Task<> importIntoDemo(LibraryApp *app, DesktopHostServices *services, QStringList paths)
{
    QStringList absolute;
    for (const QString &path : paths) {
        absolute.append(QFileInfo(path).absoluteFilePath());
        // named by the user, so readable wherever it lies
        services->allowReading(absolute.last());
    }
    QPointer<DesktopHostServices> host(services);
    QPointer<LibraryApp> library(app);
    // Once the host has gone, reading throws an Error, like any other failed read.
    FileReader read = [host](QString path) -> QCoro::Task<PackageSource> {
        if (!host)
            throw Error(QStringLiteral("The window has closed."));
        QCoro::Task<PackageSource> opening = host->openFile(std::move(path));
        co_return co_await std::move(opening);
    };
    FileImporter import = [library](PackageSource package, QString name) -> QCoro::Task<> {
        // With the library gone, the file is skipped without a failure.
        if (library) {
            QCoro::Task<> importing = library->demoImport(std::move(package), std::move(name));
            co_await std::move(importing);
        }
    };
    QCoro::Task<> importing = importFilesInTurn(std::move(absolute), std::move(read), std::move(import));
    co_await std::move(importing);
}

Unsubscribe importDropsIntoDemo(LibraryApp *app, DesktopHostServices *services)
{
    return services->subscribeDrops([app, services](const DropEvent &event) {
        if (event.type != DropEvent::Type::Drop)
            return;
        // the files the demo store's own file chooser offers
        const QStringList packages = packageFilePaths(event.paths, PackageFileRule::KaviraOrZip);
        if (!packages.isEmpty())
            importIntoDemo(app, services, packages);
    });
}

} // namespace kavira
