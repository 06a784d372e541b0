#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;

namespace kavira {

// One instance per user session. The first process holds a lock file and
// listens on a local socket that only this user can reach; a later process
// hands its working directory and arguments to it and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role { Primary, HandedOver, Failed };

    // runtimeDirectory holds the socket and the lock; it must be private to
    // the user (XDG_RUNTIME_DIR is).
    explicit SingleInstance(QString runtimeDirectory, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The user's private runtime directory, or a per-user folder in the
    // temporary directory where the system has none.
    static QString defaultRuntimeDirectory();

    // Hands the arguments to a running instance and waits until it has
    // handled them (HandedOver), or becomes the primary instance (Primary).
    // A second process touches no file: it only talks to the socket. A lock
    // or socket left by a crashed instance is taken over.
    Role claim(const QString &workingDirectory, const QStringList &argumentsAfterProgram);

    QString socketPath() const;
    QString lockPath() const;

signals:
    // A later process handed over its command line. Receivers run before the
    // later process is told it may end.
    void handedOver(const QString &workingDirectory, const QStringList &argumentsAfterProgram);

private:
    bool handOver(const QString &workingDirectory, const QStringList &argumentsAfterProgram);
    bool listen();
    void serve();

    QString m_runtimeDir;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace kavira
