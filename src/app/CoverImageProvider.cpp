/*
 * Decodes card covers off the UI thread for QML. requestImageResponse turns the id back into a
 * locator, makes a CoverResponse and queues a CoverJob on a pool of at most kDecoderThreads
 * threads. The job checks the cancel flag it shares with the response, decodes through
 * decodeCover, and signals the image back to the response, which finishes once. The flag is held
 * through a shared_ptr, so it lives as long as either the job or the response. The destructor
 * drops the queued jobs and waits for the running ones.
 */
#include "app/CoverImageProvider.h"

#include "core/Error.h"
#include "library/MemoryLocators.h"
#include "library/StoredFile.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QRunnable>
#include <QUrl>

#include <atomic>
#include <cmath>
#include <memory>

namespace kavira {

namespace {

// Covers decode two at a time: enough to keep up with scrolling without
// taking every core from the panorama decoder or the import.
constexpr int kDecoderThreads = 2;

// Scales by the larger of the two ratios so the picture covers the whole size, then crops about
// the centre. For example, a 400x200 picture asked at 100x100 gives a scale of max(0.25, 0.5) =
// 0.5, a scaled size of 200x100, and a clip starting at x = 50, y = 0.
QImage readScaled(QImageReader &reader, const QSize &size)
{
    const QSize full = reader.size();
    // An invalid or empty requested size, or a format that reports no size, skips scaling, and the
    // whole picture is read.
    if (size.isValid() && !size.isEmpty() && full.isValid() && !full.isEmpty()) {
        const double scale = std::max(double(size.width()) / full.width(), double(size.height()) / full.height());
        // The ceil and the max with the requested size keep rounding from leaving the scaled
        // picture a pixel short of the clip rectangle.
        const QSize scaled(std::max(size.width(), int(std::ceil(full.width() * scale))),
                           std::max(size.height(), int(std::ceil(full.height() * scale))));
        reader.setScaledSize(scaled);
        reader.setScaledClipRect(QRect(QPoint((scaled.width() - size.width()) / 2,
                                              (scaled.height() - size.height()) / 2),
                                       size));
    }
    return reader.read();
}

class CoverResponse : public QQuickImageResponse {
    Q_OBJECT
public:
    // The text a cover that cannot be read fails with.
    explicit CoverResponse(QString unreadable)
        : m_cancelled(std::make_shared<std::atomic_bool>(false)), m_unreadable(std::move(unreadable))
    {
    }

    // Handed to the job, so a cancel that comes before the job runs spares the read.
    std::shared_ptr<std::atomic_bool> cancelledFlag() const { return m_cancelled; }

    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_error; }

    // Finishes at once with no image; a later deliver is then ignored because m_finished is set.
    void cancel() override
    {
        // A cover scrolled out of view before its turn is never decoded.
        m_cancelled->store(true);
        finish();
    }

public slots:
    // Runs on the response's thread through the queued connection. A null image, from a refused
    // locator or an unreadable file, makes the error the unreadable text.
    void deliver(const QImage &image)
    {
        if (m_finished)
            return;
        m_image = image;
        if (image.isNull())
            m_error = m_unreadable;
        finish();
    }

private:
    void finish()
    {
        // Keeps finished from being emitted twice, as when both cancel and deliver arrive.
        if (m_finished)
            return;
        m_finished = true;
        emit finished();
    }

    std::shared_ptr<std::atomic_bool> m_cancelled;
    QString m_unreadable;
    QImage m_image;
    QString m_error;
    bool m_finished = false;
};

// Qt's pattern for asynchronous image responses: the job signals its result
// across threads, and a response deleted meanwhile simply never receives it.
class CoverJob : public QObject, public QRunnable {
    Q_OBJECT
public:
    CoverJob(std::shared_ptr<std::atomic_bool> cancelled, QString locator, QSize size, QString dataDirectory)
        : m_cancelled(std::move(cancelled)), m_locator(std::move(locator)), m_size(size),
          m_dataDirectory(std::move(dataDirectory))
    {
    }

    // The check only spares jobs that have not started yet. A job already decoding still emits,
    // and the finished response drops what it receives.
    void run() override
    {
        if (m_cancelled->load())
            return;
        emit decoded(decodeCover(m_locator, m_size, m_dataDirectory));
    }

signals:
    void decoded(const QImage &image);

private:
    std::shared_ptr<std::atomic_bool> m_cancelled;
    QString m_locator;
    QSize m_size;
    QString m_dataDirectory;
};

} // namespace

CoverImageProvider::CoverImageProvider(QString dataDirectory, std::shared_ptr<const CurrentStrings> strings)
    : m_dataDirectory(dataDirectory.isEmpty() ? QString() : QDir::cleanPath(dataDirectory)), m_strings(std::move(strings))
{
    m_decoders.setMaxThreadCount(kDecoderThreads);
}

CoverImageProvider::~CoverImageProvider()
{
    // Drops the jobs not yet started, then waits for the running ones, so no decoding thread
    // outlives the provider.
    m_decoders.clear();
    m_decoders.waitForDone();
}

QQuickImageResponse *CoverImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    // The failure text is taken in the language that is current when the request is made.
    auto *response = new CoverResponse(m_strings->load()->text.coverUnreadable);
    // "{encoded locator}/{stamp}": the base64url alphabet has no slash
    const QString encoded = id.section(QLatin1Char('/'), 0, 0);
    const QString locator = QString::fromUtf8(
        QByteArray::fromBase64(encoded.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    auto *job = new CoverJob(response->cancelledFlag(), locator, requestedSize, m_dataDirectory);
    QObject::connect(job, &CoverJob::decoded, response, &CoverResponse::deliver, Qt::QueuedConnection);
    // The pool deletes the job after run, because QRunnable's autoDelete is on by default.
    m_decoders.start(job);
    return response;
}

QString coverImageSource(const QString &locator, const QString &stamp)
{
    // Base64url has no slash, so the locator cannot split the URL's path; the stamp is
    // percent-encoded for the same reason.
    const QByteArray encoded =
        locator.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QStringLiteral("image://%1/%2/%3")
        .arg(CoverImageProvider::kProviderId, QString::fromLatin1(encoded),
             QString::fromLatin1(QUrl::toPercentEncoding(stamp)));
}

QImage decodeCover(const QString &locator, const QSize &size, const QString &dataDirectory)
{
    // Only the store's own files: a locator from anywhere else is not a cover.
    QString stored = locator;
    // In-memory locators from the demo store go straight to the reader.
    if (!MemoryLocators::isMemoryLocator(locator)) {
        const QUrl url(locator);
        if (!url.isLocalFile() || dataDirectory.isEmpty())
            return {};
        stored = QDir::cleanPath(url.toLocalFile());
        // The added slash keeps a sibling such as "/d2" from matching "/d".
        if (!stored.startsWith(dataDirectory + QLatin1Char('/')))
            return {};
    }
    QByteArray bytes;
    try {
        // Any Error while reading, such as a missing file, yields a null image, which deliver
        // reports as unreadable.
        bytes = readStoredFile(stored, QStringLiteral("cover"));
    } catch (const Error &) {
        return {};
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readScaled(reader, size);
}

} // namespace kavira

#include "CoverImageProvider.moc"
