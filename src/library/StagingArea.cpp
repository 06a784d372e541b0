#include "library/StagingArea.h"

#include "core/Error.h"
#include "library/Stamps.h"
#include "package/Json.h"

#include <QCoro/QCoroFuture>
#include <QRegularExpression>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

namespace kavira {

namespace {

const QString kStagingDir = QStringLiteral("staging");
const QString kFilesDir = QStringLiteral("files");
const QString kPreviousDir = QStringLiteral("previous");
const QString kSwapFile = QStringLiteral("swap.json");
const QString kLockSuffix = QStringLiteral(".lock");

// Only names this store makes are ever touched: a copy's UUID, and its lock.
const QRegularExpression kCopyName(QStringLiteral("^([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})(\\.lock)?$"));

// Giving a lock up deletes its file; that happens on a worker thread.
QCoro::Task<> release(HeldLock lock)
{
    auto job = QtConcurrent::run([lock = std::move(lock)]() mutable { lock.reset(); });
    co_await job;
}

// Plain functions, not coroutine code: g++ 12 rejects some braced
// initializers inside coroutines ("array used as initializer").
QByteArray swapToJson(const StagingArea::Swap &swap)
{
    Json json = Json::object();
    json["projectId"] = swap.projectId.toStdString();
    json["dirName"] = swap.dirName.toStdString();
    json["importedAt"] = swap.importedAt.toStdString();
    if (swap.removal)
        json["removal"] = true;
    return QByteArray::fromStdString(json.dump());
}

StagingArea::Swap swapFromJson(const QString &path, const QByteArray &text)
{
    const Json json = parseJson(std::string_view(text.constData(), size_t(text.size())));
    const auto field = [&](const std::string &key) {
        if (!json.is_object() || !json.contains(key) || !json[key].is_string())
            throw Error(QStringLiteral("%1 does not say which swap it belongs to").arg(path));
        return jsonString(json[key]);
    };
    // written by a removal only
    const bool removal = json.contains("removal") && json["removal"].is_boolean() && json["removal"].get<bool>();
    return StagingArea::Swap{field("projectId"), field("dirName"), field("importedAt"), removal};
}

} // namespace

StagingArea::StagingArea(std::shared_ptr<HostServices> host, QString dataDir)
    : m_host(std::move(host)), m_root(m_host->joinPath({dataDir, kStagingDir}))
{
}

QString StagingArea::lockPath(const QString &folder) const
{
    return folder + kLockSuffix;
}

QString StagingArea::swapPath(const QString &folder) const
{
    return m_host->joinPath({folder, kSwapFile});
}

QString StagingArea::filesFolder(const QString &folder) const
{
    return m_host->joinPath({folder, kFilesDir});
}

QString StagingArea::previousFolder(const QString &folder) const
{
    return m_host->joinPath({folder, kPreviousDir});
}

QString StagingArea::filePath(const Copy &copy, const QString &relativePath) const
{
    return m_host->joinPath(QStringList{copy.folder, kFilesDir} + relativePath.split(QLatin1Char('/')));
}

QCoro::Task<StagingArea::Copy> StagingArea::create()
{
    Copy copy;
    copy.folder = m_host->joinPath({m_root, newUuid()});
    co_await m_host->createDirectory(m_root);
    // The lock comes before the folder: no other process removes a folder
    // whose lock is held.
    copy.lock = co_await m_host->tryLock(lockPath(copy.folder));
    if (!copy.lock)
        throw Error(QStringLiteral("Could not lock %1").arg(lockPath(copy.folder)));
    co_await m_host->createDirectory(filesFolder(copy.folder));
    co_return copy;
}

QCoro::Task<> StagingArea::discard(Copy copy)
{
    try {
        co_await m_host->removeRecursively(copy.folder);
    } catch (const Error &) {
        // taken over by the next start, once the lock is gone with this process
    }
    co_await release(std::move(copy.lock));
}

QCoro::Task<> StagingArea::abandon(Copy copy)
{
    co_await release(std::move(copy.lock));
}

QCoro::Task<> StagingArea::writeSwap(const Copy &copy, Swap swap)
{
    const QString path = swapPath(copy.folder);
    co_await m_host->writeFile(path, swapToJson(swap));
}

QCoro::Task<std::optional<StagingArea::Swap>> StagingArea::readSwap(QString folder)
{
    const QString path = swapPath(folder);
    if (!co_await m_host->fileExists(path))
        co_return std::nullopt;
    const QByteArray text = co_await m_host->readFile(path);
    co_return swapFromJson(path, text);
}

QCoro::Task<QList<StagingArea::Copy>> StagingArea::takeAbandoned()
{
    QList<Copy> abandoned;
    // A copy shows as its folder, its lock or both, depending on where its
    // process stopped.
    QSet<QString> ids;
    const QStringList names = co_await m_host->listDirectory(m_root);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = kCopyName.match(name);
        if (match.hasMatch())
            ids.insert(match.captured(1));
    }
    QStringList sorted(ids.cbegin(), ids.cend());
    sorted.sort();
    for (const QString &id : std::as_const(sorted)) {
        Copy copy;
        copy.folder = m_host->joinPath({m_root, id});
        copy.lock = co_await m_host->tryLock(lockPath(copy.folder));
        if (copy.lock)
            abandoned.append(std::move(copy));
    }
    co_return abandoned;
}

} // namespace kavira
