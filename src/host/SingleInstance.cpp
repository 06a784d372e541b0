#include "host/SingleInstance.h"

#include "library/ProductInfo.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace kavira {
namespace {

constexpr int kConnectTimeoutMs = 500;
// A primary that holds the lock may still be starting: try again this often.
constexpr int kClaimRetryMs = 100;
const QByteArray kHandledReply = "handled\n";

} // namespace

SingleInstance::SingleInstance(QString runtimeDirectory, QObject *parent)
    : QObject(parent), m_runtimeDir(std::move(runtimeDirectory))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultRuntimeDirectory()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
    return QDir::tempPath() + QStringLiteral("/%1-%2").arg(kApplicationId, qEnvironmentVariable("USER"));
}

QString SingleInstance::socketPath() const
{
#ifdef Q_OS_WIN
    // A named pipe; QLocalServer::UserAccessOption restricts it to this user.
    return kApplicationId + QLatin1Char('-') + qEnvironmentVariable("USERNAME");
#else
    return m_runtimeDir + QLatin1Char('/') + kApplicationId + QStringLiteral(".socket");
#endif
}

QString SingleInstance::lockPath() const
{
    return m_runtimeDir + QLatin1Char('/') + kApplicationId + QStringLiteral(".lock");
}

SingleInstance::Role SingleInstance::claim(const QString &workingDirectory, const QStringList &argumentsAfterProgram)
{
    const QDeadlineTimer deadline(kHandOverLimit);
    do {
        switch (handOver(workingDirectory, argumentsAfterProgram, deadline)) {
        case HandOver::Handled:
            return Role::HandedOver;
        case HandOver::NoAnswer:
            return Role::NotAnswering;
        case HandOver::NoInstance:
            break;
        }
        if (!m_lock) {
            QDir().mkpath(m_runtimeDir);
            m_lock = std::make_unique<QLockFile>(lockPath());
            // Never stale by age; QLockFile still takes over a lock whose
            // owning process has died.
            m_lock->setStaleLockTime(0);
        }
        if (m_lock->tryLock(0))
            return listen() ? Role::Primary : Role::Failed;
        QThread::msleep(kClaimRetryMs);
    } while (!deadline.hasExpired());
    // A live process holds the lock, and no instance took the command line.
    return Role::NotAnswering;
}

SingleInstance::HandOver SingleInstance::handOver(const QString &workingDirectory,
                                                  const QStringList &argumentsAfterProgram,
                                                  const QDeadlineTimer &deadline)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(int(std::min<qint64>(kConnectTimeoutMs, std::max<qint64>(deadline.remainingTime(), 1)))))
        return HandOver::NoInstance;
    const QJsonObject message{{QStringLiteral("cwd"), workingDirectory},
                              {QStringLiteral("args"), QJsonArray::fromStringList(argumentsAfterProgram)}};
    socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    // Connected: an instance listens. Whatever it does from here on, it has
    // until the deadline to say it has handled the command line.
    QByteArray reply;
    while (!reply.endsWith('\n')) {
        if (deadline.hasExpired())
            return HandOver::NoAnswer;
        if (socket.state() != QLocalSocket::ConnectedState && socket.bytesAvailable() == 0)
            return HandOver::NoInstance; // it ended meanwhile: the lock is free now, or soon
        const int wait = int(std::max<qint64>(deadline.remainingTime(), 1));
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(wait);
        else
            socket.waitForReadyRead(wait);
        reply += socket.readAll();
    }
    // Anything else is no instance of this program; handing over again
    // could deliver the link twice.
    return reply == kHandledReply ? HandOver::Handled : HandOver::NoAnswer;
}

bool SingleInstance::listen()
{
    // A socket file left by a crashed instance would make listen() fail.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath()))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::serve);
    return true;
}

void SingleInstance::serve()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QJsonObject message = QJsonDocument::fromJson(socket->readLine()).object();
            QStringList arguments;
            for (const QJsonValue &argument : message.value(QStringLiteral("args")).toArray())
                arguments.append(argument.toString());
            emit handedOver(message.value(QStringLiteral("cwd")).toString(), arguments);
            socket->write(kHandledReply);
            socket->disconnectFromServer();
        });
    }
}

} // namespace kavira
