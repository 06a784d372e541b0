/*
 * Keeps in-memory files in one process-wide registry keyed by a fresh UUID and guarded by a mutex:
 * make stores the bytes and builds the locator, bytes looks up and returns a copy, and release
 * drops the entry.
 */
#include "library/MemoryLocators.h"

#include "library/Stamps.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace kavira::MemoryLocators {

namespace {

const QString kPrefix = kScheme + QLatin1Char(':');

struct Registry {
    QMutex mutex;
    QHash<QString, QByteArray> files; // by the locator's UUID
};

Registry &registry()
{
    // Built on first use, and that first construction is thread-safe by the language's rules.
    static Registry instance;
    return instance;
}

// The UUID that names the bytes: the text between the scheme and the name.
QString keyOf(const QString &locator)
{
    if (!locator.startsWith(kPrefix))
        return {};
    // Only the UUID is the key: "kavira-memory:K/a%20b.jpg" gives "K", and a locator without a
    // name gives everything after the colon.
    return locator.mid(kPrefix.size()).section(QLatin1Char('/'), 0, 0);
}

} // namespace

QString make(QByteArray bytes, const QString &fileName)
{
    const QString key = newUuid();
    QString locator = kPrefix + key;
    if (!fileName.isEmpty())
        locator += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.files.insert(key, std::move(bytes));
    return locator;
}

bool isMemoryLocator(const QString &locator)
{
    return locator.startsWith(kPrefix);
}

bool isMemoryLocator(const QUrl &locator)
{
    return locator.scheme() == kScheme;
}

std::optional<QByteArray> bytes(const QString &locator)
{
    const QString key = keyOf(locator);
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.files.constFind(key);
    if (key.isEmpty() || it == r.files.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QByteArray> bytes(const QUrl &locator)
{
    // The name part may be encoded differently here, which does not matter because only the UUID
    // before the first "/" is looked up.
    return bytes(locator.toString(QUrl::FullyEncoded));
}

void release(const QString &locator)
{
    const QString key = keyOf(locator);
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.files.remove(key);
}

} // namespace kavira::MemoryLocators
