/*
 * Imports dropped files strictly in turn: each path is read through the given reader, then handed
 * to the importer under its file name, and only then is the next path read.
 */
#include "app/DroppedFiles.h"

#include <exception>
#include <optional>

namespace kavira {

QString lastPathComponent(const QString &path)
{
    // With neither separator present, both lastIndexOf calls give -1, so cut + 1 is 0 and the
    // whole path comes back; "C:\a/b.zip" gives "b.zip".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QCoro::Task<> importFilesInTurn(QStringList paths, FileReader read, FileImporter import)
{
    for (const QString &path : paths) {
        std::optional<PackageSource> package;
        try {
            QCoro::Task<PackageSource> opening = read(path);
            package = co_await std::move(opening);
        } catch (const std::exception &) {
            // A read failure ends the whole loop, but an exception from import is not caught here
            // and reaches the caller.
            co_return;
        }
        QCoro::Task<> importing = import(std::move(*package), lastPathComponent(path));
        co_await std::move(importing);
    }
}

} // namespace kavira
