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

namespace kavira {
namespace {

constexpr int kConnectTimeoutMs = 500;
// The running instance answers from its event loop, which never blocks for
// long; this only guards against one that hangs.
constexpr int kHandledTimeoutMs = 30000;
// A primary that holds the lock may still be starting: try this long.
constexpr int kClaimAttempts = 50;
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
    for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
        if (handOver(workingDirectory, argumentsAfterProgram))
            return Role::HandedOver;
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
    }
    return Role::Failed;
}

bool SingleInstance::handOver(const QString &workingDirectory, const QStringList &argumentsAfterProgram)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    const QJsonObject message{{QStringLiteral("cwd"), workingDirectory},
                              {QStringLiteral("args"), QJsonArray::fromStringList(argumentsAfterProgram)}};
    socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(kConnectTimeoutMs))
        return false;
    QByteArray reply;
    while (!reply.endsWith('\n') && socket.waitForReadyRead(kHandledTimeoutMs))
        reply += socket.readAll();
    return reply == kHandledReply;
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
