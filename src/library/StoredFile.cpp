/*
 * Reads a stored file's bytes, either from the memory locator table or from disk, and turns both
 * kinds of failure into a kavira::Error that names the file by kind.
 */
#include "library/StoredFile.h"

#include "core/Error.h"
#include "library/MemoryLocators.h"

#include <QFile>
#include <QUrl>

#include <optional>

namespace kavira {

QByteArray readStoredFile(const QString &locator, const QString &kind)
{
    if (MemoryLocators::isMemoryLocator(locator)) {
        // A memory locator whose bytes are gone throws and never falls through to the file system.
        if (std::optional<QByteArray> bytes = MemoryLocators::bytes(locator))
            return *bytes;
        throw Error(QStringLiteral("The %1 %2 is no longer in memory.").arg(kind, locator));
    }
    QFile file(storedFilePath(locator));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open the %1 %2: %3").arg(kind, file.fileName(), file.errorString()));
    return file.readAll();
}

QString storedFilePath(const QString &locator)
{
    const QUrl url(locator);
    // A file URL becomes its local path; anything else is used as a path as it stands.
    return url.isLocalFile() ? url.toLocalFile() : locator;
}

} // namespace kavira
