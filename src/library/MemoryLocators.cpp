#include "library/MemoryLocators.h"

#include "library/Stamps.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace kavira::MemoryLocators {

namespace {

const QString kScheme = QStringLiteral("kavira-memory:");

struct Registry {
    QMutex mutex;
    QHash<QString, QByteArray> files;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

} // namespace

QString make(QByteArray bytes)
{
    const QString locator = kScheme + newUuid();
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.files.insert(locator, std::move(bytes));
    return locator;
}

bool isMemoryLocator(const QString &locator)
{
    return locator.startsWith(kScheme);
}

std::optional<QByteArray> bytes(const QString &locator)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    const auto it = r.files.constFind(locator);
    if (it == r.files.constEnd())
        return std::nullopt;
    return *it;
}

void release(const QString &locator)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    r.files.remove(locator);
}

} // namespace kavira::MemoryLocators
