#pragma once

// The machine as the LibraryApp tests drive it: the real files and SQLite
// database of a library in a temporary folder, with the test in the place of
// the window (it answers the open-file dialog and drops files) and of the
// network (it switches the machine offline and online), and failures
// injected where a case needs one.

#include "app/LibraryApp.h"
#include "core/Error.h"
#include "library/LocalHostServices.h"
#include "library/SqliteDatabase.h"
#include "support/PackageBuilder.h"
#include "support/SwitchableConnectivity.h"
#include "support/TaskOutcome.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace kavira::testing {

using kavira::test::await;

class TestHost : public test::SwitchableConnectivity<LocalHostServices> {
public:
    using SwitchableConnectivity::SwitchableConnectivity;

    // A database statement that contains this text fails, with this message.
    QString failingStatement;
    QString failureMessage = QStringLiteral("disk I/O error");
    // Writing into the library fails, the way a full disk does.
    bool writesFail = false;
    // Files that cannot be read, and every package file read, in order.
    QStringList unreadable;
    QStringList packageReads;
    // What the open-file dialog answers: a path, or nothing (cancelled).
    std::optional<QString> dialogAnswer;

    // The links the process was started with; or the host cannot tell.
    QStringList startLinks;
    bool currentLinksFail = false;

    // What a second start of the program hands to this one.
    void deliverLinks(const QStringList &texts)
    {
        const auto callbacks = m_linkCallbacks;
        for (const auto &callback : callbacks)
            callback(texts);
    }
    qsizetype linkSubscribers() const { return m_linkCallbacks.size(); }

    QStringList currentLinks() const override
    {
        if (currentLinksFail)
            throw Error(QStringLiteral("the host lost its arguments"));
        return startLinks;
    }

    Unsubscribe subscribeNewLinks(std::function<void(const QStringList &)> callback) override
    {
        const int key = m_nextKey++;
        m_linkCallbacks.insert(key, std::move(callback));
        return [this, key] { m_linkCallbacks.remove(key); };
    }

    void drop(const QStringList &paths)
    {
        for (const QString &path : paths)
            allowReading(path);
        const auto callbacks = m_dropCallbacks;
        for (const auto &callback : callbacks)
            callback(DropEvent{DropEvent::Type::Drop, paths});
    }
    qsizetype dropSubscribers() const { return m_dropCallbacks.size(); }

    // Package files are opened to be read where they lie.
    QCoro::Task<PackageSource> openFile(QString path) override
    {
        if (path.endsWith(QStringLiteral(".kavira")))
            packageReads.append(path);
        if (unreadable.contains(path))
            throw Error(QStringLiteral("Could not read %1").arg(path));
        QCoro::Task<PackageSource> opening = LocalHostServices::openFile(path);
        co_return co_await std::move(opening);
    }

    QCoro::Task<> writeFile(QString path, QByteArray data) override
    {
        if (writesFail)
            throw Error(QStringLiteral("No space left on device"));
        QCoro::Task<> writing = LocalHostServices::writeFile(path, data);
        co_await std::move(writing);
    }

    QCoro::Task<std::shared_ptr<Database>> openDatabase(QString relativeName) override
    {
        QCoro::Task<std::shared_ptr<Database>> opening = LocalHostServices::openDatabase(relativeName);
        std::shared_ptr<Database> real = co_await std::move(opening);
        co_return std::make_shared<FaultyDatabase>(std::move(real), this);
    }

    QCoro::Task<std::optional<QString>> pickFile(FileFilter) override
    {
        if (dialogAnswer)
            allowReading(*dialogAnswer);
        co_return dialogAnswer;
    }

    Unsubscribe subscribeDrops(std::function<void(const DropEvent &)> callback) override
    {
        const int key = m_nextKey++;
        m_dropCallbacks.insert(key, std::move(callback));
        return [this, key] { m_dropCallbacks.remove(key); };
    }

private:
    class FaultyDatabase : public Database {
    public:
        FaultyDatabase(std::shared_ptr<Database> real, TestHost *host) : m_real(std::move(real)), m_host(host) {}

        QCoro::Task<qint64> execute(QString sql, QVariantList params) override
        {
            failIfAsked(sql);
            QCoro::Task<qint64> running = m_real->execute(sql, params);
            co_return co_await std::move(running);
        }
        QCoro::Task<qint64> executeEach(QString sql, QList<QVariantList> paramSets) override
        {
            failIfAsked(sql);
            QCoro::Task<qint64> running = m_real->executeEach(sql, paramSets);
            co_return co_await std::move(running);
        }
        QCoro::Task<QList<Row>> select(QString sql, QVariantList params) override
        {
            failIfAsked(sql);
            QCoro::Task<QList<Row>> running = m_real->select(sql, params);
            co_return co_await std::move(running);
        }
        QCoro::Task<> close() override
        {
            QCoro::Task<> closing = m_real->close();
            co_await std::move(closing);
        }

    private:
        void failIfAsked(const QString &sql) const
        {
            if (!m_host->failingStatement.isEmpty() && sql.contains(m_host->failingStatement))
                throw Error(m_host->failureMessage);
        }

        std::shared_ptr<Database> m_real;
        TestHost *m_host;
    };

    QMap<int, std::function<void(const DropEvent &)>> m_dropCallbacks;
    QMap<int, std::function<void(const QStringList &)>> m_linkCallbacks;
    int m_nextKey = 0;
};

// A LibraryApp on a TestHost, with its preferences in a file of its own.
struct AppFixture {
    QTemporaryDir root;
    QString dataDir = root.filePath(QStringLiteral("data"));
    QString downloads = root.filePath(QStringLiteral("Downloads"));
    std::shared_ptr<TestHost> host = std::make_shared<TestHost>(dataDir);
    std::shared_ptr<QSettings> preferences =
        std::make_shared<QSettings>(root.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat);
    std::unique_ptr<LibraryApp> app;

    explicit AppFixture(bool demoMode = false, const QString &systemLanguage = QStringLiteral("en-US"),
                        std::chrono::milliseconds syncInterval = std::chrono::milliseconds(180'000))
    {
        QDir().mkpath(downloads);
        LibraryApp::Setup setup{host, demoMode, preferences, systemLanguage};
        setup.syncInterval = syncInterval;
        app = std::make_unique<LibraryApp>(std::move(setup));
    }

    void start() { await(app->start()); }

    // Writes the package where a user keeps downloads and gives its path.
    QString save(const QString &fileName, const QByteArray &bytes) const
    {
        const QString path = downloads + QLatin1Char('/') + fileName;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            throw Error(QStringLiteral("cannot write the fixture %1").arg(path));
        return path;
    }

    // A second connection to library.db, to look at the rows as stored.
    std::shared_ptr<SqliteDatabase> inspect() const
    {
        return await(SqliteDatabase::open(dataDir + QStringLiteral("/library.db")));
    }
};

} // namespace kavira::testing
