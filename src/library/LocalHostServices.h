#pragma once

#include "library/HostServices.h"

#include <QSet>

namespace kavira {

// The host services on the local file system and SQLite, with no GUI: what
// the command-line tool uses as it is and what the desktop host extends with
// the open-file dialog, window drops and link delivery.
//
// Every file operation is confined to the data directory; a path outside it
// is refused with an error before anything is touched. The one exception is
// reading a file the user chose (allowReading), wherever it lies.
class LocalHostServices : public HostServices {
public:
    explicit LocalHostServices(const QString &dataDirectory);

    // Lets readFile and openFile read this exact file although it lies outside the data
    // directory: the user picked it, dropped it or named it.
    void allowReading(const QString &path);

    QString dataDirectory() const override;
    QString joinPath(const QStringList &components) const override;

    QCoro::Task<bool> fileExists(QString path) override;
    QCoro::Task<> createDirectory(QString path) override;
    QCoro::Task<QByteArray> readFile(QString path) override;
    QCoro::Task<PackageSource> openFile(QString path) override;
    QCoro::Task<> writeFile(QString path, QByteArray data) override;
    QCoro::Task<> removeRecursively(QString path) override;
    QCoro::Task<> movePath(QString from, QString to) override;
    QCoro::Task<QStringList> listDirectory(QString path) override;
    QCoro::Task<HeldLock> tryLock(QString path) override;
    QCoro::Task<std::shared_ptr<Database>> openDatabase(QString relativeName) override;
    QCoro::Task<QString> displayLocator(QString absolutePath) override;

    // Without a window there is no dialog to show, nothing can be dropped and
    // no link arrives: the dialog answers "cancelled", the subscriptions
    // never fire.
    QCoro::Task<std::optional<QString>> pickFile(FileFilter filter) override;
    Unsubscribe subscribeDrops(std::function<void(const DropEvent &)> callback) override;
    QStringList currentLinks() const override;
    Unsubscribe subscribeNewLinks(std::function<void(const QStringList &)> callback) override;
    // Nothing here watches the network: always online, never a change.
    bool isOnline() const override;
    Unsubscribe subscribeConnectivity(std::function<void(bool online)> callback) override;

protected:
    // Throws when the path is outside the data directory (or, for the data
    // directory itself, when includeRoot is false). Returns the cleaned path.
    QString confined(const QString &path, bool includeRoot = true) const;

private:
    // The file a read of `path` may reach: one the user chose, or one inside
    // the data directory. Throws otherwise.
    QString readable(const QString &path) const;

    QString m_dataDir;
    QSet<QString> m_readable;
};

} // namespace kavira
