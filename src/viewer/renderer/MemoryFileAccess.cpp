/*
 * Answers GET requests for in-memory locators with a QNetworkReply that holds the whole file, by
 * installing a shared access-manager factory on a QML engine. The engine asks the factory for a
 * manager per loading thread. Each manager diverts only GET requests on memory locators to
 * MemoryReply and passes everything else to the base class. A reply looks up its bytes or records
 * an error in its constructor, then signals on a queued call, so listeners connected after the
 * request returns still see every signal.
 */
#include "viewer/renderer/MemoryFileAccess.h"

#include "library/MemoryLocators.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>

#include <cstring>

namespace kavira {

namespace {

// The whole file at once, delivered on the next turn of the loader's thread
// as a network reply would deliver it.
class MemoryReply : public QNetworkReply {
public:
    MemoryReply(const QNetworkRequest &request, QObject *parent) : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        if (std::optional<QByteArray> bytes = MemoryLocators::bytes(request.url())) {
            m_bytes = std::move(*bytes);
            setHeader(QNetworkRequest::ContentLengthHeader, m_bytes.size());
        } else {
            setError(ContentNotFoundError,
                     QStringLiteral("%1 is no longer in memory").arg(request.url().toString()));
        }
        QMetaObject::invokeMethod(this, &MemoryReply::deliver, Qt::QueuedConnection);
    }

    void abort() override
    {
        // A reply already finished, by delivery or by an earlier abort, is left alone, so
        // finished() is emitted only once.
        if (isFinished())
            return;
        setError(OperationCanceledError, QStringLiteral("cancelled"));
        m_bytes.clear();
        finish();
    }
    bool isSequential() const override { return true; }
    // The unread bytes of the file plus whatever the base class reports as buffered.
    qint64 bytesAvailable() const override { return m_bytes.size() - m_read + QNetworkReply::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Once every byte is read, -1 marks the end after finish, and 0 means no data yet before
        // it.
        if (m_read >= m_bytes.size())
            return isFinished() ? -1 : 0;
        const qint64 count = std::min(maxSize, m_bytes.size() - m_read);
        std::memcpy(data, m_bytes.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }

private:
    void deliver()
    {
        // An abort before this turn has already finished the reply, so the queued delivery then
        // does nothing.
        if (isFinished())
            return;
        if (error() != NoError) {
            emit errorOccurred(error());
        } else {
            emit metaDataChanged();
            emit downloadProgress(m_bytes.size(), m_bytes.size());
            if (!m_bytes.isEmpty())
                emit readyRead();
        }
        finish();
    }

    void finish()
    {
        setFinished(true);
        emit finished();
    }

    QByteArray m_bytes;
    qint64 m_read = 0;
};

class MemoryFileNetwork : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *outgoing) override
    {
        if (operation == GetOperation && MemoryLocators::isMemoryLocator(request.url()))
            return new MemoryReply(request, this);
        return QNetworkAccessManager::createRequest(operation, request, outgoing);
    }
};

// The engine makes one access manager per loading thread, through this.
class MemoryFileNetworkFactory : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager *create(QObject *parent) override { return new MemoryFileNetwork(parent); }
};

} // namespace

void serveMemoryFiles(QQmlEngine &engine)
{
    // The engine does not own its factory; one for all engines, which keeps
    // no state, outlives them all.
    static MemoryFileNetworkFactory factory;
    engine.setNetworkAccessManagerFactory(&factory);
}

} // namespace kavira
