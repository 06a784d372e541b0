#pragma once

#include <QDeadlineTimer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

class QLocalServer;

namespace kavira {

// One instance per user session. The first process holds a lock file and
// listens on a local socket that only this user can reach; a later process
// hands its working directory and arguments to it and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        Primary,      // this process is the instance
        HandedOver,   // the running instance has handled the command line
        NotAnswering, // an instance runs but did not take the command line in time
        Failed,       // this process could not listen for later ones
    };

    // How long a later process tries to reach the running instance. A
    // healthy one answers from its event loop in milliseconds; one that
    // hangs would otherwise keep the later process waiting, windowless and
    // silent, for as long as it hangs.
    static constexpr std::chrono::milliseconds kHandOverLimit{5000};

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
    // or socket left by a crashed instance is taken over. An instance that
    // has not handled them within kHandOverLimit (frozen, or holding the
    // lock without listening) is given up on: NotAnswering.
    Role claim(const QString &workingDirectory, const QStringList &argumentsAfterProgram);

    QString socketPath() const;
    QString lockPath() const;

signals:
    // A later process handed over its command line. Receivers run before the
    // later process is told it may end.
    void handedOver(const QString &workingDirectory, const QStringList &argumentsAfterProgram);

private:
    enum class HandOver { Handled, NoInstance, NoAnswer };
    HandOver handOver(const QString &workingDirectory, const QStringList &argumentsAfterProgram,
                      const QDeadlineTimer &deadline);
    bool listen();
    void serve();

    QString m_runtimeDir;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace kavira
