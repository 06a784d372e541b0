#include "library/LocalHostServices.h"

#include "core/Error.h"
#include "library/SqliteDatabase.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace kavira {
namespace {

QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isWithin(const QString &path, const QString &root)
{
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

// The canonical form of the deepest part of the path that exists, so a
// symbolic link inside the data directory cannot lead outside it.
QString canonicalExistingPrefix(QString path)
{
    while (!path.isEmpty()) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
        const int cut = path.lastIndexOf(QLatin1Char('/'));
        if (cut <= 0)
            break;
        path.truncate(cut);
    }
    return {};
}

} // namespace

LocalHostServices::LocalHostServices(const QString &dataDirectory)
    : m_dataDir(absoluteClean(dataDirectory))
{
}

void LocalHostServices::allowReading(const QString &path)
{
    m_readable.insert(absoluteClean(path));
}

QString LocalHostServices::dataDirectory() const
{
    return m_dataDir;
}

QString LocalHostServices::joinPath(const QStringList &components) const
{
    return QDir::toNativeSeparators(components.join(QLatin1Char('/')));
}

QString LocalHostServices::confined(const QString &path, bool includeRoot) const
{
    const QString clean = absoluteClean(QDir::fromNativeSeparators(path));
    bool inside = isWithin(clean, m_dataDir) && (includeRoot || clean != m_dataDir);
    if (inside) {
        // The data directory may itself sit behind a link (a temporary
        // folder, a roaming profile); compare real locations.
        const QString realRoot = canonicalExistingPrefix(m_dataDir);
        const QString realPath = canonicalExistingPrefix(clean);
        inside = realRoot.isEmpty() || isWithin(realPath, realRoot);
    }
    if (!inside)
        throw Error(QStringLiteral("Access to %1 is refused: it is outside the application's data folder").arg(path));
    return clean;
}

QCoro::Task<bool> LocalHostServices::fileExists(QString path)
{
    const QString file = confined(path);
    // The job is a named object, never a temporary inside a co_await
    // expression: g++ 12 destroys such temporaries twice.
    auto job = QtConcurrent::run([file] { return QFileInfo::exists(file); });
    co_return co_await job;
}

QCoro::Task<> LocalHostServices::createDirectory(QString path)
{
    const QString dir = confined(path);
    auto job = QtConcurrent::run([dir] {
        if (!QDir().mkpath(dir))
            throw Error(QStringLiteral("Could not create the folder %1").arg(dir));
    });
    co_await job;
}

QString LocalHostServices::readable(const QString &path) const
{
    const QString clean = absoluteClean(QDir::fromNativeSeparators(path));
    return m_readable.contains(clean) ? clean : confined(path);
}

QCoro::Task<QByteArray> LocalHostServices::readFile(QString path)
{
    const QString file = readable(path);
    auto job = QtConcurrent::run([file] {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Could not read %1: %2").arg(file, in.errorString()));
        QByteArray data = in.readAll();
        if (in.error() != QFileDevice::NoError)
            throw Error(QStringLiteral("Could not read %1: %2").arg(file, in.errorString()));
        return data;
    });
    co_return co_await job;
}

QCoro::Task<PackageSource> LocalHostServices::openFile(QString path)
{
    const QString file = readable(path);
    auto job = QtConcurrent::run([file] { return PackageSource::openFile(file); });
    co_return co_await job;
}

QCoro::Task<> LocalHostServices::writeFile(QString path, QByteArray data)
{
    const QString file = confined(path, false);
    auto job = QtConcurrent::run([file, data] {
        // Written beside the target and renamed over it, so a full disk
        // never leaves a truncated file behind.
        QSaveFile out(file);
        bool ok = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        // A disk that fills up takes part of a write without complaint; only
        // the write after it fails, with the system's reason ("No space left
        // on device") instead of "Unknown error".
        for (qint64 written = 0; ok && written < data.size();) {
            const qint64 chunk = out.write(data.constData() + written, data.size() - written);
            ok = chunk > 0;
            written += chunk;
        }
        if (!ok || !out.commit())
            throw Error(QStringLiteral("Could not write %1: %2").arg(file, out.errorString()));
    });
    co_await job;
}

QCoro::Task<> LocalHostServices::removeRecursively(QString path)
{
    const QString target = confined(path, false);
    auto job = QtConcurrent::run([target] {
        const QFileInfo info(target);
        if (!info.exists() && !info.isSymLink())
            return;
        const bool removed = info.isDir() && !info.isSymLink() ? QDir(target).removeRecursively()
                                                               : QFile::remove(target);
        if (!removed)
            throw Error(QStringLiteral("Could not remove %1").arg(target));
    });
    co_await job;
}

QCoro::Task<> LocalHostServices::movePath(QString from, QString to)
{
    const QString source = confined(from, false);
    const QString target = confined(to, false);
    auto job = QtConcurrent::run([source, target] {
        // rename() would quietly replace an empty folder or a file there.
        const QFileInfo existing(target);
        if (existing.exists() || existing.isSymLink())
            throw Error(QStringLiteral("Could not move %1 to %2: the target exists").arg(source, target));
        if (!QDir().rename(source, target))
            throw Error(QStringLiteral("Could not move %1 to %2").arg(source, target));
    });
    co_await job;
}

QCoro::Task<QStringList> LocalHostServices::listDirectory(QString path)
{
    const QString dir = confined(path);
    auto job = QtConcurrent::run([dir] {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
    });
    co_return co_await job;
}

QCoro::Task<HeldLock> LocalHostServices::tryLock(QString path)
{
    const QString file = confined(path, false);
    // A raw pointer comes back: a shared one would stay in the job's result
    // for as long as the job lives, and hold the lock with it.
    auto job = QtConcurrent::run([file]() -> QLockFile * {
        auto lock = std::make_unique<QLockFile>(file);
        // Only a holder that is no longer running gives its lock up: an
        // install may hold one for minutes.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0))
            return lock.release();
        if (lock->error() == QLockFile::LockFailedError)
            return nullptr;
        throw Error(QStringLiteral("Could not create the lock file %1").arg(file));
    });
    QLockFile *const taken = co_await job;
    co_return HeldLock(taken, [](void *lock) { delete static_cast<QLockFile *>(lock); });
}

QCoro::Task<std::shared_ptr<Database>> LocalHostServices::openDatabase(QString relativeName)
{
    if (relativeName.isEmpty() || relativeName.contains(QLatin1Char('/')) || relativeName.contains(QLatin1Char('\\'))
        || relativeName == QLatin1String(".") || relativeName == QLatin1String(".."))
        throw Error(QStringLiteral("Refused database name %1").arg(relativeName));
    // The configuration directory is the data directory on every platform.
    co_await createDirectory(m_dataDir);
    co_return co_await SqliteDatabase::open(m_dataDir + QLatin1Char('/') + relativeName);
}

QCoro::Task<QString> LocalHostServices::displayLocator(QString absolutePath)
{
    co_return QUrl::fromLocalFile(confined(absolutePath, false)).toString();
}

QCoro::Task<std::optional<QString>> LocalHostServices::pickFile(FileFilter)
{
    co_return std::nullopt;
}

Unsubscribe LocalHostServices::subscribeDrops(std::function<void(const DropEvent &)>)
{
    return [] {};
}

QStringList LocalHostServices::currentLinks() const
{
    return {};
}

Unsubscribe LocalHostServices::subscribeNewLinks(std::function<void(const QStringList &)>)
{
    return [] {};
}

bool LocalHostServices::isOnline() const
{
    return true;
}

Unsubscribe LocalHostServices::subscribeConnectivity(std::function<void(bool)>)
{
    return [] {};
}

} // namespace kavira
