#pragma once

#include "package/PackageSource.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>

namespace kavira {

// Opens a file to be read where it lies; the import reads it piece by piece.
using FileReader = std::function<QCoro::Task<PackageSource>(QString path)>;
using FileImporter = std::function<QCoro::Task<>(PackageSource package, QString name)>;

// The file name a path ends in: the text after its last `\` or `/`.
QString lastPathComponent(const QString &path);

// Imports the files of one drop one after another: each is opened, then
// imported under its file name, and the next is opened only when that
// import has ended. A file that cannot be read ends the handling of the drop; the
// files after it are not imported and nothing is shown.
QCoro::Task<> importFilesInTurn(QStringList paths, FileReader read, FileImporter import);

} // namespace kavira
